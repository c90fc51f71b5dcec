#pragma once

#include <QString>

#include <functional>

// Opening the logbook and switching the feature on and off. The main window's menu handlers call
// these and lend the hooks that reach its menu, its receive pane and its transmit pane.

struct LogBookOpenResult
{
    bool opened = false;
    QString error;   // when not opened: the reason, for the error box
    QString notice;  // when opened over a damaged tail: told to the operator once
};

// Binds the shared logbook file to "VkLbook.log" in the current directory, creating it when missing,
// and sets LogRecordCount and LogCurrentRecord to its number of whole records.
LogBookOpenResult OpenLogBookFile();

struct LogBookSwitchHooks
{
    std::function<void(bool on)> setMenuChecks;           // "On" checked and "Off" unchecked, or the reverse
    std::function<void(bool enabled)> setLogBookItemsEnabled; // the logbook entries of the File menu
    std::function<void(bool handPointer)> setReceiveCursor;   // hand pointer while the logbook is on
    std::function<void()> focusTransmit;
};

// "On": sets LogBookOn and opens the file. A file that cannot be opened leaves the logbook off
// (menus, cursor and LogBookOn as after "Off"), so no window works on a file that is not there.
LogBookOpenResult Sub_MenuLogBookAan(const LogBookSwitchHooks& hooks);
// "Off": clears LogBookOn and closes the file.
void Sub_MenuLogBookUit(const LogBookSwitchHooks& hooks);
// At start-up, after the settings are read: the same effects as "On" or "Off" as LogBookOn says,
// without moving the focus.
LogBookOpenResult applyLogBookAtStartup(const LogBookSwitchHooks& hooks);

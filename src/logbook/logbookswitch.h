// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Opening the logbook and switching the feature on and off.

struct LogBookOpenResult
{
    bool opened = false;
    QString error;  // when not opened: the reason, for the error box
    QString notice; // when opened over a damaged tail: told to the operator once
};

struct LogBookPosition;
struct Settings;

// Binds the shared logbook file to "VkLbook.log" in the current directory, creating it when missing,
// and sets LogRecordCount and LogCurrentRecord to its number of whole records.
LogBookOpenResult OpenLogBookFile(LogBookPosition& position);

// The logbook's "On" and "Off". What the window shows of it (the menu's check marks, the logbook
// entries of the File menu, the hand pointer over the receive pane) follows the signals.
class LogBookSwitch final : public QObject
{
    Q_OBJECT

public:
    LogBookSwitch(LogBookPosition& position, Settings& settings, QObject* parent = nullptr)
        : QObject(parent), m_position(position), m_settings(settings)
    {
    }

    // "On": sets LogBookOn and opens the file. A file that cannot be opened leaves the logbook off
    // (menus, cursor and LogBookOn as after "Off"), so no window works on a file that is not there.
    LogBookOpenResult Sub_MenuLogBookAan();
    // "Off": clears LogBookOn and closes the file.
    void Sub_MenuLogBookUit();
    // At start-up, after the settings are read: the same effects as "On" or "Off" as LogBookOn
    // says, without moving the focus.
    LogBookOpenResult applyLogBookAtStartup();

signals:
    // Whether the logbook is on now: "On" checked and "Off" unchecked, or the reverse; the logbook
    // entries enabled; the hand pointer over the receive pane.
    void switched(bool on);
    // "On" was chosen: the typing goes on in the transmit pane.
    void focusTransmitRequested();

private:
    LogBookOpenResult switchOn();

    LogBookPosition& m_position;
    Settings& m_settings;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ModeCommands;
class QAction;
class QPlainTextEdit;
class QWidget;
class StatusModel;
class LinkControl;
class TransmitPath;
struct Settings;
struct TerminalContext;
class LinkStatus;
class ReceivePause;

// The PTC's mailbox (the maildrop): switching it, looking into it, and typing a mail into it that
// the operator prepared in the editor and copied to the clipboard.
class Mailbox final
{
public:
    struct Controls
    {
        QWidget& window; // raised when a mail is taken; parent of the boxes
        QAction& toggleMaildrop;
        QAction& maildropCheck;
        QPlainTextEdit& keyCatcher; // shows the clipboard's text while it is looked at
    };
    Mailbox(const TerminalContext& context, ModeCommands& modes, StatusModel& status, const Controls& controls);

    void MenuToggleMaildropClick();
    void MenuMaildropCheckClick();
    // With the mail watch armed: a clipboard text that is a mail goes into the mailbox. True when
    // one was sent (or its staging file could not be read back).
    bool ClipboardMailStep();
    // Armed once an editor was started (a mail may be copied from anywhere), until a mail is taken;
    // the window's housekeeping tick looks at the clipboard meanwhile.
    bool mailWatch() const { return m_mailWatch; }
    void armMailWatch() { m_mailWatch = true; }
    void disarmMailWatch() { m_mailWatch = false; }

private:
    LinkControl& m_linkControl;
    TransmitPath& m_transmit;
    Settings& m_settings;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    ModeCommands& m_modes;
    StatusModel& m_status;
    Controls m_controls;
    bool m_mailWatch = false;
};

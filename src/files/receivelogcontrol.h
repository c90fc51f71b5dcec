// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;
class QAction;
class QWidget;
class StatusModel;
class TerminalServices;
struct Settings;
struct TerminalContext;
struct TerminalState;
class TFileBestaatForm;

// The receive log: opening it (with the question about an existing file), closing it, the "Open
// Log" button and the "Disk" light. The decoder writes and flushes every logged byte itself.
class ReceiveLogControl final
{
public:
    struct Controls
    {
        QWidget& window; // parent of the dialogs and the boxes
        QAction& openLog;
        QAction& closeLog;
        QAbstractButton& openLogButton;
    };
    ReceiveLogControl(const TerminalContext& context, StatusModel& status, const Controls& controls);

    // The dialog exists from start to end; the wiring creates it in its fixed order.
    void setDialog(TFileBestaatForm& fileExists) { m_fileExists = &fileExists; }

    void MenuOpenLogFileClick();
    void MenuCloseLogFileClick();
    // The button: opens a log, or closes the open one.
    void OpenLogFileClick();

private:
    TerminalServices& m_terminal;
    Settings& m_settings;
    TerminalState& m_state;
    StatusModel& m_status;
    Controls m_controls;
    TFileBestaatForm* m_fileExists = nullptr;
};

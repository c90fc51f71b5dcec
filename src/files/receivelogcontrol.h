// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;
class QAction;
class QString;
class QWidget;
class StatusModel;
struct Settings;
class ReceiveLogWriter;
struct TerminalContext;
class LinkStatus;
class ReceivePause;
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
    // The control opens and closes the log the writer writes.
    ReceiveLogControl(const TerminalContext& context, ReceiveLogWriter& log, StatusModel& status,
                      const Controls& controls);
    const ReceiveLogWriter& log() const { return m_log; }

    // The dialog exists from start to end; the wiring creates it in its fixed order.
    void setDialog(TFileBestaatForm& fileExists) { m_fileExists = &fileExists; }

    void MenuOpenLogFileClick();
    void MenuCloseLogFileClick();
    // The button: opens a log, or closes the open one.
    void OpenLogFileClick();
    // A write of the log failed inside a decoder pass: the log is closed at once, the operator told
    // once the pass has ended.
    void WriteFailed(const QString& reason);

private:
    Settings& m_settings;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    ReceiveLogWriter& m_log;
    StatusModel& m_status;
    Controls m_controls;
    TFileBestaatForm* m_fileExists = nullptr;
    bool m_writeFailed = false;
};

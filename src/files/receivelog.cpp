// SPDX-License-Identifier: GPL-3.0-or-later
// The receive log: opening it (with the question about an existing file), closing it, the "Open Log"
// button and the "Disk" light. The decoder writes and flushes every logged byte itself.
#include "files/receivelogcontrol.h"

#include "app/settings.h"
#include "files/disklight.h"
#include "files/fileexistsform.h"
#include "link/receivepause.h"
#include "platform/operatordialogs.h"
#include "receive/receivelogwriter.h"
#include "receive/terminalcontext.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {
// Opens and closes the receive log and keeps the menu items, button and light in step with it. An
// open runs from the file dialog, through the question about an existing file, to a QFile that
// reaches the writer only once it has opened. OpenLogFileClick chooses between open and close by
// m_log.isOpen(), and WriteFailed closes by the same route as the operator. The Timers pause
// covers the dialogs, so every exit after the hold must release it.
QStringList logDialogFilters()
{
    return {QStringLiteral("Log Files (*.log)"),          QStringLiteral("Buffer file (*.buf)"),
            QStringLiteral("CQ Files (*.CQ*)"),           QStringLiteral("CallList File (*.cal)"),
            QStringLiteral("Mailbox Backup Files(*.bac)"), QStringLiteral("Text files(*.txt)"),
            QStringLiteral("All Files (*.*)")};
}

void setLogButton(QAbstractButton& button, const QByteArray& text)
{
    button.setText(QString::fromLatin1(text));
    button.setToolTip(QString::fromLatin1(text));
}
} // namespace

ReceiveLogControl::ReceiveLogControl(const TerminalContext& context, ReceiveLogWriter& log, StatusModel& status,
                                     const Controls& controls)
    : m_settings(context.settings),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_log(log), m_status(status),
      m_controls(controls)
{
}

void ReceiveLogControl::MenuOpenLogFileClick()
{
    const Settings& s = m_settings;
    // Only one log at a time; the button closes an open one instead.
    if (m_log.isOpen())
        return;

    m_pause.hold(ReceivePause::Reason::Timers);
    const QStringList filters = logDialogFilters();
    QString filter = filters.constFirst();
    const QString path =
        OperatorDialogs::openFile(&m_controls.window, QStringLiteral("Ostravo"), QString::fromLocal8Bit(s.ProgramDir + "Varnek.log"),
                                  filters, &filter, OperatorDialogs::FileChoice::ExistingOrNew);
    if (path.isEmpty()) {
        m_pause.release(ReceivePause::Reason::Timers);
        return;
    }

    // Truncate serves both a new path and the Delete answer; only Append changes the mode.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (QFileInfo::exists(path)) {
        // Without a form from setDialog, one is made here as a child of the window, which deletes
        // it.
        if (!m_fileExists)
            m_fileExists = new TFileBestaatForm(&m_controls.window);
        switch (m_fileExists->ask(path, QString::fromLatin1(s.DeleteText), QString::fromLatin1(s.AppendText), true)) {
        case TFileBestaatForm::Answer::Append:
            mode = QIODevice::WriteOnly | QIODevice::Append;
            break;
        case TFileBestaatForm::Answer::Delete:
            break;
        case TFileBestaatForm::Answer::Cancel:
            m_pause.release(ReceivePause::Reason::Timers);
            return;
        }
    }

    // The rest of the program trusts an open log to mean a file that really takes the bytes.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(mode)) {
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Warning"),
                                 QStringLiteral("The receive log could not be opened:\n") + path +
                                     QStringLiteral("\n") + file->errorString());
        m_pause.release(ReceivePause::Reason::Timers);
        return;
    }
    // The controls change only after this hand-over, so a cancelled or failed open leaves them
    // showing a closed log.
    m_log.start(std::move(file));

    m_controls.openLog.setEnabled(false);
    m_controls.closeLog.setEnabled(true);
    // The button names what its next click does, so it carries the close text while a log is open.
    setLogButton(m_controls.openLogButton, s.CloseLogFileText);
    m_pause.release(ReceivePause::Reason::Timers);
}

void ReceiveLogControl::MenuCloseLogFileClick()
{
    // Returns early when no log is open, so WriteFailed can call this without checking first.
    if (!m_log.isOpen())
        return;
    m_log.stop();
    m_controls.openLog.setEnabled(true);
    m_controls.closeLog.setEnabled(false);
    setLogButton(m_controls.openLogButton, m_settings.OpenLogText);
    DiskLed(m_status, 0);
}

void ReceiveLogControl::OpenLogFileClick()
{
    if (m_log.isOpen())
        MenuCloseLogFileClick();
    else
        MenuOpenLogFileClick();
}

void ReceiveLogControl::WriteFailed(const QString& reason)
{
    // The flag stays set until the deferred message call returns, so repeated failures in one pass
    // queue a single box.
    if (m_writeFailed)
        return;
    m_writeFailed = true;
    MenuCloseLogFileClick();
    // The zero timer runs the box from the event loop, after the current call has returned. The
    // reason is captured by copy because the reference may not last that long. With the window as
    // context, the box is dropped if the window is destroyed first.
    QTimer::singleShot(0, &m_controls.window, [this, reason] {
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Warning"),
                                 QStringLiteral("The receive log could not be written and has been closed.\n") + reason);
        m_writeFailed = false;
    });
}

// The receive log: opening it (with the question about an existing file), closing it, the "Open Log"
// button and the "Disk" light. The decoder writes and flushes every logged byte itself.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/fileexistsform.h"
#include "platform/operatordialogs.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {
QStringList logDialogFilters()
{
    return {QStringLiteral("Log Files (*.log)"),          QStringLiteral("Buffer file (*.buf)"),
            QStringLiteral("CQ Files (*.CQ*)"),           QStringLiteral("CallList File (*.cal)"),
            QStringLiteral("Mailbox Backup Files(*.bac)"), QStringLiteral("Text files(*.txt)"),
            QStringLiteral("All Files (*.*)")};
}

void setLogButton(TVkSpeedButton* button, const QByteArray& text)
{
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(text));
}
} // namespace

void THoofdForm::MenuOpenLogFileClick()
{
    const Settings& s = settings();
    TerminalState& t = terminalState();
    // Only one log at a time; the button closes an open one instead.
    if (t.RecvLogOpen)
        return;

    t.TimersStopped = true;
    const QStringList filters = logDialogFilters();
    QString filter = filters.constFirst();
    const QString path =
        OperatorDialogs::openFile(this, QStringLiteral("Ostravo"), QString::fromLocal8Bit(s.ProgramDir + "Varnek.log"),
                                  filters, &filter, OperatorDialogs::FileChoice::ExistingOrNew);
    if (path.isEmpty()) {
        StartTimers();
        return;
    }

    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (QFileInfo::exists(path)) {
        if (!FileBestaatForm)
            FileBestaatForm = new TFileBestaatForm(this);
        switch (FileBestaatForm->ask(path, QString::fromLatin1(s.DeleteText), QString::fromLatin1(s.AppendText), true)) {
        case TFileBestaatForm::Answer::Append:
            mode = QIODevice::WriteOnly | QIODevice::Append;
            break;
        case TFileBestaatForm::Answer::Delete:
            break;
        case TFileBestaatForm::Answer::Cancel:
            StartTimers();
            return;
        }
    }

    // The rest of the program trusts RecvLogOpen to mean a file that really takes the bytes.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(mode)) {
        OperatorDialogs::message(this, QStringLiteral("Warning"),
                                 QStringLiteral("The receive log could not be opened:\n") + path +
                                     QStringLiteral("\n") + file->errorString());
        StartTimers();
        return;
    }
    t.RecvLogFile = std::move(file);

    MenuOpenLogFile->setEnabled(false);
    MenuCloseLogFile->setEnabled(true);
    t.RecvLogOpen = true;
    setLogButton(OpenLogFile, s.CloseLogFileText);
    StartTimers();
}

void THoofdForm::MenuCloseLogFileClick()
{
    TerminalState& t = terminalState();
    if (!t.RecvLogOpen)
        return;
    // Also the way out after a failed write: closing a file that can no longer be written only
    // gives up the handle, every byte before was flushed on its own.
    if (t.RecvLogFile)
        t.RecvLogFile->close();
    t.RecvLogFile.reset();
    MenuOpenLogFile->setEnabled(true);
    MenuCloseLogFile->setEnabled(false);
    t.RecvLogOpen = false;
    setLogButton(OpenLogFile, settings().OpenLogText);
    DiskLed(0);
}

void THoofdForm::OpenLogFileClick()
{
    if (terminalState().RecvLogOpen)
        MenuCloseLogFileClick();
    else
        MenuOpenLogFileClick();
}

void THoofdForm::DiskLed(quint8 state)
{
    if (state == 0)
        SetPaneColours(LeesLed, Colours::Lime, Colours::Black);
    else if (state == 1)
        SetPaneColours(LeesLed, Colours::Red, Colours::White);
}

// The PTC's mailbox (the maildrop): switching it, looking into it, and typing a mail into it that
// the operator prepared in the editor and copied to the clipboard.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "modes/mailtext.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "platform/textfilecheck.h"
#include "transmit/textfilereader.h"
#include "widgets/transmitwindow.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

namespace {
// A command of the PTC's terminal mode: ESC, the text and CR.
QByteArray escCommand(const char* text)
{
    return '\x1b' + QByteArray(text) + '\r';
}

// No directory in front: the staging file lies in the process's current directory.
const QString MailFileName = QStringLiteral("MailF.ile");

bool writeMailFile(const QByteArray& contents, QString& error)
{
    QFile file(MailFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size()) {
        error = file.errorString();
        file.close();
        QFile::remove(MailFileName);
        return false;
    }
    if (!file.flush()) {
        error = file.errorString();
        file.close();
        QFile::remove(MailFileName);
        return false;
    }
    return true;
}
} // namespace

void THoofdForm::MenuToggleMaildropClick()
{
    Settings& s = settings();
    StopTimers();
    if (s.MaildropOn) {
        ZendNaarPtc(escCommand("REM 0"));
        ZendNaarPtc(escCommand("CM 0"));
        ZendNaarPtc(escCommand("Box 0"));
        s.MaildropOn = false;
        MenuToggleMaildrop->setChecked(false);
        ZetTransmitbalkTerug();
    } else {
        ZendNaarPtc(escCommand("REM 1"));
        ZendNaarPtc(escCommand("CM 1"));
        ZendNaarPtc(escCommand("Box 1"));
        s.MaildropOn = true;
        MenuToggleMaildrop->setChecked(true);
        SetLabelText(Transmitbalk, QString::fromLatin1(s.Maildroptext));
        SetPaneColours(Transmitbalk, Colours::Red, Colours::White);
    }
    StartTimers();
    terminalState().MenuOpen = false;
}

void THoofdForm::MenuMaildropCheckClick()
{
    Settings& s = settings();
    TerminalState& t = terminalState();
    if (MenuMaildropCheck->isChecked()) {
        if (t.MessagesAutoOn)
            s.MessagesOnScreen = false;
        MenuMaildropCheck->setChecked(false);
        return;
    }
    // The mailbox answers on the PTC's message channel, so it is shown while the check lasts.
    if (!s.MessagesOnScreen) {
        s.MessagesOnScreen = true;
        t.MessagesAutoOn = true;
    }
    MenuMaildropCheck->setChecked(true);
    SwitchListenOff();
    if (t.PtcType == 1)
        ZendNaarPtc(escCommand("DIR"));
    else
        ZendNaarPtc(escCommand("LI"));
}

bool THoofdForm::ClipboardMailStep()
{
    TerminalState& t = terminalState();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!t.MailWatch || !clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        return false;

    const QString pasted = clipboard->text();
    TempMemo->setPlainText(pasted);
    // Only characters that fit one byte can go into the mailbox; others arrive as '?'.
    const QByteArray text = pasted.toLatin1();
    if (!IsMailText(text))
        return false;

    Beep();
    t.MailWatch = false;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);

    const QByteArray body = MailBody(text);
    TempMemo->setPlainText(QString::fromLatin1(body));
    QString error;
    if (!writeMailFile(MailFileContents(MailLines(body)), error)) {
        // The clipboard is left as it is, so the mail is not lost with the failed file.
        OperatorDialogs::message(this, QStringLiteral("Error"),
                                 QStringLiteral("Cannot write %1: %2").arg(MailFileName, error), QMessageBox::Critical);
        return false;
    }
    clipboard->clear();
    Beep();

    QFile file(MailFileName);
    if (!file.exists())
        return false;

    const Settings& s = settings();
    SetLabelText(Transmitbalk, QString::fromLatin1(s.MailboxWritingText));
    SetPaneColours(Transmitbalk, Colours::Red, Colours::White);

    QString openError;
    const TextFileCheck::Problem problem =
        TextFileCheck::open(file, MailFileName, TextFileCheck::MaxTextFileSize, &openError);
    if (problem != TextFileCheck::Problem::None) {
        const QString reason = problem == TextFileCheck::Problem::Unreadable
                                   ? openError
                                   : QString::fromLocal8Bit(TextFileCheck::warningText(problem, MailFileName, {}));
        OperatorDialogs::message(this, QStringLiteral("Error"),
                                 QStringLiteral("Cannot read %1: %2").arg(MailFileName, reason),
                                 QMessageBox::Critical);
        ZetTransmitbalkTerug();
        return true;
    }
    TextFileReader reader(&file);
    const QByteArray line1 = reader.readLine();
    const QByteArray line2 = reader.readLine();
    ZendNaarPtc(MailWriteCommand(line1, line2));
    // The mailbox needs a moment to open the new message.
    Sleep(100);
    while (!reader.atEnd()) {
        const QByteArray line = reader.readLine();
        DiskLed(1);
        ZendNaarPtc(line + '\r');
    }
    DiskLed(0);
    file.close();
    ZendNaarPtc(QByteArray(1, '\x1b'));
    QFile::remove(MailFileName);
    ZetTransmitbalkTerug();
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The PTC's mailbox (the maildrop): switching it, looking into it, and typing a mail into it that
// the operator prepared in the editor and copied to the clipboard.
#include "modes/mailbox.h"

#include "app/settings.h"
#include "files/disklight.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "modes/mailtext.h"
#include "modes/modecommands.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "platform/textfilecheck.h"
#include "receive/terminalcontext.h"
#include "transmit/textfilereader.h"
#include "transmit/transmitpath.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWidget>

namespace {
// A command of the PTC's terminal mode: ESC, the text and CR.
QByteArray escCommand(const char* text)
{
    // The QByteArray has to be made first: '\x1b' + text would be pointer arithmetic and step 27
    // bytes into the string.
    return '\x1b' + QByteArray(text) + '\r';
}

// No directory in front: the staging file lies in the process's current directory.
const QString MailFileName = QStringLiteral("MailF.ile");

// Replaces the staging file and leaves none behind on failure, so half a mail cannot be read back
// later. A short write counts as a failure too.
bool writeMailFile(const QByteArray& contents, QString& error)
{
    QFile file(MailFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size()) {
        // The text is fetched before close(), which may reset it.
        error = file.errorString();
        file.close();
        QFile::remove(MailFileName);
        return false;
    }
    // write() may only have filled the buffer; a full disk can show up as late as this flush.
    if (!file.flush()) {
        error = file.errorString();
        file.close();
        QFile::remove(MailFileName);
        return false;
    }
    return true;
}
} // namespace

// Binds references only, so the link, the settings and the other objects have to outlive the
// Mailbox. The context and the Controls struct themselves may be temporaries.
Mailbox::Mailbox(const TerminalContext& context, ModeCommands& modes, StatusModel& status, const Controls& controls)
    : m_linkControl(context.link), m_transmit(context.transmit), m_settings(context.settings),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_modes(modes),
      m_status(status), m_controls(controls)
{
}

// MaildropOn decides the direction, and the menu's check mark is set to follow it. Receiving is
// held under the Timers reason while the three commands go out; each hold needs its release, so an
// early return in between would leave it paused.
void Mailbox::MenuToggleMaildropClick()
{
    Settings& s = m_settings;
    m_pause.hold(ReceivePause::Reason::Timers);
    if (s.MaildropOn) {
        m_linkControl.ZendNaarPtc(escCommand("REM 0"));
        m_linkControl.ZendNaarPtc(escCommand("CM 0"));
        m_linkControl.ZendNaarPtc(escCommand("Box 0"));
        s.MaildropOn = false;
        m_controls.toggleMaildrop.setChecked(false);
        m_transmit.ZetTransmitbalkTerug();
    } else {
        m_linkControl.ZendNaarPtc(escCommand("REM 1"));
        m_linkControl.ZendNaarPtc(escCommand("CM 1"));
        m_linkControl.ZendNaarPtc(escCommand("Box 1"));
        s.MaildropOn = true;
        m_controls.toggleMaildrop.setChecked(true);
        m_transmit.ShowTransmitBarNotice(QString::fromLatin1(s.Maildroptext));
    }
    m_pause.release(ReceivePause::Reason::Timers);
    m_pause.release(ReceivePause::Reason::Menu);
}

void Mailbox::MenuMaildropCheckClick()
{
    Settings& s = m_settings;
    if (m_controls.maildropCheck.isChecked()) {
        // The messages are hidden again only if the flag says they were switched on automatically;
        // otherwise the operator's own choice stands.
        if (m_linkStatus.messagesAutoOn())
            s.MessagesOnScreen = false;
        m_controls.maildropCheck.setChecked(false);
        return;
    }
    // The mailbox answers on the PTC's message channel, so it is shown while the check lasts.
    if (!s.MessagesOnScreen) {
        s.MessagesOnScreen = true;
        m_linkStatus.setMessagesAutoOn(true);
    }
    m_controls.maildropCheck.setChecked(true);
    m_modes.SwitchListenOff();
    if (m_linkStatus.ptcType() == 1)
        m_linkControl.ZendNaarPtc(escCommand("DIR"));
    else
        m_linkControl.ZendNaarPtc(escCommand("LI"));
}

// Takes a mail from the clipboard through the staging file to the PTC. For "mail\nA\nB\nHi" the
// body is "A\nB\nHi", the file holds "A\r\nB\r\nHi\r\n", and the PTC gets "Write A B\r", then
// "Hi\r", then ESC. It blocks until the last line is handed over.
bool Mailbox::ClipboardMailStep()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!m_mailWatch || !clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        return false;

    const QString pasted = clipboard->text();
    m_controls.keyCatcher.setPlainText(pasted);
    // Only characters that fit one byte can go into the mailbox; others arrive as '?'.
    const QByteArray text = pasted.toLatin1();
    if (!IsMailText(text))
        return false;

    Beep();
    // Disarmed before anything that can fail or show a box, so a further tick does not take the
    // same clipboard text again. After a failed write, armMailWatch() is needed for another try.
    m_mailWatch = false;
    QWidget& window = m_controls.window;
    // Clears the minimized bit alone, so a maximized window comes back maximized.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);

    const QByteArray body = MailBody(text);
    m_controls.keyCatcher.setPlainText(QString::fromLatin1(body));
    QString error;
    if (!writeMailFile(MailFileContents(MailLines(body)), error)) {
        // The clipboard is left as it is, so the mail is not lost with the failed file.
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Error"),
                                 QStringLiteral("Cannot write %1: %2").arg(MailFileName, error), QMessageBox::Critical);
        return false;
    }
    // Only now is the mail on disk, so the clipboard's copy can go.
    clipboard->clear();
    Beep();

    QFile file(MailFileName);
    if (!file.exists())
        return false;

    const Settings& s = m_settings;
    m_transmit.ShowTransmitBarNotice(QString::fromLatin1(s.MailboxWritingText));

    QString openError;
    const TextFileCheck::Problem problem =
        TextFileCheck::open(file, MailFileName, TextFileCheck::MaxTextFileSize, &openError);
    if (problem != TextFileCheck::Problem::None) {
        // An unreadable file is explained by the system's error text, the other problems by the
        // checker's own warning.
        const QString reason = problem == TextFileCheck::Problem::Unreadable
                                   ? openError
                                   : QString::fromLocal8Bit(TextFileCheck::warningText(problem, MailFileName, {}));
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Error"),
                                 QStringLiteral("Cannot read %1: %2").arg(MailFileName, reason),
                                 QMessageBox::Critical);
        // The notice was put up before the file was opened, so this way out has to take it back as
        // well.
        m_transmit.ZetTransmitbalkTerug();
        return true;
    }
    TextFileReader reader(&file);
    const QByteArray line1 = reader.readLine();
    const QByteArray line2 = reader.readLine();
    m_linkControl.ZendNaarPtc(MailWriteCommand(line1, line2));
    // The mailbox needs a moment to open the new message.
    Sleep(100);
    while (!reader.atEnd()) {
        const QByteArray line = reader.readLine();
        DiskLed(m_status, 1);
        // The file's line ends are not passed on; each line goes out with a single CR.
        m_linkControl.ZendNaarPtc(line + '\r');
    }
    DiskLed(m_status, 0);
    // Closed before the removal below, since Windows does not delete a file that is still open.
    file.close();
    m_linkControl.ZendNaarPtc(QByteArray(1, '\x1b'));
    QFile::remove(MailFileName);
    m_transmit.ZetTransmitbalkTerug();
    return true;
}

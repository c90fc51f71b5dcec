// SPDX-License-Identifier: GPL-3.0-or-later
// The PTC mailbox on the terminal's owners: the maildrop switch with its bar, the mailbox check with
// the automatic message display, and a mail typed into the mailbox from the clipboard.
#include "app/colours.h"
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/statusmodel.h"
#include "modes/mailbox.h"
#include "modes/modecommands.h"
#include "owners.h"
#include "platform/sleep.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

using namespace TestSupport;

namespace {
// A single 0x1b byte kept apart from the command text. In one literal the hex escape would also
// take in following hex digits, so the D of "DIR" or the C of "CM" would be swallowed.
const QByteArray ESC = QByteArrayLiteral("\x1b");

// The mailbox on the mode commands it uses, with its two entries checkable as the menu has them.
struct MailboxCommands
{
    // Members are built in declaration order and destroyed in reverse. The owners, the button and
    // the entries must stay above the mode commands, and these above the mailbox, because each
    // later object is handed the earlier ones.
    MailboxCommands()
    {
        toggleMaildrop.setCheckable(true);
        // The two host mode entries are left out and stay uncheckable, so isChecked() on them
        // would read false whatever the code sets.
        for (QAction* a : {&messagesOn, &messagesOff, &ptcOn, &ptcOff})
            a->setCheckable(true);
        // Drops whatever was sent while the objects were built. takeSent() hands over the bytes
        // and empties the record, so a test's first comparison sees its own commands alone.
        owners.takeSent();
    }
    Owners owners;
    TVkSpeedButton levelButton;
    QAction messagesOn, messagesOff, ptcOn, ptcOff, hostModeOn, hostModeOff;
    ModeCommands modes{owners.context(), owners.transmitPane(), levelButton,
                       ModeCommands::Switches{messagesOn, messagesOff, ptcOn, ptcOff, hostModeOn, hostModeOff}};
    QAction toggleMaildrop{QStringLiteral("Toggle Maildrop")};
    Mailbox mailbox{owners.context(), modes, owners.status(),
                    Mailbox::Controls{owners.host(), toggleMaildrop, owners.maildropCheck(), owners.keyCatcher()}};
};
} // namespace

// Each test builds a fresh MailboxCommands, sets the link state, settings or clipboard, calls the
// mailbox directly and then compares the bytes sent with the state left behind. Expected bytes are
// compared whole, so a changed order or a missing \r fails. Since takeSent() empties the record, a
// second call in the same test covers just what came after the first.
class TestMailbox : public QObject
{
    Q_OBJECT

private slots:
    void toggleMaildropOnAndOff();

    void maildropCheckCommands_data();
    void maildropCheckCommands();
    void maildropCheckShowsMessagesWhileItLasts_data();
    void maildropCheckShowsMessagesWhileItLasts();

    void clipboardMail_data();
    void clipboardMail();
    void clipboardWithoutMailIsLeftAlone_data();
    void clipboardWithoutMailIsLeftAlone();
    void mailEndsTheMaildropButKeepsItsMark();
    void unwritableStagingFileKeepsTheMail();
};

// Two clicks, on and off again. The menu pause is held beforehand as an open menu would hold it,
// and this entry has to release it, unlike the mailbox check, which leaves it held.
void TestMailbox::toggleMaildropOnAndOff()
{
    MailboxCommands c;
    // A reference to the live settings, so the checks after each click see the new value; a copy
    // would keep the one from the start.
    const Settings& s = settings();
    // Taken before the first click, because the transmit bar must come back to this background
    // once the maildrop is off.
    const QColor barColour = c.owners.receiveBar().palette().color(QPalette::Window);
    QVERIFY(!s.MaildropOn);

    c.owners.pause().hold(ReceivePause::Reason::Menu);
    c.mailbox.MenuToggleMaildropClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "REM 1\r" + ESC + "CM 1\r" + ESC + "Box 1\r"));
    QVERIFY(s.MaildropOn);
    QVERIFY(c.toggleMaildrop.isChecked());
    QCOMPARE(c.owners.status().text(StatusModel::TransmitBar), QString::fromLatin1(s.Maildroptext));
    QCOMPARE(c.owners.status().fill(StatusModel::TransmitBar), Colours::Red);
    QCOMPARE(c.owners.status().textColour(StatusModel::TransmitBar), Colours::White);
    // Neither pause reason may stay behind after the click, or reception would still be held
    // although the commands are out.
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Menu));

    c.mailbox.MenuToggleMaildropClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "REM 0\r" + ESC + "CM 0\r" + ESC + "Box 0\r"));
    QVERIFY(!s.MaildropOn);
    QVERIFY(!c.toggleMaildrop.isChecked());
    QCOMPARE(c.owners.status().text(StatusModel::TransmitBar), QString::fromLatin1(s.Transmitbartext));
    // Switching off takes the background from the receive bar's palette but sets the text to
    // black, so red and white must both be gone.
    QCOMPARE(c.owners.status().fill(StatusModel::TransmitBar), barColour);
    QCOMPARE(c.owners.status().textColour(StatusModel::TransmitBar), Colours::Black);
}

// The listing command depends on the PTC type: type 1 gets DIR, types 2 and 5 get LI. All three
// rows begin with "L 0\r", which carries no ESC in front.
void TestMailbox::maildropCheckCommands_data()
{
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("Z80 PTC") << 1 << QByteArray("L 0\r" + ESC + "DIR\r");
    QTest::addRow("PTC PLUS") << 2 << QByteArray("L 0\r" + ESC + "LI\r");
    QTest::addRow("PTC-IIpro") << 5 << QByteArray("L 0\r" + ESC + "LI\r");
}

// One click starts the check and the next ends it, with the entry's own check mark showing which
// state holds.
void TestMailbox::maildropCheckCommands()
{
    QFETCH(int, ptcType);
    QFETCH(QByteArray, expected);

    MailboxCommands c;
    // The type must be set before the click, since the command is chosen from it at that moment.
    c.owners.linkStatus().setPtcType(quint8(ptcType));
    c.owners.pause().hold(ReceivePause::Reason::Menu);
    c.mailbox.MenuMaildropCheckClick();
    QCOMPARE(c.owners.takeSent(), expected);
    QVERIFY(c.owners.maildropCheck().isChecked());
    // The "L 0" just sent leaves listen mode, and the mode status is set to match without waiting
    // for an answer from the PTC.
    QCOMPARE(c.owners.linkStatus().modeStatus(), QByteArray("STANDBY"));
    QVERIFY(c.owners.pause().holds(ReceivePause::Reason::Menu));

    // Switching the check off sends nothing.
    c.mailbox.MenuMaildropCheckClick();
    QCOMPARE(c.owners.takeSent(), QByteArray());
    QVERIFY(!c.owners.maildropCheck().isChecked());
    QVERIFY(c.owners.pause().holds(ReceivePause::Reason::Menu));
}

// The messages are on during the check in all rows; what differs is the end. They go off again if
// the automatic mark is set, and the mark is set when the check had to switch them on. Second row:
// shown before, no mark, so they stay on. Third row: shown before but marked, so they go off.
void TestMailbox::maildropCheckShowsMessagesWhileItLasts_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("autoBefore");
    QTest::addColumn<bool>("shownWhileChecked");
    QTest::addColumn<bool>("shownAfter");
    QTest::addRow("off: on for the check, off again") << false << false << true << false;
    QTest::addRow("already on: stays on") << true << false << true << true;
    QTest::addRow("already on, automatic from earlier: off afterwards") << true << true << true << false;
}

void TestMailbox::maildropCheckShowsMessagesWhileItLasts()
{
    QFETCH(bool, shownBefore);
    QFETCH(bool, autoBefore);
    QFETCH(bool, shownWhileChecked);
    QFETCH(bool, shownAfter);

    MailboxCommands c;
    Settings& s = settings();
    // Setting and mark are written directly, so combinations left by an earlier check can be tried
    // without running one.
    s.MessagesOnScreen = shownBefore;
    c.owners.linkStatus().setMessagesAutoOn(autoBefore);
    c.mailbox.MenuMaildropCheckClick();
    QCOMPARE(s.MessagesOnScreen, shownWhileChecked);
    // The mark is added when the messages were off and is otherwise kept. With shownBefore false
    // and autoBefore false this gives true; with true and false it gives false.
    QCOMPARE(c.owners.linkStatus().messagesAutoOn(), autoBefore || !shownBefore);
    c.mailbox.MenuMaildropCheckClick();
    QCOMPARE(s.MessagesOnScreen, shownAfter);
    // The automatic mark stays for a later check.
    QCOMPARE(c.owners.linkStatus().messagesAutoOn(), autoBefore || !shownBefore);
}

// For each clipboard text: the command sent before the wait, the staging file's contents, and the
// bytes sent after the wait. The file uses CR LF line ends, while the lines to the PTC end in a
// bare CR and a final ESC closes the mail.
void TestMailbox::clipboardMail_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("writeCommand");
    QTest::addColumn<QByteArray>("staged");
    QTest::addColumn<QByteArray>("further");

    QTest::addRow("capital M, call, subject and two lines")
        << QStringLiteral("Mail\r\nPA3ABC\r\nSchedule for Sunday\r\nHello Jan,\r\nsee you at 0900.\r\n")
        << QByteArray("Write PA3ABC Schedule for Sunday\r")
        << QByteArray("PA3ABC\r\nSchedule for Sunday\r\nHello Jan,\r\nsee you at 0900.\r\n")
        << QByteArray("Hello Jan,\rsee you at 0900.\r" + ESC);
    // Six characters are taken off "mailbox\r\n", which leaves "x" as the first line. So x takes
    // the place of the call, PA3ABC that of the subject, and "Test" becomes the text.
    QTest::addRow("mailbox: six characters go, x stays")
        << QStringLiteral("mailbox\r\nPA3ABC\r\nTest\r\n") << QByteArray("Write x PA3ABC\r")
        << QByteArray("x\r\nPA3ABC\r\nTest\r\n") << QByteArray("Test\r" + ESC);
    // Without a second line the command still has the blank behind the call, and ESC alone
    // follows. The staging file gets a line end the clipboard did not have.
    QTest::addRow("only the call: the subject reads empty")
        << QStringLiteral("MAIL\r\nPA3ABC") << QByteArray("Write PA3ABC \r") << QByteArray("PA3ABC\r\n") << ESC;
    QTest::addRow("LF line ends from the editor")
        << QStringLiteral("mail\nPA3ABC\nSubject\ntext\n") << QByteArray("Write PA3ABC Subject\r")
        << QByteArray("PA3ABC\r\nSubject\r\ntext\r\n") << QByteArray("text\r" + ESC);
}

// The step writes the staging file, sends the write command, waits 100 ms, then sends the text and
// tidies up. The file is gone at the end, so it has to be looked at from inside the wait.
void TestMailbox::clipboardMail()
{
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, writeCommand);
    QFETCH(QByteArray, staged);
    QFETCH(QByteArray, further);

    MailboxCommands c;
    c.owners.beeps().reset();
    c.mailbox.armMailWatch();
    QGuiApplication::clipboard()->setText(clipboard);

    // What was sent and staged at the moment of the 100 ms wait.
    QByteArray sentBeforeWait;
    QByteArray stagedAtWait;
    QString barAtWait;
    // The recorder calls this at the wait. Taking the sent bytes here splits the stream in two:
    // the write command lands in sentBeforeWait, and what remains for the later takeSent() is the
    // text.
    SleepRecorder waits([&](int ms) {
        if (ms != 100)
            return;
        sentBeforeWait = c.owners.takeSent();
        stagedAtWait = c.owners.station().readFile(QStringLiteral("MailF.ile"));
        // The wait blocks the event loop: what the bar is to say is what the status model holds.
        barAtWait = c.owners.status().text(StatusModel::TransmitBar);
    });
    QVERIFY(c.mailbox.ClipboardMailStep());
    // Exactly one wait; a second one would also overwrite the values captured above.
    QCOMPARE(waits.durations(), QList<int>{100});
    QCOMPARE(sentBeforeWait, writeCommand);
    QCOMPARE(stagedAtWait, staged);
    QCOMPARE(barAtWait, QString::fromLatin1(settings().MailboxWritingText));
    QCOMPARE(c.owners.takeSent(), further);

    QVERIFY(!QFile::exists(c.owners.station().file(QStringLiteral("MailF.ile"))));
    // One mail ends the watch, and the clipboard is emptied as well, so a following step finds
    // nothing to send again.
    QVERIFY(!c.mailbox.mailWatch());
    QCOMPARE(c.owners.beeps().count(), 2);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QCOMPARE(c.owners.status().text(StatusModel::TransmitBar), QString::fromLatin1(settings().Transmitbartext));
    // Nothing of the mail shows in the transmit pane.
    QVERIFY(c.owners.transmitPane().toPlainText().isEmpty());
}

// Three reasons to do nothing: the text does not begin with the word, it is shorter than the
// word's four letters, or the watch is off although a proper mail is there.
void TestMailbox::clipboardWithoutMailIsLeftAlone_data()
{
    QTest::addColumn<bool>("watching");
    QTest::addColumn<QString>("clipboard");
    QTest::addRow("watching, other text") << true << QStringLiteral("Hello\r\nworld\r\n");
    QTest::addRow("watching, too short") << true << QStringLiteral("mai");
    QTest::addRow("not watching, a mail") << false << QStringLiteral("mail\r\nPA3ABC\r\nSubject\r\n");
}

void TestMailbox::clipboardWithoutMailIsLeftAlone()
{
    QFETCH(bool, watching);
    QFETCH(QString, clipboard);

    MailboxCommands c;
    c.owners.beeps().reset();
    (watching) ? c.mailbox.armMailWatch() : c.mailbox.disarmMailWatch();
    QGuiApplication::clipboard()->setText(clipboard);
    // A second pass shows that a refused text leaves no trace that would make the next step accept
    // it.
    for (int tick = 0; tick < 2; ++tick)
        QVERIFY(!c.mailbox.ClipboardMailStep());
    QCOMPARE(c.owners.takeSent(), QByteArray());
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // A refusal neither arms nor disarms the watch, so a mail copied later is still picked up if
    // the watch was on.
    QCOMPARE(c.mailbox.mailWatch(), watching);
    QCOMPARE(c.owners.beeps().count(), 0);
    QVERIFY(!QFile::exists(c.owners.station().file(QStringLiteral("MailF.ile"))));
}

// After a mail the setting and the check mark disagree on purpose: MaildropOn is false while the
// entry is still checked. Code that asks whether the maildrop runs must therefore read the
// setting, not the mark.
void TestMailbox::mailEndsTheMaildropButKeepsItsMark()
{
    MailboxCommands c;
    c.mailbox.MenuToggleMaildropClick();
    QVERIFY(settings().MaildropOn);
    // Removes the switch-on commands, so the later comparison cannot be met by these identical
    // bytes.
    c.owners.takeSent();
    c.mailbox.armMailWatch();
    QGuiApplication::clipboard()->setText(QStringLiteral("mail\r\nPA3ABC\r\nHi\r\n"));
    QVERIFY(c.mailbox.ClipboardMailStep());
    QVERIFY(!settings().MaildropOn);
    QVERIFY(c.toggleMaildrop.isChecked());
    c.owners.takeSent();
    // The next toggle follows the setting: it switches the maildrop on again.
    c.mailbox.MenuToggleMaildropClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "REM 1\r" + ESC + "CM 1\r" + ESC + "Box 1\r"));
    QVERIFY(settings().MaildropOn);
}

// The staging file is written before anything is sent. When that fails, the step reports it,
// returns false and leaves the clipboard alone, so the operator can try again.
void TestMailbox::unwritableStagingFileKeepsTheMail()
{
    MailboxCommands c;
    // A directory of that name: the staging file cannot be written.
    QVERIFY(QDir(c.owners.station().path()).mkdir(QStringLiteral("MailF.ile")));
    const QString mail = QStringLiteral("mail\r\nPA3ABC\r\nHi\r\ntext\r\n");
    QGuiApplication::clipboard()->setText(mail);
    c.mailbox.armMailWatch();
    // Clears questions left from earlier, then queues the answer before the step, because the
    // message comes up inside it.
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueButton(QMessageBox::Ok);
    QVERIFY(!c.mailbox.ClipboardMailStep());
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().text.contains(QStringLiteral("MailF.ile")));
    // Nothing half-sent, and the mail is still on the clipboard.
    QCOMPARE(c.owners.takeSent(), QByteArray());
    QCOMPARE(QGuiApplication::clipboard()->text(), mail);
    QCOMPARE(c.owners.status().text(StatusModel::TransmitBar), QString::fromLatin1(settings().Transmitbartext));
}

// The tests need a GUI application, since they use the clipboard, palettes and widgets.
QTEST_MAIN(TestMailbox)
#include "tst_mailbox.moc"

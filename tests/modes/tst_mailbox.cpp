// SPDX-License-Identifier: GPL-3.0-or-later
// The PTC mailbox through the real window: the maildrop switch with its bar, the mailbox check with
// the automatic message display, and a mail typed into the mailbox from the clipboard.
#include "app/colours.h"
#include "app/settings.h"
#include "modes/mailbox.h"
#include "platform/sleep.h"
#include "receive/statusmodel.h"
#include "modes/mailbox.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

using namespace TestSupport;

namespace {
const QByteArray ESC = QByteArrayLiteral("\x1b");

QColor fill(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

QColor ink(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}
} // namespace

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

void TestMailbox::toggleMaildropOnAndOff()
{
    Terminal terminal;
    terminal.takeSent();
    TestSupport::Window& w = terminal.window();
    const Settings& s = settings();
    const QColor barColour = fill(w.Transmitbalk());
    QVERIFY(!s.MaildropOn);

    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.action("MenuToggleMaildrop")->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "REM 1\r" + ESC + "CM 1\r" + ESC + "Box 1\r"));
    QVERIFY(s.MaildropOn);
    QVERIFY(w.MenuToggleMaildrop()->isChecked());
    TestSupport::showFrameNow(w);
    QCOMPARE(w.Transmitbalk()->text(), QString::fromLatin1(s.Maildroptext));
    QCOMPARE(fill(w.Transmitbalk()), Colours::Red);
    QCOMPARE(ink(w.Transmitbalk()), Colours::White);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));

    terminal.action("MenuToggleMaildrop")->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "REM 0\r" + ESC + "CM 0\r" + ESC + "Box 0\r"));
    QVERIFY(!s.MaildropOn);
    QVERIFY(!w.MenuToggleMaildrop()->isChecked());
    TestSupport::showFrameNow(w);
    QCOMPARE(w.Transmitbalk()->text(), QString::fromLatin1(s.Transmitbartext));
    QCOMPARE(fill(w.Transmitbalk()), barColour);
    QCOMPARE(ink(w.Transmitbalk()), Colours::Black);
}

void TestMailbox::maildropCheckCommands_data()
{
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("Z80 PTC") << 1 << QByteArray("L 0\r" + ESC + "DIR\r");
    QTest::addRow("PTC PLUS") << 2 << QByteArray("L 0\r" + ESC + "LI\r");
    QTest::addRow("PTC-IIpro") << 5 << QByteArray("L 0\r" + ESC + "LI\r");
}

void TestMailbox::maildropCheckCommands()
{
    QFETCH(int, ptcType);
    QFETCH(QByteArray, expected);

    Terminal terminal;
    terminal.takeSent();
    terminal.window().linkStatus().setPtcType(quint8(ptcType));
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.action("MenuMaildropCheck")->trigger();
    QCOMPARE(terminal.takeSent(), expected);
    QVERIFY(terminal.window().MenuMaildropCheck()->isChecked());
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("STANDBY"));
    QVERIFY(terminal.window().receivePause().holds(ReceivePause::Reason::Menu));

    // Switching the check off sends nothing.
    terminal.action("MenuMaildropCheck")->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray());
    QVERIFY(!terminal.window().MenuMaildropCheck()->isChecked());
    QVERIFY(terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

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

    Terminal terminal;
    terminal.takeSent();
    Settings& s = settings();
    s.MessagesOnScreen = shownBefore;
    terminal.window().linkStatus().setMessagesAutoOn(autoBefore);
    terminal.action("MenuMaildropCheck")->trigger();
    QCOMPARE(s.MessagesOnScreen, shownWhileChecked);
    QCOMPARE(terminal.window().linkStatus().messagesAutoOn(), autoBefore || !shownBefore);
    terminal.action("MenuMaildropCheck")->trigger();
    QCOMPARE(s.MessagesOnScreen, shownAfter);
    // The automatic mark stays for a later check.
    QCOMPARE(terminal.window().linkStatus().messagesAutoOn(), autoBefore || !shownBefore);
}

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
    QTest::addRow("mailbox: six characters go, x stays")
        << QStringLiteral("mailbox\r\nPA3ABC\r\nTest\r\n") << QByteArray("Write x PA3ABC\r")
        << QByteArray("x\r\nPA3ABC\r\nTest\r\n") << QByteArray("Test\r" + ESC);
    QTest::addRow("only the call: the subject reads empty")
        << QStringLiteral("MAIL\r\nPA3ABC") << QByteArray("Write PA3ABC \r") << QByteArray("PA3ABC\r\n") << ESC;
    QTest::addRow("LF line ends from the editor")
        << QStringLiteral("mail\nPA3ABC\nSubject\ntext\n") << QByteArray("Write PA3ABC Subject\r")
        << QByteArray("PA3ABC\r\nSubject\r\ntext\r\n") << QByteArray("text\r" + ESC);
}

void TestMailbox::clipboardMail()
{
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, writeCommand);
    QFETCH(QByteArray, staged);
    QFETCH(QByteArray, further);

    Terminal terminal;
    terminal.takeSent();
    terminal.beeps().reset();
    TestSupport::Window& w = terminal.window();
    w.mailbox().armMailWatch();
    QGuiApplication::clipboard()->setText(clipboard);

    // What was sent and staged at the moment of the 100 ms wait.
    QByteArray sentBeforeWait;
    QByteArray stagedAtWait;
    QString barAtWait;
    SleepRecorder waits([&](int ms) {
        if (ms != 100)
            return;
        sentBeforeWait = terminal.takeSent();
        stagedAtWait = terminal.station().readFile(QStringLiteral("MailF.ile"));
        // The wait blocks the event loop: what the bar is to say is what the status model holds.
        barAtWait = w.Status().text(StatusModel::TransmitBar);
    });
    QVERIFY(w.mailbox().ClipboardMailStep());
    QCOMPARE(waits.durations(), QList<int>{100});
    QCOMPARE(sentBeforeWait, writeCommand);
    QCOMPARE(stagedAtWait, staged);
    QCOMPARE(barAtWait, QString::fromLatin1(settings().MailboxWritingText));
    QCOMPARE(terminal.takeSent(), further);

    QVERIFY(!QFile::exists(terminal.station().file(QStringLiteral("MailF.ile"))));
    QVERIFY(!terminal.window().mailbox().mailWatch());
    QCOMPARE(terminal.beeps().count(), 2);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QTRY_COMPARE(w.Transmitbalk()->text(), QString::fromLatin1(settings().Transmitbartext));
    // Nothing of the mail shows in the transmit pane.
    QVERIFY(w.TransmitWindow()->toPlainText().isEmpty());
}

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

    Terminal terminal;
    terminal.takeSent();
    terminal.beeps().reset();
    (watching) ? terminal.window().mailbox().armMailWatch() : terminal.window().mailbox().disarmMailWatch();
    QGuiApplication::clipboard()->setText(clipboard);
    for (int tick = 0; tick < 2; ++tick)
        QVERIFY(!terminal.window().mailbox().ClipboardMailStep());
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(terminal.window().mailbox().mailWatch(), watching);
    QCOMPARE(terminal.beeps().count(), 0);
    QVERIFY(!QFile::exists(terminal.station().file(QStringLiteral("MailF.ile"))));
}

void TestMailbox::mailEndsTheMaildropButKeepsItsMark()
{
    Terminal terminal;
    terminal.action("MenuToggleMaildrop")->trigger();
    QVERIFY(settings().MaildropOn);
    terminal.takeSent();
    terminal.window().mailbox().armMailWatch();
    QGuiApplication::clipboard()->setText(QStringLiteral("mail\r\nPA3ABC\r\nHi\r\n"));
    QVERIFY(terminal.window().mailbox().ClipboardMailStep());
    QVERIFY(!settings().MaildropOn);
    QVERIFY(terminal.window().MenuToggleMaildrop()->isChecked());
    terminal.takeSent();
    // The next toggle follows the setting: it switches the maildrop on again.
    terminal.action("MenuToggleMaildrop")->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "REM 1\r" + ESC + "CM 1\r" + ESC + "Box 1\r"));
    QVERIFY(settings().MaildropOn);
}

void TestMailbox::unwritableStagingFileKeepsTheMail()
{
    Terminal terminal;
    terminal.takeSent();
    // A directory of that name: the staging file cannot be written.
    QVERIFY(QDir(terminal.station().path()).mkdir(QStringLiteral("MailF.ile")));
    const QString mail = QStringLiteral("mail\r\nPA3ABC\r\nHi\r\ntext\r\n");
    QGuiApplication::clipboard()->setText(mail);
    terminal.window().mailbox().armMailWatch();
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueButton(QMessageBox::Ok);
    QVERIFY(!terminal.window().mailbox().ClipboardMailStep());
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().text.contains(QStringLiteral("MailF.ile")));
    // Nothing half-sent, and the mail is still on the clipboard.
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(QGuiApplication::clipboard()->text(), mail);
    QTRY_COMPARE(terminal.window().Transmitbalk()->text(), QString::fromLatin1(settings().Transmitbartext));
}

QTEST_MAIN(TestMailbox)
#include "tst_mailbox.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Closing while a link is up: the operator is asked about the link, and no close command reaches
// the other station as text.
#include "app/settings.h"
#include "lifecycle/lifecycle.h"
#include "link/linkcontrol.h"
#include "testsupport.h"
#include "ui/hoofdform.h"

#include <QTest>
#include <QTimer>

using namespace TestSupport;

namespace {

// Checks what the operator is asked and which bytes go to the PTC when the window closes with a
// link up or down. The tests start a Terminal on a settings file with a shutdown list, most then
// bring a link up, and takeSent empties the output before the close so that the final comparison
// sees the close alone. An answer for the link question has to be queued before close() is called,
// because the question is put inside that call. One test makes a real link through the simulated
// PTC; the others that need one only report it by status.
QByteArray withShutDownList(QByteArray ini)
{
    // ShutDown_2 is not set here, and PlainClose expects MYC directly after L 0: that slot must
    // send nothing and must not end the list.
    ini = withSetting(ini, "ShutDown Commands", "ShutDown_1", "L 0");
    return withSetting(ini, "ShutDown Commands", "ShutDown_3", "MYC");
}

Terminal::Options stationWithShutDownList(ptcsim::Model model = ptcsim::Model::Pro)
{
    Terminal::Options options;
    options.model = model;
    options.settingsFile = withShutDownList(defaultSettingsFile());
    return options;
}

// The PTC reports a link to DK5XY with this side sending.
void linkUpByStatus(Terminal& terminal)
{
    // 0x1e introduces a status byte. 0x2b joins 0x20, which the status table in tst_contact.cpp
    // expects as CONNECT, with 0x0B, which it expects as idle and Transmit.
    terminal.receive(QByteArrayLiteral("\x01*** CONNECTED TO DK5XY\r\n") + QByteArray("\x1e\x2b", 2));
    // A failed check leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY(terminal.window().linkStatus().connected());
    QCOMPARE(terminal.window().linkStatus().hisCall(), QByteArray("DK5XY"));
}

// The two shutdown entries come first, then the fixed commands. In the escaped form each command
// starts with 0x1b; Q has it in both forms and does not get a second one.
const QByteArray PlainClose = QByteArrayLiteral("L 0\rMYC\rPac Mon 0\r\x1bQ\rReset\r");
const QByteArray EscapedClose = QByteArrayLiteral("\x1bL 0\r\x1bMYC\r\x1bPac Mon 0\r\x1bQ\r\x1bReset\r");

} // namespace

// Each slot builds its own Terminal, but the OperatorDialogs record is reached through static
// calls, so a test that counts questions empties it first with takeAsked.
class TestCloseDuringLink : public QObject
{
    Q_OBJECT

private slots:
    void withoutLinkTheCloseIsAsBefore();
    void closeAnywayMarksEveryCommand();
    void cancelKeepsTheWindowAndTheLink();
    void disconnectAndCloseWaitsForTheLinkToGoDown();
    void disconnectThatNeverEndsClosesAsCloseAnyway();
    void maildropOnClosesAsBefore();
};

void TestCloseDuringLink::withoutLinkTheCloseIsAsBefore()
{
    Terminal terminal(stationWithShutDownList());
    // Output and questions from the start are dropped, so the counts below belong to the close.
    terminal.takeSent();
    OperatorDialogs::takeAsked();
    QVERIFY(terminal.closeWindow());
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::Confirmation);
    QCOMPARE(asked.first().text, QString::fromLatin1(settings().CloseText));
    QCOMPARE(terminal.takeSent(), PlainClose);
}

void TestCloseDuringLink::closeAnywayMarksEveryCommand()
{
    Terminal terminal(stationWithShutDownList());
    linkUpByStatus(terminal);
    terminal.takeSent();
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueChoice(QStringLiteral("Close anyway"));
    QVERIFY(terminal.window().close());
    const auto asked = OperatorDialogs::takeAsked();
    // One entry means that the link question replaces the usual confirmation and is not added to
    // it.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::Choice);
    QCOMPARE(asked.first().text, QStringLiteral("A link to DK5XY is up."));
    QCOMPARE(asked.first().filters, (QStringList{QStringLiteral("Disconnect and close"),
                                                 QStringLiteral("Close anyway"), QStringLiteral("Cancel")}));
    // The link is still up while these commands go out, so each needs its escape to be taken as a
    // command and not as text.
    QCOMPARE(terminal.takeSent(), EscapedClose);
}

void TestCloseDuringLink::cancelKeepsTheWindowAndTheLink()
{
    Terminal terminal(stationWithShutDownList());
    linkUpByStatus(terminal);
    terminal.takeSent();
    // With the recorded sleeps cleared, the empty list at the end shows that Cancel stops the
    // close before it waits for anything.
    terminal.sleeps().clear();
    OperatorDialogs::queueChoice(QStringLiteral("Cancel"));
    QVERIFY(!terminal.window().close());
    QVERIFY(terminal.window().isVisible());
    QVERIFY(terminal.window().linkStatus().connected());
    QCOMPARE(terminal.takeSent(), QByteArray());
    QVERIFY(terminal.sleeps().durations().isEmpty());
}

void TestCloseDuringLink::disconnectAndCloseWaitsForTheLinkToGoDown()
{
    Terminal terminal(stationWithShutDownList());
    TestSupport::Window& w = terminal.window();
    // A real link through the simulated PTC.
    w.linkControl().ZendNaarPtc(QByteArrayLiteral("\x1b"
                                                  "C PA9SIM\r"));
    // This advances the simulated clock by 5000 in all; the contact test already sees its answer
    // after 4000.
    terminal.ptc().advance(4 * 1250);
    terminal.settle();
    QTRY_VERIFY(terminal.window().linkStatus().connected());
    terminal.takeSent();

    // The other station's side of the clock runs while Varnek waits.
    QTimer clock;
    // Simulated time moves only through advance(), and close() does not return while it waits. The
    // timer fires from the event loop during that wait and moves the PTC on by 1250 every 30 ms.
    connect(&clock, &QTimer::timeout, &w, [&terminal] { terminal.ptc().advance(1250); });
    clock.start(30);
    OperatorDialogs::queueChoice(QStringLiteral("Disconnect and close"));
    QVERIFY(terminal.window().close());
    clock.stop();
    QVERIFY(!terminal.window().linkStatus().connected());
    // Taken once, because the start and the end of the same bytes are both checked; what lies
    // between them is left open.
    const QByteArray sent = terminal.takeSent();
    // The disconnect, and once the link is down the close as usual.
    QVERIFY2(sent.startsWith("\x1b" "D\r"), sent.toHex(' ').constData());
    QVERIFY2(sent.endsWith(PlainClose), sent.toHex(' ').constData());
    QCOMPARE(terminal.ptc().statusByte(), std::uint8_t(0x87));
}

void TestCloseDuringLink::disconnectThatNeverEndsClosesAsCloseAnyway()
{
    // A PTC that answers nothing: the link reported earlier never goes down.
    Terminal terminal(stationWithShutDownList(ptcsim::Model::Silent));
    // The status is fed in as received bytes, so the link shows as up although this model never
    // answers.
    linkUpByStatus(terminal);
    terminal.takeSent();
    // Must be set before close(), which then gives up after 300 ms.
    terminal.window().lifecycle().SetCloseLinkWaitMs(300);
    OperatorDialogs::queueChoice(QStringLiteral("Disconnect and close"));
    QVERIFY(terminal.window().close());
    // The link never went down, so after the disconnect the whole list goes out escaped.
    QCOMPARE(terminal.takeSent(), QByteArrayLiteral("\x1b" "D\r") + EscapedClose);
}

void TestCloseDuringLink::maildropOnClosesAsBefore()
{
    Terminal::Options options = stationWithShutDownList();
    options.settingsFile = withSetting(options.settingsFile, "Program", "Maildrop", "ON");
    Terminal terminal(options);
    // The link is up here too, yet with Maildrop on the ordinary confirmation is expected and not
    // a single byte is sent, not even the fixed commands.
    linkUpByStatus(terminal);
    terminal.takeSent();
    OperatorDialogs::takeAsked();
    QVERIFY(terminal.closeWindow());
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::Confirmation);
    QCOMPARE(terminal.takeSent(), QByteArray());
}

QTEST_MAIN(TestCloseDuringLink)
#include "tst_closeduringlink.moc"

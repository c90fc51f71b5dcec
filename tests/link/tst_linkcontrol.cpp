// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal does with its link, without a window and without a widget: the real driver on a
// pseudo-terminal whose master end the test plays as the PTC, and dialogs that the test answers.
// What would go into the panes and onto the XON light is read off the signals, in their order.
#include "../support/testpty.h"
#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/linkdialogs.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "link/receivepause.h"
#include "platform/commportdriver.h"
#include "platform/sleep.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct ScriptedDialogs final : LinkDialogs
{
    explicit ScriptedDialogs(const ReceivePause& pause) : pause(pause) {}
    const ReceivePause& pause;
    bool confirmAnswer = true;
    QStringList asked;
    // Whether the receive side was paused while the port dialog was open.
    QList<bool> pausedDuringPortDialog;

    void showPortDialog() override
    {
        asked << QStringLiteral("port dialog");
        pausedDuringPortDialog << pause.holds(ReceivePause::Reason::Timers);
    }
    void warn(const QString& caption, const QString& text) override
    {
        asked << QStringLiteral("warn: ") + caption + QLatin1Char('/') + text;
    }
    bool confirm(const QString& caption, const QString& text) override
    {
        asked << QStringLiteral("confirm: ") + caption + QLatin1Char('/') + text;
        return confirmAnswer;
    }
};

struct Fixture
{
    TestPty pty;
    SleepRecorder sleeps;
    PtcLink link;
    ReceivePause pause;
    LinkStatus status;
    ScriptedDialogs dialogs{pause};
    LinkControl control{link, pause, status, settings(), dialogs};
    // Every pane and light signal as one line, in the order sent.
    QStringList told;

    Fixture()
    {
        // The lengths of the shipped settings: a short command is no line to break.
        settings().WrapLineLength = 70;
        settings().MaxLineLength = 80;
        settings().MyCall = QByteArrayLiteral("PA9TST");
        link.driver().setDevicePath(pty.path);
        QObject::connect(&control, &LinkControl::paneLines, [this](const QByteArray& text, LinkControl::LineColour c) {
            told << (c == LinkControl::LineColour::Red ? QStringLiteral("red: ") : QStringLiteral("blue: ")) +
                        QString::fromLatin1(text);
        });
        QObject::connect(&control, &LinkControl::paneCleared, [this] { told << QStringLiteral("cleared"); });
        QObject::connect(&control, &LinkControl::paneFontPointSize,
                         [this](int points) { told << QStringLiteral("font %1").arg(points); });
        QObject::connect(&control, &LinkControl::transmitPaneLine,
                         [this](const QString& line) { told << QStringLiteral("transmit: ") + line; });
        QObject::connect(&control, &LinkControl::xonLightChanged,
                         [this](bool xoff) { told << (xoff ? QStringLiteral("XOff") : QStringLiteral("XOn")); });
    }
    bool open() { return link.PortConnect(); }
    // What reached the PTC up to and with a marker sent last, so that nothing sent before it is missed.
    QByteArray sentThroughMarker()
    {
        link.Send(QByteArrayLiteral("#"));
        link.Drain();
        return pty.readThrough('#');
    }
};

} // namespace

class TestLinkControl : public QObject
{
    Q_OBJECT

private slots:
    void controlCharactersAreEchoedAndPauseTheReceiveSide_data();
    void controlCharactersAreEchoedAndPauseTheReceiveSide();
    void ptcFlowControlLightsTheXonLight();
    void portDialogRunsWithTheReceiveSidePaused_data();
    void portDialogRunsWithTheReceiveSidePaused();
    void reinitialiseAsksFirstWhileALinkMayBeUp_data();
    void reinitialiseAsksFirstWhileALinkMayBeUp();
};

void TestLinkControl::controlCharactersAreEchoedAndPauseTheReceiveSide_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("pausedAfter");

    QTest::newRow("XOFF") << 0x13 << QStringList{QStringLiteral("transmit: CTRL-S"), QStringLiteral("XOff")} << true;
    QTest::newRow("XON") << 0x11 << QStringList{QStringLiteral("transmit: CTRL-Q"), QStringLiteral("XOn")} << false;
    QTest::newRow("Ctrl-C, no light") << 0x03 << QStringList{QStringLiteral("transmit: CTRL-C")} << true;
}

void TestLinkControl::controlCharactersAreEchoedAndPauseTheReceiveSide()
{
    QFETCH(int, code);
    QFETCH(QStringList, told);
    QFETCH(bool, pausedAfter);

    Fixture f;
    QVERIFY(f.open());
    // Paused before, so that only XON is seen to resume.
    f.pause.hold(ReceivePause::Reason::Timers);
    f.control.SendCTRL(quint8(code));
    QCOMPARE(f.told, told);
    QCOMPARE(f.pause.holds(ReceivePause::Reason::Timers), pausedAfter);
    QCOMPARE(f.sentThroughMarker(), QByteArray(1, char(code)) + '#');
}

void TestLinkControl::ptcFlowControlLightsTheXonLight()
{
    Fixture f;
    QVERIFY(f.open());
    QSignalSpy flow(&f.link, &PtcLink::ptcFlowControl);
    QVERIFY(f.pty.write(QByteArrayLiteral("\x13")));
    QVERIFY(flow.wait(5000));
    QVERIFY(f.told.contains(QStringLiteral("XOff")));
    f.told.clear();
    QVERIFY(f.pty.write(QByteArrayLiteral("\x11")));
    QVERIFY(flow.wait(5000));
    QCOMPARE(f.told, QStringList{QStringLiteral("XOn")});
}

void TestLinkControl::portDialogRunsWithTheReceiveSidePaused_data()
{
    QTest::addColumn<bool>("portError");
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("port fine") << false << QStringList{QStringLiteral("port dialog")};
    QTest::newRow("port failed at the start")
        << true << QStringList{QStringLiteral("port dialog"), QStringLiteral("warn: Warning/Port ERROR")};
}

void TestLinkControl::portDialogRunsWithTheReceiveSidePaused()
{
    QFETCH(bool, portError);
    QFETCH(QStringList, asked);

    Fixture f;
    QTemporaryDir dir;
    QVERIFY(!f.control.portError());
    if (portError) {
        // The device named is not there, as at a start with the adapter unplugged.
        f.control.setPort(QFile::encodeName(dir.filePath(QStringLiteral("missing-tty"))), 9600);
        f.control.OpenPoort();
        QVERIFY(f.control.portError());
        f.told.clear();
    }
    QSignalSpy shown(&f.control, &LinkControl::portShown);
    f.control.MenuComPortClick();
    QCOMPARE(f.dialogs.asked, asked);
    QCOMPARE(f.dialogs.pausedDuringPortDialog, QList<bool>{true});
    QCOMPARE(shown.count(), 1);
    QVERIFY(f.told.isEmpty());
}

void TestLinkControl::reinitialiseAsksFirstWhileALinkMayBeUp_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("starts");

    QTest::newRow("no link: no question") << false << false << false << true;
    QTest::newRow("a link, the operator goes on") << true << true << true << true;
    QTest::newRow("a link, the operator declines") << true << false << true << false;
}

void TestLinkControl::reinitialiseAsksFirstWhileALinkMayBeUp()
{
    QFETCH(bool, connected);
    QFETCH(bool, answer);
    QFETCH(bool, asks);
    QFETCH(bool, starts);

    Fixture f;
    QVERIFY(f.open());
    f.status.setConnected(connected);
    f.dialogs.confirmAnswer = answer;
    f.control.MenuReinitialisePtcClick();

    const QString question = QStringLiteral("confirm: Confirm/A link may be up: re-initialising sends commands "
                                            "that the other station receives as text. Go on?");
    QCOMPARE(f.dialogs.asked, asks ? QStringList{question} : QStringList{});
    const QByteArray sent = f.sentThroughMarker();
    if (!starts) {
        QCOMPARE(sent, QByteArrayLiteral("#"));
        QVERIFY(f.told.isEmpty());
        return;
    }
    // The greeting's CR, then the start-up; the PTC here answers nothing, which the pane is told in
    // red lines at ten points on a cleared pane.
    QVERIFY2(sent.startsWith("\r\rVersion\r"), sent.constData());
    QVERIFY(sent.contains("MYC " + settings().MyCall + '\r'));
    QCOMPARE(f.told.mid(0, 6),
             (QStringList{QStringLiteral("cleared"), QStringLiteral("font 10"), QStringLiteral("red: "),
                          QStringLiteral("red: ERROR !"), QStringLiteral("red: "),
                          QStringLiteral("red: PTC not switched on or\r\nserial cable not connected !")}));
    // The waits for the PTC's answers went through the seam.
    QVERIFY(f.sleeps.durations().contains(200));
}

QTEST_GUILESS_MAIN(TestLinkControl)
#include "tst_linkcontrol.moc"

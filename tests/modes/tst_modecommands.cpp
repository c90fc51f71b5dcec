// SPDX-License-Identifier: GPL-3.0-or-later
// The mode commands through the real window against the simulated PTC: the exact bytes of each
// command, the waits, the state they leave, and the captions and check marks they set.
#include "app/settings.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QTest>

using namespace TestSupport;

namespace {
const QByteArray ESC = QByteArrayLiteral("\x1b");
const QByteArray ChangeOver = QByteArrayLiteral("\r\x19\r");
const char* const UnproNames[] = {"",
                                  "Sub_Menu100BdFSK",
                                  "Sub_Menu200BdFSK",
                                  "Sub_Menu100BdDPSKs",
                                  "Sub_Menu200BdDPSKs",
                                  "Sub_Menu400BDDPSKs",
                                  "Sub_Menu800BdDPSKs",
                                  "Sub_Menu100BdDPSKl",
                                  "Sub_Menu200BdDPSKl",
                                  "Sub_Menu400BdDPSKl",
                                  "Sub_Menu800BdDPSKl"};

// A status byte: 0x20 is a link with the other station sending, 0x28 one with the PTC sending.
void linkUp(Terminal& terminal, char status)
{
    terminal.receive(QByteArray("\x1e", 1) + status);
}
} // namespace

class TestModeCommands : public QObject
{
    Q_OBJECT

private slots:
    void unprotoItemsSendTheirSpeed_data();
    void unprotoItemsSendTheirSpeed();
    void unproButtonSendsFirstSpeedAndEndsMenuPause();

    void toggleListen_data();
    void toggleListen();
    void listenButtonEndsInListen();

    void standby_data();
    void standby();

    void disconnect_data();
    void disconnect();
    void hardDisconnectDropsTheLink();

    void changeOver_data();
    void changeOver();

    void duplexToggles();
    void levelButtonTwice();

    void settingsSwitches_data();
    void settingsSwitches();
};

void TestModeCommands::unprotoItemsSendTheirSpeed_data()
{
    QTest::addColumn<int>("item");
    for (int n = 1; n <= 10; ++n)
        QTest::addRow("%s", UnproNames[n]) << n;
}

void TestModeCommands::unprotoItemsSendTheirSpeed()
{
    QFETCH(int, item);
    Terminal terminal;
    terminal.takeSent();
    // A menu command of this kind leaves the menu pause as it was.
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.action(UnproNames[item])->trigger();
    QCOMPARE(terminal.takeSent(), "U " + QByteArray::number(item) + "\r");
    QVERIFY(terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::unproButtonSendsFirstSpeedAndEndsMenuPause()
{
    Terminal terminal;
    terminal.takeSent();
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.window().PactorUnpro()->click();
    QCOMPARE(terminal.takeSent(), QByteArray("U 1\r"));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::toggleListen_data()
{
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<QByteArray>("modeBefore");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QList<int>>("waits");

    QTest::addRow("from listen") << 5 << QByteArray("LISTEN") << QByteArray("L 0\r" + ESC + "DD\rL 1\r")
                                 << QList<int>{200, 500};
    QTest::addRow("from standby") << 5 << QByteArray("STANDBY") << QByteArray(ESC + "DD\rL 1\r") << QList<int>{500};
    QTest::addRow("Z80 PTC, lone ESC first")
        << 1 << QByteArray("STANDBY") << QByteArray(ESC + ESC + "DD\rL 1\r") << QList<int>{500};
    QTest::addRow("Z80 PTC from listen") << 1 << QByteArray("LISTEN") << QByteArray(ESC + "L 0\r" + ESC + "DD\rL 1\r")
                                         << QList<int>{200, 500};
}

void TestModeCommands::toggleListen()
{
    QFETCH(int, ptcType);
    QFETCH(QByteArray, modeBefore);
    QFETCH(QByteArray, expected);
    QFETCH(QList<int>, waits);

    Terminal terminal;
    terminal.takeSent();
    terminal.window().linkStatus().setPtcType(quint8(ptcType));
    terminal.window().linkStatus().setModeStatus(modeBefore);
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.sleeps().clear();
    terminal.action("MenuToggleListen")->trigger();
    QCOMPARE(terminal.takeSent(), expected);
    QCOMPARE(terminal.sleeps().durations(), waits);
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("LISTEN"));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::listenButtonEndsInListen()
{
    Terminal terminal;
    terminal.takeSent();
    terminal.window().linkStatus().setModeStatus("LISTEN");
    terminal.window().PactorListen()->click();
    QCOMPARE(terminal.takeSent(), QByteArray("L 0\r" + ESC + "DD\rL 1\r"));
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("LISTEN"));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::standby_data()
{
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<int>("status"); // 0: no link
    QTest::addColumn<QByteArray>("modeBefore");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("modeAfter");

    QTest::addRow("not connected") << 5 << 0 << QByteArray("STANDBY") << QByteArray(ESC + "DD\r")
                                   << QByteArray("STANDBY");
    QTest::addRow("listening") << 5 << 0 << QByteArray("LISTEN") << QByteArray("L 0\r" + ESC + "DD\r")
                               << QByteArray("STANDBY");
    QTest::addRow("calling keeps its state")
        << 5 << 0 << QByteArray("CALLING") << QByteArray(ESC + "DD\r") << QByteArray("CALLING");
    QTest::addRow("connected, other side sending")
        << 5 << 0x20 << QByteArray() << QByteArray(ESC + "CLR\r" + ChangeOver + ESC + "D\r") << QByteArray();
    QTest::addRow("connected, PTC sending")
        << 5 << 0x28 << QByteArray() << QByteArray(ESC + "CLR\r" + ESC + "D\r") << QByteArray();
    QTest::addRow("connected, Z80 PTC") << 1 << 0x20 << QByteArray() << QByteArray(ESC + "CLR\r" + ChangeOver + "\x04")
                                        << QByteArray();
}

void TestModeCommands::standby()
{
    QFETCH(int, ptcType);
    QFETCH(int, status);
    QFETCH(QByteArray, modeBefore);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, modeAfter);

    Terminal terminal;
    terminal.takeSent();
    if (status) {
        linkUp(terminal, char(status));
        QVERIFY(terminal.window().linkStatus().connected());
        modeAfter = terminal.window().linkStatus().modeStatus(); // the status byte's state stays
    } else {
        terminal.window().linkStatus().setModeStatus(modeBefore);
    }
    terminal.window().linkStatus().setPtcType(quint8(ptcType));
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.sleeps().clear();
    terminal.action("MenuStandby")->trigger();
    QCOMPARE(terminal.takeSent(), expected);
    QCOMPARE(terminal.sleeps().durations().last(), 500);
    QCOMPARE(terminal.window().linkStatus().modeStatus(), modeAfter);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
    // Only the hard disconnect drops the link at once; the rest waits for the status byte.
    QCOMPARE(terminal.window().linkStatus().connected(), status != 0);
}

void TestModeCommands::disconnect_data()
{
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");

    QTest::addRow("other side sending: changeover first") << 5 << 0x20 << QByteArray(ChangeOver + ESC + "D\r");
    QTest::addRow("PTC sending: no changeover") << 5 << 0x28 << QByteArray(ESC + "D\r");
    QTest::addRow("Z80 PTC, other side sending") << 1 << 0x20 << QByteArray(ChangeOver + "\x04");
    QTest::addRow("Z80 PTC sending") << 1 << 0x28 << QByteArray("\x04");
}

void TestModeCommands::disconnect()
{
    QFETCH(int, ptcType);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);

    Terminal terminal;
    terminal.takeSent();
    linkUp(terminal, char(status));
    QVERIFY(terminal.window().linkStatus().connected());
    terminal.window().linkStatus().setPtcType(quint8(ptcType));
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.action("MenuDisconnect")->trigger();
    QCOMPARE(terminal.takeSent(), expected);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
    QVERIFY(terminal.window().linkStatus().connected());
}

void TestModeCommands::hardDisconnectDropsTheLink()
{
    Terminal terminal;
    terminal.takeSent();
    linkUp(terminal, 0x20);
    QVERIFY(terminal.window().linkStatus().connected());
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.window().PactorHardDisconnect()->click();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "DD\r"));
    QVERIFY(!terminal.window().linkStatus().connected());
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::changeOver_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("not connected: nothing sent") << 0 << QByteArray();
    QTest::addRow("connected") << 0x20 << ChangeOver;
    QTest::addRow("connected, PTC sending") << 0x28 << ChangeOver;
}

void TestModeCommands::changeOver()
{
    QFETCH(int, status);
    QFETCH(QByteArray, expected);

    Terminal terminal;
    terminal.takeSent();
    if (status)
        linkUp(terminal, char(status));
    TTransmitWindow* pane = terminal.window().TransmitWindow();
    pane->setPlainText(QStringLiteral("hello"));
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.action("MenuChangeOver")->trigger();
    QCOMPARE(terminal.takeSent(), expected);
    // An empty line of its own below what was typed.
    QCOMPARE(pane->toPlainText(), QStringLiteral("hello\n\n"));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::duplexToggles()
{
    Terminal terminal;
    terminal.takeSent();
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    terminal.window().PactorDuplex()->click();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "Pd 1\r"));
    QVERIFY(terminal.window().linkStatus().duplex());
    terminal.window().PactorDuplex()->click();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "Pd 0\r"));
    QVERIFY(!terminal.window().linkStatus().duplex());
    QVERIFY(terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
}

void TestModeCommands::levelButtonTwice()
{
    Terminal terminal;
    terminal.takeSent();
    TVkSpeedButton* button = terminal.window().Pactor3Button();
    QCOMPARE(button->text(), QStringLiteral("P III"));
    QVERIFY(button->toolTip().isEmpty());

    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    button->click();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "Myl 3\r"));
    QVERIFY(terminal.window().linkStatus().pactorLevel3());
    QCOMPARE(button->text(), QStringLiteral("Pt II"));
    QCOMPARE(button->toolTip(), QStringLiteral("Switch to Pactor 2"));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));

    button->click();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "Myl 2\r"));
    QVERIFY(!terminal.window().linkStatus().pactorLevel3());
    QCOMPARE(button->text(), QStringLiteral("Pt III"));
    QCOMPARE(button->toolTip(), QStringLiteral("Switch to Pactor 3"));
}

void TestModeCommands::settingsSwitches_data()
{
    QTest::addColumn<QByteArray>("on");
    QTest::addColumn<QByteArray>("off");
    QTest::addColumn<bool>("leaveActive"); // which setting the pair switches
    QTest::addRow("PTC messages on screen")
        << QByteArray("Sub_MenuMessagesOnScreenOn") << QByteArray("Sub_MenuMessagesOnScreenOff") << false;
    QTest::addRow("leave PTC active") << QByteArray("Sub_MenuPtcOn") << QByteArray("Sub_MenuPtcOff") << true;
}

void TestModeCommands::settingsSwitches()
{
    QFETCH(QByteArray, on);
    QFETCH(QByteArray, off);
    QFETCH(bool, leaveActive);

    Terminal terminal;
    terminal.takeSent();
    auto value = [&] { return leaveActive ? settings().LeavePtcActive : settings().MessagesOnScreen; };
    QAction* onItem = terminal.action(on.constData());
    QAction* offItem = terminal.action(off.constData());
    // Both settings are OFF in the shipped file.
    QVERIFY(!value());
    QVERIFY(!onItem->isChecked());
    QVERIFY(offItem->isChecked());

    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    for (int i = 0; i < 2; ++i) { // choosing a marked entry again keeps its mark
        onItem->trigger();
        QVERIFY(value());
        QVERIFY(onItem->isChecked());
        QVERIFY(!offItem->isChecked());
    }
    offItem->trigger();
    QVERIFY(!value());
    QVERIFY(!onItem->isChecked());
    QVERIFY(offItem->isChecked());
    QVERIFY(terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
    QCOMPARE(terminal.takeSent(), QByteArray());
}

QTEST_MAIN(TestModeCommands)
#include "tst_modecommands.moc"

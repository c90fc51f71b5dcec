// SPDX-License-Identifier: GPL-3.0-or-later
// The mode commands on the terminal's owners against the simulated PTC, without the window: the
// exact bytes of each command, the waits, the state they leave, and the captions and check marks
// they set on the button and the entries they are given.
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "modes/modecommands.h"
#include "owners.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QTest>

using namespace TestSupport;

namespace {
// Kept apart from the command letters, because a hex escape runs on over hex digits: written in
// one literal, "\x1bDD" would not be ESC and two letters.
const QByteArray ESC = QByteArrayLiteral("\x1b");
// The changeover is the byte 0x19 with a \r on either side. No ESC stands in front of it.
const QByteArray ChangeOver = QByteArrayLiteral("\r\x19\r");

// The parent owns the action and deletes it, which is why the struct below can hold plain
// pointers.
QAction* checkable(QObject& parent)
{
    auto* action = new QAction(&parent);
    action->setCheckable(true);
    return action;
}

// The mode commands with the level button and the four switch entries they are given.
struct Commands
{
    // Must stay first: the actions are parented to its host and the mode commands take its context
    // and transmit pane, so it has to be built before them and destroyed after them.
    Owners owners;
    // The starting caption differs from both captions the code sets, so the level test can tell
    // that the click really wrote it.
    TVkSpeedButton levelButton{QStringLiteral("P III")};
    QAction* messagesOnScreenOn = checkable(owners.host());
    QAction* messagesOnScreenOff = checkable(owners.host());
    QAction* leavePtcActiveOn = checkable(owners.host());
    QAction* leavePtcActiveOff = checkable(owners.host());
    QAction* hostModeOn = checkable(owners.host());
    QAction* hostModeOff = checkable(owners.host());
    ModeCommands modes{owners.context(), owners.transmitPane(), levelButton,
                       ModeCommands::Switches{*messagesOnScreenOn, *messagesOnScreenOff, *leavePtcActiveOn,
                                              *leavePtcActiveOff, *hostModeOn, *hostModeOff}};

    // Throws away what building the owners sent, so a test starts with an empty record.
    Commands() { owners.takeSent(); }
    LinkStatus& linkStatus() { return owners.linkStatus(); }
    ReceivePause& pause() { return owners.pause(); }
    // A status byte: 0x20 is a link with the other station sending, 0x28 one with the PTC sending.
    void linkUp(char status) { owners.receive(QByteArray("\x1e", 1) + status); }
};
} // namespace

// The tests call the click handlers directly and look at four things: the bytes sent, the waits,
// the link status and the receive pause. Many hold the menu pause first, because the handlers
// differ in whether they end it: listen, standby, both disconnects, changeover and the level
// button release it, while the speed entries, duplex and the settings switches leave it held.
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
        QTest::addRow("U %d", n) << n;
}

// The number of the entry goes into the command as it is, so entry 10 sends "U 10\r". No ESC is
// put in front.
void TestModeCommands::unprotoItemsSendTheirSpeed()
{
    QFETCH(int, item);
    Commands c;
    // A menu command of this kind leaves the menu pause as it was.
    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.UnprotoClick(item);
    QCOMPARE(c.owners.takeSent(), "U " + QByteArray::number(item) + "\r");
    QVERIFY(c.pause().holds(ReceivePause::Reason::Menu));
}

// The button sends the same as entry 1 but also ends the menu pause, which the entry does not.
void TestModeCommands::unproButtonSendsFirstSpeedAndEndsMenuPause()
{
    Commands c;
    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.PactorUnproClick();
    QCOMPARE(c.owners.takeSent(), QByteArray("U 1\r"));
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
}

// Listening is restarted from standby each time: DD, a 500 ms wait, then "L 1". If the PTC was
// already listening, "L 0" and a 200 ms wait come first. Type 1 gets one lone ESC in front of the
// whole sequence, so from standby two ESC bytes follow each other, while from listen the first one
// stands before "L 0".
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

    Commands c;
    c.linkStatus().setPtcType(quint8(ptcType));
    c.linkStatus().setModeStatus(modeBefore);
    c.pause().hold(ReceivePause::Reason::Menu);
    // Forgets waits recorded while the objects were built, so the list holds just those of the
    // click.
    c.owners.sleeps().clear();
    c.modes.MenuToggleListenClick();
    QCOMPARE(c.owners.takeSent(), expected);
    QCOMPARE(c.owners.sleeps().durations(), waits);
    // Despite its name the entry does not switch listening off: starting from LISTEN or from
    // STANDBY, it ends in LISTEN.
    QCOMPARE(c.linkStatus().modeStatus(), QByteArray("LISTEN"));
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
}

// Leaves the PTC type at its starting value, which must not be type 1, as no lone ESC is expected.
void TestModeCommands::listenButtonEndsInListen()
{
    Commands c;
    c.linkStatus().setModeStatus("LISTEN");
    c.modes.MenuToggleListenClick();
    QCOMPARE(c.owners.takeSent(), QByteArray("L 0\r" + ESC + "DD\rL 1\r"));
    QCOMPARE(c.linkStatus().modeStatus(), QByteArray("LISTEN"));
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
}

// Without a link the PTC gets DD, after "L 0" if it was listening. With a link the send buffer
// command CLR comes first, then a changeover if the other station is sending, then the disconnect:
// ESC and "D\r", or the single byte 0x04 for type 1.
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
    // Standby replaces LISTEN but not CALLING, so this state survives the click although the same
    // DD is sent.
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

    Commands c;
    // The status column serves as both flag and value: 0 means no link and takes the mode from the
    // row, any other value is fed in as a status byte.
    if (status) {
        c.linkUp(char(status));
        QVERIFY(c.linkStatus().connected());
        // The row's modeAfter is a placeholder for linked cases. The state set by the status byte
        // is read here, before the click, and must be unchanged after it.
        modeAfter = c.linkStatus().modeStatus(); // the status byte's state stays
    } else {
        c.linkStatus().setModeStatus(modeBefore);
    }
    // Set after the status byte has been received, so the type matters for the click alone.
    c.linkStatus().setPtcType(quint8(ptcType));
    c.pause().hold(ReceivePause::Reason::Menu);
    c.owners.sleeps().clear();
    c.modes.MenuStandbyClick();
    QCOMPARE(c.owners.takeSent(), expected);
    // Just the last wait is compared, because a row that first leaves listen mode may have waited
    // before it.
    QCOMPARE(c.owners.sleeps().durations().last(), 500);
    QCOMPARE(c.linkStatus().modeStatus(), modeAfter);
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
    // Only the hard disconnect drops the link at once; the rest waits for the status byte.
    QCOMPARE(c.linkStatus().connected(), status != 0);
}

// Whether a changeover goes first depends on who is sending: 0x20 needs it, 0x28 does not. The
// ending depends on the type, 0x04 for type 1 and ESC with "D\r" for type 5. Unlike standby, no
// CLR is sent.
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

    Commands c;
    c.linkUp(char(status));
    QVERIFY(c.linkStatus().connected());
    c.linkStatus().setPtcType(quint8(ptcType));
    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.MenuDisconnectClick();
    QCOMPARE(c.owners.takeSent(), expected);
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
    // The link must still count as connected. Sending the command does not clear it; that is left
    // to a later status byte.
    QVERIFY(c.linkStatus().connected());
}

// Here the link state is cleared by the click itself, without a status byte from the PTC.
void TestModeCommands::hardDisconnectDropsTheLink()
{
    Commands c;
    c.linkUp(0x20);
    QVERIFY(c.linkStatus().connected());
    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.MenuHardDisconnectClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "DD\r"));
    QVERIFY(!c.linkStatus().connected());
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
}

// With a link the changeover is sent whichever side is sending. Without one nothing goes out, yet
// the pane and the pause are treated the same in all rows.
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

    Commands c;
    if (status)
        c.linkUp(char(status));
    TTransmitWindow* pane = &c.owners.transmitPane();
    // Puts text in the pane as if typed. It must not appear among the sent bytes, so the expected
    // value is the changeover alone or nothing.
    pane->setPlainText(QStringLiteral("hello"));
    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.MenuChangeOverClick();
    QCOMPARE(c.owners.takeSent(), expected);
    // An empty line of its own below what was typed.
    QCOMPARE(pane->toPlainText(), QStringLiteral("hello\n\n"));
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));
}

// Each click turns over the duplex flag in the link status and sends the new value, so the flag
// decides what the next click does.
void TestModeCommands::duplexToggles()
{
    Commands c;
    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.PactorDuplexClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "Pd 1\r"));
    QVERIFY(c.linkStatus().duplex());
    c.modes.PactorDuplexClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "Pd 0\r"));
    QVERIFY(!c.linkStatus().duplex());
    QVERIFY(c.pause().holds(ReceivePause::Reason::Menu));
}

// The caption names the level the next click selects, not the one in use: after "Myl 3" the button
// reads "Pt II" and its tip offers Pactor 2.
void TestModeCommands::levelButtonTwice()
{
    Commands c;
    TVkSpeedButton* button = &c.levelButton;

    c.pause().hold(ReceivePause::Reason::Menu);
    c.modes.Pactor3ButtonClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "Myl 3\r"));
    QVERIFY(c.linkStatus().pactorLevel3());
    QCOMPARE(button->text(), QStringLiteral("Pt II"));
    QCOMPARE(button->toolTip(), QStringLiteral("Switch to Pactor 2"));
    QVERIFY(!c.pause().holds(ReceivePause::Reason::Menu));

    c.modes.Pactor3ButtonClick();
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "Myl 2\r"));
    QVERIFY(!c.linkStatus().pactorLevel3());
    QCOMPARE(button->text(), QStringLiteral("Pt III"));
    QCOMPARE(button->toolTip(), QStringLiteral("Switch to Pactor 3"));
}

// Two pairs of on and off entries share one test; the flag picks the setting, the entries and the
// handlers together.
void TestModeCommands::settingsSwitches_data()
{
    QTest::addColumn<bool>("leaveActive"); // which setting the pair switches
    QTest::addRow("PTC messages on screen") << false;
    QTest::addRow("leave PTC active") << true;
}

void TestModeCommands::settingsSwitches()
{
    QFETCH(bool, leaveActive);

    Commands c;
    // Reads the setting anew at each call. A value stored here once would not show what the clicks
    // change.
    auto value = [&] { return leaveActive ? settings().LeavePtcActive : settings().MessagesOnScreen; };
    QAction* onItem = leaveActive ? c.leavePtcActiveOn : c.messagesOnScreenOn;
    QAction* offItem = leaveActive ? c.leavePtcActiveOff : c.messagesOnScreenOff;
    // Pointers to member functions, called further down on the one mode commands object, so both
    // pairs run through the same steps.
    const auto switchOn = leaveActive ? &ModeCommands::Sub_MenuPtcOnClick : &ModeCommands::Sub_MenuMessagesOnScreenOnClick;
    const auto switchOff =
        leaveActive ? &ModeCommands::Sub_MenuPtcOffClick : &ModeCommands::Sub_MenuMessagesOnScreenOffClick;
    // Both settings are OFF in the shipped file; the start marks the entries from them.
    QVERIFY(!value());
    (c.modes.*switchOff)();
    // Off is chosen while already off. The value stays, but the click still sets the marks, so the
    // pair is in a known state before switching on.
    QVERIFY(!value());
    QVERIFY(!onItem->isChecked());
    QVERIFY(offItem->isChecked());

    c.pause().hold(ReceivePause::Reason::Menu);
    for (int i = 0; i < 2; ++i) { // choosing a marked entry again keeps its mark
        (c.modes.*switchOn)();
        QVERIFY(value());
        QVERIFY(onItem->isChecked());
        // On and off are separate entries, so each handler has to mark its own and clear the
        // other, or both could show a mark.
        QVERIFY(!offItem->isChecked());
    }
    (c.modes.*switchOff)();
    QVERIFY(!value());
    QVERIFY(!onItem->isChecked());
    QVERIFY(offItem->isChecked());
    QVERIFY(c.pause().holds(ReceivePause::Reason::Menu));
    // These switches change settings of the terminal and send nothing to the PTC; the record
    // covers all the clicks above.
    QCOMPARE(c.owners.takeSent(), QByteArray());
}

// A GUI application is needed because the tests use a button and the transmit pane.
QTEST_MAIN(TestModeCommands)
#include "tst_modecommands.moc"

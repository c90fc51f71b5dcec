// SPDX-License-Identifier: GPL-3.0-or-later
// The window's mode controls: each menu entry and tool bar button runs its mode command, the level
// button's first caption, the configuration entries marked from the settings at the start, and the
// mailbox's two entries with their marks, and the calling entries and buttons.
#include "../modes/whenmodal.h"
#include "app/settings.h"
#include "modes/calling.h"
#include "modes/heardstationsform.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {
// Kept as a QByteArray so that it can be joined with +. Written in one literal, the D or C of a
// following command would be read as part of the \x escape.
const QByteArray ESC = QByteArrayLiteral("\x1b");
// Sent on its own by the change-over entry, and ahead of the command by an ordinary disconnect.
const QByteArray ChangeOver = QByteArrayLiteral("\r\x19\r");
// The index is the number in the "U" command, and the empty first element makes it start at 1:
// index 3 is "Sub_Menu100BdDPSKs" and stands for "U 3". The names must match the object names
// letter by letter, including the capitals of the 400 Bd entry.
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
// Clicks the tool bar button of that name, or chooses the menu entry.
void use(Terminal& terminal, const QByteArray& control)
{
    // Buttons are looked up first and by their class, so an action does not match here. A name
    // that belongs to no button is taken for a menu entry, which lets the tables below list both
    // kinds in one column.
    if (auto* button = terminal.window().findChild<TVkSpeedButton*>(QString::fromLatin1(control)))
        button->click();
    else
        terminal.action(control.constData())->trigger();
}
} // namespace

// Most tests work on a table with a menu entry and a button for the same command, run both through
// use() and expect the same bytes. The Terminal is new for each row, so marks and modes start from
// the same point.
class TestModeControls : public QObject
{
    Q_OBJECT

private slots:
    void controlsRunTheirCommand_data();
    void controlsRunTheirCommand();
    void levelButtonStartsAtPactor3();
    void switchesAreMarkedFromTheSettings_data();
    void switchesAreMarkedFromTheSettings();
    void mailboxEntriesRunTheirCommand();
    void callEntriesOpenTheConnectDialog_data();
    void callEntriesOpenTheConnectDialog();
    void callListEntriesLookForTheList_data();
    void callListEntriesLookForTheList();
    void cqEntriesCheckTheUnproButton_data();
    void cqEntriesCheckTheUnproButton();
    void heardEntriesBringTheHeardWindow();
};

// Besides the bytes, a row tells whether a menu hold set beforehand survives the command. It does
// for the ten Unpro entries and the Duplex button, and is released in the other rows.
void TestModeControls::controlsRunTheirCommand_data()
{
    QTest::addColumn<QByteArray>("control"); // an action's or a button's object name
    QTest::addColumn<int>("status");         // the status byte of a link first; 0: none
    QTest::addColumn<QByteArray>("modeBefore");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("menuPauseKept");

    // The name and the command come from the same n, so an entry wired to the wrong speed shows
    // up. The + binds tighter than <<, so "U 3\r" goes into the row as one value.
    for (int n = 1; n <= 10; ++n)
        QTest::addRow("%s", UnproNames[n]) << QByteArray(UnproNames[n]) << 0 << QByteArray("STANDBY")
                                           << "U " + QByteArray::number(n) + "\r" << true;
    // Same command as the first Unpro entry, but the button releases the menu hold where the entry
    // keeps it.
    QTest::addRow("Unpro button") << QByteArray("PactorUnpro") << 0 << QByteArray("STANDBY") << QByteArray("U 1\r")
                                  << false;
    // Choosing Listen while already in LISTEN switches it off, disconnects hard and switches it on
    // again, in that order.
    QTest::addRow("Listen entry") << QByteArray("MenuToggleListen") << 0 << QByteArray("LISTEN")
                                  << QByteArray("L 0\r" + ESC + "DD\rL 1\r") << false;
    QTest::addRow("Listen button") << QByteArray("PactorListen") << 0 << QByteArray("LISTEN")
                                   << QByteArray("L 0\r" + ESC + "DD\rL 1\r") << false;
    QTest::addRow("Standby entry") << QByteArray("MenuStandby") << 0 << QByteArray("STANDBY") << QByteArray(ESC + "DD\r")
                                   << false;
    QTest::addRow("Standby button") << QByteArray("PactorStandby") << 0 << QByteArray("STANDBY")
                                    << QByteArray(ESC + "DD\r") << false;
    // With a link up, the ordinary disconnect first hands over the transmit direction and then
    // sends a single D. The hard one below sends DD at once.
    QTest::addRow("Disconnect entry") << QByteArray("MenuDisconnect") << 0x20 << QByteArray()
                                      << QByteArray(ChangeOver + ESC + "D\r") << false;
    QTest::addRow("Disconnect button") << QByteArray("PactorDisconnect") << 0x20 << QByteArray()
                                       << QByteArray(ChangeOver + ESC + "D\r") << false;
    QTest::addRow("Hard disconnect button")
        << QByteArray("PactorHardDisconnect") << 0x20 << QByteArray() << QByteArray(ESC + "DD\r") << false;
    QTest::addRow("Change-over entry") << QByteArray("MenuChangeOver") << 0x20 << QByteArray() << ChangeOver << false;
    QTest::addRow("Duplex button") << QByteArray("PactorDuplex") << 0 << QByteArray("STANDBY")
                                   << QByteArray(ESC + "Pd 1\r") << true;
    // A new terminal's first click asks for level 3; the caption that goes with it is checked in
    // the next test.
    QTest::addRow("Level button") << QByteArray("Pactor3Button") << 0 << QByteArray("STANDBY")
                                  << QByteArray(ESC + "Myl 3\r") << false;
}

// The link or the mode is set up first, then the hold, then the control is used. The hold comes
// last so that the set-up cannot release it.
void TestModeControls::controlsRunTheirCommand()
{
    QFETCH(QByteArray, control);
    QFETCH(int, status);
    QFETCH(QByteArray, modeBefore);
    QFETCH(QByteArray, expected);
    QFETCH(bool, menuPauseKept);

    Terminal terminal;
    terminal.takeSent();
    if (status) {
        // The status arrives as from the PTC, as the two bytes 1E and 20 for the value 0x20. Going
        // through reception brings linkStatus() to connected by the normal path, which is
        // confirmed before the test goes on.
        terminal.receive(QByteArray("\x1e", 1) + char(status));
        QVERIFY(terminal.window().linkStatus().connected());
    } else {
        // Without a link the mode name is put in directly; no bytes have to be received for it.
        terminal.window().linkStatus().setModeStatus(modeBefore);
    }
    terminal.window().receivePause().hold(ReceivePause::Reason::Menu);
    use(terminal, control);
    QCOMPARE(terminal.takeSent(), expected);
    // Compared with the expected value instead of just verified, because both outcomes are right,
    // depending on the control.
    QCOMPARE(terminal.window().receivePause().holds(ReceivePause::Reason::Menu), menuPauseKept);
}

// The caption has to be there before the first click, which then changes it to the next one.
void TestModeControls::levelButtonStartsAtPactor3()
{
    Terminal terminal;
    TVkSpeedButton* button = terminal.window().Pactor3Button();
    QCOMPARE(button->text(), QStringLiteral("P III"));
    QVERIFY(button->toolTip().isEmpty());
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Pt II"));
}

// The flag picks the setting to read, so that one test body serves both pairs of entries.
void TestModeControls::switchesAreMarkedFromTheSettings_data()
{
    QTest::addColumn<QByteArray>("on");
    QTest::addColumn<QByteArray>("off");
    QTest::addColumn<bool>("leaveActive"); // which setting the pair switches
    QTest::addRow("PTC messages on screen")
        << QByteArray("Sub_MenuMessagesOnScreenOn") << QByteArray("Sub_MenuMessagesOnScreenOff") << false;
    QTest::addRow("leave PTC active") << QByteArray("Sub_MenuPtcOn") << QByteArray("Sub_MenuPtcOff") << true;
}

// The entries and the setting have to agree at the start, after switching on twice and after
// switching off.
void TestModeControls::switchesAreMarkedFromTheSettings()
{
    QFETCH(QByteArray, on);
    QFETCH(QByteArray, off);
    QFETCH(bool, leaveActive);

    Terminal terminal;
    terminal.takeSent();
    // A lambda, so that the setting is read anew at each check and not once at the start.
    auto value = [&] { return leaveActive ? settings().LeavePtcActive : settings().MessagesOnScreen; };
    QAction* onItem = terminal.action(on.constData());
    QAction* offItem = terminal.action(off.constData());
    // Both settings are OFF in the shipped file.
    QVERIFY(!value());
    QVERIFY(!onItem->isChecked());
    QVERIFY(offItem->isChecked());
    // A checked entry chosen again keeps its mark: the menu does not flip it behind the handler.
    for (int i = 0; i < 2; ++i) {
        onItem->trigger();
        QVERIFY(value());
        QVERIFY(onItem->isChecked());
        QVERIFY(!offItem->isChecked());
    }
    offItem->trigger();
    QVERIFY(!value());
    QVERIFY(offItem->isChecked());
    // These are settings of the program; switching them must not send a command to the PTC.
    QCOMPARE(terminal.takeSent(), QByteArray());
}

// Both entries work as toggles, and the mark has to follow each use. The maildrop sends three
// commands with 1 when switched on and the same three with 0 when switched off.
void TestModeControls::mailboxEntriesRunTheirCommand()
{
    Terminal terminal;
    terminal.takeSent();
    QAction* toggle = terminal.action("MenuToggleMaildrop");
    QAction* check = terminal.action("MenuMaildropCheck");
    toggle->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "REM 1\r" + ESC + "CM 1\r" + ESC + "Box 1\r"));
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "REM 0\r" + ESC + "CM 0\r" + ESC + "Box 0\r"));
    QVERIFY(!toggle->isChecked());

    // Set before the check entry is used, as the bytes expected below are those for this type.
    terminal.window().linkStatus().setPtcType(5);
    check->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray("L 0\r" + ESC + "LI\r"));
    QVERIFY(check->isChecked());
    // The second use only takes the mark away; nothing is sent for it.
    check->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray());
    QVERIFY(!check->isChecked());
}

void TestModeControls::callEntriesOpenTheConnectDialog_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addRow("menu entry") << QByteArray("MenuCallAstation");
    QTest::addRow("button") << QByteArray("PactorConnect");
}

// The call typed in small letters has to go out in capitals: "pa3abc" becomes "C PA3ABC".
void TestModeControls::callEntriesOpenTheConnectDialog()
{
    QFETCH(QByteArray, control);
    Terminal terminal;
    terminal.takeSent();
    // Registered before the control is used, because the call that opens a modal dialog does not
    // return until the dialog is closed.
    whenModal([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        // Selecting first makes the typed call replace whatever the field was filled with.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("pa3abc"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    use(terminal, control);
    QCOMPARE(terminal.takeSent(), QByteArray(ESC + "C PA3ABC\r"));
    // The form still exists after the dialog; it must only be hidden.
    QVERIFY(!terminal.window().ConnectForm()->isVisible());
}

void TestModeControls::callListEntriesLookForTheList_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addRow("menu entry") << QByteArray("MenuCallAListStation");
    QTest::addRow("button") << QByteArray("PactorListConnect");
}

// Exactly one wait of 3000 ms is expected, with no dialog and no bytes, from the entry and the
// button alike.
void TestModeControls::callListEntriesLookForTheList()
{
    QFETCH(QByteArray, control);
    Terminal terminal;
    terminal.takeSent();
    terminal.sleeps().clear();
    // No call list: the timed warning alone.
    use(terminal, control);
    QCOMPARE(terminal.sleeps().durations(), QList<int>{3000});
    QVERIFY(!terminal.window().ListConnectForm()->isVisible());
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestModeControls::cqEntriesCheckTheUnproButton_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addRow("menu entry") << QByteArray("MenuCallCQ");
    QTest::addRow("button") << QByteArray("PactorCQ");
}

// The stored text has to go out behind the unproto command. Its CR LF line ends are sent as a bare
// CR, so "CQ CQ CQ\r\n" leaves as "CQ CQ CQ\r", and a byte 04 closes the transmission.
void TestModeControls::cqEntriesCheckTheUnproButton()
{
    QFETCH(QByteArray, control);
    Terminal terminal;
    // The file has to be in place before the control is used, since the text is taken from it.
    terminal.station().writeFile(QStringLiteral("varnek.cqp"), "CQ CQ CQ\r\npse k\r\n");
    terminal.takeSent();
    // Standby is marked first, so that the move of the mark to the unproto button is a visible
    // change.
    terminal.window().PactorStandby()->setChecked(true);
    use(terminal, control);
    QCOMPARE(terminal.takeSent(), QByteArray("U 1\rCQ CQ CQ\rpse k\r\x04"));
    // The mode buttons are one group: the unproto button takes the mark from standby.
    QVERIFY(terminal.window().PactorUnpro()->isChecked());
    QVERIFY(!terminal.window().PactorStandby()->isChecked());
}

// The form is fetched after the entry has run. Getting the same pointer once it was closed and
// reopened shows that closing hides the window and that the button does not create a second one.
void TestModeControls::heardEntriesBringTheHeardWindow()
{
    Terminal terminal;
    terminal.action("MenuHeardStations")->trigger();
    THeardStationsForm* form = terminal.window().calling().heardStationsForm();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // The tool-bar button brings the same window.
    form->close();
    terminal.window().PactorHeard()->click();
    QCOMPARE(terminal.window().calling().heardStationsForm(), form);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(TestModeControls)
#include "tst_modecontrols.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Calling a station (typed or from the call list) and CQ on the terminal's owners with their dialogs,
// answered by the test as an operator would: the exact connect lines and the state they leave.
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "link/receivepause.h"
#include "modes/calling.h"
#include "modes/connectform.h"
#include "modes/listconnectform.h"
#include "modes/modecommands.h"
#include "owners.h"
#include "receive/heardlist.h"
#include "transmit/transmitpath.h"
#include "callingcommands.h"
#include "whenmodal.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace TestSupport;

namespace {
// The byte in front of the connect command when there is no link. It is a separate constant
// because in one literal "\x1bC" the compiler would take the C as a further hex digit of the
// escape.
const QByteArray ESC = QByteArrayLiteral("\x1b");

// How the operator ends a dialog.
enum class Close { OkButton, Enter, DoubleClick, CancelButton, Esc, CloseBox };

// Types by key events rather than setText, so the dialog's own handling of each key runs, such as
// the change to capitals. A failed QVERIFY here leaves only this helper, not the calling test, but
// the failure is recorded.
void typeInto(QWidget* dialog, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
    QVERIFY(edit);
    // The field may open with the last call in it. Selecting all first makes the typed text
    // replace it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Ends the dialog in the given way. okName is read for OkButton alone and keyTarget for Enter,
// DoubleClick and Esc, so a caller may pass a null keyTarget with the two buttons and the close
// box. For DoubleClick the keyTarget must be the list widget, as the result of the cast is used
// unchecked.
void closeDialog(QWidget* dialog, Close how, const char* okName, QWidget* keyTarget)
{
    switch (how) {
    case Close::OkButton:
        dialog->findChild<TVkSpeedButton*>(QString::fromLatin1(okName))->click();
        break;
    case Close::Enter:
        QTest::keyClick(keyTarget, Qt::Key_Return);
        break;
    case Close::DoubleClick: {
        auto* list = qobject_cast<QListWidget*>(keyTarget);
        // value(0) yields a null pointer when nothing is selected, and the click then goes to the
        // fixed point (5, 5) of the list.
        QListWidgetItem* item = list->selectedItems().value(0);
        // visualItemRect answers in viewport coordinates, which is why the mouse events below go
        // to the viewport and not to the list itself.
        const QPoint at = item ? list->visualItemRect(item).center() : QPoint(5, 5);
        // As the mouse does it: a click, then the second press that makes it a double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        break;
    }
    case Close::CancelButton:
        dialog->findChild<TVkSpeedButton*>(QStringLiteral("CancelKnop"))->click();
        break;
    case Close::Esc:
        QTest::keyClick(keyTarget, Qt::Key_Escape);
        break;
    case Close::CloseBox:
        // Goes through the dialog's close event, the same route as the close box of the window
        // frame.
        dialog->close();
        break;
    }
}

} // namespace

// Each test builds its own CallingCommands, so no call, hold or dialog is carried from one test to
// the next. The common pattern is to prepare the state, hand whenModal a function that plays the
// operator, and then run the command. The command returns only after its dialog has ended, so the
// function must be in place beforehand and the checks after the command see the final state.
class TestCalling : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // added there. The names in QFETCH must match the column names.
    void typedCall_data();
    void typedCall();
    void dialogStartsWithLastCallSelected();
    void callingWhileConnectedHasNoEsc();

    void listPick_data();
    void listPick();
    void listShowsSeventeenCharacters();
    void listWhileConnectedHasNoEsc();
    void listReadAnewAndKeptToFortyEntries();
    void missingCallListWarns();
    void textReceivedAroundTheDialogIsKept_data();
    void textReceivedAroundTheDialogIsKept();

    void cq_data();
    void cq();
    void missingCqFileWarns();
};

// The test starts with LastCall at PA0OLD and a link partner SOMEONE. An accepted call replaces
// both. A dialog given up leaves LastCall alone but still expects an empty hisCall, so the old
// partner is forgotten either way.
void TestCalling::typedCall_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("hisCall");
    QTest::addColumn<QByteArray>("lastCall");

    const QByteArray line = ESC + "C PA3ABC\r";
    QTest::addRow("Ok button") << int(Close::OkButton) << line << QByteArray("PA3ABC") << QByteArray("PA3ABC");
    QTest::addRow("Enter") << int(Close::Enter) << line << QByteArray("PA3ABC") << QByteArray("PA3ABC");
    QTest::addRow("Cancel keeps the last call")
        << int(Close::CancelButton) << QByteArray() << QByteArray() << QByteArray("PA0OLD");
    QTest::addRow("Esc") << int(Close::Esc) << QByteArray() << QByteArray() << QByteArray("PA0OLD");
    QTest::addRow("close box counts as Cancel")
        << int(Close::CloseBox) << QByteArray() << QByteArray() << QByteArray("PA0OLD");
}

void TestCalling::typedCall()
{
    QFETCH(int, how);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, hisCall);
    QFETCH(QByteArray, lastCall);

    CallingCommands c;
    // This and the two lines below set values that differ from the expected results, so a command
    // that did nothing would fail the test.
    c.calling.LastCall = "PA0OLD";
    c.owners.linkStatus().callFromConnectMessage("SOMEONE");
    // Held as if the operator had opened the menu. The command must let go of this hold however
    // its dialog ends, which the last line of the test checks.
    c.owners.pause().hold(ReceivePause::Reason::Menu);
    bool pausedMeanwhile = false;
    whenModal([&](QWidget* dialog) {
        // Noted while the dialog is open, because the Timers hold exists only during that time and
        // is gone again when the command returns.
        pausedMeanwhile = c.owners.pause().holds(ReceivePause::Reason::Timers);
        // Small letters are turned into capitals as they are typed.
        typeInto(dialog, QStringLiteral("pa3abc"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QCOMPARE(edit->text(), QStringLiteral("PA3ABC"));
        closeDialog(dialog, Close(how), "ConnectOkKnop", edit);
    });
    c.calling.MenuCallAstationClick();
    QVERIFY(pausedMeanwhile);
    QVERIFY(!c.connectForm.isVisible());
    QCOMPARE(c.owners.takeSent(), expected);
    QCOMPARE(c.owners.linkStatus().hisCall(), hisCall);
    QCOMPARE(c.calling.LastCall, lastCall);
    // One comparison for both outcomes: the status is CALLING exactly when a connect line was
    // expected. For the Cancel row both sides are false.
    QCOMPARE(c.owners.linkStatus().modeStatus() == "CALLING", !expected.isEmpty());
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Menu));
}

// The last call is offered as a selected default: Enter alone would take it, while typing at once
// overwrites it. The test therefore types without selecting anything itself, unlike typeInto.
void TestCalling::dialogStartsWithLastCallSelected()
{
    CallingCommands c;
    c.calling.LastCall = "PA0OLD";
    QString shown;
    QString selected;
    whenModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        // Text and selection are copied out before the first key, since typing changes both. They
        // are compared after the command has returned.
        shown = edit->text();
        selected = edit->selectedText();
        QVERIFY(edit->hasFocus());
        // Typing replaces the selected call.
        QTest::keyClicks(edit, QStringLiteral("dl1new"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    c.calling.MenuCallAstationClick();
    QCOMPARE(shown, QStringLiteral("PA0OLD"));
    QCOMPARE(selected, QStringLiteral("PA0OLD"));
    QCOMPARE(c.owners.takeSent(), QByteArray(ESC + "C DL1NEW\r"));
    QCOMPARE(c.calling.LastCall, QByteArray("DL1NEW"));
}

void TestCalling::callingWhileConnectedHasNoEsc()
{
    CallingCommands c;
    // Brings the link status to connected. The check on the next line keeps a failure of this
    // preparation apart from a failure of the command.
    c.owners.receive(QByteArray("\x1e\x20", 2));
    QVERIFY(c.owners.linkStatus().connected());
    whenModal([](QWidget* dialog) {
        typeInto(dialog, QStringLiteral("pa3abc"));
        // No key target is needed, as the Ok button is found by its name.
        closeDialog(dialog, Close::OkButton, "ConnectOkKnop", nullptr);
    });
    // The menu entry is disabled during a link; the command itself still knows the case.
    c.calling.MenuCallAstationClick();
    // The same line as for a call without a link, but without the leading ESC. The status still
    // becomes CALLING.
    QCOMPARE(c.owners.takeSent(), QByteArray("C PA3ABC\r"));
    QCOMPARE(c.owners.linkStatus().modeStatus(), QByteArray("CALLING"));
}

// The columns are those of typedCall_data plus the row to select. The outcome of giving up
// differs: here LastCall ends empty, whereas the typed dialog keeps it.
void TestCalling::listPick_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("row"); // -1: none selected
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("hisCall");
    QTest::addColumn<QByteArray>("lastCall");

    // The entry is cut twice. The list holds 17 characters, "PA3ABC,Johnny Wal", and the pick
    // takes 16 of them, "PA3ABC,Johnny Wa". That text is sent and kept as LastCall, while hisCall
    // gets only the part before the comma.
    QTest::addRow("Ok on a call with a name") << int(Close::OkButton) << 0 << QByteArray(ESC + "C PA3ABC,Johnny Wa\r")
                                              << QByteArray("PA3ABC") << QByteArray("PA3ABC,Johnny Wa");
    QTest::addRow("double click") << int(Close::DoubleClick) << 1 << QByteArray(ESC + "C DL1XYZ\r")
                                  << QByteArray("DL1XYZ") << QByteArray("DL1XYZ");
    QTest::addRow("Enter in the list") << int(Close::Enter) << 1 << QByteArray(ESC + "C DL1XYZ\r")
                                       << QByteArray("DL1XYZ") << QByteArray("DL1XYZ");
    // Accepting without a selection has the same result as Cancel: nothing is sent and LastCall
    // goes from PA0OLD to empty.
    QTest::addRow("Ok with no row selected")
        << int(Close::OkButton) << -1 << QByteArray() << QByteArray() << QByteArray();
    QTest::addRow("Enter with no row selected")
        << int(Close::Enter) << -1 << QByteArray() << QByteArray() << QByteArray();
    QTest::addRow("Cancel empties the last call")
        << int(Close::CancelButton) << 0 << QByteArray() << QByteArray() << QByteArray();
    QTest::addRow("Esc") << int(Close::Esc) << 0 << QByteArray() << QByteArray() << QByteArray();
    QTest::addRow("close box counts as Cancel")
        << int(Close::CloseBox) << 0 << QByteArray() << QByteArray() << QByteArray();
}

void TestCalling::listPick()
{
    QFETCH(int, how);
    QFETCH(int, row);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, hisCall);
    QFETCH(QByteArray, lastCall);

    CallingCommands c;
    // Matched without regard to case, empty lines take no entry.
    c.owners.station().writeFile(QStringLiteral("VARNEK.CAL"), "PA3ABC,Johnny Walker from Amsterdam\r\n\r\nDL1XYZ\r\n");
    // Discards whatever was sent during the preparation, so the comparison further down sees the
    // output of the command alone.
    c.owners.takeSent();
    c.calling.LastCall = "PA0OLD";
    c.owners.pause().hold(ReceivePause::Reason::Menu);
    bool pausedMeanwhile = false;
    whenModal([&](QWidget* dialog) {
        pausedMeanwhile = c.owners.pause().holds(ReceivePause::Reason::Timers);
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("Inputcalls"));
        // The file has three lines, the middle one empty, so two entries remain and row 1 is
        // DL1XYZ.
        QCOMPARE(list->count(), 2);
        // For -1 the selection is left as the dialog made it, and the other branch checks that the
        // dialog opens with no row selected.
        if (row >= 0)
            list->setCurrentRow(row);
        else
            QVERIFY(list->selectedItems().isEmpty());
        closeDialog(dialog, Close(how), "OkKnop", list);
    });
    c.calling.MenuCallAListStationClick();
    QVERIFY(pausedMeanwhile);
    QVERIFY(!c.listConnectForm.isVisible());
    QCOMPARE(c.owners.takeSent(), expected);
    QCOMPARE(c.owners.linkStatus().hisCall(), hisCall);
    QCOMPARE(c.calling.LastCall, lastCall);
    QCOMPARE(c.owners.linkStatus().modeStatus() == "CALLING", !expected.isEmpty());
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Menu));
}

// Looks at the display only, so the dialog is cancelled. The list shows 17 characters although a
// pick uses 16 of them. The second line of the file has no line end and must still appear.
void TestCalling::listShowsSeventeenCharacters()
{
    CallingCommands c;
    c.owners.station().writeFile(QStringLiteral("Varnek.cal"), "PA3ABC,Johnny Walker from Amsterdam\r\nDL1XYZ");
    QStringList shown;
    whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("Inputcalls"));
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        closeDialog(dialog, Close::CancelButton, "", list);
    });
    c.calling.MenuCallAListStationClick();
    QCOMPARE(shown, (QStringList{QStringLiteral("PA3ABC,Johnny Wal"), QStringLiteral("DL1XYZ")}));
}

void TestCalling::listWhileConnectedHasNoEsc()
{
    CallingCommands c;
    c.owners.station().writeFile(QStringLiteral("Varnek.cal"), "DL1XYZ,Hans\r\n");
    c.owners.takeSent();
    c.owners.receive(QByteArray("\x1e\x20", 2));
    QVERIFY(c.owners.linkStatus().connected());
    whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("Inputcalls"));
        list->setCurrentRow(0);
        closeDialog(dialog, Close::OkButton, "OkKnop", list);
    });
    c.calling.MenuCallAListStationClick();
    // "DL1XYZ,Hans" is 11 characters long and so goes out whole, name included and without ESC.
    // Only the call before the comma becomes hisCall.
    QCOMPARE(c.owners.takeSent(), QByteArray("C DL1XYZ,Hans\r"));
    QCOMPARE(c.owners.linkStatus().hisCall(), QByteArray("DL1XYZ"));
}

void TestCalling::listReadAnewAndKeptToFortyEntries()
{
    CallingCommands c;
    QByteArray many;
    // Makes PA1XX to PA45XX, five more than the list takes. The entry kept last must then be
    // PA40XX.
    for (int i = 1; i <= 45; ++i)
        many += "PA" + QByteArray::number(i) + "XX\r\n";
    c.owners.station().writeFile(QStringLiteral("Varnek.cal"), "DL1XYZ\r\n");
    QList<int> counts;
    QString last;
    // Used for both openings. counts collects one number for each, while last is overwritten, so
    // in the end it belongs to the second, long file.
    auto look = [&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("Inputcalls"));
        counts << list->count();
        last = list->item(list->count() - 1)->text();
        closeDialog(dialog, Close::Esc, "", list);
    };
    whenModal(look);
    c.calling.MenuCallAListStationClick();
    // An edit of the file counts at the next opening.
    c.owners.station().writeFile(QStringLiteral("Varnek.cal"), many);
    whenModal(look);
    c.calling.MenuCallAListStationClick();
    QCOMPARE(counts, (QList<int>{1, 40}));
    QCOMPARE(last, QStringLiteral("PA40XX"));
}

// No call list is written, so the command has nothing to open. LastCall must survive here,
// although cancelling an opened list empties it.
void TestCalling::missingCallListWarns()
{
    CallingCommands c;
    // Drops the waits recorded so far, so that the 3000 ms found below can only come from the
    // command.
    c.owners.sleeps().clear();
    c.owners.pause().hold(ReceivePause::Reason::Menu);
    c.calling.LastCall = "PA0OLD";
    c.calling.MenuCallAListStationClick();
    // The timed warning (3 s) and nothing else: no dialog, nothing sent.
    QCOMPARE(c.owners.sleeps().durations(), QList<int>{3000});
    QVERIFY(!c.listConnectForm.isVisible());
    QCOMPARE(c.owners.takeSent(), QByteArray());
    QCOMPARE(c.calling.LastCall, QByteArray("PA0OLD"));
    // The early return has to release the menu's hold too, otherwise reception would stay paused
    // on its account.
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Menu));
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
}

// Both ways of calling must send the same line. The action text only selects which command the
// test runs.
void TestCalling::textReceivedAroundTheDialogIsKept_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("typed call") << QByteArray("MenuCallAstation") << QByteArray(ESC + "C PA3ABC\r");
    QTest::addRow("call list") << QByteArray("MenuCallAListStation") << QByteArray(ESC + "C PA3ABC\r");
}

// A CQ before the command and the end of a conversation while its dialog is open reach the pane
// and the log; the connect command still goes out after them.
void TestCalling::textReceivedAroundTheDialogIsKept()
{
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, expected);
    CallingCommands c;
    c.owners.station().writeFile(QStringLiteral("Varnek.cal"), "PA3ABC\r\n");
    c.owners.takeSent();
    PtcLink& link = c.owners.link();
    // Waits up to 5 seconds for bytes in the port and tells whether there are any. It only asks
    // for their number and reads nothing, so the text is still unread when the command or the
    // dialog goes on.
    auto bytesArrived = [&link] {
        QElapsedTimer waited;
        waited.start();
        while (link.PortWaiting() == 0 && waited.elapsed() < 5000)
            QTest::qWait(2);
        return link.PortWaiting() > 0;
    };
    // Waiting in the port when the command starts.
    c.owners.ptc().inject("\x02" "CQ CQ de PA0BEF\r\n");
    c.owners.ptc().settle();
    QVERIFY(bytesArrived());
    bool arrivedMeanwhile = false;
    whenModal([&](QWidget* dialog) {
        // The literal is split behind \x02 because the 7 would otherwise be read as part of the
        // hex escape.
        c.owners.ptc().inject("\x02" "73 and bye de DL1XYZ\r\n");
        c.owners.ptc().settle();
        arrivedMeanwhile = bytesArrived();
        // The field's presence tells which dialog is open. findChild compares the whole object
        // name, so "InputCall" does not match the list called "Inputcalls".
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"))) {
            typeInto(dialog, QStringLiteral("PA3ABC"));
            closeDialog(dialog, Close::Enter, "ConnectOkKnop", edit);
        } else {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("Inputcalls"));
            list->setCurrentRow(0);
            closeDialog(dialog, Close::Enter, "OkKnop", list);
        }
    });
    if (action == "MenuCallAstation")
        c.calling.MenuCallAstationClick();
    else
        c.calling.MenuCallAListStationClick();
    QVERIFY(arrivedMeanwhile);
    QCOMPARE(c.owners.takeSent(), expected);
    // The received text is looked for in the pane only after this, to give text still under way
    // the time to get there.
    c.owners.settle();
    const QString pane = c.owners.receivePane().toPlainText();
    QVERIFY2(pane.contains(QStringLiteral("CQ CQ de PA0BEF")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("73 and bye de DL1XYZ")), qPrintable(pane));
}

void TestCalling::cq_data()
{
    QTest::addColumn<bool>("ptcSending");
    QTest::addColumn<QByteArray>("expected");
    // The CR LF line ends of the file go out as a single CR, and a closing \x04 follows the last
    // line.
    const QByteArray text = "CQ CQ CQ\rpse k\r\x04";
    QTest::addRow("PTC not sending: unproto first") << false << QByteArray("U 1\r" + text);
    QTest::addRow("PTC already sending: no U 1") << true << text;
}

void TestCalling::cq()
{
    QFETCH(bool, ptcSending);
    QFETCH(QByteArray, expected);

    CallingCommands c;
    c.owners.station().writeFile(QStringLiteral("varnek.cqp"), "CQ CQ CQ\r\npse k\r\n");
    c.owners.takeSent();
    // The row's flag decides whether "U 1" has to precede the text: with the bit set the PTC is
    // already sending and the line is left out.
    c.owners.linkStatus().setDirectionBit(ptcSending);
    c.owners.pause().hold(ReceivePause::Reason::Menu);
    // Gives the mode buttons a different starting point. They are in one exclusive button group,
    // so checking the unproto button must release this one.
    c.standbyButton.setChecked(true);
    c.calling.PactorCQClick();
    QCOMPARE(c.owners.takeSent(), expected);
    QVERIFY(c.unproButton.isChecked());
    QVERIFY(!c.standbyButton.isChecked());
    // Every CQ line is shown in the transmit pane; the end of the file ends the CQ.
    QCOMPARE(c.owners.transmitPane().toPlainText(), QStringLiteral("CQ CQ CQ\npse k\n"));
    QVERIFY(!c.owners.transmit().cqSending());
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Menu));
}

// Without its file the CQ stops at the timed warning, before anything is sent or the mode button
// changes. The menu's hold is released all the same.
void TestCalling::missingCqFileWarns()
{
    CallingCommands c;
    c.owners.sleeps().clear();
    c.owners.pause().hold(ReceivePause::Reason::Menu);
    c.calling.PactorCQClick();
    QCOMPARE(c.owners.sleeps().durations(), QList<int>{3000});
    QCOMPARE(c.owners.takeSent(), QByteArray());
    QVERIFY(!c.unproButton.isChecked());
    QVERIFY(!c.owners.transmit().cqSending());
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Menu));
}

// Supplies a full QApplication, which the dialogs and buttons need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestCalling)
#include "tst_calling.moc"

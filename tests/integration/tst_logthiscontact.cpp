// SPDX-License-Identifier: GPL-3.0-or-later
// A contact logged from the link on the simulated PTC: the call made, the link up and down, "Log
// This Contact" (F9) and the entry form worked with the keyboard alone, the record and its
// companion line; the receive side running on underneath; the pick into the open form; the heard
// list's mark.
#include "../modes/whenmodal.h"
#include "app/settings.h"
#include "link/linkcontact.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "logbook/adif.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookinvulform.h"
#include "modes/calling.h"
#include "modes/heardstationsform.h"
#include "modes/modecommands.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace TestSupport;

// Each test starts its own Terminal with its own settings, makes links through linkUp and
// linkDown, and looks at the result in the form, the logbook or the heard list.
class TestLogThisContact : public QObject
{
    Q_OBJECT

private slots:
    void newStationHasTheLogbookOn_data();
    void newStationHasTheLogbookOn();
    void entryFollowsTheLinks();
    void loggedWithTheKeyboardOnly_data();
    void loggedWithTheKeyboardOnly();
    void pickIntoTheOpenForm();
    void heardListMarksTheLoggedCall();
};

namespace {
// Fixed times for the contact's clock, so that the form and the record can be compared to the
// second: Start must come back as 145954 and End as 151220.
const QDateTime Start(QDate(2024, 3, 12), QTime(14, 59, 54), Qt::UTC);
const QDateTime End(QDate(2024, 3, 12), QTime(15, 12, 20), Qt::UTC);

// Gives the station a call of its own. LogBook is written only to switch it off; otherwise the
// shipped value stands, which newStationHasTheLogbookOn checks to be on.
Terminal::Options options(bool logBookOn)
{
    Terminal::Options o;
    o.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", "PA3VRK");
    if (!logBookOn)
        o.settingsFile = withSetting(o.settingsFile, "Program", "LogBook", "OFF");
    return o;
}

// The call made as the operator makes it, until the other station answers.
void linkUp(Terminal& terminal, const QString& call)
{
    // The typing is arranged before the click, because a modal dialog doesn't give control back
    // until it is closed.
    whenModal([call](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QVERIFY(edit);
        // Whatever the dialog offers is removed first, so the call consists of the typed
        // characters alone.
        edit->clear();
        QTest::keyClicks(edit, call);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    terminal.window().calling().MenuCallAstationClick();
    // The other station's answer takes time on the simulator's clock, so that clock is moved on
    // before the link state is awaited.
    terminal.ptc().advance(4000);
    terminal.settle();
    QTRY_VERIFY(terminal.window().linkStatus().connected());
}

// The counterpart of linkUp: it disconnects by the menu's handler and returns once the link status
// has followed. A test that wants a given end time sets its clock before calling this.
void linkDown(Terminal& terminal)
{
    terminal.window().modeCommands().MenuDisconnectClick();
    terminal.ptc().advance(5000);
    terminal.settle();
    QTRY_VERIFY(!terminal.window().linkStatus().connected());
}

// Keys sent here go to whichever widget has the focus at that moment, so a wrong tab order shows
// up. Without an active window there may be none, which is why the tests wait for activation
// first.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// A file that doesn't exist gives the same empty result as an empty one, so a test for "nothing
// written" accepts both.
QByteArray companionFile(Terminal& terminal)
{
    QFile file(terminal.station().file(QStringLiteral("VkLbook.adx")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The shipped settings switch the logbook on; a station that has it off keeps it off.
void TestLogThisContact::newStationHasTheLogbookOn_data()
{
    QTest::addColumn<QByteArray>("setting"); // empty: the shipped file as it is
    QTest::addColumn<bool>("on");
    QTest::addRow("new station") << QByteArray() << true;
    QTest::addRow("switched off before") << QByteArray("OFF") << false;
    QTest::addRow("switched on before") << QByteArray("ON") << true;
}

void TestLogThisContact::newStationHasTheLogbookOn()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, on);
    Terminal::Options o;
    // For the new station the shipped settings are left untouched, so the row tests their own
    // value.
    if (!setting.isEmpty())
        o.settingsFile = withSetting(o.settingsFile, "Program", "LogBook", setting);
    Terminal terminal(o);
    QVERIFY(terminal.created());
    // The setting, the menu's check mark, the log file on disk and, after closing, the saved
    // settings must all tell the same story.
    QCOMPARE(settings().LogBookOn, on);
    QCOMPARE(terminal.window().findChild<QAction*>(QStringLiteral("Sub_MenuLogBookAan"))->isChecked(), on);
    QCOMPARE(QFile::exists(terminal.station().file(QStringLiteral("VkLbook.log"))), on);
    QVERIFY(terminal.closeWindow());
    QVERIFY(terminal.station().settingsFile().contains(on ? "LogBook=ON" : "LogBook=OFF"));
}

// Nothing to log before the first link; from its start the entry stays until the next link, and F9
// reaches it from the transmit pane without typing anything to the PTC.
void TestLogThisContact::entryFollowsTheLinks()
{
    Terminal terminal(options(true));
    terminal.settle();
    // Throws away what the start-up sent.
    terminal.takeSent();
    Window& w = terminal.window();
    QDateTime now = Start;
    // The clock reads now by reference, so assigning another time later moves the contact's clock
    // without any waiting.
    w.linkStatus().contact().clock = [&now] { return now; };
    QAction* entry = w.findChild<QAction*>(QStringLiteral("MenuLogThisContact"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Log This Contact"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(w.MainMenuAction()->actions().contains(entry));
    // No link has been made yet, so there is no contact to log.
    QVERIFY(!entry->isEnabled());

    linkUp(terminal, QStringLiteral("dk5xy"));
    QVERIFY(entry->isEnabled());
    terminal.takeSent();
    // The time is moved before the link goes down, because the end of the contact is taken from
    // this clock.
    now = End;
    linkDown(terminal);
    QVERIFY(entry->isEnabled());
    QCOMPARE(w.linkStatus().contact().facts().end, End);

    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.TransmitWindow()->setFocus();
    // Empties the list of sent bytes, so that the comparison after F9 covers that key alone.
    terminal.takeSent();
    QTest::keyClick(w.TransmitWindow(), Qt::Key_F9);
    // The transmit pane has the focus, yet the key must not reach the PTC.
    QCOMPARE(terminal.takeSent(), QByteArray());
    TLogBookInvulForm* form = w.logBook().invulForm();
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->CallEdit->text(), QStringLiteral("DK5XY"));
    QCOMPARE(form->TimeOffEdit->text(), QStringLiteral("15:12:20 UTC"));
}

void TestLogThisContact::loggedWithTheKeyboardOnly_data()
{
    QTest::addColumn<bool>("logBookOn");
    QTest::addColumn<int>("answer"); // to the question whether to switch the logbook on; 0: none
    QTest::addColumn<bool>("afterTheEnd");
    // A 0 here goes with the row in which the form never opens.
    QTest::addColumn<int>("finish"); // the key that ends the entry
    QTest::addColumn<bool>("saved");

    QTest::addRow("during the link") << true << 0 << false << int(Qt::Key_Return) << true;
    QTest::addRow("after the link") << true << 0 << true << int(Qt::Key_Return) << true;
    QTest::addRow("logbook off, switched on") << false << int(QMessageBox::Yes) << false << int(Qt::Key_Return)
                                              << true;
    // With the answer No the logbook stays off and no form may appear, so the test ends before any
    // typing.
    QTest::addRow("logbook off, left off") << false << int(QMessageBox::No) << false << 0 << false;
    // Esc is pressed only after the fields have been filled in, so this row shows that typed
    // entries are dropped.
    QTest::addRow("left with Esc") << true << 0 << true << int(Qt::Key_Escape) << false;
}

// One body serves all rows: open the form with F9, walk through its fields by Tab, end with the
// row's key, then look at the logbook and its companion file.
void TestLogThisContact::loggedWithTheKeyboardOnly()
{
    QFETCH(bool, logBookOn);
    QFETCH(int, answer);
    QFETCH(bool, afterTheEnd);
    QFETCH(int, finish);
    QFETCH(bool, saved);

    Terminal terminal(options(logBookOn));
    terminal.settle();
    Window& w = terminal.window();
    QDateTime now = Start;
    w.linkStatus().contact().clock = [&now] { return now; };
    linkUp(terminal, QStringLiteral("dk5xy"));
    if (afterTheEnd) {
        now = End;
        linkDown(terminal);
    }

    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.TransmitWindow()->setFocus();
    // Drops any questions from the start-up and the call, so that the count below belongs to F9.
    OperatorDialogs::takeAsked();
    if (answer)
        OperatorDialogs::queueButton(QMessageBox::StandardButton(answer));
    QTest::keyClick(w.TransmitWindow(), Qt::Key_F9);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), answer ? 1 : 0);
    if (answer)
        QVERIFY(asked.first().text.contains(QStringLiteral("logbook is off")));
    // The logbook is on if it was on before or if the operator said Yes. With off and No it stays
    // off.
    QCOMPARE(settings().LogBookOn, logBookOn || answer == QMessageBox::Yes);
    TLogBookInvulForm* form = w.logBook().invulForm();
    if (!finish) {
        QVERIFY(!form || !form->isVisible());
        return;
    }
    QVERIFY(form && form->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(form->CallEdit->text(), QStringLiteral("DK5XY"));
    // The space at the end belongs to the field's text and has to be in the comparison.
    QCOMPARE(form->DateEdit->text(), QStringLiteral("2024-03-12 "));
    QCOMPARE(form->TimeEdit->text(), QStringLiteral("14:59:54 UTC"));
    // While the link is still up there is no end time, so the field is empty.
    QCOMPARE(form->TimeOffEdit->text(), afterTheEnd ? QStringLiteral("15:12:20 UTC") : QString());

    // The receive side runs on while the operator types.
    QVERIFY(!w.receivePause().holds(ReceivePause::Reason::Timers));
    terminal.receive(QByteArrayLiteral("\x02" "name here is Hans\r\n"));
    QTRY_VERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("name here is Hans")));

    // The form opens with the focus in Name, since call, date and time are already filled in.
    QCOMPARE(focused(), form->NameEdit);
    QTest::keyClicks(focused(), QStringLiteral("Hans"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), form->QthEdit);
    QTest::keyClicks(focused(), QStringLiteral("Bonn"));
    // Tab passes the date and time fields without changing them, so the record below must show the
    // times from the clock.
    for (QWidget* next : {static_cast<QWidget*>(form->DateEdit), static_cast<QWidget*>(form->TimeEdit),
                          static_cast<QWidget*>(form->TimeOffEdit), static_cast<QWidget*>(form->FreqEdit)}) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    QTest::keyClicks(focused(), QStringLiteral("14078.5"));
    // The band is read before the entry is ended: it must already follow from the typed frequency.
    QCOMPARE(form->BandLabel->text(), QStringLiteral("20m"));
    // The key is pressed in the frequency field, so Return must save from there without a button
    // being reached first.
    QTest::keyClick(focused(), Qt::Key(finish));
    QVERIFY(!form->isVisible());

    LogBookContacts& contacts = logBookContacts();
    QCOMPARE(contacts.recordCount(), saved ? 1 : 0);
    // An abandoned entry must leave neither a record nor a companion line.
    if (!saved) {
        QVERIFY(companionFile(terminal).isEmpty());
        return;
    }
    AdifRecord contact;
    // The station is new, so the contact just saved is record 0.
    QVERIFY(contacts.readContact(0, contact));
    QCOMPARE(contact.value("CALL"), QByteArray("DK5XY"));
    QCOMPARE(contact.value("NAME"), QByteArray("Hans"));
    QCOMPARE(contact.value("QTH"), QByteArray("Bonn"));
    QCOMPARE(contact.value("QSO_DATE"), QByteArray("20240312"));
    QCOMPARE(contact.value("TIME_ON"), QByteArray("145954"));
    // A contact logged during the link has no end time, and its value is then empty.
    QCOMPARE(contact.value("TIME_OFF"), afterTheEnd ? QByteArray("151220") : QByteArray());
    // The form takes kHz and the record gives MHz with six decimals: 14078.5 becomes 14.078500.
    QCOMPARE(contact.value("FREQ"), QByteArray("14.078500"));
    QCOMPARE(contact.value("BAND"), QByteArray("20m"));
    QCOMPARE(contact.value("MODE"), QByteArray("PAC"));
    // The simulated PTC-IIpro runs at level 2 unless switched to 3.
    QCOMPARE(contact.value("SUBMODE"), QByteArray("PAC2"));
    // What the record cannot hold stands on the companion's one line for it.
    const QByteArray companion = companionFile(terminal);
    // One contact gives one line, so a single newline is expected.
    QCOMPARE(companion.count('\n'), 1);
    // The number in an ADIF tag is the length of the value: 14.078500 has 9 characters and 20m has
    // 3.
    QVERIFY2(companion.contains("<FREQ:9>14.078500"), companion.constData());
    QVERIFY2(companion.contains("<BAND:3>20m"), companion.constData());
    // The end time must be there after the link and must be missing during it; one comparison
    // covers both.
    QCOMPARE(companion.contains("<TIME_OFF:6>151220"), afterTheEnd);
    // The next contact is offered the frequency just logged.
    QCOMPARE(form->FreqEdit->text(), QStringLiteral("14078.50"));
}

// A word double-clicked in the receive pane, and one picked at the caret with the form's pick key,
// go into the open form; Name keeps the word's case.
void TestLogThisContact::pickIntoTheOpenForm()
{
    Terminal terminal(options(true));
    terminal.settle();
    Window& w = terminal.window();
    linkUp(terminal, QStringLiteral("dk5xy"));
    // The pane is emptied so that the words searched for below are found in the received line and
    // not in earlier text.
    w.ReceiveWindow()->clear();
    terminal.receive(QByteArrayLiteral("\x02" "name Hans qth Bonn\r\n"));
    QTRY_VERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("Bonn")));
    terminal.action("MenuLogThisContact")->trigger();
    TLogBookInvulForm* form = w.logBook().invulForm();
    QVERIFY(form && form->isVisible());

    TVkRichEdit* pane = w.ReceiveWindow();
    const QString text = pane->toPlainText();
    const int hans = int(text.indexOf(QStringLiteral("Hans")));
    // One position into the word, so that the double-click lands on it and not on the space before
    // it.
    const QPoint at = pane->caretRect(hans + 1).center();
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, at);
    // A picked word goes to Tempmemo first. It reaches a field only when the operator presses that
    // field's Alt key.
    QTRY_COMPARE(form->Tempmemo->toPlainText(), QStringLiteral("Hans"));
    QVERIFY(form->isVisible());
    // The open form must not hold up the receive side, even after a pick.
    QVERIFY(!w.receivePause().holds(ReceivePause::Reason::Timers));
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Alt+N moves the word to Name, and Alt+Q further down does the same for Qth.
    QTest::keyClick(form, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(form->NameEdit->text(), QStringLiteral("Hans"));

    // The caret on a word and the pick key in the form: the word at the caret.
    pane->setCaretPosition(int(text.indexOf(QStringLiteral("Bonn"))) + 2);
    QTest::keySequence(focused(), TLogBookInvulForm::pickKey());
    QCOMPARE(form->Tempmemo->toPlainText(), QStringLiteral("Bonn"));
    QTest::keyClick(form, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(form->QthEdit->text(), QStringLiteral("Bonn"));

    // The same key in the main window.
    pane->setCaretPosition(int(text.indexOf(QStringLiteral("qth"))) + 1);
    // The form was active until now, so the main window must become active before its transmit
    // pane can take the key.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.TransmitWindow()->setFocus();
    terminal.takeSent();
    QTest::keySequence(w.TransmitWindow(), TLogBookInvulForm::pickKey());
    // The pick must reach the form although the key was pressed in the other window.
    QCOMPARE(form->Tempmemo->toPlainText(), QStringLiteral("qth"));
    // The pick key is pressed in the transmit pane, so this makes sure nothing of it was sent.
    QCOMPARE(terminal.takeSent(), QByteArray());
}

// A heard call logged becomes "worked before" in the open heard list at once.
void TestLogThisContact::heardListMarksTheLoggedCall()
{
    Terminal terminal(options(true));
    terminal.settle();
    Window& w = terminal.window();
    // The literal is split after \x02 because a hex escape takes in the hex digits that follow,
    // and the C of CQ is one.
    terminal.receive(QByteArrayLiteral("\x02" "CQ CQ de DK5XY k\r\n"));
    w.calling().MenuHeardStationsClick();
    THeardStationsForm* heard = w.calling().heardStationsForm();
    QVERIFY(heard && QTest::qWaitForWindowExposed(heard));
    QTreeWidgetItem* row = nullptr;
    // The assignment is part of the repeated expression, so the row is looked up again on each try
    // and stays null until the list has an item.
    QTRY_VERIFY((row = heard->HeardView->topLevelItemCount() ? heard->HeardView->topLevelItem(0) : nullptr));
    QCOMPARE(row->text(0), QStringLiteral("DK5XY"));
    // Column 4 must be empty before the contact is logged, or the mark found later would prove
    // nothing.
    QCOMPARE(row->text(4), QString());

    QDateTime now = Start;
    w.linkStatus().contact().clock = [&now] { return now; };
    linkUp(terminal, QStringLiteral("dk5xy"));
    terminal.action("MenuLogThisContact")->trigger();
    TLogBookInvulForm* form = w.logBook().invulForm();
    QVERIFY(form && form->isVisible());
    // The logbook is still empty, so the form finds no earlier contact with this call.
    QCOMPARE(form->LastLoggedLabel->text(), QStringLiteral("not logged before"));
    form->LogInvulSaveKnopClick();
    QCOMPARE(logBookContacts().recordCount(), 1);
    // The item is fetched again because a refreshed list may no longer hold the one in row. There
    // is no waiting: the mark must be there when saving returns.
    QCOMPARE(heard->HeardView->topLevelItem(0)->text(4), QStringLiteral("worked before 2024-03-12"));
    terminal.action("MenuLogThisContact")->trigger();
    // Opening the entry again must look the call up afresh, and it now finds the contact saved a
    // moment ago.
    QCOMPARE(form->LastLoggedLabel->text(), QStringLiteral("last logged 2024-03-12"));
}

QTEST_MAIN(TestLogThisContact)
#include "tst_logthiscontact.moc"

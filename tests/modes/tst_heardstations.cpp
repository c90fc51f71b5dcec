// SPDX-License-Identifier: GPL-3.0-or-later
// The heard list on the terminal's owners with the calling commands: fed by received text, shown in
// its window while reception goes on, a heard station called, and calls added to the call list.
#include "callingcommands.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "modes/heardstationsform.h"
#include "whenmodal.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QHash>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace TestSupport;

// Text is handed to the receiving side, passes through the decoder into the heard list, and is
// then checked in the list itself or in the window's rows. Every test builds its own
// CallingCommands with the options below, so the own call is known before the first text arrives.
class TestHeardStations : public QObject
{
    Q_OBJECT

private slots:
    void receivedTextFillsTheList();
    void windowFollowsTheListWhileReceiving();
    void rowCallsTheStation_data();
    void rowCallsTheStation();
    void addToCallList_data();
    void addToCallList();
    void callInTheLogbookIsMarked();

private:
    static Owners::Options options();
    static THeardStationsForm* openWindow(CallingCommands& c);
    static QStringList rows(const THeardStationsForm* form);
};

Owners::Options TestHeardStations::options()
{
    Owners::Options o;
    // The heard list asks the settings for the own call. With PA0XYZ set there, the texts below
    // can contain it without it becoming an entry.
    o.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", "PA0XYZ");
    return o;
}

// Opens the window by the menu command and waits until it is on the screen, so that rows have a
// position for mouse clicks. The window isn't modal, so the command returns while it is open. The
// result may be null and is checked by the callers.
THeardStationsForm* TestHeardStations::openWindow(CallingCommands& c)
{
    c.calling.MenuHeardStationsClick();
    THeardStationsForm* form = c.calling.heardStationsForm();
    if (form && !QTest::qWaitForWindowExposed(form))
        qWarning("the heard stations window was not exposed");
    return form;
}

// Gives each row as call and count, for example "PA3ZZZ 2", from top to bottom, so one comparison
// covers contents and order.
QStringList TestHeardStations::rows(const THeardStationsForm* form)
{
    QStringList out;
    for (int i = 0; i < form->HeardView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = form->HeardView->topLevelItem(i);
        out << item->text(0) + QLatin1Char(' ') + item->text(3);
    }
    return out;
}

void TestHeardStations::receivedTextFillsTheList()
{
    CallingCommands c(options());
    // A reference to the live list, so it shows the state after each receive below without being
    // fetched again.
    const QList<HeardList::Station>& heard = c.heard.stations();
    // The other station's text, split in the middle of a call; our echo; the PTC's connect line.
    c.owners.receive("\x02\r\nCQ CQ CQ de OH9");
    // "OH9" is only the beginning of a call, as the line has not ended, so nothing may be entered
    // yet.
    QVERIFY(heard.isEmpty());
    c.owners.receive("SIM OH9SIM k\r\n\x03" "CQ de PA0XYZ de G4ECH\r\n");
    // The text behind \x03 is our echo, so G4ECH is not entered although it follows a "de".
    QCOMPARE(heard.size(), 1);
    QCOMPARE(heard.at(0).call, QByteArray("OH9SIM"));
    c.owners.receive("\x01\r\n*** CONNECTED TO DL9QSM\r\n\x02PA0XYZ de DL9QSM\r\n");
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard.at(0).call, QByteArray("DL9QSM"));
    // One for the PTC's connect line and one for the "de DL9QSM" in the station's own text. The
    // entry heard last stands first, which puts it above OH9SIM.
    QCOMPARE(heard.at(0).count, 2);
    QCOMPARE(c.owners.linkStatus().hisCall(), QByteArray("DL9QSM"));
}

void TestHeardStations::windowFollowsTheListWhileReceiving()
{
    CallingCommands c(options());
    c.owners.receive("\x02" "CQ de PA3ZZZ k\r\n");
    THeardStationsForm* form = openWindow(c);
    QVERIFY(form);
    QVERIFY(!form->isModal());
    QCOMPARE(form->windowTitle(), QStringLiteral("Heard Stations"));
    QCOMPARE(rows(form), QStringList{QStringLiteral("PA3ZZZ 1")});
    // First and last heard in UTC as HH:MM.
    const QTreeWidgetItem* first = form->HeardView->topLevelItem(0);
    // Refers into the heard list, so it is used up before the next received text moves the
    // entries.
    const HeardList::Station& station = c.heard.stations().at(0);
    QCOMPARE(first->text(1), station.firstHeard.toUTC().toString(QStringLiteral("HH:mm")));
    QCOMPARE(first->text(2), station.lastHeard.toUTC().toString(QStringLiteral("HH:mm")));

    // Reception goes on underneath the open window, and the window follows.
    form->HeardView->setCurrentItem(form->HeardView->topLevelItem(0));
    // Unlike the two connect dialogs, this window takes no Timers hold, which lets reception go
    // on.
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
    c.owners.receive("\x02" "G4XYZ de DL1ABC k\r\nDL1ABC de PA3ZZZ k\r\n");
    QVERIFY(form->isVisible());
    // Only the call behind "de" is heard, so G4XYZ, the one being called, gets no row. PA3ZZZ
    // sends last and is back on top with a count of 2.
    QCOMPARE(rows(form), (QStringList{QStringLiteral("PA3ZZZ 2"), QStringLiteral("DL1ABC 1")}));
    QCOMPARE(c.owners.receivePane().toPlainText().contains(QStringLiteral("DL1ABC de PA3ZZZ")), true);
    // The chosen row stays chosen while the list moves.
    QCOMPARE(form->selectedCall(), QByteArray("PA3ZZZ"));
    // The tool-bar button brings the same window.
    form->close();
    c.calling.MenuHeardStationsClick();
    QVERIFY(form->isVisible());
}

void TestHeardStations::rowCallsTheStation_data()
{
    QTest::addColumn<bool>("enter");
    QTest::addRow("double click") << false;
    QTest::addRow("Enter") << true;
}

// A double click or Enter on a row opens the connect dialog with that call filled in, and Ok then
// sends it like a typed call.
void TestHeardStations::rowCallsTheStation()
{
    QFETCH(bool, enter);
    CallingCommands c(options());
    c.owners.receive("\x02" "CQ de G4XYZ k\r\nCQ de PA3ZZZ k\r\n");
    THeardStationsForm* form = openWindow(c);
    QVERIFY(form);
    // PA3ZZZ was heard last and is row 0. Taking row 1 shows that the chosen row is called and not
    // simply the top one.
    QTreeWidgetItem* row = form->HeardView->topLevelItem(1);
    QCOMPARE(row->text(0), QStringLiteral("G4XYZ"));
    form->HeardView->setCurrentItem(row);
    c.owners.takeSent();

    QString offered;
    // Must be set before the key or click below, which does not return until the dialog has
    // closed.
    whenModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QVERIFY(edit);
        offered = edit->text();
        dialog->findChild<TVkSpeedButton*>(QStringLiteral("ConnectOkKnop"))->click();
    });
    if (enter) {
        QTest::keyClick(form->HeardView, Qt::Key_Return);
    } else {
        const QPoint at = form->HeardView->visualItemRect(row).center();
        // As the mouse does it: a click, then the second press that makes it a double click.
        QTest::mouseClick(form->HeardView->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(form->HeardView->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(form->HeardView->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(offered, QStringLiteral("G4XYZ"));
    // The test accepts the dialog without typing, so this line comes entirely from the chosen row.
    QCOMPARE(c.owners.takeSent(), QByteArray("\x1b" "C G4XYZ\r"));
    QCOMPARE(c.calling.LastCall, QByteArray("G4XYZ"));
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestHeardStations::addToCallList_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("told");

    const QByteArray lines = "N0CALL,Nobody\r\nPA9ZZA,Anna\r\n";
    QTest::addRow("appended") << lines << lines + "G4XYZ\r\n" << "G4XYZ was added to the call list.";
    // The missing line end is supplied first, otherwise the result would be "PA9ZZA,AnnaG4XYZ".
    // The added line ends in LF like the others of this file, while the row above keeps CR LF.
    QTest::addRow("a line end first when the last line has none")
        << QByteArray("N0CALL,Nobody\nPA9ZZA,Anna") << QByteArray("N0CALL,Nobody\nPA9ZZA,Anna\nG4XYZ\n")
        << "G4XYZ was added to the call list.";
    // A default QByteArray is null, which tells the test to write no file at all. The addition
    // then creates it.
    QTest::addRow("no file yet") << QByteArray() << QByteArray("G4XYZ\n") << "G4XYZ was added to the call list.";
    // The comparison ignores case and the name behind the comma, and the file stays as it is.
    QTest::addRow("a duplicate in small letters with a name") << lines + "g4xyz,Bob\r\n" << lines + "g4xyz,Bob\r\n"
                                                              << "G4XYZ is in the call list already.";
    QByteArray full;
    // Makes G0AAA to G9AAD, 40 different calls. Each line is 7 bytes long with its CR LF, so
    // cutting 7 bytes off the end below leaves 39 entries.
    for (int n = 0; n < 40; ++n)
        full += "G" + QByteArray::number(n % 10) + "AA" + char('A' + n / 10) + "\r\n";
    QTest::addRow("forty entries") << full << full << "The call list holds 40 entries";
    // The two empty lines don't count as entries, so there is room for G4XYZ as the 40th, and they
    // are kept in the file.
    QTest::addRow("thirty-nine entries and empty lines")
        << full.left(full.size() - 7) + "\r\n\r\n" << full.left(full.size() - 7) + "\r\n\r\nG4XYZ\r\n"
        << "G4XYZ was added to the call list.";
}

void TestHeardStations::addToCallList()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, told);
    CallingCommands c(options());
    if (!before.isNull())
        c.owners.station().writeFile(QStringLiteral("Varnek.cal"), before);
    c.owners.receive("\x02" "CQ de G4XYZ k\r\n");
    THeardStationsForm* form = openWindow(c);
    QVERIFY(form);
    form->HeardView->setCurrentItem(form->HeardView->topLevelItem(0));
    // Clears earlier questions, so the single one expected below belongs to the button.
    OperatorDialogs::takeAsked();
    // The answer is queued before the click, because the message is asked while the click is being
    // handled.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    form->AddToCallListKnop->click();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, told);
    QCOMPARE(c.owners.station().readFile(QStringLiteral("Varnek.cal")), after);
}

// A call found in the logbook is "worked before" with the date of its last contact; the marks follow
// a change of the logbook while the window is open.
void TestHeardStations::callInTheLogbookIsMarked()
{
    CallingCommands c(options());
    // 23:30 UTC is already 13 March in zones east of Greenwich, so a date in local time would show
    // up there as a wrong day.
    QHash<QByteArray, QDateTime> logged{{"PA3ZZZ", QDateTime(QDate(2024, 3, 12), QTime(23, 30), Qt::UTC)}};
    // Stands in for the logbook. It holds the table by reference, so the entry added further down
    // is found at the next question. A call without a contact gives nullopt and with it an empty
    // mark.
    c.calling.lastLogged = [&logged](const QByteArray& call) -> std::optional<QDateTime> {
        const auto found = logged.constFind(call);
        return found == logged.constEnd() ? std::nullopt : std::optional<QDateTime>(*found);
    };
    c.owners.receive("\x02" "CQ de G4XYZ k\r\nCQ de PA3ZZZ k\r\n");
    THeardStationsForm* form = openWindow(c);
    QVERIFY(form);
    auto markOf = [form](const QString& call) {
        for (int i = 0; i < form->HeardView->topLevelItemCount(); ++i)
            if (form->HeardView->topLevelItem(i)->text(0) == call)
                return form->HeardView->topLevelItem(i)->text(4);
        // Differs from an empty mark, so a missing row can't pass for a station without a contact.
        return QStringLiteral("<not listed>");
    };
    QCOMPARE(form->HeardView->headerItem()->text(4), QStringLiteral("Logbook"));
    // The date is the UTC one, whatever the local zone.
    QCOMPARE(markOf(QStringLiteral("PA3ZZZ")), QStringLiteral("worked before 2024-03-12"));
    QCOMPARE(markOf(QStringLiteral("G4XYZ")), QString());
    logged.insert("G4XYZ", QDateTime(QDate(2024, 4, 1), QTime(8, 0), Qt::UTC));
    // The table alone tells the window nothing. This call makes it ask for the marks again, and
    // G4XYZ gets one without being heard anew.
    c.calling.LogBookChanged();
    QCOMPARE(markOf(QStringLiteral("G4XYZ")), QStringLiteral("worked before 2024-04-01"));
}

QTEST_MAIN(TestHeardStations)
#include "tst_heardstations.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"
#include "link/receivepause.h"
#include "logbook/listing.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookeditform.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logbookposition.h"
#include "logbook/logbookinvulform.h"
#include "logbook/logbookshowform.h"
#include "logbook/logbookswitch.h"
#include "logbook/logrecordio.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "owners.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QFile>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <unistd.h>

// Drives the logbook's entry form, viewer and editor with clicks and keys, and checks the fields,
// the record cursor, the receive pause, the beeps and the bytes left in the log file. Each test
// starts from init(), which opens an empty logbook in a new temporary directory; tests that need
// contacts put their own file in its place and open it again. The form under test and
// OpenLogBookFile() share m_position, so the file must be opened before a form is shown. Questions
// appear in the middle of a call, so their answers are queued beforehand and takeAsked() tells
// afterwards what was asked.
class TestLogBookForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test and also around each row of a data-driven one, so
    // the four rows of viewerSearch() work on four separate directories.
    void init();
    void cleanup();

    // entry form
    void pressWithoutSelectionOpensNothing();
    void singleCharacterBecomesPickedTextOnly();
    void pickedTextKeepsItsCaseAndCallIsCapitals();
    void pickIntoCallKeepsDateRefreshesTime();
    void handTypedDateIsKept();
    // Qt Test pairs a slot with the slot of the same name ending in _data and takes the rows from
    // there; the _data slot is not run as a test of its own.
    void timesInUtcOrLocal_data();
    void timesInUtcOrLocal();
    void saveWithEmptyFieldsAppendsBlankRecord();
    void closeHandsCallAndNameOver();
    void saveLeavesHisCallAlone();
    void longPickStandsInFullAndIsCutWhenSaved();
    void typingIntoCallIsNotCutInfoStopsAtFifty();
    void failedSaveKeepsFormAndFields();
    void closeBoxLeavesTheReceivePauseAlone();
    void escapeClosesEntryFormAsCloseDoes();
    void entryFormSaysHowToDropThePickedWord();
    void buttonsFlareRedAndBlue();

    // viewer
    void viewerListsEveryRecord();
    void viewerOfEmptyLogbook();
    void viewerSearch_data();
    void viewerSearch();
    void viewerSearchWithoutMatchReturnsFullList();
    void viewerResizeRule();
    void viewerCloseResumesReceive();
    void viewerEscapeCloses();
    void viewerOpensCentredOnTheMainWindow();

    // editor
    void editorOpensOnLastRecordAndNextBeepsTwice();
    void editorPrevious();
    void editorRecordNumberField_data();
    void editorRecordNumberField();
    void editorSaveRemovesSpaces();
    void editorDelete_data();
    void editorDelete();
    void editorDeletingTheOnlyRecordCloses();
    void editorStepsEmptyTheClipboard();
    void editorEscapeCloses();
    void editLogbookOnEmptyLogbookSaysSo();
    void editorKeepsLongInfo();

private:
    void writeRecords(const QList<QByteArray>& calls);
    QByteArray fileBytes() const;
    static LogRecord contact(const QByteArray& call, int n);
    static QStringList memoLines(const QPlainTextEdit* memo);

    // Held by pointer, like the helpers below, so that init() can put a new one in place for each
    // test and cleanup() can choose when it goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Where the logbook windows stand, as the logbook's controller keeps it.
    LogBookPosition m_position;
    // Handed to the viewer and the editor, which hold it while they are open. The entry form is
    // built without it.
    std::unique_ptr<ReceivePause> m_pause;
    // While this object lives, questions are answered from the queue and recorded for takeAsked().
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;
    std::unique_ptr<BeepCounter> m_beeps;
    // The working directory is shared by the whole process, so it is remembered here and put back
    // by cleanup().
    QString m_previousDir;
};

// Builds a contact whose texts all carry the number n, so a record that lands in the wrong place
// shows at once. The number becomes the last digit of the seconds, so n must stay within 0 to 9:
// contact("A4", 4) gives Name4, Qth4, 12:00:04 and "info 4".
LogRecord TestLogBookForms::contact(const QByteArray& call, int n)
{
    const QByteArray tag = QByteArray::number(n);
    return makeLogRecord({call, "Name" + tag, "Qth" + tag, "1-1-24 ", "12:00:0" + tag, "info " + tag});
}

// Replaces the log file with one record per call and opens it again, which brings m_position up to
// date. A QVERIFY that fails in here marks the test as failed but returns from this helper only.
// Call it before a form is shown.
void TestLogBookForms::writeRecords(const QList<QByteArray>& calls)
{
    QFile file(m_dir->filePath(QStringLiteral("VkLbook.log")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The position in the list is both the record number and the digit in the texts, so a test can
    // rebuild record n as contact(calls.at(n), n).
    for (int i = 0; i < calls.size(); ++i)
        file.write(logRecordToBytes(contact(calls.at(i), i)));
    // Closing flushes the buffered records to disk. Without it the open below could find a shorter
    // file.
    file.close();
    const LogBookOpenResult opened = OpenLogBookFile(m_position);
    QVERIFY2(opened.opened, qPrintable(opened.error));
    logBookContacts().attach();
}

// Reads the file from disk through a handle of its own, so the tests see what was really stored
// and not what the logbook has in memory. A failed read gives a marker text, which can't pass for
// an empty file when a test expects size 0.
QByteArray TestLogBookForms::fileBytes() const
{
    QFile file(m_dir->filePath(QStringLiteral("VkLbook.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

// An empty line at the end of the text counts as an entry: "a\n" gives two entries, "a" and an
// empty one.
QStringList TestLogBookForms::memoLines(const QPlainTextEdit* memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

void TestLogBookForms::init()
{
    m_position = LogBookPosition();
    m_pause = std::make_unique<ReceivePause>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    // OpenLogBookFile() is given no path, while fileBytes() and writeRecords() look in m_dir. The
    // working directory must be changed before the open, so that both mean the same file.
    QDir::setCurrent(m_dir->path());
    settings().LogBookOn = true;
    m_dialogs = std::make_unique<OperatorDialogs::TestMode>();
    // Drops any question still recorded from an earlier test, which would otherwise upset the
    // counts in this one.
    OperatorDialogs::takeAsked();
    m_beeps = std::make_unique<BeepCounter>();
    // The directory is still empty here, and the open succeeds all the same: a logbook without a
    // file starts with 0 records.
    QVERIFY(OpenLogBookFile(m_position).opened);
    logBookContacts().attach();
}

void TestLogBookForms::cleanup()
{
    // logBookFile() is not a member and outlives the test, so the file is closed explicitly before
    // its directory is deleted.
    logBookFile().close();
    m_beeps.reset();
    m_dialogs.reset();
    // Leave the directory before it is removed; some systems refuse to delete the current
    // directory of a running process.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// ---- entry form ----

void TestLogBookForms::pressWithoutSelectionOpensNothing()
{
    TLogBookInvulForm form(m_position, settings());
    QVERIFY(!form.pick(QByteArray()));
    QVERIFY(!form.isVisible());
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    QVERIFY(m_position.PickedText.isEmpty());
}

// One character is too short to open the form, so pick() returns false, yet the character is still
// kept in PickedText. An empty pick, as in the test above, leaves PickedText empty.
void TestLogBookForms::singleCharacterBecomesPickedTextOnly()
{
    TLogBookInvulForm form(m_position, settings());
    m_pause->release(ReceivePause::Reason::Timers);
    QVERIFY(!form.pick(QByteArray("x")));
    QVERIFY(!form.isVisible());
    QCOMPARE(m_position.PickedText, QByteArray("x"));
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
}

// The picked word stands as it was received; only a call is put in capitals.
void TestLogBookForms::pickedTextKeepsItsCaseAndCallIsCapitals()
{
    TLogBookInvulForm form(m_position, settings());
    // A fixed clock makes the date and time that a pick fills in predictable.
    form.clock = [] { return QDateTime(QDate(2024, 3, 12), QTime(14, 5, 9)); };
    m_position.PickedText = QByteArray("pa3abc");
    form.show();
    // Receiving goes on while the form is open.
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    QCOMPARE(form.Tempmemo->toPlainText(), QStringLiteral("pa3abc"));
    // A left click on a label moves the word in Tempmemo into the field beside it. A call pick
    // also fills in the date and the time.
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    QCOMPARE(form.CallEdit->text(), QStringLiteral("PA3ABC"));
    QCOMPARE(form.DateEdit->text(), logBookDateText(QDate(2024, 3, 12)));
    QCOMPARE(form.TimeEdit->text(), logBookTimeText(QTime(14, 5, 9)));
    // Minutes and seconds are checked apart from the hour, so this holds however the hour is
    // written. The space at the end belongs to the text of a local time.
    QVERIFY(form.TimeEdit->text().contains(QStringLiteral("05:09")));
    QVERIFY(form.TimeEdit->text().endsWith(QLatin1Char(' ')));

    // Fields are filled from what Tempmemo shows at the moment of the click, not from PickedText,
    // which still holds "pa3abc" here. So changing the memo is enough to offer another word.
    form.Tempmemo->setPlainText(QStringLiteral("Jan"));
    // Clicking the field itself picks as well, just like clicking its label.
    QTest::mouseClick(form.NameEdit, Qt::LeftButton);
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Jan"));
    form.Tempmemo->setPlainText(QStringLiteral("Utrecht"));
    QTest::mouseClick(form.Label3, Qt::LeftButton);
    QCOMPARE(form.QthEdit->text(), QStringLiteral("Utrecht"));
    // Name and QTH picks leave the date and time alone; the Call pick stays.
    QCOMPARE(form.CallEdit->text(), QStringLiteral("PA3ABC"));
    // A click with the right button picks nothing.
    form.Tempmemo->setPlainText(QStringLiteral("OTHER"));
    QTest::mouseClick(form.Label2, Qt::RightButton);
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Jan"));
}

void TestLogBookForms::pickIntoCallKeepsDateRefreshesTime()
{
    TLogBookInvulForm form(m_position, settings());
    // Two seconds before midnight, so that the second pick falls on the next day.
    QDateTime now(QDate(2024, 3, 12), QTime(23, 59, 58));
    // Captured by reference: assigning to now moves the form's clock.
    form.clock = [&now] { return now; };
    m_position.PickedText = QByteArray("PA3ABC");
    form.show();
    form.CallEditDblClick();
    const QString date = form.DateEdit->text();
    now = QDateTime(QDate(2024, 3, 13), QTime(0, 0, 30));
    // The second pick comes at 00:00:30 on the 13th. The time follows the clock, but the date
    // field is no longer empty and stays on the 12th.
    QTest::mouseClick(form.CallEdit, Qt::LeftButton);
    QCOMPARE(form.DateEdit->text(), date);
    QCOMPARE(form.TimeEdit->text(), logBookTimeText(QTime(0, 0, 30)));
}

// Berlin is one hour ahead of UTC on 12 March, before summer time starts, so 09:58:22 there is
// 08:58:22 UTC. The date and the local time end in a space, while a UTC time ends in its zone mark
// instead; these endings are part of the expected text.
void TestLogBookForms::timesInUtcOrLocal_data()
{
    QTest::addColumn<bool>("utc");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addRow("Times In UTC ON") << true << "2024-03-12 " << "08:58:22 UTC";
    QTest::addRow("Times In UTC OFF") << false << "2024-03-12 " << "09:58:22 ";
}

void TestLogBookForms::timesInUtcOrLocal()
{
    QFETCH(bool, utc);
    QFETCH(QString, date);
    QFETCH(QString, time);
    settings().TimesInUTC = utc;
    TLogBookInvulForm form(m_position, settings());
    // 09:58:22 in Berlin, given as the machine's local time, so the OFF row shows it as it is.
    const QDateTime berlin(QDate(2024, 3, 12), QTime(9, 58, 22), QTimeZone("Europe/Berlin"));
    const QDateTime local(QDate(2024, 3, 12), QTime(9, 58, 22));
    form.clock = [&] { return utc ? berlin : local; };
    m_position.PickedText = QByteArray("PA3ABC");
    form.show();
    // The label beside the time appears only when UTC is on, so the operator can tell which time
    // will be filled in.
    QCOMPARE(form.UtcLabel->isVisible(), utc);
    if (utc)
        QCOMPARE(form.UtcLabel->text(), QStringLiteral("UTC"));
    form.CallEditDblClick();
    QCOMPARE(form.DateEdit->text(), date);
    QCOMPARE(form.TimeEdit->text(), time);
    form.LogInvulSaveKnopClick();
    // The file was empty before this save, so its whole content is the one new record.
    const LogRecordTexts saved = logRecordTexts(logRecordFromBytes(fileBytes()));
    QCOMPARE(saved.Date, date.toLatin1());
    QCOMPARE(saved.Time, time.toLatin1());
    // settings() is shared by the tests and init() does not touch this switch, so it is set back
    // for those that follow.
    settings().TimesInUTC = false;
}

void TestLogBookForms::handTypedDateIsKept()
{
    TLogBookInvulForm form(m_position, settings());
    m_position.PickedText = QByteArray("PA3ABC");
    form.show();
    // A pick fills the date only while its field is empty, so any text typed there wins, even one
    // that is no date. The time is filled in regardless.
    QTest::keyClicks(form.DateEdit, QStringLiteral("yesterday"));
    form.CallEditDblClick();
    QCOMPARE(form.DateEdit->text(), QStringLiteral("yesterday"));
    QVERIFY(!form.TimeEdit->text().isEmpty());
}

void TestLogBookForms::saveWithEmptyFieldsAppendsBlankRecord()
{
    TLogBookInvulForm form(m_position, settings());
    int scrolled = 0;
    int focused = 0;
    // The form only asks for these two things by signal; counting the signals shows that a save
    // sends each of them exactly once.
    connect(&form, &TLogBookInvulForm::scrollNaarEndRequested, this, [&scrolled] { ++scrolled; });
    connect(&form, &TLogBookInvulForm::focusTransmitRequested, this, [&focused] { ++focused; });
    m_position.PickedText = QByteArray("AB");
    form.show();
    // Nothing was picked into a field, so all fields are empty. That does not stop the save.
    QTest::mouseClick(form.LogInvulSaveKnop, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(m_position.LogRecordCount, 1);
    // Records are numbered from 0, so after the first save the cursor stands at 1, one past the
    // last record.
    QCOMPARE(m_position.LogCurrentRecord, 1);
    // A record takes 124 bytes. Each text has a length byte in front: 8 at offset 0 for the call,
    // 16 at offset 9 for the name and 20 at offset 26 for the QTH. These three are padded with
    // spaces to full length, so their length byte is not 0 even when blank; everything from offset
    // 47 on stays zero.
    QByteArray expected(124, '\0');
    expected[0] = 8;
    expected.replace(1, 8, QByteArray(8, ' '));
    expected[9] = 16;
    expected.replace(10, 16, QByteArray(16, ' '));
    expected[26] = 20;
    expected.replace(27, 20, QByteArray(20, ' '));
    QCOMPARE(fileBytes(), expected);
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    QCOMPARE(scrolled, 1);
    QCOMPARE(focused, 1);
    QVERIFY(m_position.PickedText.isEmpty());
    QVERIFY(form.Tempmemo->toPlainText().isEmpty());
}

void TestLogBookForms::closeHandsCallAndNameOver()
{
    TLogBookInvulForm form(m_position, settings());
    int selectionCleared = 0;
    connect(&form, &TLogBookInvulForm::clearReceiveSelectionRequested, this,
            [&selectionCleared] { ++selectionCleared; });
    QSignalSpy closed(&form, &TLogBookInvulForm::closedWith);
    // Two or more characters open the form, and pick() then returns true.
    QVERIFY(form.pick(QByteArray("dl1xyz")));
    QVERIFY(form.isVisible());
    form.CallEditDblClick();
    // A different word for the name, so that the check below would notice if call and name were
    // swapped.
    form.Tempmemo->setPlainText(QStringLiteral("HANS"));
    form.NameEditDblClick();
    QTest::mouseClick(form.Ok, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(closed.size(), 1);
    // The call is handed over in capitals, as the field shows it, and not as it was received.
    QCOMPARE(closed.first().at(0).toByteArray(), QByteArray("DL1XYZ"));
    QCOMPARE(closed.first().at(1).toByteArray(), QByteArray("HANS"));
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    QVERIFY(m_position.PickedText.isEmpty());
    QCOMPARE(selectionCleared, 1);
    // Closing hands the texts over but adds no record.
    QCOMPARE(m_position.LogRecordCount, 0);
    // The fields keep their text for the next opening.
    QCOMPARE(form.CallEdit->text(), QStringLiteral("DL1XYZ"));
}

void TestLogBookForms::saveLeavesHisCallAlone()
{
    TLogBookInvulForm form(m_position, settings());
    QSignalSpy closed(&form, &TLogBookInvulForm::closedWith);
    QVERIFY(form.pick(QByteArray("PA3ABC")));
    form.CallEditDblClick();
    // A pick leaves the word in Tempmemo, so the same word can go into a second field.
    form.NameEditDblClick();
    form.LogInvulSaveKnopClick();
    // Saving sends closedWith as well, but with both texts empty although the fields were filled.
    // A receiver must therefore take empty texts as "nothing handed over".
    QCOMPARE(closed.size(), 1);
    QVERIFY(closed.first().at(0).toByteArray().isEmpty());
    QVERIFY(closed.first().at(1).toByteArray().isEmpty());
    QCOMPARE(m_position.LogRecordCount, 1);
    QCOMPARE(logRecordTexts(logRecordFromBytes(fileBytes())).Name, QByteArray("PA3ABC          "));
}

void TestLogBookForms::longPickStandsInFullAndIsCutWhenSaved()
{
    TLogBookInvulForm form(m_position, settings());
    m_position.PickedText = QByteArray("ABCDEFGHIJKL");
    form.show();
    form.CallEditDblClick();
    QCOMPARE(form.CallEdit->text(), QStringLiteral("ABCDEFGHIJKL"));
    form.LogInvulSaveKnopClick();
    // Twelve letters go in and the first eight, ABCDEFGH, are stored in the record.
    QCOMPARE(logRecordTexts(logRecordFromBytes(fileBytes())).Call, QByteArray("ABCDEFGH"));
    // The record holds eight characters; the contact keeps the call in full beside it.
    AdifRecord saved;
    QVERIFY(logBookContacts().readContact(0, saved));
    QCOMPARE(saved.value("CALL"), QByteArray("ABCDEFGHIJKL"));
}

// A call longer than the record's eight characters is typed in full (it is kept beside the record),
// in capitals.
void TestLogBookForms::typingIntoCallIsNotCutInfoStopsAtFifty()
{
    TLogBookInvulForm form(m_position, settings());
    form.show();
    QTest::keyClicks(form.CallEdit, QStringLiteral("hb9/pa3zzz/p"));
    QCOMPARE(form.CallEdit->text(), QStringLiteral("HB9/PA3ZZZ/P"));
    // Sixty characters are typed and the last ten are dropped.
    QTest::keyClicks(form.Infomemo, QString(60, QLatin1Char('i')));
    QCOMPARE(form.Infomemo->text().size(), 50);
}

void TestLogBookForms::failedSaveKeepsFormAndFields()
{
    // The handle that init() opened would keep its right to write after the permissions change, so
    // it is closed first and the file is opened again below.
    logBookFile().close();
    QFile::setPermissions(m_dir->filePath(QStringLiteral("VkLbook.log")), QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                                                 | QFileDevice::ReadOther);
    // Permission bits do not stop root from writing. When the tests run as root, the file is
    // therefore opened under another effective user.
    const bool root = ::geteuid() == 0;
    if (root) {
        // A temporary directory is open to its owner only, so the other user needs read and search
        // rights to reach the file.
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QCOMPARE(::seteuid(65534), 0);
    }
    // The result is kept and checked later, because a failing QVERIFY returns at once and would
    // leave the process running as the other user.
    const bool opened = OpenLogBookFile(m_position).opened;
    if (root)
        QCOMPARE(::seteuid(0), 0);
    QVERIFY(opened);
    // A file that can't be written still opens, for reading only. The trouble first shows when a
    // record is saved.
    QVERIFY(logBookFile().isReadOnly());

    TLogBookInvulForm form(m_position, settings());
    m_position.PickedText = QByteArray("PA3ABC");
    form.show();
    form.CallEditDblClick();
    // Queued before the save, because the message comes up inside the click handler.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    form.LogInvulSaveKnopClick();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().text.contains(QStringLiteral("read-only")));
    // The form stays open with its text, so the operator loses nothing that was typed.
    QVERIFY(form.isVisible());
    QCOMPARE(form.CallEdit->text(), QStringLiteral("PA3ABC"));
    QCOMPARE(m_position.LogRecordCount, 0);
    QCOMPARE(fileBytes().size(), 0);
}

// The form holds nothing back, so its close releases nothing either: a pause the operator set
// (CTRL-S) stays.
void TestLogBookForms::closeBoxLeavesTheReceivePauseAlone()
{
    TLogBookInvulForm form(m_position, settings());
    m_position.PickedText = QByteArray("PA3ABC");
    form.show();
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    // Set after the form is open, so a close that released the pause would be noticed below.
    m_pause->hold(ReceivePause::Reason::Timers);
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(m_pause->holds(ReceivePause::Reason::Timers));
    m_pause->release(ReceivePause::Reason::Timers);
}

// Esc is the "Close" button: the form goes, nothing is saved and the call and name are handed over.
void TestLogBookForms::escapeClosesEntryFormAsCloseDoes()
{
    TLogBookInvulForm form(m_position, settings());
    int selectionCleared = 0;
    connect(&form, &TLogBookInvulForm::clearReceiveSelectionRequested, this,
            [&selectionCleared] { ++selectionCleared; });
    QSignalSpy closed(&form, &TLogBookInvulForm::closedWith);
    QVERIFY(form.pick(QByteArray("dl1xyz")));
    form.CallEditDblClick();
    // The key goes to a field, as it would while typing, so it has to find its way from there to
    // the form.
    QTest::keyClick(form.NameEdit, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().at(0).toByteArray(), QByteArray("DL1XYZ"));
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    QVERIFY(m_position.PickedText.isEmpty());
    QCOMPARE(selectionCleared, 1);
    QCOMPARE(m_position.LogRecordCount, 0);
}

void TestLogBookForms::entryFormSaysHowToDropThePickedWord()
{
    TLogBookInvulForm form(m_position, settings());
    form.show();
    // findChild() gives null when there is no label of this name, so it is checked before use.
    auto* hint = form.findChild<QLabel*>(QStringLiteral("HintLabel"));
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QVERIFY(!hint->text().contains(QLatin1Char('\n')));
    for (const char* word : {"Call", "Name", "QTH"})
        QVERIFY(hint->text().contains(QLatin1String(word)));
    // One line, all of it inside the form and below the buttons.
    QVERIFY2(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->width(),
             qPrintable(QString::number(hint->fontMetrics().horizontalAdvance(hint->text()))));
    QVERIFY(form.rect().contains(hint->geometry()));
    QVERIFY(hint->geometry().top() >= form.Ok->geometry().bottom());
}

void TestLogBookForms::buttonsFlareRedAndBlue()
{
    // The forms are never shown here: the fonts must already be set when they are built.
    TLogBookInvulForm entry(m_position, settings());
    TLogBookShowForm viewer(m_position, *m_pause);
    TLogBookEditForm editor(m_position, *m_pause);
    const QList<QAbstractButton*> buttons{entry.LogInvulSaveKnop, entry.Ok,           viewer.SeekKnop,
                                          viewer.LogShowAllKnop,  editor.LogEditSaveKnop, editor.LogEditVorigeKnop,
                                          editor.LogEditNextKnop, editor.LogEditCloseKnop, editor.DeleteKnop};
    for (QAbstractButton* button : buttons) {
        auto* flare = qobject_cast<TVkSpeedButton*>(button);
        // The cast gives null for a button of another class; the message then names that button.
        QVERIFY2(flare, qPrintable(button->objectName()));
        QCOMPARE(flare->BaseFont().colour, QColor(Qt::black));
        QCOMPARE(flare->FlareFont().colour, QColor(Qt::red));
        QCOMPARE(flare->ClickFont().colour, QColor(Qt::blue));
        // The same size in both fonts, so a flaring caption changes colour without growing or
        // shrinking.
        QCOMPARE(flare->FlareFont().font.pixelSize(), flare->BaseFont().font.pixelSize());
    }
    QCOMPARE(entry.Ok->text(), QStringLiteral("Close"));
    QCOMPARE(qobject_cast<TVkSpeedButton*>(entry.Ok)->BaseFont().font.pixelSize(), 13);
    QCOMPARE(qobject_cast<TVkSpeedButton*>(viewer.SeekKnop)->BaseFont().font.pixelSize(), 11);
}

// ---- viewer ----

void TestLogBookForms::viewerListsEveryRecord()
{
    writeRecords({"PA3ABC", "DL1XYZ", "PA0ZZ"});
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    QVERIFY(m_pause->holds(ReceivePause::Reason::Timers));
    QVERIFY(form.ShowMemo->isVisible());
    QVERIFY(form.ShowMemo->isReadOnly());
    // Listing runs the cursor through records 0 to 2 and leaves it at 3, one past the last.
    QCOMPARE(m_position.LogCurrentRecord, 3);
    QStringList expected;
    // Written out by hand to pin the column widths. The other lines come from fullListingLine(),
    // so on their own they would follow any change made there.
    expected << QStringLiteral("    0   PA3ABC     Name0              Qth0                   1-1-24    12:00:00   info 0");
    expected << QString::fromLatin1(fullListingLine(1, contact("DL1XYZ", 1)));
    expected << QString::fromLatin1(fullListingLine(2, contact("PA0ZZ", 2)));
    expected << QString() << QStringLiteral("End of LogBookFile");
    QCOMPARE(memoLines(form.ShowMemo), expected);
    // The heading stands in a field of its own, so its columns line up with the list only while
    // both use the same font.
    QCOMPARE(form.ShowLogKop->font(), form.ShowMemo->font());
    QVERIFY(form.ShowLogKop->toPlainText().startsWith(QStringLiteral("        Call       Name")));
}

void TestLogBookForms::viewerOfEmptyLogbook()
{
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    QCOMPARE(memoLines(form.ShowMemo), QStringList({QString(), QStringLiteral("End of LogBookFile")}));
    QCOMPARE(m_position.LogCurrentRecord, 0);
}

void TestLogBookForms::viewerSearch_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    // The numbers of the records expected in the list, in file order.
    QTest::addColumn<QList<int>>("found");

    QTest::addRow("prefix in small letters") << QStringLiteral("pa") << true << QList<int>{0, 2};
    QTest::addRow("whole call") << QStringLiteral("DL1XYZ") << true << QList<int>{1};
    QTest::addRow("empty answer lists all") << QString() << true << QList<int>{0, 1, 2};
    // Cancel outweighs the text in the box: "PA" alone would find records 0 and 2, but all three
    // are listed.
    QTest::addRow("cancel lists all") << QStringLiteral("PA") << false << QList<int>{0, 1, 2};
}

void TestLogBookForms::viewerSearch()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, found);
    const QList<QByteArray> calls{"PA3ABC", "DL1XYZ", "PA0ZZ"};
    writeRecords(calls);
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    OperatorDialogs::queueInput(answer, accepted);
    QTest::mouseClick(form.SeekKnop, Qt::LeftButton);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().caption, QStringLiteral("Varnek"));
    QCOMPARE(asked.first().text, QStringLiteral("Type Call"));
    QCOMPARE(asked.first().defaultText, QString());
    QStringList expected;
    for (int n : found)
        expected << QString::fromLatin1(searchResultLine(n, contact(calls.at(n), n)));
    // The text ends in a line break, which gives one empty entry. Unlike the full list, a search
    // result has no "End of LogBookFile" line.
    expected << QString();
    QCOMPARE(memoLines(form.ShowMemo), expected);
    QVERIFY(form.ShowMemo->isVisible());
    // The search leaves the record cursor where the listing left it.
    QCOMPARE(m_position.LogCurrentRecord, 3);
}

void TestLogBookForms::viewerSearchWithoutMatchReturnsFullList()
{
    writeRecords({"PA3ABC", "DL1XYZ"});
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    const QString fullList = form.ShowMemo->toPlainText();
    // The stored call is "PA3ABC" padded to eight characters. Cut to eight, this nine-character
    // answer would match record 0, so the test shows that it is compared in full.
    OperatorDialogs::queueInput(QStringLiteral("PA3ABC  X"));
    // The search asks twice: first for the call, then with a message that it was not found. Each
    // needs its own queued answer.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    form.SeekKnopClick();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).text, QStringLiteral("This call NOT found"));
    QCOMPARE(form.ShowMemo->toPlainText(), fullList);
}

void TestLogBookForms::viewerResizeRule()
{
    TLogBookShowForm form(m_position, *m_pause);
    // Set before show(), because the opening height is derived from it: 400 gives a form of 450.
    form.receivePaneHeight = [] { return 400; };
    form.show();
    QCOMPARE(form.height(), 450);
    // Without a main window it stands in the middle of the screen (no longer at the top, y 10).
    QVERIFY(qAbs(form.frameGeometry().center().y() - form.screen()->availableGeometry().center().y()) <= 1);
    // The list gets what is left of the height: 450 - 29 - 33 - 40 = 348. The buttons stand 45
    // below that figure, at 393.
    QCOMPARE(form.ShowMemo->height(), 450 - 29 - 33 - 40);
    QCOMPARE(form.ShowMemo->y(), 33);
    QCOMPARE(form.ShowMemo->width(), form.width());
    for (QAbstractButton* button : {form.closeKnop, form.SeekKnop, form.LogShowAllKnop})
        QCOMPARE(button->y(), 393);
    form.resize(form.width(), 600);
    QCOMPARE(form.ShowMemo->height(), 600 - 29 - 33 - 40);
    // The same rule after a resize: the list is 498 high and the buttons move to 543.
    QCOMPARE(form.closeKnop->y(), 600 - 29 - 33 - 40 + 45);
}

void TestLogBookForms::viewerEscapeCloses()
{
    writeRecords({"PA3ABC"});
    TLogBookShowForm form(m_position, *m_pause);
    // MenuShowLogBookClick() does not return until the form is closed. The key press is therefore
    // put in the event queue first and runs while the form is open.
    QTimer::singleShot(0, &form, [this, &form] {
        QVERIFY(m_pause->holds(ReceivePause::Reason::Timers));
        QTest::keyClick(form.ShowMemo, Qt::Key_Escape);
    });
    TLogBookShowForm::MenuShowLogBookClick(form);
    QVERIFY(!form.isVisible());
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
}

void TestLogBookForms::viewerOpensCentredOnTheMainWindow()
{
    writeRecords({"PA3ABC"});
    QWidget owner;
    owner.setGeometry(60, 80, 700, 500);
    owner.show();
    // The owner's position is settled once it is on screen; before that the form could be centred
    // on a place the owner then leaves.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    TLogBookShowForm form(m_position, *m_pause, &owner);
    form.receivePaneHeight = [] { return 300; };
    QRect placed;
    QTimer::singleShot(0, &form, [&form, &placed] {
        // Taken while the form is open, because it is closed again by the time the menu call
        // returns.
        placed = form.frameGeometry();
        form.CloseKnopClick();
    });
    TLogBookShowForm::MenuShowLogBookClick(form);
    const QRect area = owner.screen()->availableGeometry();
    QVERIFY(area.contains(placed));
    // One pixel of play, since the centre of an even width or height is rounded.
    QVERIFY2(qAbs(placed.center().x() - owner.frameGeometry().center().x()) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(placed.center().x()).arg(owner.frameGeometry().center().x())));
    QVERIFY(qAbs(placed.center().y() - owner.frameGeometry().center().y()) <= 1);
    // Not over the owner's menu bar at its top.
    QVERIFY(placed.top() > owner.geometry().top());
}

void TestLogBookForms::viewerCloseResumesReceive()
{
    writeRecords({"PA3ABC"});
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    QVERIFY(m_pause->holds(ReceivePause::Reason::Timers));
    QTest::mouseClick(form.closeKnop, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    // The same form can be opened again and must take the pause anew. This time the window's own
    // close is tried instead of the button.
    form.show();
    QVERIFY(m_pause->holds(ReceivePause::Reason::Timers));
    form.close();
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
}

// ---- editor ----

void TestLogBookForms::editorOpensOnLastRecordAndNextBeepsTwice()
{
    writeRecords({"A0", "A1", "A2", "A3", "A4"});
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    QVERIFY(m_pause->holds(ReceivePause::Reason::Timers));
    // Five records are numbered 0 to 4, and the editor opens on the last one without a beep.
    QCOMPARE(m_position.LogCurrentRecord, 4);
    QCOMPARE(form.Recordnummer->text(), QStringLiteral("4"));
    QCOMPARE(form.CallEdit->text(), QStringLiteral("A4      "));
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Name4           "));
    QCOMPARE(m_beeps->count(), 0);
    form.NameEdit->setText(QStringLiteral("unsaved"));
    // There is no next record, so the editor beeps twice and stays. It still reads the record
    // again, which throws away the unsaved name.
    QTest::mouseClick(form.LogEditNextKnop, Qt::LeftButton);
    QCOMPARE(m_beeps->count(), 2);
    QCOMPARE(m_position.LogCurrentRecord, 4);
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Name4           "));
    form.close();
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
}

void TestLogBookForms::editorPrevious()
{
    writeRecords({"A0", "A1", "A2"});
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    form.LogEditVorigeKnopClick();
    QCOMPARE(m_beeps->count(), 0);
    QCOMPARE(form.Recordnummer->text(), QStringLiteral("1"));
    form.LogEditVorigeKnopClick();
    // Arriving at record 0 already beeps once, as a sign that the start is reached. Trying to go
    // further back beeps once more and stays there.
    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(form.Recordnummer->text(), QStringLiteral("0"));
    QCOMPARE(form.CallEdit->text(), QStringLiteral("A0      "));
    m_beeps->reset();
    form.LogEditVorigeKnopClick();
    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(m_position.LogCurrentRecord, 0);
    QCOMPARE(form.CallEdit->text(), QStringLiteral("A0      "));
    form.LogEditNextKnopClick();
    QCOMPARE(form.CallEdit->text(), QStringLiteral("A1      "));
    // Still 1 from the step before: moving on from record 0 to record 1 makes no sound.
    QCOMPARE(m_beeps->count(), 1);
}

void TestLogBookForms::editorRecordNumberField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("fieldText");

    QTest::addRow("3 shows record 3") << QStringLiteral("3") << 3 << 0 << QStringLiteral("3");
    QTest::addRow("9 of 5 changes nothing") << QStringLiteral("9") << 4 << 0 << QStringLiteral("9");
    // With five records the highest number is 4, so 5 is just out of range. The record stays, but
    // the field keeps what was typed.
    QTest::addRow("5 of 5 changes nothing") << QStringLiteral("5") << 4 << 0 << QStringLiteral("5");
    QTest::addRow("0 shows record 0 with a beep") << QStringLiteral("0") << 0 << 1 << QStringLiteral("0");
    // The letter counts as 0 (a beep); the field then turns to "0", which reaches record 0 again.
    QTest::addRow("a letter shows record 0") << QStringLiteral("x") << 0 << 2 << QStringLiteral("0");
}

void TestLogBookForms::editorRecordNumberField()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    QFETCH(int, beeps);
    QFETCH(QString, fieldText);
    writeRecords({"A0", "A1", "A2", "A3", "A4"});
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    // The field shows "4" at opening. With that selected, the typed character replaces it in one
    // change; otherwise "3" would make a two-digit number.
    form.Recordnummer->selectAll();
    QTest::keyClicks(form.Recordnummer, typed);
    QCOMPARE(m_position.LogCurrentRecord, shown);
    QCOMPARE(form.CallEdit->text(), QStringLiteral("A%1      ").arg(shown));
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(form.Recordnummer->text(), fieldText);
}

void TestLogBookForms::editorSaveRemovesSpaces()
{
    writeRecords({"A0", "A1", "A2"});
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    form.LogEditVorigeKnopClick();
    form.NameEdit->setText(QStringLiteral(" Jan Piet "));
    form.QthEdit->setText(QStringLiteral("Den Haag"));
    form.CallEdit->setText(QStringLiteral("pa 3abc"));
    // Text set by the program turns to capitals too, not just typed keys. The space stays in until
    // the record is saved.
    QCOMPARE(form.CallEdit->text(), QStringLiteral("PA 3ABC"));
    QTest::mouseClick(form.LogEditSaveKnop, Qt::LeftButton);
    // Saving takes out spaces inside the text as well as at its ends, and the field shows the
    // result at once.
    QCOMPARE(form.NameEdit->text(), QStringLiteral("JanPiet"));
    QVERIFY(form.isVisible());
    QCOMPARE(m_position.LogRecordCount, 3);
    const QByteArray bytes = fileBytes();
    // Three records of 124 bytes: the save wrote over record 1 in place and did not append. Record
    // 1 takes bytes 124 to 247.
    QCOMPARE(bytes.size(), 372);
    const LogRecordTexts texts = logRecordTexts(logRecordFromBytes(bytes.mid(124, 124)));
    QCOMPARE(texts.Call, QByteArray("PA3ABC  "));
    QCOMPARE(texts.Name, QByteArray("JanPiet         "));
    QCOMPARE(texts.QTH, QByteArray("DenHaag" + QByteArray(13, ' ')));
    // Info keeps its space; the removal applies to call, name and QTH.
    QCOMPARE(texts.Info, QByteArray("info 1"));
    // The records on both sides must be the same byte for byte.
    QCOMPARE(bytes.left(124), logRecordToBytes(contact("A0", 0)));
    QCOMPARE(bytes.mid(248), logRecordToBytes(contact("A2", 2)));
}

void TestLogBookForms::editorDelete_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("shownNumber");
    QTest::addColumn<QString>("shownCall");

    // After a delete the editor shows the record before it. Deleting record 2 leads to record 1.
    QTest::addRow("record 2 of 5") << 5 << 2 << 2 << 1 << QStringLiteral("A1      ");
    // There is nothing before record 0, so number 0 stays and now shows A1, which has moved up.
    QTest::addRow("record 0 of 3") << 3 << 0 << 2 << 0 << QStringLiteral("A1      ");
    QTest::addRow("last record of 4") << 4 << 3 << 0 << 2 << QStringLiteral("A2      ");
}

void TestLogBookForms::editorDelete()
{
    QFETCH(int, count);
    QFETCH(int, deleted);
    QFETCH(int, beeps);
    QFETCH(int, shownNumber);
    QFETCH(QString, shownCall);
    QList<QByteArray> calls;
    for (int i = 0; i < count; ++i)
        calls << "A" + QByteArray::number(i);
    writeRecords(calls);
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    form.Recordnummer->selectAll();
    QTest::keyClicks(form.Recordnummer, QString::number(deleted));
    // Typing 0 to reach the first record beeps by itself. Only the beeps of the delete are to be
    // counted.
    m_beeps->reset();
    QTest::mouseClick(form.DeleteKnop, Qt::LeftButton);
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(m_position.LogRecordCount, count - 1);
    QCOMPARE(m_position.LogCurrentRecord, shownNumber);
    QCOMPARE(form.Recordnummer->text(), QString::number(shownNumber));
    QCOMPARE(form.CallEdit->text(), shownCall);
    QVERIFY(form.isVisible());
    QByteArray expected;
    for (int i = 0; i < count; ++i) {
        if (i != deleted)
            expected += logRecordToBytes(contact(calls.at(i), i));
    }
    QCOMPARE(fileBytes(), expected);
}

void TestLogBookForms::editorDeletingTheOnlyRecordCloses()
{
    writeRecords({"A0"});
    TLogBookEditForm form(m_position, *m_pause);
    // Queued before the menu call, which does not return until the form closes. Deleting the last
    // remaining record has to close it, as nothing else here does.
    QTimer::singleShot(0, &form, [&form] { form.DeleteKnopClick(); });
    QVERIFY(TLogBookEditForm::MenuEditLogBookClick(form));
    QVERIFY(!form.isVisible());
    QCOMPARE(m_position.LogRecordCount, 0);
    QCOMPARE(m_position.LogCurrentRecord, 0);
    QCOMPARE(fileBytes().size(), 0);
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
    // The result tells whether the editor was opened: true above, though the logbook ended up
    // empty, and false now that there is nothing to edit.
    QVERIFY(!TLogBookEditForm::MenuEditLogBookClick(form));
    QVERIFY(!form.isVisible());
}

void TestLogBookForms::editorStepsEmptyTheClipboard()
{
    writeRecords({"A0", "A1", "A2"});
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("mail text"));
    form.LogEditVorigeKnopClick();
    QVERIFY(clipboard->text().isEmpty());
    // Filled again because the step back has just emptied it; each direction is tested on its own.
    clipboard->setText(QStringLiteral("mail text"));
    form.LogEditNextKnopClick();
    QVERIFY(clipboard->text().isEmpty());
}

void TestLogBookForms::editorEscapeCloses()
{
    writeRecords({"A0", "A1", "A2"});
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    form.LogEditVorigeKnopClick();
    QCOMPARE(m_position.LogCurrentRecord, 1);
    QTest::keyClick(form.NameEdit, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // Closing moves the cursor from record 1 to 3, the number of records, which is also where the
    // viewer leaves it.
    QCOMPARE(m_position.LogCurrentRecord, 3);
    QVERIFY(!m_pause->holds(ReceivePause::Reason::Timers));
}

void TestLogBookForms::editLogbookOnEmptyLogbookSaysSo()
{
    using namespace TestSupport;
    Owners::Options options;
    // Owners works from a settings file of its own, so the logbook is switched on there too; the
    // switch set by init() is not relied on.
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    Owners owners(options);
    // QAction can't be copied, so the controller works on these very objects. They are declared
    // before it and so outlive it.
    QAction on, off, show, edit, exportAdif, importAdif;
    LogBookController logBook(owners.context(), LogBookController::Controls{owners.host(), owners.receivePane(),
                                                                             owners.transmitPane(), on, off, show,
                                                                             edit, exportAdif, importAdif});
    // As the terminal starts it, its switch's entries checkable as in the menu.
    on.setCheckable(true);
    off.setCheckable(true);
    // The logbook is put in its startup state before the forms are made, and the menu entry is
    // used only after both.
    logBook.ApplyLogBookAtStartup();
    logBook.CreateLogBookForms();
    // Drops whatever was asked during startup, so that the count below belongs to the menu click
    // alone.
    OperatorDialogs::takeAsked();
    QCOMPARE(m_position.LogRecordCount, 0);
    logBook.MenuEditLogBookClick();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().caption, QStringLiteral("Varnek"));
    QVERIFY(asked.first().text.startsWith(QLatin1String("The logbook is empty")));
    // The form may never have been made, so a null pointer counts as not open.
    QVERIFY(!logBook.editForm() || !logBook.editForm()->isVisible());
    // The controller uses the pause that belongs to owners; m_pause plays no part in this test.
    QVERIFY(!owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestLogBookForms::editorKeepsLongInfo()
{
    // Writes its own file, because contact() gives only a short info text and this test needs 45
    // characters, more than the editor lets one type.
    QFile file(m_dir->filePath(QStringLiteral("VkLbook.log")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(logRecordToBytes(makeLogRecord({"A0", "", "", "", "", QByteArray(45, 'L')})));
    file.close();
    QVERIFY(OpenLogBookFile(m_position).opened);
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    QCOMPARE(form.InfoMemo->toPlainText(), QString(45, QLatin1Char('L')));
    // Typing stops at 30, but what is stored is shown and saved in full.
    QTest::keyClicks(form.InfoMemo, QStringLiteral("more"));
    QCOMPARE(form.InfoMemo->toPlainText(), QString(45, QLatin1Char('L')));
    form.LogEditSaveKnopClick();
    // Neither showing nor saving may cut the text to the typing limit, or opening and saving an
    // old record would lose its end.
    QCOMPARE(logRecordTexts(logRecordFromBytes(fileBytes())).Info, QByteArray(45, 'L'));
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestLogBookForms)
#include "tst_logbookforms.moc"

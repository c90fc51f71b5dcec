// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receivepause.h"
#include "logbook/listing.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookeditform.h"
#include "logbook/logbookfile.h"
#include "logbook/logbookposition.h"
#include "logbook/logbookshowform.h"
#include "logbook/logbookswitch.h"
#include "logbook/logrecordio.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests run the list window and the editor against a real log book in a temporary directory,
// where VkLbook.log holds the fixed-size records and line n of VkLbook.adx holds what record n has
// beyond them. init() makes that directory current, writeLogBook() fills both files and opens
// them, and a test then drives a form and checks its widgets or reads the files back.
// logBookFile() and logBookContacts() are reached through global calls, so cleanup() has to close
// and detach them before the next test.
const QString Lukasz = QStringLiteral(u"\u0141ukasz");

} // namespace

// What the list window and the editor show of a contact whose full values are in the companion.
class TestLogBookFullValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listLineColumns_data();
    void listLineColumns();
    void viewerShowsFullValuesAndFrequency();
    void viewerFindsAFullCall();
    void editorShowsAndSavesFullValues();
    void editorDeleteTakesTheCompanionLine();

private:
    void writeLogBook(const QByteArray& companion);
    static void choose(TLogBookEditForm& form, int number);
    QByteArray companionBytes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by OpenLogBookFile() and the form under test, so both see the same record count;
    // init() resets it for each test.
    LogBookPosition m_position;
    std::unique_ptr<ReceivePause> m_pause;
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;
    std::unique_ptr<BeepCounter> m_beeps;
    QString m_previousDir;
};

// Qt Test runs this before each test function and each data row, so every row starts with its own
// empty directory.
void TestLogBookFullValues::init()
{
    m_position = LogBookPosition();
    m_pause = std::make_unique<ReceivePause>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Read before the change of directory, because cleanup() goes back to this path.
    m_previousDir = QDir::currentPath();
    // OpenLogBookFile() is given no path, so the directory that writeLogBook() fills must be the
    // current one.
    QDir::setCurrent(m_dir->path());
    m_dialogs = std::make_unique<OperatorDialogs::TestMode>();
    m_beeps = std::make_unique<BeepCounter>();
}

void TestLogBookFullValues::cleanup()
{
    // Both files are let go before the directory is removed, as Windows does not delete a file
    // that is still open.
    logBookFile().close();
    logBookContacts().detach();
    m_beeps.reset();
    m_dialogs.reset();
    // Leave the directory before m_dir.reset() deletes it; a current directory cannot be removed
    // on every platform.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Three records: a plain one, the long call with its companion line, and one with a frequency.
void TestLogBookFullValues::writeLogBook(const QByteArray& companion)
{
    QFile log(m_dir->filePath(QStringLiteral("VkLbook.log")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(logRecordToBytes(makeLogRecord({"PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "10:00:00 UTC", "tnx"})));
    // The record holds only what fits: the first 8 characters of HB9/PA3ZZZ/P, and a question mark
    // for the first letter of the name, which Latin-1 lacks.
    log.write(logRecordToBytes(makeLogRecord({"HB9/PA3Z", "?ukasz", "Zermatt", "2024-01-15 ", "14:59:54 UTC", "ok"})));
    log.write(logRecordToBytes(makeLogRecord({"DL1ABC", "Otto", "Bonn", "2024-01-16 ", "08:00:00 UTC", ""})));
    // Closing flushes the records to disk, where OpenLogBookFile() looks for them.
    log.close();
    QFile file(m_dir->filePath(QStringLiteral("VkLbook.adx")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(companion);
    file.close();
    const LogBookOpenResult opened = OpenLogBookFile(m_position);
    QVERIFY2(opened.opened, qPrintable(opened.error));
    // A notice fails the test as well: the pair of files must open without any remark.
    QVERIFY2(opened.notice.isEmpty(), qPrintable(opened.notice));
}

// As the operator types the number into the editor.
void TestLogBookFullValues::choose(TLogBookEditForm& form, int number)
{
    // With the old number selected, the typed digits replace it instead of being added to it. Real
    // key presses also emit textEdited, which setText() does not.
    form.Recordnummer->selectAll();
    QTest::keyClicks(form.Recordnummer, QString::number(number));
}

QByteArray TestLogBookFullValues::companionBytes() const
{
    QFile file(m_dir->filePath(QStringLiteral("VkLbook.adx")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first line is empty because record 0 has nothing to add; without it the other lines would
// belong to the wrong records. The ADIF lengths count bytes, not characters: the first letter of
// the name takes two bytes in UTF-8, so its six letters give NAME:7.
const QByteArray TwoLines("\n<CALL:12>HB9/PA3ZZZ/P<NAME:7>\xC5\x81ukasz<MODE:3>PKT\n<FREQ:9>14.078500\n");

void TestLogBookFullValues::listLineColumns_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("band");

    // 14.0785 MHz is 14078.50 kHz. No BAND is given, so 20m has to be worked out from the
    // frequency.
    QTest::addRow("frequency: band follows") << QByteArray("<FREQ:9>14.078500") << QStringLiteral("14078.50")
                                             << QStringLiteral("20m");
    QTest::addRow("band only") << QByteArray("<BAND:3>40m") << QString() << QStringLiteral("40m");
    // 14.5 MHz lies above the 20m band, so the frequency is shown and the band stays blank.
    QTest::addRow("frequency in no band") << QByteArray("<FREQ:4>14.5") << QStringLiteral("14500.00") << QString();
}

void TestLogBookFullValues::listLineColumns()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, freq);
    QFETCH(QString, band);
    const LogRecord record = makeLogRecord({"PA3ABC", "Jan", "Utrecht", "1-2-2024 ", "10:11:12 ", "599"});
    const QString line = fullListingText(7, record, *parseCompanionLine(extra));
    // The record's columns stay where they were; the frequency stands under its header.
    QCOMPARE(line.left(70), QString::fromLatin1(fullListingLine(7, record).left(70)));
    const QString header = QString::fromLatin1(listingHeaderLine());
    const qsizetype freqAt = header.indexOf(QStringLiteral("Freq kHz"));
    QCOMPARE(freqAt, ListingFreqColumn);
    // Eight characters is the width of 14078.50; trimming turns a blank column into the empty text
    // that the band-only row expects.
    QCOMPARE(line.mid(freqAt, 8).trimmed(), freq);
    // Taken to the end of the line, so anything after the band would fail too. A line that ends
    // earlier gives an empty text.
    QCOMPARE(line.mid(header.indexOf(QStringLiteral("Band"))), band);
}

void TestLogBookFullValues::viewerShowsFullValuesAndFrequency()
{
    writeLogBook(TwoLines);
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    const QStringList lines = form.ShowMemo->toPlainText().split(QLatin1Char('\n'));
    // at() asserts on a missing index, so the count is checked first; a final line break may add
    // an empty fourth entry.
    QVERIFY(lines.size() >= 3);
    // An empty companion line must leave the listing exactly as it is for the record alone.
    QCOMPARE(lines.at(0), QString::fromLatin1(fullListingLine(0, makeLogRecord({"PA3ABC", "Jan", "Utrecht",
                                                                                "2024-01-15 ", "10:00:00 UTC",
                                                                                "tnx"}))));
    QVERIFY2(lines.at(1).contains(QStringLiteral("HB9/PA3ZZZ/P")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(Lukasz), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).endsWith(QStringLiteral("14078.50   20m")), qPrintable(lines.at(2)));
    QVERIFY(form.ShowLogKop->toPlainText().contains(QStringLiteral("Freq kHz   Band")));
}

void TestLogBookFullValues::viewerFindsAFullCall()
{
    writeLogBook(TwoLines);
    TLogBookShowForm form(m_position, *m_pause);
    form.show();
    // The answer is queued before the click, because the search asks for its text while
    // SeekKnopClick() runs. The record itself holds only HB9/PA3Z, so a hit proves that the
    // companion's call is searched, and in either case of letters.
    OperatorDialogs::queueInput(QStringLiteral("hb9/pa3zzz"));
    form.SeekKnopClick();
    const QString text = form.ShowMemo->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("1     HB9/PA3ZZZ/P")), qPrintable(text));
    // One line break means one line was found, complete with its ending.
    QCOMPARE(text.count(QLatin1Char('\n')), 1);
}

void TestLogBookFullValues::editorShowsAndSavesFullValues()
{
    writeLogBook(TwoLines);
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    // Numbers count from 0, so this is the second record, the one with the long call.
    choose(form, 1);
    QCOMPARE(form.CallEdit->text(), QStringLiteral("HB9/PA3ZZZ/P"));
    QCOMPARE(form.NameEdit->text(), Lukasz);
    QCOMPARE(form.QthEdit->text(), QStringLiteral("Zermatt             ")); // the record's own, padded

    // A longer QTH is kept whole; the mode and the unchanged values stay in the companion.
    form.QthEdit->setText(QStringLiteral("Zermatt-Matterhorn-Glacier"));
    form.LogEditSaveKnopClick();
    AdifRecord back;
    QVERIFY(logBookContacts().readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));
    QCOMPARE(back.value("NAME"), QByteArray("\xC5\x81ukasz"));
    QCOMPARE(back.value("QTH"), QByteArray("Zermatt-Matterhorn-Glacier"));
    QCOMPARE(back.value("MODE"), QByteArray("PKT"));
    LogRecord record;
    // This reads the fixed record itself, where readContact() above gives the record and its
    // companion values together. The 26 characters of the QTH are cut to the field's 20, which
    // ends at the G.
    QVERIFY(logBookFile().seek(1) && logBookFile().read(record));
    QCOMPARE(logFieldText(record.QTH), QByteArray("Zermatt-Matterhorn-G"));

    // A call short enough for the record needs no companion value any more.
    form.CallEdit->setText(QStringLiteral("HB9ABC"));
    form.LogEditSaveKnopClick();
    QVERIFY(logBookContacts().readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9ABC"));
    // extraFields() shows the companion's part alone, so the call just read must have come from
    // the record, without its two padding blanks.
    QVERIFY(!logBookContacts().extraFields(1).has("CALL"));
    // Neither of the two saves may have put a question to the operator.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
}

void TestLogBookFullValues::editorDeleteTakesTheCompanionLine()
{
    writeLogBook(TwoLines);
    TLogBookEditForm form(m_position, *m_pause);
    form.show();
    // Record 0 owns the empty line. If that line stayed behind, the long call would move to number
    // 0 and be shown as HB9/PA3Z.
    choose(form, 0);
    form.DeleteKnopClick();
    QCOMPARE(m_position.LogRecordCount, 2);
    QCOMPARE(companionLines(companionBytes()).size(), 2);
    choose(form, 0);
    QCOMPARE(form.CallEdit->text(), QStringLiteral("HB9/PA3ZZZ/P"));
    AdifRecord back;
    QVERIFY(logBookContacts().readContact(1, back));
    // The frequency has moved from record 2 to record 1 together with its record.
    QCOMPARE(back.value("FREQ"), QByteArray("14.078500"));
}

// The forms are widgets and need the full application object that this macro creates, unlike a
// guiless test.
QTEST_MAIN(TestLogBookFullValues)
#include "tst_logbookfullvalues.moc"

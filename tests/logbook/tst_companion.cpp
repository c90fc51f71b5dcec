// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/atomicfile.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Fields = QList<QPair<QByteArray, QByteArray>>;
// QTest carries table values in QVariant, so the list type is made known to the meta-type system
// before it serves as a column type and in QFETCH.
Q_DECLARE_METATYPE(Fields)

namespace {

const QByteArray Lukasz("\xC5\x81ukasz"); // "Łukasz" in UTF-8: seven bytes, not Latin-1

// Wraps a field list as it stands. Order and empty values survive, which matters because the tests
// compare field lists in order.
AdifRecord contactOf(const Fields& fields)
{
    AdifRecord contact;
    contact.fields = fields;
    return contact;
}

// With a call of up to eight characters, everything here fits the fixed log record and no
// companion text is needed. A longer call such as "HB9/PA3ZZY/P" still gives the contact a
// companion line.
AdifRecord plain(const QByteArray& call, const QByteArray& date = "20240115", const QByteArray& time = "145954")
{
    return contactOf({{"CALL", call}, {"QSO_DATE", date}, {"TIME_ON", time}, {"MODE", "PAC"}});
}

// The long-call contact of the companion's own example.
AdifRecord portable()
{
    // CALL, NAME, MODE and TIME_OFF each hold something the record cannot give back, so this
    // contact needs a companion line. QSO_DATE and TIME_ON go into the record alone.
    return contactOf({{"CALL", "HB9/PA3ZZZ/P"},
                      {"QSO_DATE", "20240115"},
                      {"TIME_ON", "145954"},
                      {"NAME", Lukasz},
                      {"MODE", "PKT"},
                      {"TIME_OFF", "151220"}});
}

// A file that cannot be opened reads as empty, just like an empty one. A test that cares about the
// difference has to ask QFile::exists() as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. QVERIFY and QCOMPARE return from the function they stand in, so a
// failure here is recorded but ends this helper, not the test that called it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Builds the bytes of a log without a LogBookFile, so that a test can lay down the file before
// opening it. Record n has the call "PA" plus n and the second n % 60: record 7 is PA7 at
// 10:00:07. None of them needs a companion line.
QByteArray plainRecords(int count)
{
    QByteArray bytes;
    for (int n = 0; n < count; ++n)
        bytes += logRecordToBytes(makeLogRecord({"PA" + QByteArray::number(n), "Op", "", "2024-01-15 ",
                                                 "10:00:" + QByteArray::number(n % 60).rightJustified(2, '0') + " UTC",
                                                 ""}));
    return bytes;
}

} // namespace

// Checks that a contact survives being split between a fixed-size log record and one line of a
// text companion beside the log. The first tests take the pure functions by themselves: parsing
// and writing a line, cutting a file into lines, splitting a contact and merging it again. The
// later ones run LogBookContacts on real files: open the log, attach the companion, then append,
// change, delete and read. The rule behind nearly all of them is that line n belongs to record n
// by position alone, so a line may be empty but must not go missing while later ones follow.
class TestCompanion : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function and every row of its data
    // table, so no row sees the files of another.
    void init();
    void cleanup();

    void lineSyntax_data();
    void lineSyntax();
    void linesOfAFile_data();
    void linesOfAFile();
    void contactSplitAndMerged_data();
    void contactSplitAndMerged();
    void contactWithoutModeIsPactor();

    void appendWritesTheCompanionInRecordOrder();
    void companionShorterThanTheLog();
    void damagedCompanionIsReportedOnceAndKeptWithoutYes();
    void damagedCompanionWrittenAnewWithYes();
    void companionWithMoreLinesThanRecordsIsDamaged();
    void editAndDeleteKeepTheLinesInStep();
    void fullDiskWhileAppendingLeavesBothFiles_data();
    void fullDiskWhileAppendingLeavesBothFiles();
    void lastContactWithTheFullCall();
    void editAndDeleteOnAFullDiskChangeNothing();

private:
    // Both paths lie in the directory given to LogBookFile::open(), where the log and its
    // companion are expected under these names.
    QString logPath() const { return m_dir->filePath(QStringLiteral("VkLbook.log")); }
    QString companionPath() const { return m_dir->filePath(QStringLiteral("VkLbook.adx")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir and therefore destroyed before it. The LogBookContacts objects in the
    // tests are built on this file and are local, so they are gone by the time cleanup() closes
    // it.
    LogBookFile m_file;
};

// If the check fails, Qt Test skips the test function, so no test runs without a directory.
void TestCompanion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The file is closed first because resetting m_dir deletes the directory, and some platforms
// refuse to delete a file that is still open.
void TestCompanion::cleanup()
{
    m_file.close();
    m_dir.reset();
}

// Rows with valid set to false leave the fields column empty; lineSyntax() returns before it would
// compare them.
void TestCompanion::lineSyntax_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Fields>("fields");

    QTest::addRow("empty line: nothing extra") << QByteArray() << true << Fields{};
    QTest::addRow("lengths count UTF-8 bytes")
        << QByteArray("<CALL:12>HB9/PA3ZZZ/P<NAME:7>" + Lukasz) << true
        << Fields{{"CALL", "HB9/PA3ZZZ/P"}, {"NAME", Lukasz}};
    // The field stays in the list with an empty value instead of being dropped. storeContact()
    // relies on the difference between an empty mode and none.
    QTest::addRow("an empty value says the field is absent") << QByteArray("<MODE:0>") << true << Fields{{"MODE", ""}};
    // The type letter is accepted and then forgotten, since a field is kept as name and value
    // alone.
    QTest::addRow("a type after the length") << QByteArray("<FREQ:9:N>14.078500") << true
                                             << Fields{{"FREQ", "14.078500"}};
    QTest::addRow("names in any case") << QByteArray("<time_off:4>1512") << true << Fields{{"TIME_OFF", "1512"}};
    // The length decides where the value ends: three bytes give "20m", and the blank and CR behind
    // it are skipped instead of joining the value.
    QTest::addRow("blanks and a CR between fields") << QByteArray("<BAND:3>20m \r") << true << Fields{{"BAND", "20m"}};
    // Nine bytes are announced and three are there. The whole line is refused rather than the
    // value shortened.
    QTest::addRow("value runs past the line") << QByteArray("<NAME:9>Jan") << false << Fields{};
    QTest::addRow("tag not closed") << QByteArray("<NAME:3") << false << Fields{};
    QTest::addRow("length no number") << QByteArray("<NAME:x>Jan") << false << Fields{};
    QTest::addRow("text outside a field") << QByteArray("garbage<NAME:3>Jan") << false << Fields{};
    QTest::addRow("no name") << QByteArray("<:3>Jan") << false << Fields{};
}

// The return for invalid rows also keeps the test from dereferencing an empty optional. The second
// pass compares fields and not bytes, because the case of a name, a type letter and blanks between
// fields are not part of what was parsed.
void TestCompanion::lineSyntax()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(Fields, fields);
    const std::optional<AdifRecord> parsed = parseCompanionLine(line);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(parsed->fields, fields);
    // Written again, the line reads the same.
    QCOMPARE(parseCompanionLine(companionLine(*parsed))->fields, fields);
}

void TestCompanion::linesOfAFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::addRow("empty file") << QByteArray() << QByteArrayList{};
    // The empty line has to be counted, or "20m" would slide from record 1 to record 0. The final
    // line end closes the second line and does not open a third.
    QTest::addRow("an empty line is a line") << QByteArray("\n<BAND:3>20m\n") << QByteArrayList{"", "<BAND:3>20m"};
    QTest::addRow("last line without its end") << QByteArray("<BAND:3>20m\n<BAND:3>40m")
                                               << QByteArrayList{"<BAND:3>20m", "<BAND:3>40m"};
    // The CR of a CR LF pair belongs to the line end, so the second line comes out as empty and
    // not as a lone CR.
    QTest::addRow("CR LF") << QByteArray("<BAND:3>20m\r\n\r\n") << QByteArrayList{"<BAND:3>20m", ""};
    // Length 4 covers "two" and the CR, so the first line ends at a bare LF. In the second, the
    // value takes the first CR and the other one goes with the LF.
    QTest::addRow("a CR ending a value is the value's")
        << QByteArray("<NOTES:4>two\r\n<NOTES:4>one\r\r\n") << QByteArrayList{"<NOTES:4>two\r", "<NOTES:4>one\r"};
    // "two", the line break and "lines" make 3 + 1 + 5 = 9 bytes, all inside the value. Cutting at
    // every LF would give three lines here and move the 40m line to the wrong record.
    QTest::addRow("a line break inside a value")
        << QByteArray("<NOTES:9>two\nlines<BAND:3>20m\n<BAND:3>40m\n")
        << QByteArrayList{"<NOTES:9>two\nlines<BAND:3>20m", "<BAND:3>40m"};
}

void TestCompanion::linesOfAFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(companionLines(file), lines);
}

// The columns are the contact as given, the fields expected in the companion, and the record's
// Call and Name padded with blanks to 8 and 16 characters.
void TestCompanion::contactSplitAndMerged_data()
{
    QTest::addColumn<Fields>("contact");
    QTest::addColumn<Fields>("extra");
    QTest::addColumn<QByteArray>("recordCall");
    QTest::addColumn<QByteArray>("recordName");

    const Fields when{{"QSO_DATE", "20240115"}, {"TIME_ON", "145954"}};
    QTest::addRow("plain PACTOR contact: nothing extra")
        << Fields{{"CALL", "PA3ABC"}, when[0], when[1], {"MODE", "PAC"}, {"NAME", "Jan"}} << Fields{}
        << QByteArray("PA3ABC  ") << QByteArray("Jan             ");
    // The call is cut to its first eight characters. The first letter of the name has no Latin-1
    // code and becomes a single "?", although it is two bytes in UTF-8.
    QTest::addRow("long call, non-Latin-1 name, packet, end time")
        << Fields{{"CALL", "HB9/PA3ZZZ/P"}, when[0], when[1], {"NAME", Lukasz}, {"MODE", "PKT"}, {"TIME_OFF", "151220"}}
        << Fields{{"CALL", "HB9/PA3ZZZ/P"}, {"NAME", Lukasz}, {"MODE", "PKT"}, {"TIME_OFF", "151220"}}
        << QByteArray("HB9/PA3Z") << QByteArray("?ukasz          ");
    // Cutting the name at 16 characters loses "tanen", so the full name goes to the companion. The
    // other fields fit and are not repeated there.
    QTest::addRow("name longer than 16")
        << Fields{{"CALL", "OH2ABC"}, when[0], when[1], {"MODE", "PAC"}, {"NAME", "Matti Juhani Virtanen"}}
        << Fields{{"NAME", "Matti Juhani Virtanen"}} << QByteArray("OH2ABC  ") << QByteArray("Matti Juhani Vir");
    QTest::addRow("level, frequency and band")
        << Fields{{"CALL", "DL1ABC"}, when[0], when[1], {"MODE", "PAC"}, {"SUBMODE", "PAC3"}, {"FREQ", "14.078500"},
                  {"BAND", "20m"}}
        << Fields{{"SUBMODE", "PAC3"}, {"FREQ", "14.078500"}, {"BAND", "20m"}} << QByteArray("DL1ABC  ")
        << QByteArray(16, ' ');
    // The record's time has seconds, so from the record alone "1459" would not come back as it was
    // written. The companion keeps the short form.
    QTest::addRow("time in hours and minutes kept as written")
        << Fields{{"CALL", "DL1ABC"}, when[0], {"TIME_ON", "1459"}, {"MODE", "PAC"}} << Fields{{"TIME_ON", "1459"}}
        << QByteArray("DL1ABC  ") << QByteArray(16, ' ');
    // A contact without a mode reads back as PAC. The empty MODE in the companion is what stops
    // that from happening to this one.
    QTest::addRow("an empty mode is not made PACTOR")
        << Fields{{"CALL", "DL1ABC"}, when[0], when[1], {"MODE", ""}} << Fields{{"MODE", ""}}
        << QByteArray("DL1ABC  ") << QByteArray(16, ' ');
    QTest::addRow("unknown fields")
        << Fields{{"CALL", "DL1ABC"}, when[0], when[1], {"MODE", "PAC"}, {"APP_X_RATING", "5"}, {"RST_SENT", "599"}}
        << Fields{{"APP_X_RATING", "5"}, {"RST_SENT", "599"}} << QByteArray("DL1ABC  ") << QByteArray(16, ' ');
}

// Splits a contact, checks both halves, then joins them. The comparison of the extra fields
// includes their order. The zone is not UTC on purpose: Berlin is an hour ahead in January, yet
// 145954 must come back as 145954.
void TestCompanion::contactSplitAndMerged()
{
    QFETCH(Fields, contact);
    QFETCH(Fields, extra);
    QFETCH(QByteArray, recordCall);
    QFETCH(QByteArray, recordName);
    const QTimeZone zone("Europe/Berlin");
    const StoredContact stored = storeContact(contactOf(contact), true, zone);
    QCOMPARE(stored.extra.fields, extra);
    QCOMPARE(logFieldText(stored.record.Call), recordCall);
    QCOMPARE(logFieldText(stored.record.Name), recordName);
    // Merged again: every field and value of the contact, nothing more.
    const AdifRecord merged = mergeContact(stored.record, stored.extra, zone);
    // Counts the fields that have a value, because one given as empty must be absent after
    // merging. The row with the empty mode has four fields and expects three back.
    qsizetype given = 0;
    for (const auto& [name, value] : contact) {
        QCOMPARE(merged.value(name), value);
        given += value.isEmpty() ? 0 : 1;
    }
    QCOMPARE(merged.fields.size(), given);
}

// A missing mode costs no companion text: the extra part stays empty and PAC is supplied when the
// record is merged.
void TestCompanion::contactWithoutModeIsPactor()
{
    const StoredContact stored = storeContact(
        contactOf({{"CALL", "PA3ABC"}, {"QSO_DATE", "20240115"}, {"TIME_ON", "145954"}, {"NAME", "Jan"}}), true);
    QVERIFY(stored.extra.fields.isEmpty());
    QCOMPARE(mergeContact(stored.record, stored.extra).value("MODE"), QByteArray("PAC"));
}

void TestCompanion::appendWritesTheCompanionInRecordOrder()
{
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    QVERIFY(contacts.attach().isEmpty());
    // Watches for the signal across all four appends; the test asks that it came, not how often.
    QSignalSpy changed(&contacts, &LogBookContacts::contactsChanged);
    QVERIFY(contacts.appendContact(plain("PA3ABC")));
    // A record with nothing extra needs no line, not even an empty one, while it is the last.
    QVERIFY(!QFile::exists(companionPath()));
    QVERIFY(contacts.appendContact(portable()));
    QVERIFY(contacts.appendContact(plain("DL1ABC")));
    AdifRecord withBand = plain("G4XYZ");
    withBand.set("BAND", "40m");
    QVERIFY(contacts.appendContact(withBand));
    QVERIFY(!changed.isEmpty());

    QCOMPARE(m_file.recordCount(), 4);
    // Record 0 gets its empty line once record 1 needs one. Record 2 has none when it is appended;
    // its empty line is written together with the one of record 3.
    QCOMPARE(readAll(companionPath()),
             QByteArray("\n<CALL:12>HB9/PA3ZZZ/P<NAME:7>" + Lukasz + "<MODE:3>PKT<TIME_OFF:6>151220\n\n<BAND:3>40m\n"));
    // The record holds what fits, in Latin-1.
    QVERIFY(m_file.seek(1));
    LogRecord record;
    QVERIFY(m_file.read(record));
    QCOMPARE(logFieldText(record.Call), QByteArray("HB9/PA3Z"));

    AdifRecord back;
    QVERIFY(contacts.readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));
    QCOMPARE(back.value("NAME"), Lukasz);
    QCOMPARE(back.value("MODE"), QByteArray("PKT"));
    QCOMPARE(back.value("TIME_OFF"), QByteArray("151220"));
    QCOMPARE(back.value("TIME_ON"), QByteArray("145954"));

    // Another reader of the same files sees the same contacts.
    LogBookFile again;
    // Opened while m_file is still open, so this succeeds if the appended data has really reached
    // the files and is not merely held in memory.
    QVERIFY(again.open(m_dir->path()));
    LogBookContacts other(again);
    QVERIFY(other.attach().isEmpty());
    QVERIFY(other.readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));
    QVERIFY(other.readContact(3, back));
    QCOMPARE(back.value("BAND"), QByteArray("40m"));
}

// Missing lines at the end are normal, not damage: records 1 to 3 simply have nothing extra, and
// attach() has nothing to report.
void TestCompanion::companionShorterThanTheLog()
{
    writeAll(logPath(), plainRecords(4));
    writeAll(companionPath(), "<BAND:3>20m\n");
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    QVERIFY(contacts.attach().isEmpty());
    AdifRecord back;
    QVERIFY(contacts.readContact(0, back));
    QCOMPARE(back.value("BAND"), QByteArray("20m"));
    for (qint32 n = 1; n < 4; ++n) {
        QVERIFY(contacts.readContact(n, back));
        QVERIFY(!back.has("BAND"));
        QCOMPARE(back.value("MODE"), QByteArray("PAC"));
    }
    // A line for a fifth record comes after empty lines for the three without one.
    QVERIFY(contacts.appendContact(portable()));
    // One line was there, three empty ones fill the gap, and the new contact's line is the fifth.
    const QList<QByteArray> lines = companionLines(readAll(companionPath()));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.mid(1, 3), QByteArrayList({"", "", ""}));
    QVERIFY(contacts.readContact(4, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));

    // A companion without its last line end still gets the next line on a line of its own.
    writeAll(companionPath(), "<BAND:3>20m");
    QVERIFY(contacts.attach().isEmpty());
    QVERIFY(contacts.appendContact(portable()));
    QCOMPARE(companionLines(readAll(companionPath())).size(), 6);
    QVERIFY(contacts.readContact(0, back));
    QCOMPARE(back.value("BAND"), QByteArray("20m"));
    QVERIFY(contacts.readContact(5, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));
}

void TestCompanion::damagedCompanionIsReportedOnceAndKeptWithoutYes()
{
    writeAll(logPath(), plainRecords(3));
    const QByteArray damaged("<BAND:3>20m\n<NAME:40>cut off\n<BAND:3>40m\n");
    writeAll(companionPath(), damaged);
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    QStringList asked;
    // The answer is the return value: false leaves the damaged companion alone. The questions are
    // collected so that their number can be checked.
    contacts.setOverwriteQuestion([&asked](const QString& question) {
        asked << question;
        return false;
    });
    const QString report = contacts.attach();
    QVERIFY2(report.contains(QStringLiteral("VkLbook.adx")) && report.contains(QStringLiteral("line 2")),
             qPrintable(report));
    QVERIFY(contacts.companionDamaged());
    // Once: switching the logbook off and on again says nothing new.
    contacts.detach();
    QVERIFY(contacts.attach().isEmpty());

    // The lines that can be read still count; the damaged one holds nothing.
    AdifRecord back;
    QVERIFY(contacts.readContact(0, back));
    QCOMPARE(back.value("BAND"), QByteArray("20m"));
    // With its line unreadable, record 1 is made from the log alone, which still has the call PA1.
    QVERIFY(contacts.readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("PA1"));

    // Logging goes on; the companion is asked about once and, with no, left alone.
    QVERIFY(contacts.appendContact(portable()));
    QVERIFY(contacts.appendContact(portable()));
    // Two appends, one question: the answer given at the first is kept. Both records went into the
    // log all the same, 3 + 2 = 5.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(m_file.recordCount(), 5);
    QCOMPARE(readAll(companionPath()), damaged);
    QVERIFY(!QFile::exists(companionPath() + QStringLiteral(".damaged")));
    // Deleting and changing must also succeed on the log alone, without touching the companion or
    // asking again.
    QVERIFY(contacts.deleteContact(0));
    QVERIFY(contacts.changeContact(0, portable()));
    QCOMPARE(readAll(companionPath()), damaged);
    QCOMPARE(asked.size(), 1);
}

// The same damage as in the test before, but the question is answered with yes, which lets the
// first append replace the companion.
void TestCompanion::damagedCompanionWrittenAnewWithYes()
{
    writeAll(logPath(), plainRecords(3));
    const QByteArray damaged("<BAND:3>20m\n<NAME:40>cut off\n<BAND:3>40m\n");
    writeAll(companionPath(), damaged);
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    int asked = 0;
    contacts.setOverwriteQuestion([&asked](const QString&) {
        ++asked;
        return true;
    });
    QVERIFY(!contacts.attach().isEmpty());
    QVERIFY(contacts.appendContact(portable()));
    QCOMPARE(asked, 1);
    QVERIFY(!contacts.companionDamaged());
    // The damaged file is kept as it was, and the new one has every line that could be read.
    QCOMPARE(readAll(companionPath() + QStringLiteral(".damaged")), damaged);
    // The damaged line becomes an empty one, so "40m" stays at index 2. The last line is built
    // with the same functions that the append uses.
    QCOMPARE(companionLines(readAll(companionPath())),
             QByteArrayList({"<BAND:3>20m", "", "<BAND:3>40m", companionLine(storeContact(portable(), true).extra)}));
    QVERIFY(contacts.appendContact(portable()));
    QCOMPARE(asked, 1);
}

// Two lines for one record mean that position no longer tells which line belongs to which record.
// Even the first line is then ignored, though it can be read without trouble.
void TestCompanion::companionWithMoreLinesThanRecordsIsDamaged()
{
    writeAll(logPath(), plainRecords(1));
    writeAll(companionPath(), "<BAND:3>20m\n<BAND:3>40m\n");
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    const QString report = contacts.attach();
    QVERIFY2(report.contains(QStringLiteral("2 lines, but the logbook has 1 record")), qPrintable(report));
    // No line is taken for a record it may not belong to.
    AdifRecord back;
    QVERIFY(contacts.readContact(0, back));
    QVERIFY(!back.has("BAND"));
    // Without a question to ask, it is never written.
    QVERIFY(contacts.appendContact(portable()));
    // After the append there are two records and two lines. The numbers agree by chance, and the
    // companion must still count as damaged.
    QCOMPARE(readAll(companionPath()), QByteArray("<BAND:3>20m\n<BAND:3>40m\n"));
}

// Every change to a record has to be matched in the companion at the same index, or all later
// contacts would take on the extra fields of a neighbour.
void TestCompanion::editAndDeleteKeepTheLinesInStep()
{
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    contacts.attach();
    AdifRecord one = plain("PA3ABC");
    one.set("BAND", "20m");
    AdifRecord three = plain("DL1ABC");
    three.set("BAND", "80m");
    QVERIFY(contacts.appendContact(one));
    QVERIFY(contacts.appendContact(portable()));
    QVERIFY(contacts.appendContact(three));

    // An edit to nothing extra empties the line; an edit that adds a field writes it.
    QVERIFY(contacts.changeContact(1, plain("G4XYZ")));
    // The line of record 1 is emptied, not removed. Without it, the 80m of record 2 would be read
    // for record 1.
    QCOMPARE(companionLines(readAll(companionPath())), QByteArrayList({"<BAND:3>20m", "", "<BAND:3>80m"}));
    QVERIFY(contacts.changeContact(1, portable()));
    AdifRecord back;
    QVERIFY(contacts.readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("VkLbook.adx*")}, QDir::Files),
             QStringList{QStringLiteral("VkLbook.adx")});

    // A deletion takes the record's line, and the later lines move with their records.
    int moved = 0;
    // The callback counts progress while later records move down. Two records follow the deleted
    // one, so it is called twice.
    QVERIFY(contacts.deleteContact(0, [&moved] { ++moved; }));
    QCOMPARE(moved, 2);
    QCOMPARE(m_file.recordCount(), 2);
    QVERIFY(contacts.readContact(0, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZZ/P"));
    QVERIFY(contacts.readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("DL1ABC"));
    QCOMPARE(back.value("BAND"), QByteArray("80m"));
    QCOMPARE(companionLines(readAll(companionPath())).size(), 2);
}

// With extra, both files are written to and the companion has to be taken back. Without it, the
// log is the one that fails.
void TestCompanion::fullDiskWhileAppendingLeavesBothFiles_data()
{
    QTest::addColumn<bool>("extra");
    QTest::addRow("contact with a companion line") << true;
    QTest::addRow("contact with nothing extra") << false;
}

// 33 records end 4 bytes short of a page, so the next record needs a page the full disk has not;
// the companion's short line still fits in its last page, so it is written and must be taken back.
void TestCompanion::fullDiskWhileAppendingLeavesBothFiles()
{
    QFETCH(bool, extra);
    // Mounting needs rights that a test machine may not give, so the test is skipped there rather
    // than failed.
    TestSupport::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        QSKIP("mounting a tmpfs is not allowed here");
    // With pages of 4096 bytes, 33 records take 4092, which is 124 bytes each. Another number of
    // records would leave a different gap and could let the next one fit.
    const QByteArray log = plainRecords(33);
    const QByteArray companion("<BAND:3>20m\n");
    writeAll(disk.file(QStringLiteral("VkLbook.log")), log);
    writeAll(disk.file(QStringLiteral("VkLbook.adx")), companion);
    // The disk is filled after both files are written, so what room is left to them is in the
    // pages they already have.
    disk.fill();
    LogBookFile file;
    QVERIFY(file.open(disk.path()));
    LogBookContacts contacts(file);
    QVERIFY(contacts.attach().isEmpty());
    QVERIFY(!contacts.appendContact(extra ? portable() : plain("PA3ABC")));
    QVERIFY2(contacts.errorString().contains(QStringLiteral("No space left on device")),
             qPrintable(contacts.errorString()));
    QCOMPARE(file.recordCount(), 33);
    // Closed before comparing, so that the bytes are those left on the disk after the file has
    // been let go.
    file.close();
    QCOMPARE(readAll(disk.file(QStringLiteral("VkLbook.log"))), log);
    QCOMPARE(readAll(disk.file(QStringLiteral("VkLbook.adx"))), companion);
}

// Records: 0 is the long call in 2024, 1 a different call with the same first eight characters, 2
// the long call again but dated 2023. The search has to use the full call from the companion and
// compare dates, not positions.
void TestCompanion::lastContactWithTheFullCall()
{
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    contacts.attach();
    QCOMPARE(contacts.lastContactWith("HB9/PA3ZZZ/P"), std::optional<QDateTime>());
    QVERIFY(contacts.appendContact(portable()));
    QVERIFY(contacts.appendContact(plain("HB9/PA3ZZY/P", "20240220", "081500")));
    QVERIFY(contacts.appendContact(plain("HB9/PA3ZZZ/P", "20230101", "120000")));
    const QDateTime first(QDate(2024, 1, 15), QTime(14, 59, 54), QTimeZone::utc());
    // The latest, not the last logged; the two calls that share their first eight characters apart.
    QCOMPARE(contacts.lastContactWith("HB9/PA3ZZZ/P"), std::optional<QDateTime>(first));
    // The search ignores case. It finds the February contact of the other call, which a match on
    // the cut "HB9/PA3Z" could not tell apart.
    QCOMPARE(contacts.lastContactWith("hb9/pa3zzy/p"),
             std::optional<QDateTime>(QDateTime(QDate(2024, 2, 20), QTime(8, 15), QTimeZone::utc())));
    QCOMPARE(contacts.lastContactWith("HB9/PA3Z"), std::optional<QDateTime>());
    // A later contact logged now is known at once.
    QVERIFY(contacts.appendContact(plain("HB9/PA3ZZZ/P", "20250101", "000000")));
    QCOMPARE(contacts.lastContactWith("HB9/PA3ZZZ/P"),
             std::optional<QDateTime>(QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc())));
    // Index 3 is the contact of 2025 just appended. With it gone, the answer must fall back to the
    // one of January 2024.
    QVERIFY(contacts.deleteContact(3));
    QCOMPARE(contacts.lastContactWith("HB9/PA3ZZZ/P"), std::optional<QDateTime>(first));
    // A local-time logbook: the record's local time is read back as UTC.
    contacts.setTimesInUtc(false);
    QVERIFY(contacts.appendContact(plain("OH2ABC", "20240701", "100000")));
    QCOMPARE(contacts.lastContactWith("OH2ABC"),
             std::optional<QDateTime>(QDateTime(QDate(2024, 7, 1), QTime(10, 0), QTimeZone::utc())));
}

// The companion is replaced as a whole; when the new one cannot be written, neither file changes.
void TestCompanion::editAndDeleteOnAFullDiskChangeNothing()
{
    QVERIFY(m_file.open(m_dir->path()));
    LogBookContacts contacts(m_file);
    contacts.attach();
    QVERIFY(contacts.appendContact(portable()));
    QVERIFY(contacts.appendContact(plain("PA3ABC")));
    QVERIFY(contacts.appendContact(portable()));
    // Both files are saved in memory before writing is made to fail; afterwards they must match
    // byte for byte.
    const QByteArray log = readAll(logPath());
    const QByteArray companion = readAll(companionPath());

    // The write function is static and so applies to every AtomicFileWriter. The results and error
    // texts are therefore stored first, and checked once the function has been set back: a failing
    // QVERIFY returns at once and would leave it in place.
    TestSupport::setWriteBudget(10);
    AtomicFileWriter::setWriteFunction(&TestSupport::writeUntilFull);
    AdifRecord changed = portable();
    // At 22 characters the new name does not fit the record's 16, so this edit has to rewrite the
    // companion.
    changed.set("NAME", "Lukas Maximilian Meier");
    const bool edited = contacts.changeContact(0, changed);
    const QString editError = contacts.errorString();
    const bool deleted = contacts.deleteContact(0);
    const QString deleteError = contacts.errorString();
    AtomicFileWriter::setWriteFunction(nullptr);

    QVERIFY(!edited);
    QVERIFY2(editError.contains(QStringLiteral("No space left on device")), qPrintable(editError));
    QVERIFY(!deleted);
    QVERIFY2(deleteError.contains(QStringLiteral("No space left on device")), qPrintable(deleteError));
    QCOMPARE(readAll(logPath()), log);
    QCOMPARE(readAll(companionPath()), companion);
    QCOMPARE(m_file.recordCount(), 3);
    AdifRecord back;
    // The contact is read through the same object that failed to change it, so what it holds in
    // memory must be the old state too.
    QVERIFY(contacts.readContact(0, back));
    QCOMPARE(back.value("NAME"), Lukasz);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("VkLbook.adx*")}, QDir::Files),
             QStringList{QStringLiteral("VkLbook.adx")});
}

// No widgets are used here, so the test runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestCompanion)
#include "tst_companion.moc"

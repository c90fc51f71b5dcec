// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif.h"
#include "logbook/adifimport.h"
#include "logbook/adiflogbook.h"
#include "logbook/frequency.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Fields = QList<QPair<QByteArray, QByteArray>>;
// The macro takes a single argument, and the comma inside QPair would split the type in two; the
// alias above hides it. A list of pairs, not a map, keeps the order of the fields and can be
// assigned to AdifRecord::fields directly.
Q_DECLARE_METATYPE(Fields)

namespace {

// UTF-8 bytes whose first letter does not exist in Latin-1, so the logbook's own record cannot
// hold the name and the companion file has to.
const QByteArray Lukasz("\xC5\x81ukasz");
const QTimeZone Berlin("Europe/Berlin");

// A file that cannot be opened reads as empty, so a comparison with an empty result does not tell
// a missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this function only. The test is marked as failed, but the
// caller goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A logbook of its own in a folder of its own, as the program holds it.
struct Book
{
    // The logbook is opened before the contacts attach to it, and the zone is set before that, so
    // that times are converted for Berlin from the start.
    Book()
    {
        QVERIFY(dir.isValid());
        QVERIFY(file.open(dir.path()));
        contacts.setLocalZone(Berlin);
        contacts.attach();
    }
    // Runs the job to its end in the calling thread. The job gets the logbook's path and appends
    // to the file itself, past the open objects of this struct, so the contacts are reloaded
    // before anything reads them.
    AdifImportJob::Summary import(const QByteArray& adif)
    {
        const QString path = dir.filePath(QStringLiteral("in.adi"));
        writeAll(path, adif);
        AdifImportJob::Options options;
        options.adifPath = path;
        options.logBookPath = file.filePath();
        options.localZone = Berlin;
        const AdifImportJob::Summary summary = AdifImportJob(options).run();
        contacts.reload();
        return summary;
    }
    // Builds the export from the two places a contact is kept in: the fixed-size records of the
    // logbook file and the extra fields of the companion.
    QByteArray exported(const QByteArray& ownCall = {})
    {
        QByteArray bytes;
        // A failing QVERIFY executes a plain return, which does not compile in a function that
        // returns a value; the lambda gives it a void function to leave.
        [&] { QVERIFY(file.readRecords(0, file.recordCount(), bytes)); }();
        QList<LogRecord> records;
        QList<AdifRecord> extras;
        // Record n starts at byte n * LogRecordSize. Both lists grow together, so a contact and
        // its extra fields have the same index, which is how the export pairs them.
        for (qint32 n = 0; n < file.recordCount(); ++n) {
            records.append(logRecordFromBytes(bytes.constData() + qsizetype(n) * LogRecordSize));
            extras.append(contacts.extraFields(n));
        }
        // The fixed creation time makes repeated exports of the same logbook give the same bytes.
        return logBookToAdif(records, ownCall, QDateTime(QDate(2024, 4, 2), QTime(9, 0), QTimeZone::utc()), Berlin,
                             extras)
            .bytes;
    }
    // The order of the members matters: contacts refers to file and has to come after it, and dir
    // comes first so that the folder is removed last, when the logbook in it has been destroyed.
    QTemporaryDir dir;
    LogBookFile file;
    LogBookContacts contacts{file};
};

// The records of an export, without its header.
QByteArray recordsPart(const QByteArray& adif)
{
    return adif.mid(adif.indexOf("<EOH>"));
}

// Every field of `original` comes back with its value: a call in capitals, FREQ as the same number
// of Hz written with six decimals. A field the original did not have is only a BAND that follows
// from its FREQ.
void compareFieldByField(const AdifRecord& original, const AdifRecord& back)
{
    // First direction: nothing of the original may be lost. A failed check leaves only this
    // helper, with the test marked as failed.
    for (const auto& [name, value] : original.fields) {
        QVERIFY2(back.has(name), name.constData());
        if (name == "CALL") {
            QCOMPARE(back.value(name), value.toUpper());
        } else if (name == "FREQ") {
            // 14.0785 and 14.078500 are both 14078500 Hz, so the text may change while the number
            // may not. The value has to be a number here; one that is not is tested in
            // bandFollowsTheFrequencyOnExport.
            QCOMPARE(hzFromAdifFreq(back.value(name)), hzFromAdifFreq(value));
            QCOMPARE(back.value(name), adifFreqFromHz(*hzFromAdifFreq(value)));
        } else {
            QCOMPARE(back.value(name), value);
        }
    }
    // Other direction: nothing may be invented. An added MODE or STATION_CALLSIGN fails here on
    // its name, which is how the callers show that an imported contact does not take on the
    // exporting station's call.
    for (const auto& [name, value] : back.fields) {
        if (original.has(name))
            continue;
        QCOMPARE(name, QByteArray("BAND"));
        QCOMPARE(value, adifBandForHz(*hzFromAdifFreq(original.value("FREQ"))));
    }
}

// Counts the fields with a value in the companion file, as an independent check of the number the
// import reports. A line that cannot be parsed adds nothing, and neither does a field with an
// empty value.
int companionValues(const QString& path)
{
    int values = 0;
    for (const QByteArray& line : companionLines(readAll(path))) {
        for (const auto& field : parseCompanionLine(line).value_or(AdifRecord()).fields)
            values += field.second.isEmpty() ? 0 : 1;
    }
    return values;
}

} // namespace

// Checks that contacts survive the way through real files: stored in a logbook, exported, and
// imported into another. The logbook's record has few and short fields, so whatever does not fit
// goes to a companion file, and most tests here aim at values that need it. They share the Book
// struct, which gives each logbook its own temporary folder, and compareFieldByField, which states
// what an export may change.
class TestAdifInterchange : public QObject
{
    Q_OBJECT

private slots:
    void otherLoggersFilesComeBackField_data();
    void otherLoggersFilesComeBackField();
    void contactsRoundTrip_data();
    void contactsRoundTrip();
    void bandFollowsTheFrequencyOnExport_data();
    void bandFollowsTheFrequencyOnExport();
    void duplicatesCompareFullCalls();
    void importedWithoutModeOrStationStaysSo();
    void cancelledImportLeavesTheCompanion();
};

void TestAdifInterchange::otherLoggersFilesComeBackField_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addRow("KLog style") << QStringLiteral("klog-style.adi");
    QTest::addRow("xlog style") << QStringLiteral("xlog-style.adi");
}

void TestAdifInterchange::otherLoggersFilesComeBackField()
{
    QFETCH(QString, fixture);
    const QByteArray original = readAll(QStringLiteral(VARNEK_TEST_DATA "/adif/") + fixture);
    const AdifParseResult read = parseAdif(original);
    QVERIFY(read.complete);
    // Both fixture files hold three contacts; the counts and the loop below rely on it.
    QCOMPARE(read.records.size(), 3);

    Book book;
    const AdifImportJob::Summary in = book.import(original);
    QVERIFY2(in.error.isEmpty(), qPrintable(in.error));
    QCOMPARE(in.imported, 3);
    // Shows that the fixture really has values the record cannot hold. Without it, two zeros would
    // satisfy the next comparison.
    QVERIFY(in.keptInCompanion > 0);
    QCOMPARE(in.keptInCompanion, companionValues(book.contacts.companionPath()));

    // Exported by a station whose own call is set: the contacts keep the station they had, or none.
    const QByteArray first = book.exported("PA0XYZ");
    const AdifParseResult out = parseAdif(first);
    QVERIFY(out.complete);
    QCOMPARE(out.records.size(), 3);
    // The contacts are compared by position, so the export also has to keep the order of the file.
    for (qsizetype i = 0; i < 3; ++i)
        compareFieldByField(read.records[i], out.records[i]);

    // Every contact with a frequency has a band, as loggers that refuse one without need it.
    for (const AdifRecord& record : out.records)
        QVERIFY(!record.has("FREQ") || !record.value("BAND").isEmpty());

    // Read in again and written out again: the same records.
    Book again;
    // The first pass may still rewrite a call or a frequency; the second starts from that form and
    // must change nothing more. The headers are left out of the comparison.
    QCOMPARE(again.import(first).imported, 3);
    QCOMPARE(recordsPart(again.exported("PA0XYZ")), recordsPart(first));
}

void TestAdifInterchange::contactsRoundTrip_data()
{
    QTest::addColumn<Fields>("contact");

    const QPair<QByteArray, QByteArray> date{"QSO_DATE", "20240115"};
    const QPair<QByteArray, QByteArray> time{"TIME_ON", "145954"};
    // Twelve characters, where the record's call holds eight.
    QTest::addRow("long call") << Fields{{"CALL", "HB9/PA3ZZZ/P"}, date, time, {"MODE", "PAC"}};
    // A name of 21 and a QTH of 27 characters, against 16 and 20 in the record.
    QTest::addRow("long name") << Fields{{"CALL", "OH2ABC"}, date, time, {"MODE", "PAC"},
                                         {"NAME", "Matti Juhani Virtanen"}, {"QTH", "Espoo, Uusimaa, Finland, EU"}};
    QTest::addRow("name outside Latin-1") << Fields{{"CALL", "SP9XYZ"}, date, time, {"MODE", "PAC"}, {"NAME", Lukasz},
                                                    {"QTH", "Krak\xC3\xB3w"}};
    // Exported from the record alone, a contact gets MODE PAC, so another mode has to come from
    // the companion.
    QTest::addRow("packet") << Fields{{"CALL", "DL1ABC"}, date, time, {"MODE", "PKT"}};
    QTest::addRow("PACTOR level") << Fields{{"CALL", "DL1ABC"}, date, time, {"MODE", "PAC"}, {"SUBMODE", "PAC4"}};
    // The frequency has six decimals because contactsRoundTrip compares the text at the end
    // exactly. The band is given with it because the export would otherwise add one, and the
    // contact would come back with a field more.
    QTest::addRow("frequency and band") << Fields{{"CALL", "DL1ABC"}, date, time, {"MODE", "PAC"},
                                                  {"FREQ", "14.078500"}, {"BAND", "20m"}};
    QTest::addRow("end time") << Fields{{"CALL", "DL1ABC"}, date, time, {"TIME_OFF", "151220"}, {"MODE", "PAC"}};
    QTest::addRow("unknown fields") << Fields{{"CALL", "DL1ABC"}, date, time, {"MODE", "PAC"}, {"APP_X_RATING", "5"},
                                              {"RST_SENT", "599"}, {"MY_GRIDSQUARE", "JO22"}};
    // Too long for the record's 50 characters, and ending in a character outside Latin-1 as well.
    QTest::addRow("long comment") << Fields{{"CALL", "DL1ABC"}, date, time, {"MODE", "PAC"},
                                            {"COMMENT", QByteArray(80, 'x') + "\xE2\x82\xAC"}};
    QTest::addRow("everything at once")
        << Fields{{"CALL", "VP2V/W1ABCD/MM"}, date, time, {"TIME_OFF", "151220"}, {"NAME", Lukasz},
                  {"QTH", "Road Town"}, {"MODE", "PKT"}, {"FREQ", "7.040500"}, {"BAND", "40m"}, {"APP_X_Y", "z"}};
}

// Logged, exported, and imported into another logbook: the same contact each way.
void TestAdifInterchange::contactsRoundTrip()
{
    QFETCH(Fields, contact);
    AdifRecord original;
    original.fields = contact;
    Book book;
    // Goes the way of a contact logged in the program, not that of an import, so both ways of
    // storing are covered by the round trip.
    QVERIFY(book.contacts.appendContact(original));
    const AdifParseResult out = parseAdif(book.exported());
    QCOMPARE(out.records.size(), 1);
    compareFieldByField(original, out.records[0]);

    // A second, empty logbook: in the first one the contact would be a duplicate and not be
    // imported.
    Book other;
    const AdifImportJob::Summary in = other.import(book.exported());
    QCOMPARE(in.imported, 1);
    AdifRecord back;
    QVERIFY(other.contacts.readContact(0, back));
    // The same number of fields and the same value for each original one leave no room for an
    // addition. This is stricter than compareFieldByField, which accepts a derived BAND.
    QCOMPARE(back.fields.size(), original.fields.size());
    for (const auto& [name, value] : contact)
        QCOMPARE(back.value(name), value);
}

void TestAdifInterchange::bandFollowsTheFrequencyOnExport_data()
{
    QTest::addColumn<Fields>("extra");
    QTest::addColumn<QByteArray>("freq");
    QTest::addColumn<QByteArray>("band");

    QTest::addRow("frequency only") << Fields{{"FREQ", "14.0785"}} << QByteArray("14.078500") << QByteArray("20m");
    // The band would come out as 20m if it were derived, so the capital M shows that the stored
    // text is used.
    QTest::addRow("band as read wins") << Fields{{"FREQ", "14.0785"}, {"BAND", "20M"}} << QByteArray("14.078500")
                                       << QByteArray("20M");
    QTest::addRow("band only") << Fields{{"BAND", "30m"}} << QByteArray() << QByteArray("30m");
    // 14.5 MHz lies above the end of the 20 m band at 14.35, so the frequency is written without a
    // band.
    QTest::addRow("frequency in no band") << Fields{{"FREQ", "14.5"}} << QByteArray("14.500000") << QByteArray();
    // With a comma the text is no ADIF number. It is passed on unchanged, and no band can be
    // derived from it.
    QTest::addRow("frequency that is no number kept as read")
        << Fields{{"FREQ", "14,0785"}} << QByteArray("14,0785") << QByteArray();
    QTest::addRow("neither") << Fields{} << QByteArray() << QByteArray();
}

void TestAdifInterchange::bandFollowsTheFrequencyOnExport()
{
    QFETCH(Fields, extra);
    QFETCH(QByteArray, freq);
    QFETCH(QByteArray, band);
    AdifRecord companion;
    companion.fields = extra;
    const LogRecord record = makeLogRecord({"PA3ABC", "Jan", "", "2024-01-15 ", "14:59:54 UTC", ""});
    // Calls the conversion of a single contact directly, with a companion made by hand, so no
    // files are involved.
    const AdifRecord out = exportedContact(record, companion, "PA0XYZ", Berlin);
    QCOMPARE(out.value("FREQ"), freq);
    QCOMPARE(out.value("BAND"), band);
    // A missing field and an empty one both read as an empty value, so the comparison above cannot
    // tell them apart; an empty BAND must not be written.
    QCOMPARE(out.has("BAND"), !band.isEmpty());
    // This companion says nothing about a station, and the own call is filled in, unlike for the
    // imported contact in importedWithoutModeOrStationStaysSo.
    QCOMPARE(out.value("STATION_CALLSIGN"), QByteArray("PA0XYZ"));
}

// A file that gives no mode, no station and notes instead of a comment: the export says no more.
void TestAdifInterchange::importedWithoutModeOrStationStaysSo()
{
    const QByteArray record = adifField("CALL", "PA3ABC") + adifField("QSO_DATE", "20240115") +
                              adifField("TIME_ON", "145954") + adifField("NOTES", "sked") + "<EOR>\n";
    Book book;
    QCOMPARE(book.import("<EOH>\n" + record).imported, 1);
    // The record's Info still shows the notes.
    LogRecord stored;
    // Reads the record itself, past the companion, to see what the logbook's own field holds.
    QVERIFY(book.file.seek(0) && book.file.read(stored));
    QCOMPARE(logFieldText(stored.Info), QByteArray("sked"));
    const AdifParseResult out = parseAdif(book.exported("PA0XYZ"));
    QCOMPARE(out.records.size(), 1);
    compareFieldByField(parseAdif("<EOH>" + record).records.at(0), out.records.at(0));
    // CALL, QSO_DATE, TIME_ON and NOTES: the notes did not come back a second time as COMMENT,
    // although Info holds them.
    QCOMPARE(out.records.at(0).fields.size(), 4);
}

void TestAdifInterchange::duplicatesCompareFullCalls()
{
    auto record = [](const QByteArray& call) {
        return adifField("CALL", call) + adifField("QSO_DATE", "20240115") + adifField("TIME_ON", "145954") + "<EOR>\n";
    };
    Book book;
    AdifRecord logged;
    logged.fields = {{"CALL", "HB9/PA3ZZZ/P"}, {"QSO_DATE", "20240115"}, {"TIME_ON", "145954"}, {"MODE", "PAC"}};
    QVERIFY(book.contacts.appendContact(logged));
    // The calls share date and time and their first eight characters, HB9/PA3Z, which is as much
    // as a record holds. Compared in full, the first is new, the second is the contact logged
    // above, and the third repeats the first in small letters: 1 imported, 2 duplicates.
    const QByteArray file = "<EOH>\n" + record("HB9/PA3ZZY/P") + record("HB9/PA3ZZZ/P") + record("hb9/pa3zzy/p");

    // In the stream that appends to the logbook.
    const AdifImportJob::Summary in = book.import(file);
    QCOMPARE(in.imported, 1);
    QCOMPARE(in.duplicates, 2);
    AdifRecord back;
    // Index 1, because the contact logged by hand is at 0.
    QVERIFY(book.contacts.readContact(1, back));
    QCOMPARE(back.value("CALL"), QByteArray("HB9/PA3ZZY/P"));
    // Imported once more: nothing new, whichever part of the call the records hold.
    QCOMPARE(book.import(file).imported, 0);

    // And in the check over a list of records.
    const StoredContact stored = storeContact(logged, true, Berlin);
    // The extra fields of the existing contacts are passed beside their records, in the same
    // order. Without them the list check would have just the shortened call to compare.
    const AdifImport list = adifToLogBook(file, {stored.record}, true, Berlin, {stored.extra});
    QCOMPARE(list.records.size(), 1);
    QCOMPARE(list.duplicates, 2);
    QCOMPARE(list.extras.at(0).value("CALL"), QByteArray("HB9/PA3ZZY/P"));
}

// Cancelled after a batch of records and their companion lines were written: both files go back
// to what they were, byte for byte.
void TestAdifInterchange::cancelledImportLeavesTheCompanion()
{
    Book book;
    AdifRecord logged;
    logged.fields = {{"CALL", "HB9/PA3ZZZ/P"}, {"QSO_DATE", "20240115"}, {"TIME_ON", "145954"}, {"MODE", "PAC"}};
    QVERIFY(book.contacts.appendContact(logged));
    // The long call puts a line in the companion, so both files have contents that a wrong cut
    // would damage.
    const QByteArray companion = readAll(book.contacts.companionPath());
    const QByteArray log = readAll(book.file.filePath());

    QByteArray file = "<EOH>\n";
    // The calls are longer than a record's field, so the contacts need companion lines too. The
    // file has to be large enough for the job to reach a second piece, or the hook below would not
    // cancel it.
    for (int n = 0; n < 9000; ++n) {
        const QDateTime at = QDateTime(QDate(2024, 2, 1), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(n) * 60);
        file += adifField("CALL", "VP2V/W1A" + QByteArray::number(n, 36).toUpper() + "/MM") +
                adifField("QSO_DATE", at.toString(QStringLiteral("yyyyMMdd")).toLatin1()) +
                adifField("TIME_ON", at.toString(QStringLiteral("HHmmss")).toLatin1()) + adifField("FREQ", "14.0785") +
                "<EOR>\n";
    }
    const QString path = book.dir.filePath(QStringLiteral("many.adi"));
    writeAll(path, file);
    AdifImportJob::Options options;
    options.adifPath = path;
    options.logBookPath = book.file.filePath();
    // A named job, unlike in Book::import, because the hook has to call cancel on it while run is
    // working.
    AdifImportJob job(options);
    int pieces = 0;
    bool companionGrew = false;
    const QString companionPath = book.contacts.companionPath();
    // The hook is static, so it applies to whichever job runs next, and it refers to local
    // variables of this test. It therefore has to be removed before they go out of scope.
    AdifImportJob::setPieceHook([&](const AdifImportJob&) {
        if (++pieces == 2) {
            // Measured before the cancel: if the companion had not grown by then, the unchanged
            // files at the end would not show that anything was taken back.
            companionGrew = QFileInfo(companionPath).size() > companion.size();
            job.cancel();
        }
    });
    const AdifImportJob::Summary summary = job.run();
    AdifImportJob::setPieceHook({});
    QVERIFY(summary.cancelled);
    QVERIFY(companionGrew);
    QCOMPARE(readAll(companionPath), companion);
    QCOMPARE(readAll(book.file.filePath()), log);

    // A file that is not there changes nothing either.
    options.adifPath = book.dir.filePath(QStringLiteral("missing.adi"));
    QVERIFY(!AdifImportJob(options).run().error.isEmpty());
    QCOMPARE(readAll(companionPath), companion);
    QCOMPARE(readAll(book.file.filePath()), log);
}

QTEST_GUILESS_MAIN(TestAdifInterchange)
#include "tst_adifinterchange.moc"

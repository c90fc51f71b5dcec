// SPDX-License-Identifier: GPL-3.0-or-later
// The ADIF file read as a stream: the reader in pieces against the reader on the whole file, the
// fingerprint index, and the import into a logbook file on disk (completed, cancelled, failed).
#include "logbook/adif.h"
#include "logbook/adifimport.h"
#include "logbook/adiflogbook.h"
#include "logbook/contactindex.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "smalldisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

const QTimeZone Berlin("Europe/Berlin");

QByteArray described(const AdifParseResult& r)
{
    QByteArray out;
    for (const AdifRecord& record : r.records) {
        out += '[';
        for (const auto& [name, value] : record.fields)
            out += name + '=' + value + ';';
        out += "]\n";
    }
    out += r.complete ? "complete"
                      : "fault at " + QByteArray::number(r.faultOffset) + " line " + QByteArray::number(r.faultLine) +
                            ": " + r.fault;
    return out;
}

AdifParseResult parsedInPieces(const QByteArray& bytes, qsizetype piece)
{
    AdifParseResult result;
    AdifStreamParser parser([&result](const AdifRecord& record) { result.records.append(record); });
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (!parser.feed(QByteArrayView(bytes.constData() + at, std::min(piece, bytes.size() - at))))
            break;
    }
    parser.finish();
    result.complete = parser.complete();
    result.faultOffset = parser.faultOffset();
    result.faultLine = parser.faultLine();
    result.fault = parser.fault();
    return result;
}

QByteArray record(const QByteArray& call, const QByteArray& date, const QByteArray& time,
                  const QByteArray& name = QByteArray())
{
    QByteArray r = adifField("CALL", call) + adifField("QSO_DATE", date) + adifField("TIME_ON", time);
    if (!name.isEmpty())
        r += adifField("NAME", name);
    return r + "<EOR>\n";
}

QByteArray logRecordBytes(const QByteArray& call, const QByteArray& date, const QByteArray& time)
{
    return logRecordToBytes(makeLogRecord({call, "", "", date, time, ""}));
}

QByteArrayList callsIn(const QByteArray& log)
{
    QByteArrayList calls;
    for (qsizetype at = 0; at + LogRecordSize <= log.size(); at += LogRecordSize)
        calls.append(logRecordTexts(logRecordFromBytes(log.constData() + at)).Call.trimmed());
    return calls;
}

// A logbook and an ADIF file in a temporary folder, and the import of one into the other.
struct Files
{
    QTemporaryDir dir;
    QString log() const { return dir.filePath(QStringLiteral("VkLbook.log")); }
    QString adif() const { return dir.filePath(QStringLiteral("in.adi")); }
    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QByteArray read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    AdifImportJob::Options options(ContactIndex::Fingerprint fingerprint = ContactIndex::defaultFingerprint) const
    {
        AdifImportJob::Options o;
        o.adifPath = adif();
        o.logBookPath = log();
        o.timesInUtc = true;
        o.localZone = Berlin;
        o.fingerprint = std::move(fingerprint);
        return o;
    }
};

const QByteArray Header = "test file\n<ADIF_VER:5>3.1.4\n<EOH>\n";

} // namespace

class TestAdifStream : public QObject
{
    Q_OBJECT

private slots:
    void piecesReadAsTheWhole_data();
    void piecesReadAsTheWhole();
    void longValuesAndTags();
    void indexConfirmsEveryMatch();
    void importAppendsTheNewContacts();
    void sharedFingerprintsDropNoContact();
    void cancelLeavesTheLogbookAsItWas();
    void failedWriteLeavesTheLogbookAsItWas();
};

void TestAdifStream::piecesReadAsTheWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addRow("a header, fields, text between")
        << Header + "<call:6>pa3abc <Band:3>20m\r\n<qso_date:8>20240115 <NAME:3>Jan<APP_X>\n<eor>\n" +
               record("G4XYZ", "20240115", "1200");
    QTest::addRow("a byte-order mark and blank lines, no header")
        << QByteArray("\xEF\xBB\xBF\r\n\n<CALL:5>G4XYZ<EOR>\r\n");
    QTest::addRow("a byte-order mark and then text: a header")
        << QByteArray("\xEF\xBB\xBFhead\n<EOH><CALL:5>G4XYZ<EOR>");
    QTest::addRow("type indicators, a value with '<' and '>'")
        << QByteArray("<CALL:6:S>PA3ABC<COMMENT:9:S>a<b>c\nd<e<EOR>");
    QTest::addRow("a length running past the end") << Header + record("G4XYZ", "20240115", "1200") + "<NAME:40>Bob";
    QTest::addRow("a tag not closed") << Header + record("G4XYZ", "20240115", "1200") + "\n\n<NAME:3";
    QTest::addRow("a length that is no number") << Header + "<CALL:5>G4XYZ<EOR>\n<CALL:five>G4AAA<EOR>\n";
    QTest::addRow("a missing <EOR> at the end") << Header + "<CALL:5>G4XYZ<EOR>\n\n<CALL:5>G4AAA<NAME:3>Bob\n";
    QTest::addRow("a header without <EOH>") << QByteArray("no ADIF here\n<CALL:5>G4XYZ<EOR>\n");
    QTest::addRow("an empty file") << QByteArray();
    QTest::addRow("blanks only") << QByteArray(" \r\n\t ");
}

// Wherever the pieces end (inside a tag, a length, a value, the byte-order mark), the records, the
// fault and its line and byte are those of the whole file read at once.
void TestAdifStream::piecesReadAsTheWhole()
{
    QFETCH(QByteArray, file);
    const QByteArray whole = described(parseAdif(file));
    for (qsizetype piece : {1, 2, 3, 5, 8, 64})
        QCOMPARE(described(parsedInPieces(file, piece)), whole);
}

void TestAdifStream::longValuesAndTags()
{
    // A value of a megabyte, coming in small pieces, keeps its first 4 KiB, cut where a character
    // begins; the field after it is read as usual.
    const QByteArray euro = "\xE2\x82\xAC";
    QByteArray value = QByteArray(AdifStreamParser::ValueLimit - 1, 'a') + euro + QByteArray(1024 * 1024, 'b');
    const QByteArray file = "<COMMENT:" + QByteArray::number(value.size()) + '>' + value + "<CALL:5>G4XYZ<EOR>";
    const AdifParseResult r = parsedInPieces(file, 1000);
    QVERIFY(r.complete);
    QCOMPARE(r.records.size(), 1);
    QCOMPARE(r.records.at(0).value("COMMENT"), QByteArray(AdifStreamParser::ValueLimit - 1, 'a'));
    QCOMPARE(r.records.at(0).value("CALL"), QByteArray("G4XYZ"));

    // A '<' followed by more than a tag's worth of bytes without '>' is a damaged file, not a
    // tag to be kept whole in memory.
    const QByteArray open = "<CALL:5>G4XYZ<EOR>\n<" + QByteArray(1024 * 1024, 'x');
    const AdifParseResult t = parsedInPieces(open + '>', 4096);
    QVERIFY(!t.complete);
    QCOMPARE(t.records.size(), 1);
    QCOMPARE(t.faultLine, 2);
    QCOMPARE(t.faultOffset, qsizetype(19));
    QVERIFY(t.fault.contains("not closed by '>'"));
}

void TestAdifStream::indexConfirmsEveryMatch()
{
    // Every key has the same fingerprint: each lookup meets every record, and only the one that is
    // confirmed counts.
    ContactIndex index([](const QByteArray&) { return quint64(42); });
    const QByteArrayList keys = {"PA3ABC\n1", "G4XYZ\n2", "DL1ABC\n3"};
    for (int n = 0; n < keys.size(); ++n) {
        const QByteArray& key = keys.at(n);
        QCOMPARE(index.find(index.fingerprint(key), [&](qint32 r) { return keys.at(r) == key; }), -1);
        index.insert(index.fingerprint(key), n);
    }
    QList<qint32> asked;
    QCOMPARE(index.find(42,
                        [&](qint32 r) {
                            asked.append(r);
                            return keys.at(r) == "DL1ABC\n3";
                        }),
             2);
    QCOMPARE(asked, (QList<qint32>{0, 1, 2}));
    QCOMPARE(index.find(42, [](qint32) { return false; }), -1);

    // Many keys through the real fingerprint: each found where it was put, growing past the first
    // table, and a key not in it is not found.
    ContactIndex big;
    constexpr int Many = 300000;
    for (int n = 0; n < Many; ++n)
        big.insert(big.fingerprint(QByteArray::number(n)), n);
    QCOMPARE(big.size(), qint64(Many));
    for (int n : {0, 1, 65535, 65536, 123456, Many - 1}) {
        const QByteArray key = QByteArray::number(n);
        QCOMPARE(big.find(big.fingerprint(key), [&](qint32 r) { return QByteArray::number(r) == key; }), n);
    }
    QCOMPARE(big.find(big.fingerprint("none"), [](qint32 r) { return r < 0; }), -1);
    // About ten bytes a contact.
    QVERIFY2(big.bytes() <= qint64(Many) * 16, QByteArray::number(big.bytes()).constData());
}

void TestAdifStream::importAppendsTheNewContacts()
{
    Files f;
    QVERIFY(f.dir.isValid());
    // A logbook of two records and a damaged tail of 10 bytes, which the first new record replaces.
    const QByteArray old =
        logRecordBytes("PA3ABC", "2024-01-15", "08:58:22 UTC") + logRecordBytes("G4XYZ", "2024-01-15", "12:00:00 UTC");
    f.write(f.log(), old + QByteArray(10, 'z'));
    f.write(f.adif(), Header + record("pa3abc", "20240115", "085822") + record("F5ABC", "20240116", "0900", "Marc") +
                          "<NAME:3>Ann<EOR>\n" + record("f5abc", "20240116", "090000") +
                          record("DL1ABC", "20240117", "1000") + "<CALL:5>ON4AA<NAME:99>x");
    AdifImportJob job(f.options());
    const AdifImportJob::Summary s = job.run();
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QVERIFY(!s.cancelled);
    QCOMPARE(s.imported, 2);
    QCOMPARE(s.duplicates, 2); // one against the logbook, one against an earlier record of the file
    QCOMPARE(s.withoutCall, 1);
    QCOMPARE(s.appended, 2);
    QVERIFY(!s.complete);
    QCOMPARE(s.faultLine, 9);
    QVERIFY(s.fault.contains("runs past the end"));
    const QByteArray log = f.read(f.log());
    QCOMPARE(log.size(), 4 * LogRecordSize);
    QCOMPARE(log.left(old.size()), old);
    QCOMPARE(callsIn(log), (QByteArrayList{"PA3ABC", "G4XYZ", "F5ABC", "DL1ABC"}));
    const LogRecordTexts f5 = logRecordTexts(logRecordFromBytes(log.constData() + 2 * LogRecordSize));
    QCOMPARE(f5.Name.trimmed(), QByteArray("Marc"));
    QCOMPARE(f5.Date, QByteArray("2024-01-16 "));
    QCOMPARE(f5.Time, QByteArray("09:00:00 UTC"));
    QCOMPARE(job.stage(), AdifImportJob::Stage::Done);
    QCOMPARE(job.bytesRead(), job.bytesTotal());

    // The same file again: nothing new, the logbook untouched.
    const AdifImportJob::Summary again = AdifImportJob(f.options()).run();
    QCOMPARE(again.imported, 0);
    QCOMPARE(again.duplicates, 4);
    QCOMPARE(f.read(f.log()), log);
}

// Contacts that share a fingerprint, with the logbook's and with each other: every match is read
// back from the logbook (or from the records not yet written) and only a real duplicate is skipped.
void TestAdifStream::sharedFingerprintsDropNoContact()
{
    Files f;
    QVERIFY(f.dir.isValid());
    f.write(f.log(), logRecordBytes("PA3ABC", "2024-01-15", "08:58:22 UTC"));
    QByteArray adif = Header;
    constexpr int Contacts = 4500; // more than one batch of records is written while reading
    for (int n = 0; n < Contacts; ++n)
        adif += record("G" + QByteArray::number(n), "20240115", "1200");
    const QByteArray last = "G" + QByteArray::number(Contacts - 1);
    adif +=
        record("PA3ABC", "20240115", "085822") + record(last, "20240115", "1200") + record(last, "20240115", "1201");
    f.write(f.adif(), adif);
    // 256 fingerprints for all: each contact shares its fingerprint with about 18 others, some of
    // them with the logbook's record.
    auto fewValues = [](const QByteArray& key) { return quint64(qHash(key) % 256) * 0x0101010101010101ULL; };
    const AdifImportJob::Summary s = AdifImportJob(f.options(fewValues)).run();
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(s.imported, Contacts + 1);
    QCOMPARE(s.duplicates, 2);
    const QByteArrayList calls = callsIn(f.read(f.log()));
    QCOMPARE(calls.size(), Contacts + 2);
    QCOMPARE(calls.at(1), QByteArray("G0"));
    QCOMPARE(calls.at(Contacts), last);
    QCOMPARE(calls.last(), last);
}

void TestAdifStream::cancelLeavesTheLogbookAsItWas()
{
    Files f;
    QVERIFY(f.dir.isValid());
    const QByteArray old = logRecordBytes("PA3ABC", "2024-01-15", "08:58:22 UTC") + QByteArray(17, '\x01');
    f.write(f.log(), old);
    QByteArray adif = Header;
    for (int n = 0; n < 20000; ++n)
        adif += record("G" + QByteArray::number(n), "20240115", "1200");
    f.write(f.adif(), adif);
    AdifImportJob job(f.options());
    // Cancelled after the second piece, once records are on disk.
    int pieces = 0;
    AdifImportJob::setPieceHook([&](const AdifImportJob&) {
        if (++pieces == 2) {
            QVERIFY(f.read(f.log()).size() > old.size());
            job.cancel();
        }
    });
    const AdifImportJob::Summary s = job.run();
    AdifImportJob::setPieceHook({});
    QCOMPARE(pieces, 2);
    QVERIFY(s.cancelled);
    QVERIFY(s.error.isEmpty());
    QCOMPARE(s.appended, 0);
    QCOMPARE(f.read(f.log()), old);
}

// A disk that fills up during the import: the logbook is cut back to what it was and says why.
void TestAdifStream::failedWriteLeavesTheLogbookAsItWas()
{
    SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root");
    Files f;
    QVERIFY(f.dir.isValid());
    QByteArray adif = Header;
    for (int n = 0; n < 20000; ++n)
        adif += record("G" + QByteArray::number(n), "20240115", "1200");
    f.write(f.adif(), adif);
    const QString log = disk.file(QStringLiteral("VkLbook.log"));
    const QByteArray old = logRecordBytes("PA3ABC", "2024-01-15", "08:58:22 UTC");
    f.write(log, old);
    AdifImportJob::Options options = f.options();
    options.logBookPath = log;
    const AdifImportJob::Summary s = AdifImportJob(options).run();
    QVERIFY(!s.cancelled);
    QVERIFY2(s.error.contains(QStringLiteral("Cannot write")), qPrintable(s.error));
    QCOMPARE(s.appended, 0);
    QCOMPARE(f.read(log), old);
}

QTEST_GUILESS_MAIN(TestAdifStream)
#include "tst_adifstream.moc"

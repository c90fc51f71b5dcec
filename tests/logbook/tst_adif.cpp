// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif.h"
#include "logbook/adiflogbook.h"
#include "logbook/logrecordio.h"
#include "logbook/logtime.h"

#include <QTest>

using Texts = QList<LogRecordTexts>;

// Registers the list type with Qt's meta-type system, through which addColumn<Texts> and
// QFETCH(Texts, ...) store and fetch the table values of the data-driven tests.
Q_DECLARE_METATYPE(Texts)

namespace {

// The zone is passed explicitly to the export and import calls, so the expected times do not
// depend on the zone of the machine running the tests. Berlin is one hour ahead of UTC in winter
// and two in summer, which gives both offsets and both clock changes to test with.
const QTimeZone Berlin("Europe/Berlin");

// The texts go into a record and are read out again. An expectation built this way carries
// whatever cutting or padding the record does, and so compares equal to the texts of an imported
// record.
LogRecordTexts contact(const QByteArray& call, const QByteArray& name, const QByteArray& qth, const QByteArray& date,
                       const QByteArray& time, const QByteArray& info)
{
    return logRecordTexts(makeLogRecord({call, name, qth, date, time, info}));
}

QList<LogRecord> records(const Texts& texts)
{
    QList<LogRecord> list;
    for (const LogRecordTexts& t : texts)
        list.append(makeLogRecord(t));
    return list;
}

Texts textsOf(const QList<LogRecord>& list)
{
    Texts texts;
    for (const LogRecord& r : list)
        texts.append(logRecordTexts(r));
    return texts;
}

// Joins the texts into one line per contact, in list order. Comparing these strings instead of the
// lists makes a failing QCOMPARE print the contacts, and the bars and brackets make trailing
// spaces visible.
QByteArray shown(const Texts& texts)
{
    QByteArray out;
    for (const LogRecordTexts& t : texts)
        out += '[' + t.Call + '|' + t.Name + '|' + t.QTH + '|' + t.Date + '|' + t.Time + '|' + t.Info + "]\n";
    return out;
}

const QByteArray Header = "Varnek logbook export\n<ADIF_VER:5>3.1.4\n<EOH>\n";

} // namespace

// Checks the conversion between logbook records and ADIF text in memory, without a logbook file.
// Export is compared with exact bytes, import with expected contacts and counters, and roundTrip
// joins the two. A slot whose name ends in _data fills a table, and Qt Test runs the slot of the
// same name once per row, so a new case is usually just a new row.
class TestAdif : public QObject
{
    Q_OBJECT

private slots:
    void exportedFile();
    void exportConvertsLocalTimesToUtc_data();
    void exportConvertsLocalTimesToUtc();
    void roundTrip_data();
    void roundTrip();
    void import_data();
    void import();
    void malformedFiles_data();
    void malformedFiles();
};

void TestAdif::exportedFile()
{
    // The first contact is complete and already in UTC. The second has a date that cannot be read
    // and no time: it is still written, without QSO_DATE and TIME_ON, which is why written is 2
    // and withoutDateTime is 1.
    const Texts log{contact("PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "08:58:22 UTC", "nice QSO"),
                    contact("DL1ABC", "J\xFCrgen", "", "yesterday", "", "")};
    // A winter time in Berlin, so 10:00:05 has to appear in the header as 090005 UTC. The space
    // after the own call in the next statement must not reach the file: STATION_CALLSIGN has
    // length 6.
    const QDateTime created(QDate(2024, 1, 16), QTime(10, 0, 5), Berlin);
    const AdifExport out = logBookToAdif(records(log), "PA0XYZ ", created, Berlin);
    QCOMPARE(out.written, 2);
    QCOMPARE(out.withoutDateTime, 1);

    // Field order, the single spaces between fields and the line ends are part of the expectation.
    // Empty texts give no field at all: the second contact has neither QTH nor COMMENT.
    const QByteArray expected = "Varnek logbook export\n"
                                "<ADIF_VER:5>3.1.4\n"
                                "<PROGRAMID:6>Varnek\n"
                                "<PROGRAMVERSION:3>1.0\n"
                                "<CREATED_TIMESTAMP:15>20240116 090005\n"
                                "<EOH>\n"
                                "<CALL:6>PA3ABC <QSO_DATE:8>20240115 <TIME_ON:6>085822 <MODE:3>PAC <NAME:3>Jan "
                                "<QTH:7>Utrecht <COMMENT:8>nice QSO <STATION_CALLSIGN:6>PA0XYZ <EOR>\n"
                                // The u with diaeresis is two bytes in UTF-8, and the length counts them.
                                "<CALL:6>DL1ABC <MODE:3>PAC <NAME:7>J\xC3\xBCrgen <STATION_CALLSIGN:6>PA0XYZ <EOR>\n";
    QCOMPARE(out.bytes, expected);
    QVERIFY(!out.bytes.contains("SUBMODE"));
}

void TestAdif::exportConvertsLocalTimesToUtc_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QByteArray>("fields");
    // CET is one hour ahead, so 09:58:22 becomes 08:58:22. The spaces after date and time must not
    // disturb the reading.
    QTest::addRow("winter, CET") << QByteArray("2024-01-15 ") << QByteArray("09:58:22 ")
                                 << QByteArray("<QSO_DATE:8>20240115 <TIME_ON:6>085822");
    // On this day the clocks jump from 02:00 to 03:00. 01:30 still has the winter offset of one
    // hour and becomes 00:30; 03:30 in the next row has the summer offset of two and becomes
    // 01:30.
    QTest::addRow("last hour before the spring change") << QByteArray("2024-03-31") << QByteArray("01:30:00")
                                                        << QByteArray("<QSO_DATE:8>20240331 <TIME_ON:6>003000");
    QTest::addRow("first hour after the spring change") << QByteArray("2024-03-31") << QByteArray("03:30:00")
                                                        << QByteArray("<QSO_DATE:8>20240331 <TIME_ON:6>013000");
    // Two hours back from 01:15 crosses midnight, so the date has to move to 30 June together with
    // the time.
    QTest::addRow("summer, CEST, date goes back") << QByteArray("2024-07-01") << QByteArray("01:15:00")
                                                  << QByteArray("<QSO_DATE:8>20240630 <TIME_ON:6>231500");
    // 03:30 lies after the hour that occurs twice on this day, so its offset is one hour again,
    // without ambiguity.
    QTest::addRow("after the autumn change") << QByteArray("2024-10-27") << QByteArray("03:30:00")
                                             << QByteArray("<QSO_DATE:8>20241027 <TIME_ON:6>023000");
    // The suffix in the time text decides: the same date and time as in the summer row stay as
    // they are.
    QTest::addRow("UTC record is not converted") << QByteArray("2024-07-01") << QByteArray("01:15:00 UTC")
                                                 << QByteArray("<QSO_DATE:8>20240701 <TIME_ON:6>011500");
}

void TestAdif::exportConvertsLocalTimesToUtc()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QByteArray, fields);
    // No own call is given, so the expected text can run from CALL through the date and MODE
    // straight to <EOR>; a stray empty field would break the match. The creation time is left
    // invalid, as the header is not looked at here.
    const AdifExport out = logBookToAdif(records({contact("PA3ABC", "", "", date, time, "")}), "", QDateTime(), Berlin);
    QVERIFY2(out.bytes.contains("<CALL:6>PA3ABC " + fields + " <MODE:3>PAC <EOR>"), out.bytes.constData());
    QCOMPARE(out.withoutDateTime, 0);
}

void TestAdif::roundTrip_data()
{
    QTest::addColumn<Texts>("log");
    QTest::addColumn<bool>("timesInUtc");
    QTest::addColumn<int>("withoutDateTime");

    QTest::addRow("UTC records") << Texts{contact("PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "08:58:22 UTC", "tnx"),
                                          contact("G4XYZ", "Bob", "Leeds", "2024-07-01 ", "23:59:59 UTC", "")}
                                 << true << 0;
    // The two times lie on either side of the spring change, so they leave with different offsets
    // and must return with the same ones. The later contact stands first, which also shows that
    // the order of the list is kept.
    QTest::addRow("local records with Times In UTC OFF")
        << Texts{contact("PA3ABC", "Jan", "Utrecht", "2024-03-31 ", "03:30:00 ", "after the change"),
                 contact("PA3ABC", "Jan", "Utrecht", "2024-03-31 ", "01:30:00 ", "before the change")}
        << false << 0;
    // Some literals are split in two because a hex escape takes in as many hex digits as follow:
    // without the split, the e after \xDF would become part of the number.
    QTest::addRow("Latin-1 names") << Texts{contact("DL1ABC", "J\xFCrgen", "M\xFCnchen", "2024-01-15 ", "08:58:22 UTC",
                                                    "Gr\xFC\xDF" "e, 73"),
                                            contact("F5ABC", "Fran\xE7ois", "Orl\xE9" "ans", "2024-01-15 ",
                                                    "09:00:00 UTC", "")}
                                   << true << 0;
    QTest::addRow("empty fields") << Texts{contact("PA3ABC", "", "", "2024-01-15 ", "08:58:22 UTC", "")} << true << 0;
    // A contact without a moment must still be exported, imported, and recognised as a duplicate
    // the second time.
    QTest::addRow("record without date") << Texts{contact("PA3ABC", "Jan", "Utrecht", "", "", "no time taken")}
                                         << true << 1;
    QTest::addRow("every field full") << Texts{contact("PA3ABCDE", "Nameofsixteench", "Qthoftwentycharacter",
                                                       "2024-01-15 ", "08:58:22 UTC", QByteArray(50, 'i'))}
                                      << true << 0;
}

void TestAdif::roundTrip()
{
    QFETCH(Texts, log);
    QFETCH(bool, timesInUtc);
    QFETCH(int, withoutDateTime);
    // The creation time may vary from run to run, since it goes into the header and the import
    // compares contacts only.
    const AdifExport out = logBookToAdif(records(log), "PA0XYZ", QDateTime::currentDateTimeUtc(), Berlin);
    QCOMPARE(out.written, int(log.size()));
    QCOMPARE(out.withoutDateTime, withoutDateTime);

    // The existing list is empty, so nothing may count as a duplicate yet. The second import
    // further down gets these results as its existing list.
    const AdifImport in = adifToLogBook(out.bytes, {}, timesInUtc, Berlin);
    QVERIFY(in.parse.complete);
    QCOMPARE(in.withoutCall, 0);
    QCOMPARE(in.duplicates, 0);
    QCOMPARE(shown(textsOf(in.records)), shown(log));

    // The same file again adds nothing: every record is a duplicate now.
    const AdifImport again = adifToLogBook(out.bytes, in.records, timesInUtc, Berlin);
    QCOMPARE(again.records.size(), 0);
    QCOMPARE(again.duplicates, int(log.size()));
}

void TestAdif::import_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Texts>("existing");
    QTest::addColumn<bool>("timesInUtc");
    QTest::addColumn<Texts>("imported");
    QTest::addColumn<int>("withoutCall");
    QTest::addColumn<int>("duplicates");

    const QByteArray d = "2024-01-15 ";
    // Field names are matched without regard to case, and the call is stored in capitals. Fields
    // may follow each other with or without a gap, a tag without a length is skipped, and the last
    // record needs no line end.
    QTest::addRow("names in any case, unknown fields and text between skipped")
        << Header + "<call:6>pa3abc <Band:3>20m <qso_date:8>20240115 <Time_On:6>085822 <freq:6>14.101\n"
                    "<NAME:3>Jan<QTH:7>Utrecht<comment:4>tnx!<APP_X_FLAG>\n<eor>"
        << Texts{} << true << Texts{contact("PA3ABC", "Jan", "Utrecht", d, "08:58:22 UTC", "tnx!")} << 0 << 0;
    // The file starts with a tag, so no header is expected and no <EOH> is missed. The letter
    // after the second colon is ignored, and a time of four digits gets 00 as its seconds.
    QTest::addRow("a file without header, type indicators")
        << QByteArray("<CALL:6:S>PA3ABC<QSO_DATE:8:D>20240115<TIME_ON:4:T>0858<EOR>") << Texts{} << true
        << Texts{contact("PA3ABC", "", "", d, "08:58:00 UTC", "")} << 0 << 0;
    // In the second record NOTES comes first in the file and COMMENT still wins, so the choice
    // does not follow the order of the fields.
    QTest::addRow("NOTES when there is no COMMENT, COMMENT before NOTES")
        << Header + "<CALL:5>G4XYZ<NOTES:5>notes<EOR><CALL:5>G4XYZ<QSO_DATE:8>20240115<TIME_ON:4>1200"
                    "<NOTES:5>notes<COMMENT:7>comment<EOR>"
        << Texts{} << true
        << Texts{contact("G4XYZ", "", "", "", "", "notes"), contact("G4XYZ", "", "", d, "12:00:00 UTC", "comment")}
        << 0 << 0;
    // A missing CALL and one of length 0 count alike, which makes 2, and neither stops the reading
    // of the contact after them.
    QTest::addRow("a record without CALL or with an empty one is counted")
        << Header + "<NAME:3>Jan<EOR><CALL:0><NAME:3>Ann<EOR><CALL:5>G4XYZ<EOR>" << Texts{} << true
        << Texts{contact("G4XYZ", "", "", "", "", "")} << 2 << 0;
    // The existing record is 09:58:22 in Berlin, which is 08:58:22 UTC, the moment of the file's
    // first contact. Case and name make no difference to the match; one second does, so the second
    // contact is new.
    QTest::addRow("duplicate of a local record at the same moment")
        << Header + "<CALL:6>PA3ABC<QSO_DATE:8>20240115<TIME_ON:6>085822<EOR>"
                    "<CALL:6>PA3ABC<QSO_DATE:8>20240115<TIME_ON:6>085823<EOR>"
        << Texts{contact("pa3abc", "Jan", "", "2024-01-15", "09:58:22", "")} << true
        << Texts{contact("PA3ABC", "", "", d, "08:58:23 UTC", "")} << 0 << 1;
    // 1200 and 120000 are the same moment. The first of the two stays as it was read: the name in
    // the second is dropped with it, not merged in.
    QTest::addRow("the same contact twice in one file")
        << Header + "<CALL:5>G4XYZ<QSO_DATE:8>20240115<TIME_ON:4>1200<EOR>"
                    "<CALL:5>g4xyz<QSO_DATE:8>20240115<TIME_ON:6>120000<NAME:3>Bob<EOR>"
        << Texts{} << true << Texts{contact("G4XYZ", "", "", d, "12:00:00 UTC", "")} << 0 << 1;
    // 23:15 UTC is 01:15 on the next day in Berlin. The stored time then has a space where a UTC
    // record has its suffix.
    QTest::addRow("Times In UTC OFF stores local time")
        << Header + "<CALL:5>G4XYZ<QSO_DATE:8>20240630<TIME_ON:6>231500<EOR>" << Texts{} << false
        << Texts{contact("G4XYZ", "", "", "2024-07-01 ", "01:15:00 ", "")} << 0 << 0;
    // The encoding is chosen value by value. The name is valid UTF-8; the lone \xFC in the QTH is
    // not, so that value is read as Latin-1. The three bytes of the euro sign have no Latin-1
    // character and become one question mark.
    QTest::addRow("UTF-8 read as UTF-8, other bytes as Latin-1")
        << Header + "<CALL:6>DL1ABC<NAME:7>J\xC3\xBCrgen<QTH:7>M\xFCnchen<COMMENT:8>\xE2\x82\xAC 5 ok<EOR>" << Texts{}
        << true << Texts{contact("DL1ABC", "J\xFCrgen", "M\xFCnchen", "", "", "? 5 ok")} << 0 << 0;
    // The calls, names, QTHs and comments of 10, 20, 25 and 55 characters end up as 8, 16, 20 and
    // 50.
    QTest::addRow("cut to the fields' lengths")
        << Header + "<CALL:10>PA3ABCDEFG<NAME:20>Abcdefghijklmnopqrst<QTH:25>Abcdefghijklmnopqrstuvwxy<COMMENT:55>" +
               QByteArray(55, 'c') + "<EOR>"
        << Texts{} << true
        << Texts{contact("PA3ABCDE", "Abcdefghijklmnop", "Abcdefghijklmnopqrst", "", "", QByteArray(50, 'c'))} << 0
        << 0;
    QTest::addRow("a date without a time is kept") << Header + "<CALL:5>G4XYZ<QSO_DATE:8>20240115<EOR>" << Texts{}
                                                   << true << Texts{contact("G4XYZ", "", "", d, "", "")} << 0 << 0;
    // Hour 25 and minute 61 do not exist. The time is dropped, the date stays, and the file still
    // counts as read completely.
    QTest::addRow("a time that is no time is left out")
        << Header + "<CALL:5>G4XYZ<QSO_DATE:8>20240115<TIME_ON:6>256100<EOR>" << Texts{} << true
        << Texts{contact("G4XYZ", "", "", d, "", "")} << 0 << 0;
    // Text before the first tag makes this a header, so the CALL in front of <EOH> must not leak
    // into the first contact.
    QTest::addRow("header fields are no record")
        << QByteArray("made by hand <PROGRAMID:4>Test <CALL:5>G9AAA <EOH> <CALL:5>G4XYZ <EOR>") << Texts{} << true
        << Texts{contact("G4XYZ", "", "", "", "", "")} << 0 << 0;
    // The mark and the line break come before the first tag. Taken for header text, they would
    // make the reader look for an <EOH> that is not there.
    QTest::addRow("a byte-order mark and blank lines make no header")
        << QByteArray("\xEF\xBB\xBF\r\n<CALL:5>G4XYZ<EOR>\r\n") << Texts{} << true
        << Texts{contact("G4XYZ", "", "", "", "", "")} << 0 << 0;
}

void TestAdif::import()
{
    QFETCH(QByteArray, file);
    QFETCH(Texts, existing);
    QFETCH(bool, timesInUtc);
    QFETCH(Texts, imported);
    QFETCH(int, withoutCall);
    QFETCH(int, duplicates);
    const AdifImport in = adifToLogBook(file, records(existing), timesInUtc, Berlin);
    // Odd values in the rows above are no faults of the file. The fault text is printed if the
    // parser stops early.
    QVERIFY2(in.parse.complete, in.parse.fault.constData());
    QCOMPARE(shown(textsOf(in.records)), shown(imported));
    QCOMPARE(in.withoutCall, withoutCall);
    QCOMPARE(in.duplicates, duplicates);
}

void TestAdif::malformedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("calls"); // the records read before the fault
    // The line counts from 1, and 0 stands for no fault.
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("fault");

    QTest::addRow("a length running past the end")
        << Header + "<CALL:5>G4XYZ<EOR>\n<CALL:5>G4AAA<NAME:40>Bob<EOR>\n" << QByteArrayList{"G4XYZ"} << 5
        << QByteArray("runs past the end");
    QTest::addRow("a missing <EOR> at the end") << Header + "<CALL:5>G4XYZ<EOR>\n<CALL:5>G4AAA<NAME:3>Bob\n"
                                                << QByteArrayList{"G4XYZ"} << 5 << QByteArray("not closed by <EOR>");
    QTest::addRow("a tag not closed") << Header + "<CALL:5>G4XYZ<EOR>\n<CALL:5>G4AAA<EOR>\n<NAME:3"
                                      << QByteArrayList{"G4XYZ", "G4AAA"} << 6 << QByteArray("not closed by '>'");
    // The contact with the bad length is not delivered, although its <EOR> follows.
    QTest::addRow("a length that is no number") << Header + "<CALL:5>G4XYZ<EOR>\n<CALL:five>G4AAA<EOR>\n"
                                                 << QByteArrayList{"G4XYZ"} << 5 << QByteArray("not a number");
    QTest::addRow("a header without <EOH>") << QByteArray("no ADIF here\n<CALL:5>G4XYZ<EOR>\n") << QByteArrayList{}
                                            << 1 << QByteArray("header is not closed");
    QTest::addRow("an empty file is no fault") << QByteArray() << QByteArrayList{} << 0 << QByteArray();
}

void TestAdif::malformedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, calls);
    QFETCH(int, line);
    QFETCH(QByteArray, fault);
    const AdifImport in = adifToLogBook(file, {}, true, Berlin);
    QByteArrayList read;
    for (const LogRecord& r : in.records)
        read.append(logRecordTexts(r).Call.trimmed());
    // Contacts completed before the fault are still handed over, so a caller has to look at
    // parse.complete to know whether it got the whole file.
    QCOMPARE(read, calls);
    QCOMPARE(in.parse.complete, fault.isEmpty());
    QCOMPARE(in.parse.faultLine, line);
    // The row holds only a part of the message. An empty part is contained in every text, so for a
    // file without fault the checks on complete and faultLine do the work.
    QVERIFY2(in.parse.fault.contains(fault), in.parse.fault.constData());
}

QTEST_GUILESS_MAIN(TestAdif)
#include "tst_adif.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logrecordio.h"

#include <QTest>

// These tests pin the 124-byte form of a log record: six fields, each a length byte followed by a
// fixed number of bytes. The expected bytes are laid out by hand, so the same mistake in writing
// and reading cannot cancel itself out. Call, name and QTH are padded with blanks to their full
// size, while date, time and info keep their own length and are followed by zeros. The
// table-driven tests address a field by its place in that order or by the offset of its length
// byte, so their lists of fields and offsets must stay in step.
class TestLogRecord : public QObject
{
    Q_OBJECT

private slots:
    void bytesWrittenByHand();
    void readsBytesWrittenByHand();
    void fieldStorage_data();
    void fieldStorage();
    void damagedLengthIsClampedToCapacity_data();
    void damagedLengthIsClampedToCapacity();
    void roundTrip();
};

namespace {

// A record laid out byte for byte: length byte, characters, zero filler, for each of the six fields.
QByteArray handRecord(const QByteArray& call, const QByteArray& name, const QByteArray& qth, const QByteArray& date,
                      const QByteArray& time, const QByteArray& info)
{
    QByteArray bytes;
    // The text may not be longer than the capacity, or the filler count turns negative and every
    // later field shifts.
    auto field = [&bytes](const QByteArray& text, int capacity) {
        bytes += char(text.size());
        bytes += text;
        bytes += QByteArray(capacity - text.size(), '\0');
    };
    // With a length byte each, the fields take 9, 17, 21, 13, 13 and 51 bytes, 124 together.
    field(call, 8);
    field(name, 16);
    field(qth, 20);
    field(date, 12);
    field(time, 12);
    field(info, 50);
    return bytes;
}

} // namespace

void TestLogRecord::bytesWrittenByHand()
{
    const LogRecord record = makeLogRecord({"PA3ABC", "Jan", "Utrecht", "12-3-2024 ", "14:05:09 ", "599 TNX"});
    // Starting from zeros leaves the unused tail of a field as the writer must leave it: the date
    // fills bytes 48 to 57, so 58 and 59 stay zero.
    QByteArray expected(124, '\0');
    // The padding counts as text: the call has 6 characters but its length byte says 8.
    expected[0] = 8;
    expected.replace(1, 8, "PA3ABC  ");
    expected[9] = 16;
    expected.replace(10, 16, "Jan             ");
    expected[26] = 20;
    expected.replace(27, 20, "Utrecht             ");
    expected[47] = 10;
    expected.replace(48, 10, "12-3-2024 ");
    expected[60] = 9;
    expected.replace(61, 9, "14:05:09 ");
    expected[73] = 7;
    expected.replace(74, 7, "599 TNX");
    // A replacement text of the wrong length would shift everything after it; this catches a slip
    // in the expected bytes themselves.
    QCOMPARE(expected.size(), 124);
    QCOMPARE(logRecordToBytes(record), expected);
}

void TestLogRecord::readsBytesWrittenByHand()
{
    // The date has 6 of its 12 bytes in use and the time none, so the reader must go by the length
    // byte and not return the zero filler. Padding blanks, in contrast, come back untrimmed.
    const QByteArray bytes = handRecord("DL1XYZ  ", "Hans            ", "Berlin              ", "1.2.24", "", "QSL via buro");
    QCOMPARE(bytes.size(), 124);
    const LogRecordTexts texts = logRecordTexts(logRecordFromBytes(bytes));
    QCOMPARE(texts.Call, QByteArray("DL1XYZ  "));
    QCOMPARE(texts.Name, QByteArray("Hans            "));
    QCOMPARE(texts.QTH, QByteArray("Berlin              "));
    QCOMPARE(texts.Date, QByteArray("1.2.24"));
    QCOMPARE(texts.Time, QByteArray());
    QCOMPARE(texts.Info, QByteArray("QSL via buro"));
}

void TestLogRecord::fieldStorage_data()
{
    // Index of the field in record order, from 0 for Call to 5 for Info.
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("stored");

    QTest::addRow("six-character call padded to 8") << 0 << QByteArray("PA3ABC") << QByteArray("PA3ABC  ");
    QTest::addRow("ten-character call cut to 8") << 0 << QByteArray("PA3ABCDEFG") << QByteArray("PA3ABCDE");
    QTest::addRow("empty call is 8 spaces") << 0 << QByteArray() << QByteArray(8, ' ');
    QTest::addRow("empty name is 16 spaces") << 1 << QByteArray() << QByteArray(16, ' ');
    QTest::addRow("long name cut to 16") << 1 << QByteArray("Maximiliaan-Alexander") << QByteArray("Maximiliaan-Alex");
    QTest::addRow("qth padded to 20") << 2 << QByteArray("Gent") << QByteArray("Gent" + QByteArray(16, ' '));
    QTest::addRow("qth cut to 20") << 2 << QByteArray(25, 'q') << QByteArray(20, 'q');
    QTest::addRow("date as it is") << 3 << QByteArray("1-1-24 ") << QByteArray("1-1-24 ");
    QTest::addRow("date cut to 12") << 3 << QByteArray("Monday 1 January") << QByteArray("Monday 1 Jan");
    QTest::addRow("time as it is") << 4 << QByteArray("9:05") << QByteArray("9:05");
    QTest::addRow("empty info is length 0") << 5 << QByteArray() << QByteArray();
    QTest::addRow("info cut to 50") << 5 << QByteArray(60, 'i') << QByteArray(50, 'i');
    // The letter after J is the single byte F6, so the name counts 4 bytes and gets 12 blanks; as
    // UTF-8 it would take 5.
    QTest::addRow("latin-1 bytes kept") << 1 << QByteArray("J\xf6rg") << QByteArray("J\xf6rg" + QByteArray(12, ' '));
}

void TestLogRecord::fieldStorage()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, stored);
    LogRecordTexts in;
    // Same order as the offsets below, so that one index picks both the text and its place in the
    // bytes.
    QByteArray* fields[] = {&in.Call, &in.Name, &in.QTH, &in.Date, &in.Time, &in.Info};
    *fields[field] = text;
    const QByteArray bytes = logRecordToBytes(makeLogRecord(in));
    // Each offset is the one before plus a length byte and the capacity: 0 + 1 + 8 = 9, then 9 + 1
    // + 16 = 26.
    const int offsets[] = {0, 9, 26, 47, 60, 73};
    QCOMPARE(int(quint8(bytes.at(offsets[field]))), int(stored.size()));
    QCOMPARE(bytes.mid(offsets[field] + 1, stored.size()), stored);

    // The texts are read back without going through bytes, so cutting and padding must already be
    // done by makeLogRecord().
    LogRecordTexts out = logRecordTexts(makeLogRecord(in));
    QByteArray* outSlots[] = {&out.Call, &out.Name, &out.QTH, &out.Date, &out.Time, &out.Info};
    QCOMPARE(*outSlots[field], stored);
}

void TestLogRecord::damagedLengthIsClampedToCapacity_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("lengthByte");

    QTest::addRow("call length 9") << 0 << 8 << 9;
    // In a signed char 255 would be -1 and pass a plain upper limit; the length has to be taken as
    // unsigned.
    QTest::addRow("call length 255") << 0 << 8 << 255;
    QTest::addRow("name length 200") << 9 << 16 << 200;
    QTest::addRow("qth length 21") << 26 << 20 << 21;
    QTest::addRow("date length 13") << 47 << 12 << 13;
    QTest::addRow("time length 99") << 60 << 12 << 99;
    QTest::addRow("info length 51") << 73 << 50 << 51;
    QTest::addRow("info length 255") << 73 << 50 << 255;
}

void TestLogRecord::damagedLengthIsClampedToCapacity()
{
    QFETCH(int, offset);
    QFETCH(int, capacity);
    QFETCH(int, lengthByte);
    // Every byte a distinct letter, so taking one byte of the next field would show.
    QByteArray bytes(124, '\0');
    for (int i = 0; i < 124; ++i)
        bytes[i] = char('A' + i % 26);
    // Set after the loop, which would overwrite it. The other five length bytes are letters, 65 or
    // more, so they exceed their capacities as well.
    bytes[offset] = char(lengthByte);
    const LogRecordTexts texts = logRecordTexts(logRecordFromBytes(bytes));
    const QByteArray* fields[] = {&texts.Call, &texts.Name, &texts.QTH, &texts.Date, &texts.Time, &texts.Info};
    const int offsets[] = {0, 9, 26, 47, 60, 73};
    // Turns the offset into a field index, for example 26 into 2 for QTH. A row's offset must be
    // one of the six, or the index runs past the array.
    const int index = int(std::find(std::begin(offsets), std::end(offsets), offset) - std::begin(offsets));
    // Exactly the capacity is expected: for the call, bytes 1 to 8, the letters B to I.
    QCOMPARE(*fields[index], bytes.mid(offset + 1, capacity));
}

void TestLogRecord::roundTrip()
{
    const LogRecord record = makeLogRecord({"ON4XX", "Piet", "Brugge", "2024-05-01", "23:59:59 PM", QByteArray(50, 'x')});
    const QByteArray bytes = logRecordToBytes(record);
    QCOMPARE(bytes.size(), 124);
    // Comparing bytes rather than texts covers the length bytes and the filler too. The info text
    // fills all 50 bytes, the limit where nothing may be cut.
    QCOMPARE(logRecordToBytes(logRecordFromBytes(bytes)), bytes);
}

QTEST_GUILESS_MAIN(TestLogRecord)
#include "tst_logrecord.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/listing.h"
#include "logbook/logrecordio.h"

#include <QTest>

// Checks how log records become text: the full listing with its header and end lines, the search
// by call prefix, and the Latin-1 upper-casing. Records come from one helper that varies the call
// and keeps the other fields fixed, so expected lines can be spelled out once. The single-line
// tests pin the exact spacing; the tests on whole blocks then build their expectations from those
// same line functions and check numbering, order and line ends. The blocks are plain record bytes
// laid end to end, 124 bytes per record.
class TestListing : public QObject
{
    Q_OBJECT

private slots:
    void fullLineColumns_data();
    void fullLineColumns();
    void searchLineSpacing_data();
    void searchLineSpacing();
    void headerStandsOverColumns();
    void emptyLogbookListsOnlyTheEndLines();
    void listingOfBlocks();
    void prefixSearch_data();
    void prefixSearch();
    void capitals_data();
    void capitals();
};

namespace {

// The order of the texts is call, name, QTH, date, time and info. Date and time already carry a
// trailing blank, which the expected lines below repeat.
LogRecord contact(const QByteArray& call)
{
    return makeLogRecord({call, "Jan", "Utrecht", "1-2-2024 ", "10:11:12 ", "599"});
}

} // namespace

void TestListing::fullLineColumns_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("line");

    const QByteArray rest = QByteArray("PA3ABC  ") + "   " + "Jan             " + "   " + "Utrecht             " + "   "
                            + "1-2-2024 " + "   " + "10:11:12 " + "   " + "599";
    // The number is right-aligned in five places and followed by three blanks, so the call starts
    // at offset 8.
    QTest::addRow("record 7: four spaces before the digit") << 7 << QByteArray("    7   " + rest);
    QTest::addRow("record 0") << 0 << QByteArray("    0   " + rest);
    QTest::addRow("five digits fill the column") << 12345 << QByteArray("12345   " + rest);
    // A number wider than its column pushes the rest of the line to the right instead of losing
    // digits.
    QTest::addRow("six digits are not cut") << 123456 << QByteArray("123456   " + rest);
}

void TestListing::fullLineColumns()
{
    QFETCH(int, number);
    QFETCH(QByteArray, line);
    const QByteArray got = fullListingLine(number, contact("PA3ABC"));
    QCOMPARE(got, line);
    // The offsets follow from the widths: 5+3 = 8 for the call, 8+8+3 = 19 for the name, 19+16+3 =
    // 38 for the QTH and 38+20+3 = 61 for the date. With six digits everything shifts by one, so
    // that row skips these checks.
    if (number < 100000) {
        QCOMPARE(got.mid(8, 8), QByteArray("PA3ABC  "));
        QCOMPARE(got.mid(19, 16), QByteArray("Jan             "));
        QCOMPARE(got.mid(38, 20), QByteArray("Utrecht             "));
        QCOMPARE(got.mid(61, 9), QByteArray("1-2-2024 "));
    }
}

void TestListing::searchLineSpacing_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("line");

    // The gaps differ from the full listing: one blank between columns, but two between QTH and
    // date.
    const QByteArray rest = QByteArray("PA3ABC  ") + " " + "Jan             " + " " + "Utrecht             " + "  "
                            + "1-2-2024 " + " " + "10:11:12 " + " " + "599";
    // Here the number is left-aligned in five places plus one blank, so 7 is followed by five
    // blanks in total and 99999 by one.
    QTest::addRow("record 7: digit and four spaces") << 7 << QByteArray("7     " + rest);
    QTest::addRow("record 42") << 42 << QByteArray("42    " + rest);
    QTest::addRow("record 99999") << 99999 << QByteArray("99999 " + rest);
    QTest::addRow("record 100000 not cut") << 100000 << QByteArray("100000 " + rest);
}

void TestListing::searchLineSpacing()
{
    QFETCH(int, number);
    QFETCH(QByteArray, line);
    QCOMPARE(searchResultLine(number, contact("PA3ABC")), line);
}

void TestListing::headerStandsOverColumns()
{
    const QByteArray header = listingHeaderLine();
    // These are the offsets that fullLineColumns checks in the record lines; change a column width
    // there and the header has to move with it.
    QCOMPARE(header.indexOf("Call"), 8);
    QCOMPARE(header.indexOf("Name"), 19);
    QCOMPARE(header.indexOf("QTH"), 38);
    QCOMPARE(header.indexOf("Date"), 61);
    QCOMPARE(listingHeaderText(), header + "\n ");
}

void TestListing::emptyLogbookListsOnlyTheEndLines()
{
    QString text;
    appendFullListing(text, QByteArray(), 0);
    text += listingEndLines();
    // The end lines begin with a line break, so splitting gives an empty string first even when no
    // record precedes them.
    QCOMPARE(text.split(QLatin1Char('\n')), QStringList({QString(), QStringLiteral("End of LogBookFile")}));
}

void TestListing::listingOfBlocks()
{
    QByteArray block;
    for (const char* call : {"PA3ABC", "DL1XYZ", "ON4AA"})
        block += logRecordToBytes(contact(call));
    QString text;
    // The third argument is the number of the block's first record. One record is passed as number
    // 0 and the other two starting at 1, so numbering must run on across blocks.
    appendFullListing(text, block.left(124), 0);
    appendFullListing(text, block.mid(124), 1);
    text += listingEndLines();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Three record lines each end in a line break, and the end text adds one more before its
    // words: 3 + 1 empty + 1 = 5.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QString::fromLatin1(fullListingLine(0, contact("PA3ABC"))));
    QCOMPARE(lines.at(1), QString::fromLatin1(fullListingLine(1, contact("DL1XYZ"))));
    QCOMPARE(lines.at(2), QString::fromLatin1(fullListingLine(2, contact("ON4AA"))));
    QCOMPARE(lines.at(3), QString());
    QCOMPARE(lines.at(4), QStringLiteral("End of LogBookFile"));
}

void TestListing::prefixSearch_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<int>>("found");

    QTest::addRow("prefix lists every match under its own number") << QByteArray("PA") << QList<int>{0, 2, 4};
    QTest::addRow("whole call") << QByteArray("PA3ABC") << QList<int>{0};
    QTest::addRow("call with its padding") << QByteArray("PA3ABC  ") << QList<int>{0};
    QTest::addRow("padding must match too") << QByteArray("ON4AA X") << QList<int>{};
    QTest::addRow("empty answer lists all") << QByteArray() << QList<int>{0, 1, 2, 3, 4};
    // The answer has nine characters and its first eight equal the padded call of record 0.
    // Cutting it to the width of the field would produce a false match.
    QTest::addRow("longer than 8 never matches") << QByteArray("PA3ABC  X") << QList<int>{};
    // Record 3 holds dl2abc. Stored calls are compared as they are, so a capital answer finds
    // record 1 alone.
    QTest::addRow("small letters stored are not found") << QByteArray("DL") << QList<int>{1};
    QTest::addRow("no match") << QByteArray("G4") << QList<int>{};
}

void TestListing::prefixSearch()
{
    QFETCH(QByteArray, answer);
    QFETCH(QList<int>, found);
    // The position in this list is the record number that the found column refers to.
    const QList<QByteArray> calls{"PA3ABC", "DL1XYZ", "PA0ZZ", "dl2abc", "PA9"};
    QByteArray block;
    for (const QByteArray& call : calls)
        block += logRecordToBytes(contact(call));

    QString text;
    QCOMPARE(appendSearchResults(text, block, 0, answer), qint32(found.size()));
    QStringList expected;
    // A hit keeps its number in the logbook, not its rank among the hits: PA9 is the third match
    // for PA but is shown as 4.
    for (int n : found)
        expected << QString::fromLatin1(searchResultLine(n, contact(calls.at(n))));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Each result line ends in a line break, which leaves one empty string at the end of the
    // split. With no match the text is empty and splits into that one string, so lines becomes
    // empty as expected.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines, expected);
}

void TestListing::capitals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("capitals");

    QTest::addRow("ascii") << QByteArray("pa3abc") << QByteArray("PA3ABC");
    QTest::addRow("latin-1 letters") << QByteArray("j\xf6rg \xe9") << QByteArray("J\xd6RG \xc9");
    // The Unicode capital of sharp s is two letters, which would lengthen the text. The literal is
    // split because a following e would be read as part of the hex escape.
    QTest::addRow("sharp s stays one byte") << QByteArray("stra\xdf" "e") << QByteArray("STRA\xdf" "E");
    // Its capital is U+0178, outside Latin-1, so the byte stays as it is.
    QTest::addRow("y with diaeresis has no latin-1 capital") << QByteArray("\xff") << QByteArray("\xff");
}

void TestListing::capitals()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, capitals);
    QCOMPARE(latin1Capitals(text), capitals);
}

QTEST_GUILESS_MAIN(TestListing)
#include "tst_listing.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/textfilereader.h"
#include "transmit/textlinecounter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reads every line; atEnd is asked before each, as the file transmission does.
static QByteArrayList ReadAll(TextFileReader& reader)
{
    QByteArrayList lines;
    while (!reader.atEnd())
        lines.append(reader.readLine());
    return lines;
}

// A device that hands out at most one byte per read, so that every line end falls on a chunk edge.
class TrickleDevice final : public QIODevice
{
public:
    explicit TrickleDevice(const QByteArray& bytes) : m_bytes(bytes)
    {
        // Unbuffered keeps QIODevice from putting a read buffer of its own between readData() and
        // the reader, which would blur the one-byte steps.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device cannot seek, so the reader has to manage with each byte passing once.
    bool isSequential() const override { return true; }

protected:
    // Gives 0 once the bytes are used up, and not -1, which would stand for an error.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_pos >= m_bytes.size() || maxSize <= 0)
            return 0;
        data[0] = m_bytes.at(m_pos++);
        return 1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // A copy of its own, so the device does not depend on the caller's array.
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// Runs one table of line-end cases through every way of feeding the reader: a file, an array in
// memory and single bytes. The line counter and the skipping of empty lines use the same table, so
// a row added to lines_data() has to hold for five tests.
class TestTextFileReader : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void linesFromBuffer_data() { lines_data(); }
    void linesFromBuffer();
    void linesOneByteAtATime_data() { lines_data(); }
    void linesOneByteAtATime();
    void longLineAcrossChunks();
    void crLfSplitAcrossChunks_data();
    void crLfSplitAcrossChunks();
    void readPastEndGivesEmpty();
    void maxKeepConsumesWholeLine();
    void readErrorEndsTheFile();
    void pieces_data();
    void pieces();
    void lineCountMatchesTheReader_data() { lines_data(); }
    void lineCountMatchesTheReader();
    void emptyLinesSkipped_data() { lines_data(); }
    void emptyLinesSkipped();
};

// The count a transmission shows is the number of lines the reader gives, whether the bytes come
// at once, a byte at a time or through a device in slices.
void TestTextFileReader::lineCountMatchesTheReader()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArrayList, expected);

    // No end of input is announced, so lines() has to include a last line without a line end:
    // "one\r\ntwo" already counts as 2.
    TextLineCounter whole;
    whole.feed(contents.constData(), contents.size());
    QCOMPARE(whole.lines(), qint64(expected.size()));

    // CR and LF now arrive in separate calls, so the counter has to remember the CR to count the
    // pair once.
    TextLineCounter byByte;
    for (const char b : contents)
        byByte.feed(&b, 1);
    QCOMPARE(byByte.lines(), qint64(expected.size()));

    QBuffer device(&contents);
    QVERIFY(device.open(QIODevice::ReadOnly));
    TextLineCounter sliced;
    // Caps the loop: countFrom() may give false at most size + 1 times, 9 for the 8 bytes of
    // "one\rtwo\r". A counter that gets nowhere then fails instead of hanging.
    int slices = 0;
    while (!sliced.countFrom(device, 2))
        QVERIFY(++slices <= contents.size() + 1);
    QCOMPARE(sliced.lines(), qint64(expected.size()));
}

// Skipping the empty lines before each line gives the non-empty lines, also when every line end
// falls on a chunk edge.
void TestTextFileReader::emptyLinesSkipped()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArrayList, expected);
    // Derived from the shared table: the row that expects "a", "" and "b" becomes "a" and "b"
    // here.
    QByteArrayList nonEmpty;
    for (const QByteArray& line : expected)
        if (!line.isEmpty())
            nonEmpty.append(line);

    const auto readSkipping = [](TextFileReader& reader) {
        QByteArrayList lines;
        for (;;) {
            // Has to come before atEnd(). With only empty lines left the reader is not yet at its
            // end, and readLine() would then return an empty line.
            reader.skipEmptyLines();
            if (reader.atEnd())
                return lines;
            lines.append(reader.readLine());
        }
    };
    TextFileReader fromMemory(contents);
    QCOMPARE(readSkipping(fromMemory), nonEmpty);
    TrickleDevice device(contents);
    TextFileReader trickled(&device);
    QCOMPARE(readSkipping(trickled), nonEmpty);
}

// CR, LF and CR LF each end one line, and 0x1A ends the file wherever it stands. A last line
// without a line end counts, but nothing is added behind a final line end.
void TestTextFileReader::lines_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::addRow("empty file") << QByteArray() << QByteArrayList();
    // The literal is split because the a, b and c would otherwise be read as further digits of the
    // hex escape.
    QTest::addRow("only 0x1A") << QByteArray("\x1a"
                                             "abc\r")
                               << QByteArrayList();
    QTest::addRow("CR line ends") << QByteArray("one\rtwo\r") << QByteArrayList{"one", "two"};
    QTest::addRow("CR LF line ends") << QByteArray("one\r\ntwo\r\n") << QByteArrayList{"one", "two"};
    QTest::addRow("last line without end") << QByteArray("one\r\ntwo") << QByteArrayList{"one", "two"};
    QTest::addRow("LF line ends") << QByteArray("one\ntwo\n") << QByteArrayList{"one", "two"};
    QTest::addRow("lone LF ends a line") << QByteArray("a\nb\rc") << QByteArrayList{"a", "b", "c"};
    // The first LF completes the CR LF pair, so only the second one ends a line of its own, an
    // empty one.
    QTest::addRow("LF LF after CR") << QByteArray("a\r\n\nb\r") << QByteArrayList{"a", "", "b"};
    // Only CR followed by LF is a pair. In this order each ends a line, with an empty one between
    // them.
    QTest::addRow("LF then CR is two line ends") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    QTest::addRow("mixed line ends") << QByteArray("a\r\nb\nc\rd") << QByteArrayList{"a", "b", "c", "d"};
    QTest::addRow("0x1A after an LF") << QByteArray("l1\n\x1al2\n") << QByteArrayList{"l1"};
    // Read as CR, CR LF, CR, which makes three empty lines.
    QTest::addRow("empty lines") << QByteArray("\r\r\n\r") << QByteArrayList{"", "", ""};
    QTest::addRow("0x1A in the third line")
        << QByteArray("l1\r\nl2\r\nl3 part\x1a rest\r\nl4\r\n") << QByteArrayList{"l1", "l2", "l3 part"};
    // After the CR the reader looks for an LF but meets the end mark, so the LF behind it no
    // longer counts.
    QTest::addRow("0x1A after a CR") << QByteArray("l1\r\x1a\n") << QByteArrayList{"l1"};
    QTest::addRow("0x1A right after CR LF") << QByteArray("l1\r\n\x1a") << QByteArrayList{"l1"};
    // The sizes are given because a QByteArray made from a plain literal would stop at the NUL.
    QTest::addRow("NUL and high bytes are characters")
        << QByteArray("a\0b\xff\r", 5) << QByteArrayList{QByteArray("a\0b\xff", 4)};
    QTest::addRow("only CR") << QByteArray("\r") << QByteArrayList{""};
    QTest::addRow("only LF") << QByteArray("\n") << QByteArrayList{""};
}

void TestTextFileReader::lines()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Varnek.tx1"));
    {
        // The block closes the file, so all bytes are written out before it is opened for reading.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(contents), contents.size());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    TextFileReader reader(&file);
    QTEST(ReadAll(reader), "expected");
    QVERIFY(reader.atEnd());
    // Reaching the end of the file must not be reported as an error.
    QVERIFY(!reader.hasError());
}

void TestTextFileReader::linesFromBuffer()
{
    QFETCH(QByteArray, contents);
    TextFileReader reader(contents);
    QTEST(ReadAll(reader), "expected");
}

void TestTextFileReader::linesOneByteAtATime()
{
    QFETCH(QByteArray, contents);
    // Declared before the reader, which works on it through a pointer and so must not outlive it.
    TrickleDevice device(contents);
    TextFileReader reader(&device);
    QTEST(ReadAll(reader), "expected");
}

void TestTextFileReader::longLineAcrossChunks()
{
    // Far beyond any chunk size and beyond 255: lines have no length limit.
    const QByteArray first(300000, 'x');
    // The first line ends with CR and the second with LF, so both ends are searched for across
    // several chunks.
    QByteArray second(70000, 'y');
    QByteArray contents = first + "\r" + second + "\n";
    QBuffer buffer(&contents);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    TextFileReader reader(&buffer);
    QCOMPARE(ReadAll(reader), (QByteArrayList{first, second}));
}

void TestTextFileReader::crLfSplitAcrossChunks_data()
{
    QTest::addColumn<int>("lineLength");
    // The reader fetches 64 KiB at a time: put the CR last in a chunk and the LF first in the next.
    QTest::addRow("CR last in a chunk") << 65535;
    // The line fills the first chunk exactly, so the reader learns that it has ended only after
    // fetching the next one.
    QTest::addRow("CR first in a chunk") << 65536;
    QTest::addRow("CR in the middle") << 1000;
}

void TestTextFileReader::crLfSplitAcrossChunks()
{
    QFETCH(int, lineLength);
    const QByteArray line(lineLength, 'z');
    // If the LF were taken as a line end of its own, an empty line would appear before "next".
    QByteArray contents = line + "\r\nnext\r\n";
    QBuffer buffer(&contents);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    TextFileReader reader(&buffer);
    QCOMPARE(ReadAll(reader), (QByteArrayList{line, "next"}));
}

void TestTextFileReader::readPastEndGivesEmpty()
{
    // Split for the same reason as in lines_data(): b is a hex digit. Although "b" and a CR
    // follow, nothing behind 0x1A is given out.
    TextFileReader reader(QByteArrayLiteral("a\x1a"
                                            "b\r"));
    QCOMPARE(reader.readLine(), QByteArrayLiteral("a"));
    QVERIFY(reader.atEnd());
    QCOMPARE(reader.readLine(), QByteArray());
    QCOMPARE(reader.readLine(), QByteArray());
    QVERIFY(reader.atEnd());
}

void TestTextFileReader::maxKeepConsumesWholeLine()
{
    QByteArray contents = QByteArray(200000, 'c') + "\r\nnext\r";
    QBuffer buffer(&contents);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    TextFileReader reader(&buffer);
    // Only 17 of the 200000 characters are kept, but the rest of the line is consumed, so the next
    // call starts at "next" and not at the 18th c.
    QCOMPARE(reader.readLine(17), QByteArray(17, 'c'));
    QCOMPARE(reader.readLine(17), QByteArrayLiteral("next"));
    QVERIFY(reader.atEnd());
    TextFileReader zero(QByteArrayLiteral("abc\rd"));
    // Even with nothing kept, each call uses up one line: first "abc", then "d", after which the
    // end is reached.
    QCOMPARE(zero.readLine(0), QByteArray());
    QCOMPARE(zero.readLine(0), QByteArray());
    QVERIFY(zero.atEnd());
}

// readPiece() gives at most maxSize bytes and tells whether the line ends with them, so a long
// line can be handled without holding it whole.
void TestTextFileReader::pieces_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("maxSize");
    // Each piece as read, followed by "|" where it ends its line.
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addRow("short lines are whole pieces")
        << QByteArray("ab\ncd\r\n") << 4 << QByteArrayList{"ab|", "cd|"};
    QTest::addRow("a long line in pieces") << QByteArray("abcdefghij\nk") << 4
                                           << QByteArrayList{"abcd", "efgh", "ij|", "k|"};
    // The piece is full before the line end is seen, so the reader has to look further. Otherwise
    // an empty piece would follow just to report the end.
    QTest::addRow("a line of exactly one piece ends with it")
        << QByteArray("abcd\r\nef") << 4 << QByteArrayList{"abcd|", "ef|"};
    // The end of the file ends the line as well: 8 bytes make two full pieces, and the second
    // already carries the mark.
    QTest::addRow("a piece full at the file's end") << QByteArray("abcdefgh") << 4
                                                    << QByteArrayList{"abcd", "efgh|"};
    QTest::addRow("the end mark ends the line") << QByteArray("abcdef\x1a" "gh") << 4
                                                << QByteArrayList{"abcd", "ef|"};
    QTest::addRow("empty lines") << QByteArray("\n\r\n\r") << 4 << QByteArrayList{"|", "|", "|"};
}

void TestTextFileReader::pieces()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, maxSize);
    QFETCH(QByteArrayList, expected);
    // Whole, and one byte per read, so that every edge falls on a chunk edge too.
    TextFileReader whole(contents);
    TrickleDevice device(contents);
    TextFileReader trickled(&device);
    for (TextFileReader* reader : {&whole, &trickled}) {
        QByteArrayList pieces;
        while (!reader->atEnd()) {
            // Reset for each piece, so a mark from the line before cannot carry over.
            bool endsLine = false;
            const QByteArray piece = reader->readPiece(maxSize, &endsLine);
            pieces.append(endsLine ? piece + '|' : piece);
        }
        QCOMPARE(pieces, expected);
    }
}

void TestTextFileReader::readErrorEndsTheFile()
{
    // A device opened for writing only cannot be read: the reader reports it and ends.
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // The buffer does hold a line, so the end reported below comes from the failed read and not
    // from a lack of data.
    buffer.write("abc\r");
    // Has to be set before anything is read. Qt Test also fails the test if this exact warning
    // does not appear, which shows that a read was really tried.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::read (QBuffer): WriteOnly device");
    TextFileReader reader(&buffer);
    QVERIFY(reader.atEnd());
    QVERIFY(reader.hasError());
    // After an error readLine() behaves as it does past the end and gives an empty line.
    QCOMPARE(reader.readLine(), QByteArray());
}

QTEST_GUILESS_MAIN(TestTextFileReader)
#include "tst_textfilereader.moc"

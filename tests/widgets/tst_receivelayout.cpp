// SPDX-License-Identifier: GPL-3.0-or-later
// The receive pane's text and its rows: colours per run, line breaks, wrapping at a word, and rows
// made again after each change exactly as a layout of the whole text makes them.
#include "widgets/receivelayout.h"
#include "widgets/receivetext.h"

#include <QApplication>
#include <QFont>
#include <QTest>

#include <functional>

namespace {

// The rows as "text|text|...", each row's characters with its line break left out.
QString rowsOf(const ReceiveLayout& layout, const ReceiveText& text)
{
    // Rows are joined in order, so an empty row shows as two bars side by side, or as a bar at the
    // very end.
    QStringList rows;
    for (int r = 0; r < layout.rowCount(); ++r)
        rows << text.text(layout.row(r).start, layout.row(r).end);
    return rows.join(u'|');
}

// Keeps positions instead of characters, and whether a row ends its line. Two layouts with equal
// text but different breaks, or a wrap where the other has a line end, therefore compare unequal.
QList<std::tuple<int, int, bool>> rowBounds(const ReceiveLayout& layout)
{
    QList<std::tuple<int, int, bool>> rows;
    for (int r = 0; r < layout.rowCount(); ++r)
        rows << std::tuple{layout.row(r).start, layout.row(r).end, layout.row(r).lineEnds};
    return rows;
}

// Sized in pixels, so the screen's resolution does not change the widths.
QFont paneFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// Adds up the layout's own advances, so a test can name a row width by a sample text instead of a
// number that depends on the installed font. The layout must have its font before this is called.
qreal widthOf(const ReceiveLayout& layout, const QByteArray& text)
{
    qreal width = 0;
    for (const char c : text)
        width += layout.advance(c);
    return width;
}

using Change = std::function<void(ReceiveText&, ReceiveLayout&)>;

const QColor green(0, 128, 0);
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

} // namespace

// Works from the text upwards: first ReceiveText alone with its runs and lines, then ReceiveLayout
// over a whole text, and last the layout brought up to date after a change and compared with a
// fresh one.
class TestReceiveLayout : public QObject
{
    Q_OBJECT

private slots:
    void coloursPerRun()
    {
        ReceiveText text;
        text.append("ab", green);
        // The CR takes one position and reads back as a newline, so this run covers positions 2 to
        // 4 and the next append in the same colour carries it on to 5.
        text.append("c\rd", red);
        text.append("e", red);
        text.append("f", blue);
        QCOMPARE(text.plainText(), QStringLiteral("abc\ndef"));
        const QList<std::pair<int, QColor>> expected{{0, green}, {1, green}, {2, red}, {3, red},
                                                     {4, red},   {5, red},   {6, blue}};
        for (const auto& [position, colour] : expected)
            QCOMPARE(text.colourAt(position), colour);
        // One colour appended twice is one run.
        QCOMPARE(text.runEnd(2), 6);
        // Takes the only blue character away, and its run with it; the red run before it must
        // still end at 6, where the green one then starts.
        text.removeLast();
        QCOMPARE(text.runEnd(2), 6);
        text.append("g", green);
        QCOMPARE(text.colourAt(6), green);
        // Trimmed in the middle of a run: the rest of it keeps its colour.
        text.removeFirst(3);
        // Three characters are gone, so everything moves down by three: the red run, once 2 to 5,
        // now covers 0 to 2 and ends at 3.
        QCOMPARE(text.plainText(), QStringLiteral("\ndeg"));
        QCOMPARE(text.colourAt(0), red);
        QCOMPARE(text.colourAt(3), green);
        QCOMPARE(text.runEnd(0), 3);
    }

    // The lineStarts are positions in the text, where each break counts as one character; the
    // bytes are what comes out again, with CR LF for each break.
    void lineBreaks_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QList<int>>("lineStarts");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("none") << QByteArray("abc") << QList<int>{0} << QByteArray("abc");
        QTest::addRow("CR") << QByteArray("ab\rc") << QList<int>{0, 3} << QByteArray("ab\r\nc");
        QTest::addRow("LF") << QByteArray("ab\nc") << QList<int>{0, 3} << QByteArray("ab\r\nc");
        // CR and LF each end a line on their own, so the pair leaves an empty line starting at 3
        // and four bytes come out for it.
        QTest::addRow("CR LF is two") << QByteArray("ab\r\ncd") << QList<int>{0, 3, 4} << QByteArray("ab\r\n\r\ncd");
        // A break at the very end opens a new empty line, whose start equals the length of the
        // text.
        QTest::addRow("at the end") << QByteArray("ab\r") << QList<int>{0, 3} << QByteArray("ab\r\n");
        QTest::addRow("Latin-1") << QByteArray("caf\xE9\r\xFF") << QList<int>{0, 5} << QByteArray("caf\xE9\r\n\xFF");
    }

    void lineBreaks()
    {
        QFETCH(QByteArray, received);
        QFETCH(QList<int>, lineStarts);
        QFETCH(QByteArray, bytes);
        ReceiveText text;
        text.append(received, green);
        QCOMPARE(text.length(), received.size());
        QList<int> starts;
        for (int line = 0; line < text.lineCount(); ++line)
            starts << text.lineStart(line);
        QCOMPARE(starts, lineStarts);
        QCOMPARE(text.bytes(0, text.length()), bytes);
        // Runs up to and including the length, because a caret may stand after the last character.
        // On a break the position still belongs to the line it ends.
        for (int position = 0; position <= text.length(); ++position) {
            const int line = text.lineOf(position);
            QVERIFY(text.lineStart(line) <= position && position <= text.lineEnd(line));
        }
        // Taking every character back one by one leaves one empty line.
        while (text.length() > 0)
            text.removeLast();
        // The text never has zero lines, even when empty, but it then has no run left and so no
        // valid colour.
        QCOMPARE(text.lineCount(), 1);
        QVERIFY(!text.colourAt(0).isValid());
    }

    void wrapping_data()
    {
        // The row width is that of the text given; rows as "|"-separated texts.
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("widthOf");
        QTest::addColumn<QString>("rows");
        QTest::addRow("fits") << QByteArray("one two") << QByteArray("one two") << QStringLiteral("one two");
        QTest::addRow("at the last space that fits")
            << QByteArray("one two three") << QByteArray("one two th") << QStringLiteral("one two |three");
        // Spaces do not start a row: they stay behind the word although they no longer fit, and
        // the next row begins with the next word.
        QTest::addRow("spaces hang past the edge")
            << QByteArray("one     two") << QByteArray("one ") << QStringLiteral("one     |two");
        // The long word first gets a row of its own and is then cut wherever a row is full: twelve
        // letters at five a row give 5, 5 and 2.
        QTest::addRow("a word longer than a row")
            << QByteArray("ab wwwwwwwwwwww") << QByteArray("wwwww") << QStringLiteral("ab |wwwww|wwwww|ww");
        // What is left of a cut word shares its row with the next word when both fit.
        QTest::addRow("a long word at the start")
            << QByteArray("wwwwwww ab") << QByteArray("wwwww") << QStringLiteral("wwwww|ww ab");
        QTest::addRow("each line on its own")
            << QByteArray("one two\rthree\r\rfour") << QByteArray("one two") << QStringLiteral("one two|three||four");
        QTest::addRow("an empty line at the end") << QByteArray("one\r") << QByteArray("one") << QStringLiteral("one|");
        QTest::addRow("empty") << QByteArray() << QByteArray("one") << QString();
    }

    void wrapping()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, widthOf);
        QFETCH(QString, rows);
        ReceiveText text;
        text.append(received, green);
        ReceiveLayout layout;
        layout.setFont(paneFont());
        // The half pixel keeps a sum that comes out a fraction too large from wrapping the sample
        // text itself. The leading :: is needed because the fetched variable of the same name
        // hides the function.
        layout.setWidth(::widthOf(layout, widthOf) + 0.5);
        layout.update(text);
        QCOMPARE(rowsOf(layout, text), rows);
        // A caret where a row wraps is shown at the start of the next.
        for (int r = 1; r < layout.rowCount(); ++r)
            QCOMPARE(layout.rowOf(layout.row(r).start), r);
    }

    void changedRowsAreThoseOfAWholeLayout_data()
    {
        QTest::addColumn<Change>("change");
        // The changes run after this function has returned, once for each row, so the lambdas hold
        // copies of what they use and no references.
        const auto append = [](const QByteArray& run) {
            return [run](ReceiveText& text, ReceiveLayout& layout) {
                // Told before the text grows, while the length is still the position where the new
                // characters begin. A word made longer here may have to leave its row, so rows
                // before that position can change too.
                layout.invalidateFrom(text.length());
                text.append(run, green);
            };
        };
        const auto takeBack = [](ReceiveText& text, ReceiveLayout& layout) {
            text.removeLast();
            // Asked after the removal, so that a break taken back leads to the start of the joined
            // line. It goes back to the line's start because a shorter word may fit on an earlier
            // row again.
            layout.invalidateFrom(text.lineStart(text.lineOf(text.length())));
        };
        const auto trim = [](int count) {
            return [count](ReceiveText& text, ReceiveLayout& layout) {
                const int line = text.lineOf(count);
                // The first line that survives whole, found before the cut and in positions of the
                // old text: the cut itself when a line starts there, otherwise the next line's
                // start, or -1 when the cut falls in the last line. For 12 the cut is inside the
                // first line, whose 37 characters and break put the next start at 38.
                const int firstFull = text.lineStart(line) == count       ? count
                                      : line + 1 < text.lineCount() ? text.lineStart(line + 1)
                                                                     : -1;
                text.removeFirst(count);
                layout.removedFirst(text, count, firstFull);
            };
        };
        QTest::addRow("a word that moves down") << Change(append("wwww"));
        QTest::addRow("a character on the last row") << Change(append("x"));
        QTest::addRow("a space at the edge") << Change(append("  "));
        QTest::addRow("a new line") << Change(append("\rnext"));
        QTest::addRow("taken back") << Change(takeBack);
        QTest::addRow("taken back: a word moves up") << Change([takeBack](ReceiveText& text, ReceiveLayout& layout) {
            for (int i = 0; i < 6; ++i)
                takeBack(text, layout);
        });
        // Empties the last line and then takes its break, so the layout has to drop that line's
        // rows and carry on at the end of the line before.
        QTest::addRow("a line break taken back") << Change([takeBack](ReceiveText& text, ReceiveLayout& layout) {
            while (text.length() > 0 && text.at(text.length() - 1) != '\n')
                takeBack(text, layout);
            takeBack(text, layout);
        });
        QTest::addRow("trimmed across a wrapped line") << Change(trim(12));
        QTest::addRow("trimmed at a line start") << Change(trim(39));
        QTest::addRow("trimmed inside the last line") << Change(trim(150));
        // Two changes before a single update: the positions marked by the second must hold in the
        // text already shortened by the first.
        QTest::addRow("trimmed, then appended") << Change([trim, append](ReceiveText& text, ReceiveLayout& layout) {
            trim(20)(text, layout);
            append("more words at the end")(text, layout);
        });
    }

    void changedRowsAreThoseOfAWholeLayout()
    {
        QFETCH(Change, change);
        ReceiveText text;
        text.append("first line with a few words that wrap\r", green);
        text.append("second, wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww long\r", red);
        text.append("third line, which is the last and wraps more than once over its rows", blue);
        ReceiveLayout layout;
        layout.setFont(paneFont());
        layout.setWidth(::widthOf(layout, "first line with a"));
        layout.update(text);
        // Makes sure the three lines really wrap; with a row for each line the comparison would
        // prove little.
        QVERIFY(layout.rowCount() > 8);
        change(text, layout);
        layout.update(text);

        // Laid out from nothing after the change, so it owes nothing to earlier rows. It takes the
        // width from the first layout, not a new sum, so both wrap at exactly the same value.
        ReceiveLayout whole;
        whole.setFont(paneFont());
        whole.setWidth(layout.width());
        whole.update(text);
        QCOMPARE(rowBounds(layout), rowBounds(whole));
    }
};

// The font and its advances need a GUI application object, so the variant without one will not do
// here.
QTEST_MAIN(TestReceiveLayout)
#include "tst_receivelayout.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/receivelogwriter.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "widgets/vkrichedit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Each line ends in its own CR, so count lines leave the pane on an empty line behind the last
// one. From an empty pane, line number i reads "line i", which lets tests compare line numbers and
// text directly.
QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i) + '\r';
    return text;
}

// Answers in lines of the text, not in pixels or scroll bar units. The point sits just inside the
// viewport's corner, so it hits the topmost line shown.
int topBlock(const TVkRichEdit& pane)
{
    return pane.text().lineOf(pane.positionAt(QPoint(2, 2)));
}

QColor colourAt(const TVkRichEdit& pane, int position)
{
    return pane.text().colourAt(position);
}

QString lineAt(const TVkRichEdit& pane, int position)
{
    const ReceiveText& text = pane.text();
    const int line = text.lineOf(position);
    return text.text(text.lineStart(line), text.lineEnd(line));
}

// A scroll bar still at 0 counts as a failure, so a text short enough to fit without scrolling
// gives false even with its caret in view. Use it after more lines than the pane can show.
bool endInView(TVkRichEdit& pane)
{
    // The caret is behind the last character, so the last line is shown when the caret is.
    return pane.verticalScrollBar()->value() > 0 && pane.caretPosition() == pane.textLength()
           && pane.viewport()->rect().contains(pane.caretRect());
}

// What the window's backing store holds: the pixels a frame left, stale ones included.
QImage shown(TVkRichEdit& pane)
{
    // Updates asked for by the pane are still waiting as posted events. They have to be delivered
    // before the grab, or the picture would be that of the frame before.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return pane.screen()->grabWindow(pane.winId()).toImage();
}

// The reference picture for the comparisons. It overwrites whatever the last incremental frame
// left, so a test must take shown() first and call this afterwards.
QImage repaintedWhole(TVkRichEdit& pane)
{
    // The pane with its viewport and scroll bar; the viewport paints all of itself, so a repaint of
    // the pane alone leaves it as it is.
    pane.viewport()->repaint();
    // The viewport was repainted just above; this adds the pane's own area around it. repaint()
    // paints at once, where update() would only queue the work.
    pane.repaint();
    return shown(pane);
}

// The regions the pane's viewport is asked to paint.
struct PaintSpy : QObject
{
    // In the order of painting. One pass may cause more than one paint event, so the tests look at
    // last() and clear the list between passes.
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type check comes first because the filter sees every event of the viewport, and the
        // cast holds for paint events alone.
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the viewport, so watching the paints does not suppress
        // them.
        return false;
    }
};

void feed(StreamDecoder& decoder, const QByteArray& block)
{
    decoder.decode(block);
}

} // namespace

// The tests share no pane: each builds its own on the stack. What they do share is the
// application, its clipboard and settings(), so a test that depends on one of these sets it first.
class TestVkRichEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. settings() outlives a test,
    // so the limit of 100 that trimmingOnThePane() sets would otherwise carry over into the tests
    // after it.
    void init()
    {
        settings() = Settings{};
        // Far above what the decoder tests feed in: 200 numbered lines are 70 + 720 + 900 = 1690
        // characters, so no trim disturbs them.
        settings().MaxLengthRecvBuffer = 32000;
        settings().WrapLineLength = 70;
        settings().MaxLineLength = 80;
        settings().MessagesOnScreen = true;
    }

    void looksLikeTheReceivePane()
    {
        TVkRichEdit pane;
        QCOMPARE(pane.frameShape(), QFrame::NoFrame);
        QCOMPARE(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // A selection must look the same when the focus is elsewhere, for instance while the
        // operator types in another pane.
        QCOMPARE(pane.palette().color(QPalette::Inactive, QPalette::Highlight),
                 pane.palette().color(QPalette::Active, QPalette::Highlight));
    }

    void caretToEndOnAnEmptyPane()
    {
        TVkRichEdit pane;
        pane.show();
        pane.CaretToEnd();
        QCOMPARE(pane.caretPosition(), 0);
        QVERIFY(!pane.hasSelection());
    }

    void caretToEndShowsTheLastLine()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // "last" has no CR behind it, so the caret ends on a line with text, number 300, and not
        // on an empty one.
        pane.appendRun(numberedLines(300) + "last", QColor(0, 128, 0));
        pane.CaretToStart();
        QCOMPARE(pane.caretPosition(), 0);
        QCOMPARE(topBlock(pane), 0);
        pane.CaretToEnd();
        QCOMPARE(pane.caretPosition(), pane.textLength());
        QVERIFY(endInView(pane));
        // A round trip: the caret's rectangle is turned back into a position and that into a line.
        // It fails if drawing and hit testing disagree about the scroll offset.
        QCOMPARE(lineAt(pane, pane.positionAt(pane.caretRect().center())), QStringLiteral("last"));
    }

    void lineAndPageScrolling()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.appendRun(numberedLines(300), QColor(0, 128, 0));
        pane.CaretToEnd();
        // The line at the top depends on the font and the pane's height, so it is measured here
        // and the later steps are checked relative to it.
        const int atEnd = topBlock(pane);
        for (int i = 0; i < 25; ++i)
            pane.LineUp();
        QCOMPARE(topBlock(pane), atEnd - 25);
        pane.LineDown();
        QCOMPARE(topBlock(pane), atEnd - 24);
        const int before = topBlock(pane);
        pane.PageUp();
        const int page = before - topBlock(pane);
        // The size of a page also depends on the font. The lower bound proves that PageUp moved by
        // more than a line or two; without it, two calls that did nothing would pass the check
        // below.
        QVERIFY2(page > 3, qPrintable(QString::number(page)));
        pane.PageDown();
        QCOMPARE(topBlock(pane), before);
    }

    // The steps run on one pane and build on one another, so their order and counts matter. The
    // first line has 10 characters and the wrapping one adds 71 with its CR, making 81. Taking 40
    // back leaves 30 of the w's, and taking 31 more removes these and the CR, which leaves "first
    // line" again.
    void eachFrameShowsWhatAWholePaintShows()
    {
        // Frames paint only what changed; after each the pane must look as if painted whole.
        TVkRichEdit pane;
        pane.resize(240, 160);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // A pass of received text leaves the caret at the end; one that only takes characters back
        // leaves it where the operator put it.
        const auto pass = [&pane](const std::function<void()>& change) {
            // Read before the change, because endBatch() is told whether the text grew. A trim or
            // a deletion makes it shorter and so passes false.
            const int before = pane.textLength();
            pane.beginBatch();
            change();
            pane.endBatch(pane.textLength() > before);
            pane.settleView();
        };
        const QList<std::pair<const char*, std::function<void()>>> steps{
            {"a first line", [&] { pane.appendRun("first line", QColor(0, 128, 0)); }},
            {"a line that wraps twice", [&] { pane.appendRun("\r" + QByteArray(70, 'w'), QColor(255, 0, 0)); }},
            {"the caret put at the start", [&] { pane.CaretToStart(); }},
            {"taken back until it wraps once", [&] { for (int i = 0; i < 40; ++i) pane.deleteLastCharacter(); }},
            {"taken back to the line before", [&] { for (int i = 0; i < 31; ++i) pane.deleteLastCharacter(); }},
            {"lines until it scrolls", [&] { pane.appendRun(numberedLines(20), QColor(0, 0, 255)); }},
            {"a character on the last line", [&] { pane.appendRun("x", QColor(0, 0, 0)); }},
            {"words on a new line", [&] { pane.appendRun("\rsome words and", QColor(0, 128, 0)); }},
            {"a glyph that reaches left over its origin", [&] { pane.appendRun(" _j/", QColor(255, 0, 0)); }},
            // Each of these passes paints only from the new characters on, until the growing word
            // no longer fits and moves to the next line.
            {"a word growing by one character", [&] { pane.appendRun(" l", QColor(0, 0, 255)); }},
            {"growing: 2", [&] { pane.appendRun("o", QColor(0, 0, 255)); }},
            {"growing: 3", [&] { pane.appendRun("n", QColor(0, 0, 255)); }},
            {"growing: 4", [&] { pane.appendRun("g", QColor(0, 0, 255)); }},
            {"growing: 5", [&] { pane.appendRun("wo", QColor(0, 0, 255)); }},
            {"growing: 6", [&] { pane.appendRun("rd", QColor(0, 0, 255)); }},
            {"growing: 7", [&] { pane.appendRun("ww", QColor(0, 0, 255)); }},
            {"growing past the edge", [&] { pane.appendRun(QByteArray(30, 'w'), QColor(0, 0, 255)); }},
            {"a character taken back on the new line", [&] { pane.deleteLastCharacter(); }},
            {"more lines: the handle shrinks and moves", [&] { pane.appendRun(numberedLines(30), QColor(0, 0, 255)); }},
            {"a line more", [&] { pane.appendRun("\rone more", QColor(0, 0, 255)); }},
            {"trimmed at the start", [&] { pane.deleteFromStart(60); }},
            {"emptied from the end", [&] {
                 // This ends only because deleteLastCharacter() takes line breaks too. The
                 // backspace that arrives through the decoder stops at one, as decoderOnThePane()
                 // shows.
                 while (pane.textLength() > 0)
                     pane.deleteLastCharacter();
             }},
        };
        // The step's name is the failure message, so a mismatch says which change left wrong
        // pixels.
        for (const auto& [what, change] : steps) {
            pass(change);
            // Grabbed before repaintedWhole() is called. Once the whole pane has been painted, the
            // stale pixels this test looks for are gone.
            const QImage incremental = shown(pane);
            QVERIFY2(incremental == repaintedWhole(pane), what);
        }
    }

    void passesOfEveryKindShowWhatAWholePaintShows_data()
    {
        QTest::addColumn<int>("seed");
        // A word that moves down a row takes the accent of its first letter along (seed 5).
        for (const int seed : {3, 5, 22})
            QTest::addRow("sequence %d", seed) << seed;
    }

    void passesOfEveryKindShowWhatAWholePaintShows()
    {
        // Fixed sequences of mixed passes, as a stream with echo, corrections and trims gives them,
        // with the operator scrolling and selecting in between.
        QFETCH(int, seed);
        TVkRichEdit pane;
        pane.resize(260, 170);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The seed drives every choice below, so a failing step can be reached again by running
        // its row. Adding, removing or reordering a draw changes the whole sequence from there on,
        // and the rows would then no longer cover the cases they were picked for.
        QRandomGenerator random(seed);
        // A mix of short words, an accented capital, glyphs that reach beyond their cell, a word
        // too long for one row, bare line breaks and spaces, so that wrapping and overhang meet at
        // many places.
        const QList<QByteArray> words{"de",   "PA3ZZZ", "\xC4rger", "_j/", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                                      "\r",   "\r\n",  "  ",        "k",   "the quick brown fox"};
        const QList<QColor> colours{QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
        for (int step = 0; step < 700; ++step) {
            // Of the 20 kinds, 0 to 12 append one to three words, 13 to 15 take back one to seven
            // characters and 16 trims. Kinds 17 to 19 change no text: their batch stays empty and
            // the operator's action follows after it.
            const int kind = random.bounded(20);
            const int before = pane.textLength();
            pane.beginBatch();
            if (kind < 13) {
                for (int i = random.bounded(1, 4); i > 0; --i)
                    pane.appendRun(words.at(random.bounded(words.size())) + ' ', colours.at(random.bounded(3)));
            } else if (kind < 16) {
                for (int i = random.bounded(1, 8); i > 0; --i)
                    pane.deleteLastCharacter();
            } else if (kind < 17) {
                // Whole-number division: with fewer than 10 characters in the pane this is a trim
                // of 0, which must also leave the picture right.
                pane.deleteFromStart(pane.textLength() / 10);
            }
            // About three in four of the appending passes ask for the caret at the end. The rest
            // add text while the caret stays where it was, as with an operator reading further up.
            pane.endBatch(kind < 13 && random.bounded(4) > 0 && pane.textLength() > before);
            pane.settleView();
            if (kind == 17)
                pane.LineUp();
            // The bound is exclusive, so the + 1 makes the position behind the last character
            // possible and keeps the bound above zero on an empty pane. The two ends come in
            // either order, which gives backward and empty selections too.
            if (kind == 18)
                pane.setSelection(random.bounded(pane.textLength() + 1), random.bounded(pane.textLength() + 1));
            if (kind == 19)
                pane.CaretToEnd();
            const QImage incremental = shown(pane);
            QVERIFY2(incremental == repaintedWhole(pane), qPrintable(QString::number(step)));
        }
    }

    void aFrameOfAppendedCharactersPaintsOnlyThem()
    {
        TVkRichEdit pane;
        pane.resize(400, 160);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The events are run inside the pass, so its paints have been recorded by the time it
        // returns and cannot spill over into the next one.
        const auto pass = [&pane](const QByteArray& text) {
            pane.beginBatch();
            pane.appendRun(text, QColor(0, 0, 255));
            pane.endBatch(true);
            pane.settleView();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        // Done before the spy is installed, so the first paint of the pane and of this text is not
        // among the recorded regions.
        pass("some received text");
        PaintSpy spy;
        pane.viewport()->installEventFilter(&spy);
        pass("x");
        QVERIFY(!spy.regions.isEmpty());
        const QRect painted = spy.regions.last().boundingRect();
        // Measured in the pane's own font, so the limits below follow whatever font the platform
        // supplies.
        const int textWidth = pane.fontMetrics().horizontalAdvance(QStringLiteral("some received text"));
        // From a little before the new character to the right edge, one line high.
        QVERIFY2(painted.left() > textWidth / 2 && painted.left() <= textWidth + 4,
                 qPrintable(QString::number(painted.left())));
        QVERIFY2(painted.height() <= pane.fontMetrics().lineSpacing() + 2, qPrintable(QString::number(painted.height())));
        // A new line: the text of the line before is left as it is.
        spy.regions.clear();
        pass("\rnext");
        QVERIFY(!spy.regions.isEmpty());
        // Just the left half of the old line. Its right end is left out, since a repaint may reach
        // back a little from the end of the text.
        const QRect oldText(0, 0, textWidth / 2, pane.fontMetrics().lineSpacing());
        QVERIFY(!spy.regions.last().intersects(oldText));
        QVERIFY(spy.regions.last().boundingRect().bottom() >= 2 * pane.fontMetrics().lineSpacing());
    }

    void aScreenReaderReadsTheText()
    {
        TVkRichEdit pane;
        pane.appendRun("CQ de PA0BEN\rpse k", QColor(0, 128, 0));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&pane);
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QVERIFY(reader->state().readOnly);
        QCOMPARE(reader->text(QAccessible::Value), QStringLiteral("CQ de PA0BEN\npse k"));
        QAccessibleTextInterface* text = reader->textInterface();
        QVERIFY(text);
        // 12 characters, one line break and 5 more: the break counts as one here as well.
        QCOMPARE(text->characterCount(), 18);
        // The end is exclusive: "CQ de " fills positions 0 to 5, and the call 6 to 11.
        QCOMPARE(text->text(6, 12), QStringLiteral("PA0BEN"));
        // Its selection is the pane's, both ways.
        text->setSelection(0, 6, 12);
        QVERIFY(pane.hasSelection());
        QCOMPARE(pane.selectedBytes(), QByteArray("PA0BEN"));
        // Starting at -1 makes a selection() that writes nothing fail the comparison.
        int from = -1, to = -1;
        text->selection(0, &from, &to);
        QCOMPARE(std::pair(from, to), std::pair(6, 12));
        pane.clearSelection();
        QCOMPARE(text->selectionCount(), 0);
        text->setCursorPosition(500); // past the end: at the end
        QCOMPARE(text->cursorPosition(), pane.textLength());
    }

    void coloursPerRun()
    {
        TVkRichEdit pane;
        pane.appendRun("ab", QColor(0, 128, 0));
        // The run goes on across the line break, so d at position 4 is red like c at position 2. A
        // colour belongs to the run and does not end with the line.
        pane.appendRun("c\rd", QColor(255, 0, 0));
        pane.appendRun("e", QColor(0, 0, 255));
        QCOMPARE(pane.toPlainText(), QStringLiteral("abc\nde"));
        const QColor green(0, 128, 0), red(255, 0, 0), blue(0, 0, 255);
        // position 3 is the line break, which shows no colour
        const QList<std::pair<int, QColor>> expected{{0, green}, {1, green}, {2, red}, {4, red}, {5, blue}};
        for (const auto& [position, colour] : expected)
            QCOMPARE(colourAt(pane, position), colour);
    }

    void lengthCountsALineBreakOnce()
    {
        TVkRichEdit pane;
        QCOMPARE(pane.textLength(), 0);
        QVERIFY(!pane.endsWithLineBreak());
        // The pane makes a break of the CR and another of the LF, so this is a, b, two breaks, c
        // and d: 6 characters. Dropping the LF of a CR LF is not the pane's work; text that comes
        // through the decoder shows one break.
        pane.appendRun("ab\r\ncd", QColor(0, 0, 0));
        QCOMPARE(pane.textLength(), 6);
        QVERIFY(!pane.endsWithLineBreak());
        pane.appendRun("\r", QColor(0, 0, 0));
        QVERIFY(pane.endsWithLineBreak());
        pane.deleteLastCharacter();
        QCOMPARE(pane.textLength(), 6);
        // Takes a, b and the first of the two breaks, so the text left begins with the second.
        pane.deleteFromStart(3);
        QCOMPARE(pane.toPlainText(), QStringLiteral("\ncd"));
    }

    void selectedTextIsLatin1WithCrLf()
    {
        TVkRichEdit pane;
        pane.appendRun("x caf\xE9\rDL1ABC y", QColor(0, 0, 0));
        // Position 2 is the c and 13 lies just behind the C of the call. These 11 positions give
        // 12 bytes, because the line break is one position but two bytes, CR and LF.
        pane.setSelection(2, 13);
        QCOMPARE(pane.selectedBytes(), QByteArray("caf\xE9\r\nDL1ABC"));
        QCOMPARE(pane.textBytes(), QByteArray("x caf\xE9\r\nDL1ABC y"));
    }

    void selectionAcrossLinesIsCopiedWithLineBreaks()
    {
        TVkRichEdit pane;
        pane.appendRun("first line\rsecond line\r\rfourth", QColor(0, 0, 0));
        // A known text on the clipboard shows that copy() without a selection leaves it alone and
        // does not empty it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        pane.copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before")); // nothing selected
        // Position 6 begins "line" and 27 lies behind "fou". The breaks at 10, 22 and 23 fall in
        // between, the last two enclosing an empty line that must survive the copy.
        pane.setSelection(6, 27);
        QCOMPARE(pane.selectedBytes(), QByteArray("line\r\nsecond line\r\n\r\nfou"));
        pane.copy();
        // The clipboard gets plain LF breaks, whereas selectedBytes() gives CR LF for the same
        // selection.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line\nsecond line\n\nfou"));
        // Selected backwards: the same text.
        pane.setSelection(27, 6);
        QCOMPARE(pane.selectedBytes(), QByteArray("line\r\nsecond line\r\n\r\nfou"));
    }

    void doubleClickSelectsTheWord_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("clickedIn");
        QTest::addColumn<QByteArray>("word");
        QTest::addRow("a call") << QByteArray("DL1ABC de PA3ZZZ k") << QByteArray("PA3ZZZ") << QByteArray("PA3ZZZ");
        QTest::addRow("at the start") << QByteArray("DL1ABC de PA3ZZZ") << QByteArray("DL1ABC") << QByteArray("DL1ABC");
        QTest::addRow("before a full stop") << QByteArray("name is Hans.") << QByteArray("Hans") << QByteArray("Hans");
        QTest::addRow("Latin-1 letters") << QByteArray("caf\xE9 au lait") << QByteArray("caf\xE9") << QByteArray("caf\xE9");
        QTest::addRow("on a later line") << QByteArray("one\rtwo three") << QByteArray("three") << QByteArray("three");
    }

    void doubleClickSelectsTheWord()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, clickedIn);
        QFETCH(QByteArray, word);
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.appendRun(received, QColor(0, 0, 0));
        // The index in the bytes serves as position in the pane, since every byte of these rows
        // becomes one character. The + 1 puts the click behind the word's first letter, so it
        // cannot land on the character before. For "three" on the later line that is 8 + 1 = 9.
        const int at = int(received.replace('\r', '\n').indexOf(clickedIn)) + 1;
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.caretRect(at).center());
        QCOMPARE(pane.selectedBytes(), word);
    }

    void dragAfterADoubleClickSelectsWholeWords()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.appendRun("first line\rsecond line", QColor(0, 0, 0));
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.caretRect(13).center());
        QCOMPARE(pane.selectedBytes(), QByteArray("second"));
        // The event is built by hand to carry a held left button in its buttons, which is what
        // makes it a drag. The button argument is NoButton, as a move is not caused by one.
        const auto dragTo = [&pane](int position) {
            const QPoint at = pane.caretRect(position).center();
            QMouseEvent drag(QEvent::MouseMove, at, pane.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(pane.viewport(), &drag);
        };
        // Position 2 lies inside "first" and before the word first clicked. The selection grows to
        // the start of "first" and still keeps the whole of "second", although the drag now runs
        // backwards.
        dragTo(2);
        QCOMPARE(pane.selectedBytes(), QByteArray("first line\r\nsecond"));
        // Back across the starting word to position 20, inside the last "line": the selection
        // turns round and takes that word to its end at 22.
        dragTo(20);
        QCOMPARE(pane.selectedBytes(), QByteArray("second line"));
        QTest::mouseRelease(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.caretRect(20).center());
        dragTo(2);
        QCOMPARE(pane.selectedBytes(), QByteArray("second line")); // the button is up
    }

    void pressAndDragSelect()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.appendRun("first line\rsecond line", QColor(0, 0, 0));
        // A press alone already puts the caret there and fixes the end from which the drag
        // selects.
        QTest::mousePress(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.caretRect(6).center());
        QCOMPARE(pane.caretPosition(), 6);
        // 17 is the position behind "second" (11 to 16). After a single press the drag selects by
        // character, not by word as after a double click.
        QMouseEvent drag(QEvent::MouseMove, pane.caretRect(17).center(), pane.viewport()->mapToGlobal(pane.caretRect(17).center()),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane.viewport(), &drag);
        QTest::mouseRelease(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.caretRect(17).center());
        QCOMPARE(pane.selectedBytes(), QByteArray("line\r\nsecond"));
        // Shift and a click: the selection runs from where it began.
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::ShiftModifier, pane.caretRect(2).center());
        QCOMPARE(pane.selectedBytes(), QByteArray("rst "));
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.caretRect(3).center());
        QVERIFY(!pane.hasSelection());
        QCOMPARE(pane.caretPosition(), 3);
    }

    void keysMoveTheCaretAndSelect()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.appendRun("first line\rsecond line\rthird", QColor(0, 0, 0));
        pane.CaretToStart();
        QTest::keyClick(&pane, Qt::Key_Right);
        QCOMPARE(pane.caretPosition(), 1);
        QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(pane.selectedBytes(), QByteArray("ir"));
        QTest::keyClick(&pane, Qt::Key_Down);
        QCOMPARE(pane.text().lineOf(pane.caretPosition()), 1);
        QTest::keyClick(&pane, Qt::Key_End);
        QCOMPARE(pane.caretPosition(), 22);
        QTest::keyClick(&pane, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(pane.selectedBytes(), QByteArray("second line"));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keySequence(&pane, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("second line"));
        QTest::keySequence(&pane, QKeySequence::SelectAll);
        QCOMPARE(pane.selectedBytes(), pane.textBytes());
        // No key edits the received text.
        for (const auto key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_X, Qt::Key_Return})
            QTest::keyClick(&pane, key);
        QCOMPARE(pane.toPlainText(), QStringLiteral("first line\nsecond line\nthird"));
    }

    void aTrimKeepsTheTextAtTheTopInView()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.appendRun(numberedLines(100), QColor(0, 0, 0));
        pane.verticalScrollBar()->setValue(50);
        QCOMPARE(topBlock(pane), 50);
        pane.deleteFromStart(int(pane.toPlainText().indexOf(QStringLiteral("line 10\n"))));
        QCOMPARE(pane.toPlainText().left(8), QStringLiteral("line 10\n"));
        // This line is now number 40, so the scroll bar has to move back by the ten lines removed.
        // If it stayed at 50, the text would jump under the reader's eyes.
        QCOMPARE(lineAt(pane, pane.positionAt(QPoint(2, 2))), QStringLiteral("line 50"));
    }

    void decoderOnThePane()
    {
        TVkRichEdit pane;
        pane.resize(400, 200);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        ReceivePause pause;
        LinkStatus linkStatus;
        ReceiveLogWriter log;
        // Takes the pane, pause and log declared above it. Locals go in reverse order, so the sink
        // and the decoder are gone before the objects they were built on.
        ReceivePane sink(pane, pause, log, settings());
        int typed = 0;
        QList<int> lengths;
        QObject::connect(&sink, &ReceivePane::characterTyped, [&] { ++typed; });
        QObject::connect(&sink, &ReceivePane::receiveBufferLength, [&](int length) { lengths << length; });
        StreamDecoder decoder(sink, pause, linkStatus, settings());
        decoder.setReceiveChannel(2);
        // The two backspaces turn "echo" into "ec" and the o makes it "eco". The bytes 2 and 3
        // switch the colour and do not show. The literals are split because a hex escape takes in
        // all hex digits after it: "\x03echo" would swallow the e.
        feed(decoder, "\x02" "hello\r\n\x03" "echo\x08\x08" "o\r\n");
        QCOMPARE(pane.toPlainText(), QStringLiteral("hello\neco\n"));
        QCOMPARE(colourAt(pane, 0), QColor(0, 128, 0));
        QCOMPARE(colourAt(pane, 6), QColor(255, 0, 0));
        // One report for the whole block, although it held two lines: 6 characters with the first
        // break and 4 with the second.
        QCOMPARE(lengths, QList<int>{10});
        QVERIFY(typed >= 1);
        feed(decoder, "\x08");
        QCOMPARE(pane.textLength(), 10); // a line break is not erased
        feed(decoder, numberedLines(200));
        // The view follows once the event loop is free.
        QTRY_VERIFY(endInView(pane));
    }

    void trimmingOnThePane()
    {
        // Set before the sink and the decoder are built. A trim takes a tenth of this limit, 10
        // characters here.
        settings().MaxLengthRecvBuffer = 100;
        TVkRichEdit pane;
        ReceivePause pause;
        LinkStatus linkStatus;
        ReceiveLogWriter log;
        ReceivePane sink(pane, pause, log, settings());
        StreamDecoder decoder(sink, pause, linkStatus, settings());
        decoder.setReceiveChannel(2);
        QByteArray text;
        // Each round gives 7 characters in one colour, 2 in the other and a CR: 10 in the pane,
        // exactly what one trim removes. The control bytes take no place.
        for (int i = 0; i < 12; ++i)
            text += "\x02" "0123456\x03" "89\r";
        feed(decoder, text);
        // 109 characters before the 11th and the 12th CR: each time the oldest 10 go, a whole line.
        QCOMPARE(pane.textLength(), 100);
        QVERIFY(pane.toPlainText().startsWith(QStringLiteral("0123456")));
        QCOMPARE(pane.toPlainText().count(QLatin1Char('\n')), 10);
        // The colours must move with the text. A trim that cut the characters but not their
        // colours would show here, as the change from green to red has to stay at position 7.
        QCOMPARE(colourAt(pane, 0), QColor(0, 128, 0));
        QCOMPARE(colourAt(pane, 7), QColor(255, 0, 0));
        feed(decoder, "\x02" "abc");
        QCOMPARE(pane.textLength(), 103); // over the limit until the next CR
        // The trim comes before the break is added: 103 - 10 + 1 = 94.
        feed(decoder, "\r");
        QCOMPARE(pane.textLength(), 94);
        QVERIFY(pane.toPlainText().endsWith(QStringLiteral("89\nabc\n")));
    }

    void logWriteFailureKeepsTheText()
    {
        // On Linux this device opens like a file, but writing to it fails as on a full disk.
        // Platforms without it skip the test.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full to fail on");
        ReceiveLogWriter log;
        auto file = std::make_unique<QFile>(QStringLiteral("/dev/full"));
        QVERIFY(file->open(QIODevice::WriteOnly));
        // The log owns the file from here on, and the local pointer is empty; the test reaches the
        // file through log.file().
        log.start(std::move(file));
        TVkRichEdit pane;
        ReceivePause pause;
        LinkStatus linkStatus;
        ReceivePane sink(pane, pause, log, settings());
        QStringList failures;
        QList<int> leds;
        QObject::connect(&sink, &ReceivePane::logWriteFailed, [&](const QString& reason) { failures << reason; });
        QObject::connect(&sink, &ReceivePane::diskLight, [&](int state) { leds << state; });
        StreamDecoder decoder(sink, pause, linkStatus, settings());
        decoder.setReceiveChannel(2);
        feed(decoder, "first line\r");
        // The first block has closed the log. This one must still reach the pane, and must not
        // report the failure a second time.
        feed(decoder, "second\r");
        QCOMPARE(pane.toPlainText(), QStringLiteral("first line\nsecond\n"));
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures.first().isEmpty());
        QVERIFY(!log.isOpen());
        // The QFile object stays with the log after the failure; it is closed, not deleted.
        QVERIFY(!log.file()->isOpen());
        QCOMPARE(leds, (QList<int>{0, 0})); // never lit for a byte that did not reach the disk
    }

    void logWritesEveryByteAtOnce()
    {
        // Declared before the log, so it is destroyed after it: the directory is removed once the
        // file in it is closed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Varnek.log"));
        ReceiveLogWriter log;
        auto file = std::make_unique<QFile>(path);
        QVERIFY(file->open(QIODevice::WriteOnly));
        log.start(std::move(file));
        TVkRichEdit pane;
        ReceivePause pause;
        LinkStatus linkStatus;
        ReceivePane sink(pane, pause, log, settings());
        QList<int> leds;
        QObject::connect(&sink, &ReceivePane::diskLight, [&](int state) { leds << state; });
        StreamDecoder decoder(sink, pause, linkStatus, settings());
        decoder.setReceiveChannel(2);
        feed(decoder, "\x01" "ab\r\ncd\x08");
        // Read through a second QFile while the log is still open, so bytes waiting in a write
        // buffer would be missing here.
        QFile check(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        // Neither the control byte nor the LF is written. The backspace is not written either and
        // does not take back the d that has already gone to the file, so the log can differ from
        // the pane.
        QCOMPARE(check.readAll(), QByteArray("ab\rcd"));
        QCOMPARE(leds, (QList<int>{1, 0}));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because a
// class with Q_OBJECT in a source file needs its generated code compiled along with it.
QTEST_MAIN(TestVkRichEdit)
#include "tst_vkrichedit.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/vkrichedit.h"

#include "widgets/framepacer.h"
#include "widgets/panecolours.h"
#include "widgets/quietscrollbar.h"
#include "widgets/receiveaccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <utility>

// Shows coloured Latin-1 text in a scroll area that wraps, paints and selects by itself. Edits go
// to m_text and mark rows in m_layout as stale; settleView() then wraps them, sets the scroll bar
// and repaints what changed. While a batch is open, edits only collect in m_changedFrom,
// m_rowBefore, m_repaintAll and m_viewBehind, and after endBatch() the pacer's frame settles them
// together; otherwise each edit settles at once. The scroll bar counts rows, and m_topStart holds
// the character at the top, so the view survives trims and new widths. Input handlers settle the
// view before they move the caret.
TVkRichEdit::TVkRichEdit(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A screen reader reads the pane as read-only text.
    ReceiveAccessible::install();
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new TQuietScrollBar(Qt::Vertical, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    // Every paint fills what it paints with the pane's background: nothing behind it is painted.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
    setFramePacer(new FramePacer(this));
    m_layout.setWidth(viewport()->width());
    QEvent fontChange(QEvent::FontChange);
    changeEvent(&fontChange);
}

void TVkRichEdit::CaretToStart()
{
    settleView();
    setSelection(0, 0);
}

void TVkRichEdit::CaretToEnd()
{
    settleView();
    setSelection(textLength(), textLength());
}

void TVkRichEdit::LineUp()
{
    // The bar's range and value must match the rows of the present text before it steps, or the
    // step would be limited by an old range.
    settleView();
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void TVkRichEdit::LineDown()
{
    settleView();
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void TVkRichEdit::PageUp()
{
    settleView();
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void TVkRichEdit::PageDown()
{
    settleView();
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

bool TVkRichEdit::endsWithLineBreak() const
{
    return textLength() > 0 && m_text.at(textLength() - 1) == '\n';
}

QByteArray TVkRichEdit::selectedBytes() const
{
    const auto [from, to] = selectionRange();
    return m_text.bytes(from, to);
}

QString TVkRichEdit::selectedText() const
{
    const auto [from, to] = selectionRange();
    return m_text.text(from, to);
}

void TVkRichEdit::setSelection(int anchor, int position)
{
    settleView();
    anchor = std::clamp(anchor, 0, textLength());
    position = std::clamp(position, 0, textLength());
    const auto [before, beforeEnd] = selectionRange();
    // The old range is marked while m_anchor and m_caret still hold it, the new one after they
    // change; with either left out, a highlight or caret would stay behind or not appear.
    updatePositions(before, beforeEnd);
    m_anchor = anchor;
    m_caret = position;
    const auto [now, nowEnd] = selectionRange();
    updatePositions(now, nowEnd);
    ensureCaretVisible();
    restartBlink();
}

void TVkRichEdit::selectAll()
{
    settleView();
    m_anchor = 0;
    m_caret = textLength();
    // The caret goes to the end but the view does not follow it: what the operator was reading
    // stays in sight.
    viewport()->update();
    restartBlink();
}

std::pair<int, int> TVkRichEdit::wordAt(int position) const
{
    position = std::clamp(position, 0, textLength());
    const int line = m_text.lineOf(position);
    // Only the one logical line goes into the helper document. Each Latin-1 byte becomes one
    // UTF-16 unit, so an offset in the line is the same in both, and adding start turns it back
    // into a position in the text.
    const int start = m_text.lineStart(line);
    const int end = m_text.lineEnd(line);
    if (start == end)
        return {position, position};
    // A double click in a text edit selects by these word boundaries; the operator's picks (a call,
    // a name) must come out of the pane exactly as they always have.
    QTextDocument lineText;
    lineText.setPlainText(m_text.text(start, end));
    QTextCursor word(&lineText);
    word.setPosition(position - start);
    word.select(QTextCursor::WordUnderCursor);
    return {start + word.selectionStart(), start + word.selectionEnd()};
}

void TVkRichEdit::selectWordAt(int position)
{
    settleView();
    const auto [start, end] = wordAt(position);
    setSelection(start, end);
}

void TVkRichEdit::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TVkRichEdit::clear()
{
    m_text.clear();
    m_layout.invalidateAll();
    m_caret = 0;
    m_anchor = 0;
    // Everything shown is void, so the pending repaint covers the whole view and no single row has
    // to be noted.
    m_topStart = 0;
    m_repaintAll = true;
    m_viewBehind = true;
    viewChanged();
}

void TVkRichEdit::setPlainText(const QString& text)
{
    // Holding a batch open keeps clear() from settling an empty view first; the earlier state is
    // put back, so a batch the caller had open stays open.
    const bool batch = std::exchange(m_batchOpen, true);
    clear();
    noteChange(0);
    // An invalid colour makes paintEvent() use the palette's text colour. Characters outside
    // Latin-1 are replaced by toLatin1(), so the length stays one byte for each UTF-16 unit.
    m_text.append(text.toLatin1(), QColor());
    m_batchOpen = batch;
    viewChanged();
    setSelection(0, 0);
}

QRect TVkRichEdit::caretRect(int position) const
{
    layOut();
    position = std::clamp(position, 0, textLength());
    const int row = m_layout.rowOf(position);
    // Kept inside the viewport, as a position behind text that reaches the right edge would
    // otherwise put the caret out of sight.
    const int x = std::clamp(qFloor(m_layout.x(m_text, row, position)), 0, std::max(0, viewport()->width() - 1));
    return QRect(x, rowTop(row), 1, m_layout.rowHeight());
}

int TVkRichEdit::positionAt(const QPoint& point) const
{
    layOut();
    const int y = point.y();
    // Rounds down for points above the view too, where plain division rounds towards zero. With
    // rows of 16 pixels, y from -1 to -16 gives -1 and -17 gives -2, so a drag above the top picks
    // the rows there.
    const int offset = y >= 0 ? y / m_layout.rowHeight() : -1 - (-1 - y) / m_layout.rowHeight();
    const int row = std::clamp(topRow() + offset, 0, m_layout.rowCount() - 1);
    return m_layout.positionAtX(m_text, row, point.x());
}

// Colours are converted as runs are appended, so this has to be set before text arrives: runs
// already stored keep the colour they have.
void TVkRichEdit::setDarkColours(bool dark)
{
    m_dark = dark;
    if (!dark)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Base, PaneColours::DarkReceiveBackground);
    p.setColor(QPalette::Text, PaneColours::OnDark(Qt::black));
    setPalette(p);
}

void TVkRichEdit::appendRun(const QByteArray& run, const QColor& colour)
{
    if (run.isEmpty())
        return;
    // The old length is both where the change begins and the test for a caret or anchor that stood
    // at the end, so it is read before the text grows.
    const int from = textLength();
    noteChange(from);
    m_layout.invalidateFrom(from);
    m_text.append(run, m_dark ? PaneColours::OnDark(colour) : colour);
    // A caret behind the last character stays there, as in any text edit.
    if (m_caret == from)
        m_caret = textLength();
    if (m_anchor == from)
        m_anchor = textLength();
    viewChanged();
}

void TVkRichEdit::deleteLastCharacter()
{
    if (textLength() == 0)
        return;
    const int at = textLength() - 1;
    noteChange(at);
    // The rows before the one it was in may take back what no longer wraps: painted again from the
    // line's first row.
    m_rowBefore = {};
    m_text.removeLast();
    // Looked up after the removal: when a line break went, the line is now the one it was joined
    // to, and wrapping starts again from that line's first row.
    m_layout.invalidateFrom(m_text.lineStart(m_text.lineOf(at)));
    m_caret = std::min(m_caret, at);
    m_anchor = std::min(m_anchor, at);
    viewChanged();
}

void TVkRichEdit::deleteFromStart(int count)
{
    count = std::min(count, textLength());
    if (count <= 0)
        return;
    // The layout needs the first uncut line in positions from before the trim, so it is found
    // before m_text changes. With lines at 0, 4 and 9, a count of 4 gives 4, 6 gives 9, and 10
    // gives -1.
    const int line = m_text.lineOf(count);
    int firstFullLine = -1;
    if (m_text.lineStart(line) == count)
        firstFullLine = count;
    else if (line + 1 < m_text.lineCount())
        firstFullLine = m_text.lineStart(line + 1);
    m_text.removeFirst(count);
    m_layout.removedFirst(m_text, count, firstFullLine);
    m_caret = std::max(0, m_caret - count);
    m_anchor = std::max(0, m_anchor - count);
    // Moves with the text so that the same character is at the top after the trim; if that
    // character went, the new start of the text takes its place.
    m_topStart = std::max(0, m_topStart - count);
    m_repaintAll = true;
    m_viewBehind = true;
    viewChanged();
}

// Must be called before the rows are wrapped again, since it records the row as it is on the
// screen. Several changes before one frame keep only the lowest position, as the repaint runs from
// there to the end of the text.
void TVkRichEdit::noteChange(int position)
{
    m_viewBehind = true;
    if (m_changedFrom >= 0 && position >= m_changedFrom)
        return;
    m_changedFrom = position;
    // The rows as shown still hold every position before the first change.
    if (m_laidOutEarly) {
        m_rowBefore = {};
        return;
    }
    const int row = m_layout.rowShownAt(position);
    m_rowBefore = {row, m_layout.row(row).start};
}

void TVkRichEdit::viewChanged()
{
    // Sent before the view settles. A listener that asks for caretRect() or positionAt() here
    // makes layOut() wrap early, which m_laidOutEarly then records.
    emit textChanged();
    // Outside a pass the view follows each change, as a text edit's does.
    if (!m_batchOpen)
        settleView();
}

void TVkRichEdit::endBatch(bool showEnd)
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    // Set even if the batch changed no text, because settleView() returns at once without it and a
    // wish to show the end would be lost.
    m_viewBehind = true;
    // Stays set over several batches until a frame comes, so a later batch that does not ask for
    // the end cannot cancel an earlier one that did.
    m_showEndPending = m_showEndPending || showEnd;
    // A slow stream ends a pass every millisecond or so; painting the view after each of them
    // would cost far more than the text. The text is up to date at once; the view follows
    // with the display's frames.
    m_pacer->request();
}

// The pacer must not be null, since endBatch() calls it unchecked. The one before is only
// disconnected here, not deleted.
void TVkRichEdit::setFramePacer(FramePacer* pacer)
{
    if (m_pacer)
        disconnect(m_pacer, &FramePacer::frame, this, &TVkRichEdit::settleView);
    m_pacer = pacer;
    connect(m_pacer, &FramePacer::frame, this, &TVkRichEdit::settleView);
}

void TVkRichEdit::layOut() const
{
    if (m_layout.upToDate())
        return;
    // Wrapping now replaces the rows that are on the screen while the view has yet to follow. The
    // row noted by noteChange() can then no longer be compared with them, so settleView() falls
    // back to repainting the whole logical line.
    if (m_viewBehind)
        m_laidOutEarly = true;
    m_layout.update(m_text);
}

void TVkRichEdit::settleView()
{
    if (!m_viewBehind)
        return;
    // Cleared before anything else, so calls back into this class while the bar moves find the
    // view settled and do not start over.
    m_viewBehind = false;
    m_layout.update(m_text);
    const int rows = m_layout.rowCount();
    const int rowsBefore = std::exchange(m_rowsBefore, rows);
    const int h = m_layout.rowHeight();
    const int width = viewport()->width();

    // What changed, in rows of the text: from a point of one row on, and the whole rows below it
    // down to the lower of the text's ends before and now. The rows above broke where they did.
    int dirtyRow = -1;
    int dirtyX = 0;
    bool appendedOnly = false;
    // The first change may lie behind the present end when text was removed after it.
    const int changedFrom = std::min(m_changedFrom, textLength());
    if (m_changedFrom >= 0) {
        // The short repaint holds only if the noted row still has its index and its start. Then
        // everything left of the change is as it was: with a row from 30 and a change at 40, the
        // characters 30 to 39 need no painting unless they moved down.
        if (m_rowBefore.row >= 0 && !m_laidOutEarly && m_rowBefore.row < rows &&
            m_layout.row(m_rowBefore.row).start == m_rowBefore.start) {
            dirtyRow = m_rowBefore.row;
            appendedOnly = true;
            // A little wider on the left for a new glyph that reaches over its origin.
            dirtyX = std::max(0, qFloor(m_layout.x(m_text, dirtyRow, changedFrom) - m_layout.leftReach()) - 1);
            // A caret behind text that reaches the edge is drawn at the edge.
            dirtyX = std::min(dirtyX, std::max(0, width - 2));
        } else {
            // Earlier rows of the same logical line may break differently now, so the repaint
            // begins at the line's first row.
            dirtyRow = m_layout.rowOf(m_text.lineStart(m_text.lineOf(changedFrom)));
        }
    }
    m_changedFrom = -1;
    m_rowBefore = {};
    m_laidOutEarly = false;

    const int caretBefore = m_caret;
    const bool showEnd = std::exchange(m_showEndPending, false);
    if (showEnd) {
        // The selection is about to collapse, and its highlight may be on rows far above the
        // changed ones.
        if (hasSelection())
            m_repaintAll = true;
        m_caret = textLength();
        m_anchor = m_caret;
    }

    // Trimmed text keeps what was at the top of the view there.
    const bool trimmed = m_repaintAll;
    // Found before the range is set: a smaller range can pull the bar's value down, which runs
    // scrollContentsBy() and overwrites m_topStart.
    const int top = m_layout.rowOf(m_topStart);
    updateScrollRange();
    if (trimmed)
        verticalScrollBar()->setValue(top);
    if (showEnd)
        ensureCaretVisible();
    m_topStart = m_layout.row(topRow()).start;

    // Reset only after the scrolling above, because scrollContentsBy() reads it to choose a
    // repaint over moving pixels that are out of date.
    if (std::exchange(m_repaintAll, false)) {
        viewport()->update();
    } else if (dirtyRow >= 0) {
        // Glyphs that moved (a word that went down a row) or came reach as far as theirs does; what
        // went may have reached as far as any.
        const int moved = std::min(changedFrom, m_layout.row(dirtyRow).end);
        // If a change at 40 sends the word from 36 on to the next row, moved is 36, so the reach
        // of the whole word counts and not just that of the new characters.
        auto [upper, lower] = appendedOnly ? m_layout.verticalReach(m_text, moved, textLength())
                                           : std::pair{m_layout.topReach(), m_layout.bottomReach()};
        // A pixel more below for the antialiased edge of the ink.
        ++lower;
        // Taken after the bar has moved, so the region is in the coordinates of the view as it is
        // now.
        const int y = rowTop(dirtyRow);
        QRegion region(QRect(dirtyX, y - upper, width - dirtyX, h + upper + lower));
        // Rows that are gone must be painted over as well: with 12 rows before, 10 now and the
        // change in row 8, three rows below it are repainted.
        const int below = std::max(rows, rowsBefore) - dirtyRow - 1;
        if (below > 0)
            region += QRect(0, y + h - upper, width, below * h + upper + lower);
        if (caretBefore != m_caret) {
            region += caretRect(std::min(caretBefore, textLength())).adjusted(-1, 0, 1, 0);
            region += caretRect().adjusted(-1, 0, 1, 0);
        }
        // A change that lies outside the view leaves nothing here, so text arriving while the
        // operator reads further up costs no painting.
        region &= viewport()->rect();
        if (!region.isEmpty())
            viewport()->update(region);
    }
    if (caretBefore != m_caret)
        restartBlink();
}

int TVkRichEdit::visibleRows() const
{
    // Counts whole rows only, 6 for a height of 100 and rows of 16, and never 0, so a page step
    // always moves.
    return std::max(1, viewport()->height() / m_layout.rowHeight());
}

int TVkRichEdit::topRow() const
{
    // The bar's value may be behind the layout when rows were wrapped ahead of the frame; the
    // clamp keeps it a valid row index.
    return std::clamp(verticalScrollBar()->value(), 0, m_layout.rowCount() - 1);
}

void TVkRichEdit::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    const int page = visibleRows();
    bar->setSingleStep(1);
    bar->setPageStep(page);
    // The value is the index of the top row: 100 rows with 6 visible end at 94, and text that fits
    // whole gives 0. Narrowing the range may itself scroll the view.
    bar->setRange(0, std::max(0, m_layout.rowCount() - page));
}

void TVkRichEdit::ensureCaretVisible()
{
    layOut();
    const int row = m_layout.rowOf(m_caret);
    const int top = topRow();
    // Scrolls no further than needed. With 6 rows to a page, a caret in row 20 below the view puts
    // row 15 at the top, so row 20 is the last whole one.
    const int page = visibleRows();
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + page)
        verticalScrollBar()->setValue(row - page + 1);
}

void TVkRichEdit::updatePositions(int from, int to)
{
    // An empty range stands for the caret alone, with a pixel on each side for what is drawn next
    // to it.
    if (from == to) {
        viewport()->update(caretRect(from).adjusted(-1, 0, 1, 0));
        return;
    }
    layOut();
    updateRows(m_layout.rowOf(from), m_layout.rowOf(to));
}

void TVkRichEdit::updateRows(int from, int to)
{
    const int upper = m_layout.topReach();
    const int lower = m_layout.bottomReach() + 1;
    const QRect rows(0, rowTop(from) - upper, viewport()->width(), (to - from + 1) * m_layout.rowHeight() + upper + lower);
    viewport()->update(rows & viewport()->rect());
}

void TVkRichEdit::restartBlink()
{
    const bool shown = m_caretShown;
    m_caretShown = hasFocus();
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers one period of on and off, so the timer runs at half of it. Below 2 the
    // half would be no usable interval, and the caret stays on without blinking.
    if (m_caretShown && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    if (shown != m_caretShown)
        viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
}

void TVkRichEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
}

void TVkRichEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TVkRichEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    if (std::exchange(m_caretShown, false))
        viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
}

void TVkRichEdit::paintEvent(QPaintEvent* event)
{
    // A paint between a pass and the frame (an expose) shows the text as it is; the scroll range
    // and the caret follow with the frame.
    layOut();
    QPainter painter(viewport());
    const QRect clip = event->rect();
    const QPalette& colours = palette();
    painter.fillRect(clip, colours.color(QPalette::Base));
    const int h = m_layout.rowHeight();
    const int top = topRow();
    // Rows whose ink can reach into what is painted.
    const auto floorDiv = [h](int y) { return y >= 0 ? y / h : -1 - (-1 - y) / h; };
    // A row is taken in if its lowest ink reaches the clip's top. With rows of 16 and a bottom
    // reach of 2, a clip from y 33 starts at the second row in view: it ends at 31, but its ink
    // may reach 33. The sum can be negative, hence the rounding down.
    const int first = std::max(0, top - floorDiv(h + m_layout.bottomReach() - 1 - clip.top()));
    const int last = std::min(m_layout.rowCount() - 1, top + floorDiv(clip.bottom() + m_layout.topReach()));
    // Without a selection both ends lie behind any position, so the tests below treat all
    // characters as unselected.
    const auto [selFrom, selTo] = hasSelection() ? selectionRange() : std::pair{INT_MAX, INT_MAX};
    const qreal fromX = clip.left() - m_layout.rightReach() - 1;
    const qreal toX = clip.right() + m_layout.leftReach() + 1;
    const char* chars = m_text.characters().constData();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (int r = first; r <= last; ++r) {
        const ReceiveLayout::Row& row = m_layout.row(r);
        const int y = (r - top) * h;
        // Equality with row.end is let in on purpose: a selection that starts on the line break
        // has no characters in this row, yet its break must show.
        if (selFrom < selTo && selFrom <= row.end && selTo > row.start) {
            const qreal a = m_layout.x(m_text, r, std::max(selFrom, row.start));
            qreal b = m_layout.x(m_text, r, std::min(selTo, row.end));
            // A selected line break shows as a space.
            if (row.lineEnds && selTo > row.end)
                b += m_layout.advance(' ');
            if (b > a)
                painter.fillRect(QRectF(a, y, b - a, h), colours.color(QPalette::Highlight));
        }
        int i = row.start;
        qreal x = 0;
        while (i < row.end && x + m_layout.advance(chars[i]) < fromX)
            x += m_layout.advance(chars[i++]);
        const qreal baseline = y + m_layout.ascent();
        // Each round draws one stretch of a single colour and takes in at least one character, so
        // it comes to an end even where nothing is drawn.
        while (i < row.end && x <= toX) {
            const bool selected = i >= selFrom && i < selTo;
            const int runEnd = std::min(row.end, m_text.runEnd(i));
            // Cuts the run at the edges of the selection: a run from 10 to 50 with 20 to 30
            // selected is drawn as 10 to 20, 20 to 30 and 30 to 50.
            const int end = i < selFrom ? std::min(runEnd, selFrom) : selected ? std::min(runEnd, selTo) : runEnd;
            QColor colour = selected ? colours.color(QPalette::HighlightedText) : m_text.colourAt(i);
            if (!colour.isValid())
                colour = colours.color(QPalette::Text);
            glyphs.clear();
            positions.clear();
            for (; i < end && x <= toX; ++i) {
                const char c = chars[i];
                // Spaces and characters with glyph index 0 draw nothing, but their advance still
                // counts, so the text behind them stays in place.
                if (c != ' ' && m_layout.glyph(c)) {
                    glyphs.append(m_layout.glyph(c));
                    positions.append(QPointF(x, baseline));
                }
                x += m_layout.advance(c);
            }
            if (glyphs.isEmpty())
                continue;
            QGlyphRun run;
            run.setRawFont(m_layout.rawFont());
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.setPen(colour);
            painter.drawGlyphRun(QPointF(), run);
        }
    }
    if (m_caretShown && hasFocus())
        painter.fillRect(caretRect(), colours.color(QPalette::Text));
}

void TVkRichEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    // Read before the range changes, as a new range may move the value. A value of 0 does not
    // count as the end, so a pane without anything to scroll keeps its top.
    const bool atEnd = bar->value() > 0 && bar->value() == bar->maximum();
    if (viewport()->width() != m_layout.width()) {
        m_layout.setWidth(viewport()->width());
        relayOutAll(atEnd);
    } else {
        // Only the height changed: the row breaks stay right, and just the page size and the range
        // follow.
        updateScrollRange();
        if (atEnd)
            bar->setValue(bar->maximum());
    }
    m_topStart = m_layout.row(topRow()).start;
}

void TVkRichEdit::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Latin-1 text needs no shaping; a key catcher that copies this font lays out cheaper too.
        if (!(font().styleStrategy() & QFont::PreferNoShaping)) {
            QFont unshaped = font();
            unshaped.setStyleStrategy(QFont::StyleStrategy(unshaped.styleStrategy() | QFont::PreferNoShaping));
            // Setting the font raises another FontChange, which finds the flag set and goes on to
            // measure; returning here avoids laying out twice.
            setFont(unshaped);
            return;
        }
        m_layout.setFont(font());
        relayOutAll(false);
        m_topStart = m_layout.row(topRow()).start;
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

void TVkRichEdit::relayOutAll(bool keepEnd)
{
    QScrollBar* bar = verticalScrollBar();
    // Kept in a copy, because moving the bar below runs scrollContentsBy(), which overwrites
    // m_topStart.
    const int topStart = m_topStart;
    // A change still waiting for its frame was noted against the old rows, which the update below
    // replaces.
    if (m_changedFrom >= 0)
        m_laidOutEarly = true;
    m_layout.update(m_text);
    // Every row may have moved: the scroll below repaints rather than moves pixels, and a frame
    // still due after it repaints the whole view as well.
    m_repaintAll = true;
    updateScrollRange();
    bar->setValue(keepEnd ? bar->maximum() : m_layout.rowOf(topStart));
    m_repaintAll = m_viewBehind;
    viewport()->update();
}

void TVkRichEdit::scrollContentsBy(int, int dy)
{
    if (dy == 0)
        return;
    layOut();
    m_topStart = m_layout.row(topRow()).start;
    // The bar moves in rows, so dy times the row height is the distance in pixels. Beyond a page
    // nothing on the screen can be reused.
    if (m_repaintAll || std::abs(dy) > visibleRows())
        viewport()->update();
    else
        viewport()->scroll(0, dy * m_layout.rowHeight());
}

void TVkRichEdit::moveCaret(int position, bool select)
{
    // Extending keeps the anchor; a plain move puts both ends on the new position, which drops the
    // selection.
    setSelection(select ? m_anchor : position, position);
}

void TVkRichEdit::keyPressEvent(QKeyEvent* event)
{
    settleView();
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    layOut();
    const int row = m_layout.rowOf(m_caret);
    const ReceiveLayout::Row& r = m_layout.row(row);
    // The column is measured from where the caret stands now and is not remembered between keys,
    // so after a short row the caret goes on from its end.
    const auto toRow = [this](int target) {
        target = std::clamp(target, 0, m_layout.rowCount() - 1);
        const int row = m_layout.rowOf(m_caret);
        return m_layout.positionAtX(m_text, target, m_layout.x(m_text, row, m_caret));
    };
    // A row that wraps at a space ends before it: behind it the caret would be on the next row.
    const int rowEnd = !r.lineEnds && r.end > r.start && m_text.at(r.end - 1) == ' ' ? r.end - 1 : r.end;
    // The targets are worked out before the key is known. Those that step outside the text, such
    // as -1 at the start, are brought back by setSelection().
    const struct
    {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        int position;
    } moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, m_caret + 1},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, m_caret - 1},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, toRow(row + 1)},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, toRow(row - 1)},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, toRow(row + visibleRows())},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, toRow(row - visibleRows())},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, r.start},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, rowEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, 0},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, textLength()},
    };
    for (const auto& move : moves) {
        if (event->matches(move.move) || event->matches(move.select)) {
            moveCaret(move.position, event->matches(move.select));
            return;
        }
    }
    // Keys not used here are left for the parent widget to handle.
    event->ignore();
}

void TVkRichEdit::mousePressEvent(QMouseEvent* event)
{
    settleView();
    if (event->button() != Qt::LeftButton)
        return;
    moveCaret(positionAt(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
    m_dragging = true;
    // A negative start means the drag goes by characters; a double click puts a word here and the
    // drag then goes by words.
    m_draggedWord = {-1, -1};
}

void TVkRichEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    settleView();
    const int position = positionAt(event->position().toPoint());
    const auto [wordStart, wordEnd] = m_draggedWord;
    if (wordStart < 0) {
        moveCaret(position, true);
    } else if (position < wordStart) {
        // The anchor moves to the far side, so the word first picked stays selected. From a word
        // at 10 to 15, a pointer in a word at 0 to 4 selects from 15 back to 0; one in a word at
        // 20 to 25 selects 10 to 25.
        setSelection(wordEnd, wordAt(position).first);
    } else if (position > wordEnd) {
        setSelection(wordStart, wordAt(position).second);
    } else {
        setSelection(wordStart, wordEnd);
    }
}

void TVkRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard, from which a middle click
    // pastes.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TVkRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectWordAt(positionAt(event->position().toPoint()));
    // Where no word was found there is nothing to extend, so moving the mouse does not start a
    // drag.
    m_dragging = hasSelection();
    m_draggedWord = selectionRange();
}

void TVkRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    settleView();
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &TVkRichEdit::copy);
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    menu.addSeparator();
    QAction* allAction = menu.addAction(tr("Select All"), this, &TVkRichEdit::selectAll);
    allAction->setObjectName(QStringLiteral("select-all"));
    allAction->setShortcut(QKeySequence::SelectAll);
    allAction->setEnabled(textLength() > 0);
    // Events go on being handled while the menu is open, so text may arrive meanwhile; a picked
    // action works on the selection as it is then.
    menu.exec(event->globalPos());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/receivelayout.h"

#include "widgets/receivetext.h"

#include <QFont>
#include <QFontMetrics>
#include <QtMath>

#include <algorithm>

// Wraps the receive text into rows using per-character tables, and converts between positions,
// rows and x coordinates. setFont fills the tables, so it has to run before text is wrapped.
// m_validRows counts the rows at the front of m_rows that still hold: a new font or width sets it
// to zero, invalidateFrom lowers it, and removedFirst shifts the rows it can keep. update then
// wraps only what lies behind them.
void ReceiveLayout::setFont(const QFont& font)
{
    m_rawFont = QRawFont::fromFont(font);
    // One entry for each byte value, so that a byte of the text indexes the tables directly.
    QString codes(256, QChar());
    for (int c = 0; c < 256; ++c)
        codes[c] = QChar(c);
    int count = 256;
    m_rawFont.glyphIndexesForChars(codes.constData(), 256, m_glyphs.data(), &count);
    QList<QPointF> advances(256);
    m_rawFont.advancesForGlyphIndexes(m_glyphs.data(), advances.data(), 256);
    const QFontMetrics metrics(font);
    m_rowHeight = std::max(1, metrics.lineSpacing());
    m_ascent = metrics.ascent();
    m_leftReach = 0;
    m_rightReach = 0;
    for (int c = 0; c < 256; ++c) {
        // Control codes take no room and show nothing.
        m_topReaches[c] = 0;
        m_bottomReaches[c] = 0;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            m_glyphs[c] = 0;
            m_advances[c] = 0;
            continue;
        }
        m_advances[c] = advances.at(c).x();
        const QRectF ink = m_rawFont.boundingRect(m_glyphs[c]);
        // Ink may stick out beyond the character's own cell; the widest overhang on each side is
        // kept for the whole font.
        m_leftReach = std::max(m_leftReach, -ink.left());
        m_rightReach = std::max(m_rightReach, ink.right() - m_advances[c]);
        // Ink is measured from the baseline with up negative: an ascent of 12 and an ink top of
        // -15 reach 3 pixels above the row. The cap keeps the value within a qint8.
        m_topReaches[c] = qint8(std::clamp(qCeil(-(m_ascent + ink.top())), 0, 127));
        m_bottomReaches[c] = qint8(std::clamp(qCeil(m_ascent + ink.bottom() - m_rowHeight), 0, 127));
    }
    m_topReach = *std::max_element(m_topReaches.cbegin(), m_topReaches.cend());
    m_bottomReach = *std::max_element(m_bottomReaches.cbegin(), m_bottomReaches.cend());
    m_validRows = 0;
}

std::pair<int, int> ReceiveLayout::verticalReach(const ReceiveText& text, int from, int to) const
{
    const char* chars = text.characters().constData();
    int top = 0;
    int bottom = 0;
    for (int i = from; i < to; ++i) {
        // The cast keeps codes from 0x80 up from becoming negative indexes where char is signed.
        top = std::max<int>(top, m_topReaches[uchar(chars[i])]);
        bottom = std::max<int>(bottom, m_bottomReaches[uchar(chars[i])]);
    }
    return {top, bottom};
}

void ReceiveLayout::setWidth(qreal width)
{
    if (width == m_width)
        return;
    m_width = width;
    m_validRows = 0;
}

int ReceiveLayout::rowOf(int position) const
{
    // Finds the first valid row that starts behind the position and steps back one; with no valid
    // rows the result is 0.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cbegin() + m_validRows, position,
                                        [](int p, const Row& row) { return p < row.start; });
    return std::max(0, int(after - m_rows.cbegin()) - 1);
}

int ReceiveLayout::rowShownAt(int position) const
{
    // Unlike rowOf, this searches all rows, including those behind m_validRows that update has yet
    // to make again.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), position,
                                        [](int p, const Row& row) { return p < row.start; });
    return std::max(0, int(after - m_rows.cbegin()) - 1);
}

void ReceiveLayout::invalidateFrom(int position)
{
    if (m_validRows == 0)
        return;
    // A row's index equals the number of rows before it, so the row holding the position is
    // dropped as well.
    m_validRows = std::min<qsizetype>(m_validRows, rowOf(position));
}

void ReceiveLayout::removedFirst(const ReceiveText& text, int count, int firstFullLineBefore)
{
    // The rows of the lines kept whole must be known, or everything is wrapped again.
    const int keptFrom = firstFullLineBefore < 0 ? -1 : rowOf(firstFullLineBefore);
    // rowOf returns the nearest earlier row when the line is not among the valid ones, hence the
    // check for an exact start.
    if (keptFrom < 0 || keptFrom >= m_validRows || m_rows.at(keptFrom).start != firstFullLineBefore) {
        m_validRows = 0;
        return;
    }
    QList<Row> rows;
    // The end of the shortened first line in new positions: 30 characters removed and a kept line
    // from 41 give 10. It is -1 when the removal ends right at the kept line, and then there is
    // nothing to wrap.
    const int firstLineEnd = firstFullLineBefore - count - 1;
    if (firstLineEnd >= 0)
        wrap(text, 0, firstLineEnd, rows);
    const qsizetype valid = m_validRows - keptFrom;
    for (qsizetype i = keptFrom; i < m_rows.size(); ++i) {
        Row r = m_rows.at(i);
        r.start -= count;
        r.end -= count;
        rows.append(r);
    }
    // The newly wrapped rows in front count as valid too. With 10 rows, 8 of them valid, and
    // keptFrom 3, one new row gives 5 + (8 - 7) = 6.
    m_validRows = valid + (rows.size() - (m_rows.size() - keptFrom));
    m_rows = std::move(rows);
}

void ReceiveLayout::update(const ReceiveText& text)
{
    if (upToDate() && m_validRows > 0)
        return;
    // Rows are made again from the start of the first row that may have changed: the rows before it
    // broke where they did, whatever came behind them.
    int from = 0;
    if (m_validRows > 0) {
        const Row& last = m_rows.at(m_validRows - 1);
        // A row that ends its line is followed by a line break to step over; a row broken inside a
        // line is not.
        from = last.lineEnds ? last.end + 1 : last.end;
    }
    m_rows.resize(m_validRows);
    // Behind the last line's final row, from is one past the text length and nothing is left to
    // wrap.
    if (from <= text.length()) {
        for (int line = text.lineOf(std::min(from, text.length())); line < text.lineCount(); ++line) {
            wrap(text, std::max(from, text.lineStart(line)), text.lineEnd(line), m_rows);
        }
    }
    // Keeps at least one row, since x() and positionAtX() index the list directly.
    if (m_rows.isEmpty())
        m_rows.append(Row{});
    m_validRows = m_rows.size();
}

void ReceiveLayout::wrap(const ReceiveText& text, int from, int lineEnd, QList<Row>& into) const
{
    const char* chars = text.characters().constData();
    int rowStart = from;
    qreal x = 0;
    // Behind the last space of the row: where it breaks at a word.
    int breakAt = -1;
    for (int i = from; i < lineEnd; ++i) {
        const char c = chars[i];
        if (c == ' ') {
            // Spaces at the end of a row hang past the edge; they never start a row.
            x += m_advances[uchar(c)];
            breakAt = i + 1;
            continue;
        }
        const qreal advance = m_advances[uchar(c)];
        // Requiring a character in the row already gives every row at least one, however narrow
        // the width. With advances of 10 and a width of 50, "ab cdef" overflows at "e" and breaks
        // behind the space, at 3.
        if (x + advance > m_width && i > rowStart) {
            const int end = breakAt > rowStart ? breakAt : i;
            into.append(Row{rowStart, end, false});
            rowStart = end;
            x = 0;
            // Measures the part of the word that moved down, "cd" in that example, so x is 20
            // before "e" is added.
            for (int j = rowStart; j < i; ++j)
                x += m_advances[uchar(chars[j])];
            breakAt = -1;
            // The word moved down may still not fit a row of its own.
            if (x + advance > m_width && i > rowStart) {
                into.append(Row{rowStart, i, false});
                rowStart = i;
                x = 0;
            }
        }
        x += advance;
    }
    // Also runs for an empty line, which so gets a row of its own.
    into.append(Row{rowStart, lineEnd, true});
}

qreal ReceiveLayout::x(const ReceiveText& text, int row, int position) const
{
    const Row& r = m_rows.at(row);
    const char* chars = text.characters().constData();
    qreal x = 0;
    // A position behind the row's end gives the full width of the row.
    for (int i = r.start; i < std::min(position, r.end); ++i)
        x += m_advances[uchar(chars[i])];
    return x;
}

int ReceiveLayout::positionAtX(const ReceiveText& text, int row, qreal x) const
{
    const Row& r = m_rows.at(row);
    const char* chars = text.characters().constData();
    qreal at = 0;
    for (int i = r.start; i < r.end; ++i) {
        const qreal advance = m_advances[uchar(chars[i])];
        // The nearer edge of the character wins: with advances of 10, an x of 14 gives the row's
        // second position and 16 the third.
        if (x < at + advance / 2)
            return i;
        at += advance;
    }
    return r.end;
}

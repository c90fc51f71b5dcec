// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRawFont>

#include <array>
#include <utility>

class QFont;
class ReceiveText;

// The receive pane's rows: each logical line wrapped at the width at a space, broken anywhere only
// where a word does not fit a whole row. Latin-1 text in one font needs no shaping: every character
// has one glyph and one advance, measured once per font.
class ReceiveLayout final
{
public:
    struct Row
    {
        int start = 0;
        // Behind the row's last character, its line break not counted.
        int end = 0;
        // The last row of its logical line: a line break (or the text's end) follows.
        bool lineEnds = true;
    };

    void setFont(const QFont& font);
    const QRawFont& rawFont() const { return m_rawFont; }
    quint32 glyph(char c) const { return m_glyphs[uchar(c)]; }
    qreal advance(char c) const { return m_advances[uchar(c)]; }
    // Rows are this many pixels apart; the baseline is ascent() below a row's top.
    int rowHeight() const { return m_rowHeight; }
    int ascent() const { return m_ascent; }
    // How far ink may reach left of a glyph's origin and right of its advance.
    qreal leftReach() const { return m_leftReach; }
    qreal rightReach() const { return m_rightReach; }
    // How many pixels ink may reach above a row's top and below its bottom: of any character, and
    // of the characters from..to.
    int topReach() const { return m_topReach; }
    int bottomReach() const { return m_bottomReach; }
    std::pair<int, int> verticalReach(const ReceiveText& text, int from, int to) const;

    // A new width lays out everything again.
    void setWidth(qreal width);
    qreal width() const { return m_width; }

    // The rows from the one holding position on must be made again (text changed there).
    void invalidateFrom(int position);
    void invalidateAll() { m_validRows = 0; }
    // After text.removeFirst(count): the rows of the removed lines go, the first remaining line is
    // wrapped again, the rest keep their breaks. firstFullLineBefore: where the first line that was
    // not cut began before the trim, -1 when every line was.
    void removedFirst(const ReceiveText& text, int count, int firstFullLineBefore);
    bool upToDate() const { return m_validRows == m_rows.size(); }
    // Wraps what was invalidated; at least one row, for an empty text too.
    void update(const ReceiveText& text);

    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(index); }
    // The row a caret at position is shown in: a position where a row wraps belongs to the next.
    int rowOf(int position) const;
    // The same among the rows as they were last laid out, changes since then not counted: right
    // for the positions before the first change.
    int rowShownAt(int position) const;
    // Pixels from the row's start to position in it.
    qreal x(const ReceiveText& text, int row, int position) const;
    // The position in the row nearest to x.
    int positionAtX(const ReceiveText& text, int row, qreal x) const;

private:
    void wrap(const ReceiveText& text, int from, int lineEnd, QList<Row>& into) const;

    QRawFont m_rawFont;
    std::array<quint32, 256> m_glyphs{};
    std::array<qreal, 256> m_advances{};
    int m_rowHeight = 1;
    int m_ascent = 0;
    qreal m_leftReach = 0;
    qreal m_rightReach = 0;
    int m_topReach = 0;
    int m_bottomReach = 0;
    std::array<qint8, 256> m_topReaches{};
    std::array<qint8, 256> m_bottomReaches{};
    qreal m_width = 0;
    QList<Row> m_rows{Row{}};
    // The rows before this index are right for the text as it is.
    qsizetype m_validRows = 0;
};

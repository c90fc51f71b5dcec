// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/receivelayout.h"
#include "widgets/receivetext.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>

#include <algorithm>
#include <utility>

class QColor;
class FramePacer;

// The receive pane: plain text in which every character carries its own colour, always with a
// vertical scroll bar (in rows), no border, and a selection that stays visible when the pane loses
// focus. Text goes in as Latin-1 bytes; CR and LF each make one line break, which counts as one
// character. The operator selects and copies; no key edits the text.
class TVkRichEdit : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TVkRichEdit(QWidget* parent = nullptr);

    void CaretToStart();
    // The caret behind the last character; the end of the text scrolls into view.
    void CaretToEnd();
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();

    const ReceiveText& text() const { return m_text; }
    // Text length in characters, a line break counting one.
    int textLength() const { return m_text.length(); }
    bool endsWithLineBreak() const;
    // Line breaks as '\n'.
    QString toPlainText() const { return m_text.plainText(); }
    // Line breaks as CR LF.
    QByteArray selectedBytes() const;
    QByteArray textBytes() const { return m_text.bytes(0, m_text.length()); }
    // What a copy puts on the clipboard: line breaks as '\n'.
    QString selectedText() const;

    int caretPosition() const { return m_caret; }
    // The selection as from..to in text order; empty at the caret when nothing is selected.
    std::pair<int, int> selectionRange() const { return std::minmax(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    // Selects from anchor to position; the caret goes to position and is brought into view.
    void setSelection(int anchor, int position);
    void setCaretPosition(int position) { setSelection(position, position); }
    void clearSelection() { setSelection(m_caret, m_caret); }
    void selectAll();
    // Selects the word at position, by the word boundaries of a text edit's double click.
    void selectWordAt(int position);
    void copy() const;
    void clear();
    // The pane's text becomes this, in the pane's own text colour; the caret goes to the start.
    void setPlainText(const QString& text);

    // Where a caret at position is drawn, in the viewport.
    QRect caretRect(int position) const;
    QRect caretRect() const { return caretRect(m_caret); }
    // The text position nearest to a point of the viewport.
    int positionAt(const QPoint& point) const;

    // Under a dark desktop palette: a dark background, and every text colour shown as its
    // counterpart of the dark set (PaneColours::OnDark).
    void setDarkColours(bool dark);
    bool darkColours() const { return m_dark; }

    // Appends a run of bytes in one colour at the end, wherever the caret is.
    void appendRun(const QByteArray& run, const QColor& colour);
    void deleteLastCharacter();
    // Deletes the first count characters.
    void deleteFromStart(int count);
    // Text keeps this many pixels from the left and right edges.
    void setTextMargins(int left, int right) { setViewportMargins(left, 0, right, 0); }

    // Between these two the text changes at once but the view (rows, scroll range, caret, paint) is
    // brought up to date only with the next display frame, so a burst of received text is laid
    // out once for what is visible instead of line by line, and at most once a frame while text
    // keeps coming. showEnd: the caret goes behind the last character, as a typed character leaves it.
    void beginBatch() { m_batchOpen = true; }
    void endBatch(bool showEnd);
    bool batchOpen() const { return m_batchOpen; }
    // Brings the view up to date now if a batch left it behind.
    void settleView();
    // The frames the view follows; by default a pacer of the pane's own.
    void setFramePacer(FramePacer* pacer);

signals:
    // The text changed (at once, also inside a batch).
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The row and its start that the first changed character was in before the change; row -1
    // when that is not known.
    struct RowBefore
    {
        int row = -1;
        int start = -1;
    };
    void noteChange(int position);
    void viewChanged();
    void layOut() const;
    void updateScrollRange();
    // Every row made again (a new width or font); what was at the top of the view stays there, or
    // the end when keepEnd.
    void relayOutAll(bool keepEnd);
    int visibleRows() const;
    int topRow() const;
    void ensureCaretVisible();
    // Paints the rows holding the positions from..to again (a selection that changed).
    void updatePositions(int from, int to);
    void updateRows(int from, int to);
    void moveCaret(int position, bool select);
    void restartBlink();
    // The word at position by a text edit's word boundaries, as start and end; empty on an empty line.
    std::pair<int, int> wordAt(int position) const;
    int rowTop(int row) const { return (row - topRow()) * m_layout.rowHeight(); }

    ReceiveText m_text;
    // Laid out only when shown or measured, so a pass of received text is wrapped once.
    mutable ReceiveLayout m_layout;
    FramePacer* m_pacer = nullptr;
    int m_caret = 0;
    int m_anchor = 0;
    // The first character that changed since the view was last brought up to date; -1 for none.
    int m_changedFrom = -1;
    RowBefore m_rowBefore;
    int m_rowsBefore = 1;
    // The rows laid out again in a paint before the frame: what they were is no longer known.
    mutable bool m_laidOutEarly = false;
    // Where the row at the top of the view begins: trimming keeps it there.
    int m_topStart = 0;
    bool m_repaintAll = false;
    bool m_viewBehind = false;
    bool m_showEndPending = false;
    bool m_batchOpen = false;
    bool m_dark = false;
    bool m_dragging = false;
    // After a double click the drag selects whole words from the word clicked; start -1 otherwise.
    std::pair<int, int> m_draggedWord{-1, -1};
    bool m_caretShown = false;
    QBasicTimer m_blink;
};

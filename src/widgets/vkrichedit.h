// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

class QColor;
class FramePacer;
class ReceiveDocumentLayout;

// The receive pane: plain text in which every character carries its own colour, always with a
// vertical scroll bar, no border, and a selection that stays visible when the pane loses focus.
// Text goes in as Latin-1 bytes; CR and LF each make one line break, which counts as one character.
class TVkRichEdit : public QPlainTextEdit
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

    // Text length in characters, a line break counting one.
    int textLength() const;
    bool endsWithLineBreak() const;
    // Line breaks as CR LF.
    QByteArray selectedBytes() const;
    QByteArray textBytes() const;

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

    // Between these two the text changes at once but the view (scroll range, caret, paint) is
    // brought up to date only with the next display frame, so a burst of received text is laid
    // out once for what is visible instead of line by line, and at most once a frame while text
    // keeps coming. showEnd: the caret goes behind the last character, as a typed character leaves it.
    void beginBatch();
    void endBatch(bool showEnd);
    // Brings the view up to date now if a batch left it behind.
    void settleView();
    // The frames the view follows; by default a pacer of the pane's own.
    void setFramePacer(FramePacer* pacer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The line of its block that the first changed character was in before the change, and where
    // that line began in the block; index -1 when the layout before is not known.
    struct LineBefore
    {
        int index = -1;
        int start = -1;
    };
    LineBefore lineBeforeChange() const;
    void applyLayoutChanges();

    FramePacer* m_pacer = nullptr;
    ReceiveDocumentLayout* m_layout = nullptr;
    // The first character that changed since the view was last brought up to date; -1 for none.
    int m_changedFrom = -1;
    // Where the text ended when the view was last brought up to date with its first line at the top
    // (-1 otherwise): below that, and below the text's end now, the pane is background and stays so.
    qreal m_paintedTextBottom = -1;
    // The document's blocks when the view was last brought up to date; -1 before that.
    int m_blocksShown = -1;
    bool m_viewBehind = false;
    bool m_showEndPending = false;
    bool m_dark = false;
};

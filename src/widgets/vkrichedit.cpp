// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/vkrichedit.h"

#include "widgets/framepacer.h"
#include "widgets/panecolours.h"
#include "widgets/quietscrollbar.h"
#include "widgets/receivedocumentlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontMetricsF>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <QRegion>
#include <QTextDocument>
#include <QtMath>

#include <utility>

namespace {
QByteArray toBytes(QString text)
{
    // A block separator is how the document stores a line break.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text.toLatin1();
}
} // namespace

TVkRichEdit::TVkRichEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    m_layout = new ReceiveDocumentLayout(document());
    document()->setDocumentLayout(m_layout);
    setVerticalScrollBar(new TQuietScrollBar(Qt::Vertical, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pane can hold tens of thousands of received characters; an undo history of them is waste.
    setUndoRedoEnabled(false);
    QPalette p = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
    setFramePacer(new FramePacer(this));
    QEvent fontChange(QEvent::FontChange);
    changeEvent(&fontChange);
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int) {
        if (m_changedFrom < 0 || from < m_changedFrom)
            m_changedFrom = from;
    });
}

void TVkRichEdit::CaretToStart()
{
    settleView();
    QTextCursor c = textCursor();
    c.setPosition(0);
    setTextCursor(c);
}

void TVkRichEdit::CaretToEnd()
{
    settleView();
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
}

void TVkRichEdit::LineUp()
{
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

int TVkRichEdit::textLength() const
{
    // The document always holds one closing block separator that is not part of the text.
    return document()->characterCount() - 1;
}

bool TVkRichEdit::endsWithLineBreak() const
{
    const int length = textLength();
    return length > 0 && document()->characterAt(length - 1) == QChar::ParagraphSeparator;
}

QByteArray TVkRichEdit::selectedBytes() const
{
    return toBytes(textCursor().selectedText());
}

QByteArray TVkRichEdit::textBytes() const
{
    return toBytes(toPlainText().replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
}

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
    QString text = QString::fromLatin1(run);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCharFormat format;
    format.setForeground(m_dark ? PaneColours::OnDark(colour) : colour);
    // Placed by position: moving to the end would lay out the last line first, which during a
    // pass is left for the frame.
    QTextCursor c(document());
    c.setPosition(textLength());
    c.insertText(text, format);
}

void TVkRichEdit::deleteLastCharacter()
{
    QTextCursor c(document());
    c.setPosition(textLength());
    c.deletePreviousChar();
}

void TVkRichEdit::deleteFromStart(int count)
{
    if (count <= 0)
        return;
    QTextCursor c(document());
    c.setPosition(qMin(count, textLength()), QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void TVkRichEdit::beginBatch()
{
    m_layout->blockSignals(true);
    m_layout->deferChanges();
}

void TVkRichEdit::endBatch(bool showEnd)
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (!layout->signalsBlocked())
        return;
    layout->blockSignals(false);
    m_viewBehind = true;
    m_showEndPending = m_showEndPending || showEnd;
    // A slow stream ends a pass every millisecond or so; painting the view after each of them
    // would cost far more than the text. The document is up to date at once; the view follows
    // with the display's frames.
    m_pacer->request();
}

void TVkRichEdit::setFramePacer(FramePacer* pacer)
{
    if (m_pacer)
        disconnect(m_pacer, &FramePacer::frame, this, &TVkRichEdit::settleView);
    m_pacer = pacer;
    connect(m_pacer, &FramePacer::frame, this, &TVkRichEdit::settleView);
}

void TVkRichEdit::settleView()
{
    if (!m_viewBehind)
        return;
    m_viewBehind = false;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const LineBefore before = lineBeforeChange();
    applyLayoutChanges();
    emit layout->documentSizeChanged(layout->documentSize());
    if (m_showEndPending) {
        m_showEndPending = false;
        // A caret already behind the last character moved along with the text appended there:
        // putting it there again would only measure the line once more.
        QTextCursor c = textCursor();
        if (c.hasSelection() || c.position() != textLength()) {
            c.movePosition(QTextCursor::End);
            setTextCursor(c);
        }
        ensureCursorVisible();
    }
    // Received text changes the end of the document: when the first changed line is in view, the
    // lines above it are already painted right (scrolling moved their pixels), so only the rest
    // of the view is painted again. A change above the view (trimming) repaints all of it.
    QRect dirty = viewport()->rect();
    const int changedFrom = m_changedFrom < 0 ? textLength() : m_changedFrom;
    const int blocks = document()->blockCount();
    const int blocksBefore = std::exchange(m_blocksShown, blocks);
    const QTextBlock changed = document()->findBlock(changedFrom);
    m_changedFrom = -1;
    // Only a pane shown from its first line can have room below the text; its geometry is then
    // measured from that line, the same way at every frame.
    const qreal paintedTextBottom = m_paintedTextBottom;
    m_paintedTextBottom = -1;
    if (verticalScrollBar()->value() == 0) {
        const QRectF lastGeometry = blockBoundingGeometry(document()->lastBlock());
        if (!lastGeometry.isNull())
            m_paintedTextBottom = lastGeometry.bottom();
    }
    if (changed.isValid() && changed.blockNumber() >= firstVisibleBlock().blockNumber()) {
        // Empty for a block far below the view (reading back while text arrives).
        const QRectF geometry = blockBoundingGeometry(changed);
        if (geometry.isNull())
            return;
        const QRectF shown = geometry.translated(contentOffset());
        dirty.setTop(qMax(0, qFloor(shown.top())));
        // While the text does not fill the pane, the empty part under it needs no paint, unless
        // the text's end moved up (a character taken back that unwrapped a line).
        if (paintedTextBottom >= 0 && m_paintedTextBottom >= 0) {
            const qreal bottom = qMax(paintedTextBottom, m_paintedTextBottom) + contentOffset().y();
            dirty.setBottom(qMin(dirty.bottom(), qCeil(bottom)));
        }
        // The line the change began in keeps its glyphs before the change where they were (the
        // lines above it broke where they did): of that line only the part from the change on is
        // painted, a little wider on the left for a new glyph that reaches over its origin.
        const QTextLayout* lines = changed.layout();
        if (before.index >= 0 && before.index < lines->lineCount() &&
            lines->lineAt(before.index).textStart() == before.start) {
            const QTextLine line = lines->lineAt(before.index);
            const int inBlock = qMin(changedFrom - changed.position(), line.textStart() + line.textLength());
            const int lineTop = qMax(dirty.top(), qFloor(shown.top() + line.y()));
            const int lineBottom = qMin(dirty.bottom() + 1, qCeil(shown.top() + line.y() + line.height()));
            const int x = qMax(0, qFloor(shown.left() + line.cursorToX(inBlock) +
                                         qMin<qreal>(0, QFontMetricsF(font()).minLeftBearing())) - 1);
            QRegion region(QRect(x, lineTop, dirty.width() - x, lineBottom - lineTop));
            // Below that line only what changed: nothing when it is still the text's last line
            // and no line break was taken back.
            const bool stillLastLine = changed == document()->lastBlock() && before.index == lines->lineCount() - 1 &&
                                       blocks >= blocksBefore && blocksBefore >= 0;
            if (lineBottom <= dirty.bottom() && !stillLastLine)
                region += QRect(0, lineBottom, dirty.width(), dirty.bottom() + 1 - lineBottom);
            if (!region.isEmpty())
                viewport()->update(region);
            return;
        }
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}

TVkRichEdit::LineBefore TVkRichEdit::lineBeforeChange() const
{
    // Only the layout before this frame's relayout tells where the changed line began.
    if (m_changedFrom < 0 || !m_layout->changesPending())
        return {};
    const QTextBlock block = document()->findBlock(m_changedFrom);
    const QTextLayout* lines = block.isValid() ? block.layout() : nullptr;
    if (!lines)
        return {};
    const int inBlock = m_changedFrom - block.position();
    for (int i = lines->lineCount() - 1; i >= 0; --i) {
        if (lines->lineAt(i).textStart() <= inBlock)
            return {i, lines->lineAt(i).textStart()};
    }
    return {};
}

void TVkRichEdit::applyLayoutChanges()
{
    if (!m_layout->changesPending())
        return;
    // Its signals would only ask for what the view's catching up does anyway.
    const bool blocked = m_layout->blockSignals(true);
    m_layout->applyChanges();
    m_layout->blockSignals(blocked);
}

void TVkRichEdit::paintEvent(QPaintEvent* event)
{
    // A paint between a pass and the frame (an expose) shows the text as it is; the scroll range
    // and the caret follow with the frame.
    applyLayoutChanges();
    QPlainTextEdit::paintEvent(event);
}

void TVkRichEdit::changeEvent(QEvent* event)
{
    // Latin-1 text needs no shaping; laying out each new line without it is much cheaper.
    if (event->type() == QEvent::FontChange && !(font().styleStrategy() & QFont::PreferNoShaping)) {
        QFont unshaped = font();
        unshaped.setStyleStrategy(QFont::StyleStrategy(unshaped.styleStrategy() | QFont::PreferNoShaping));
        setFont(unshaped);
    }
    QPlainTextEdit::changeEvent(event);
}

bool TVkRichEdit::viewportEvent(QEvent* event)
{
    // A press, a move or a key looks at the laid-out text: it finds it as it is.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
        settleView();
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void TVkRichEdit::keyPressEvent(QKeyEvent* event)
{
    settleView();
    QPlainTextEdit::keyPressEvent(event);
}

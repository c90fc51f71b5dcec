// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/vkrichedit.h"

#include "widgets/framepacer.h"
#include "widgets/panecolours.h"
#include "widgets/quietscrollbar.h"
#include "widgets/receivedocumentlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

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
    const QTextBlock changed = document()->findBlock(m_changedFrom < 0 ? textLength() : m_changedFrom);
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
        dirty.setTop(qMax(0, qFloor(geometry.translated(contentOffset()).top())));
        // While the text does not fill the pane, the empty part under it needs no paint, unless
        // the text's end moved up (a character taken back that unwrapped a line).
        if (paintedTextBottom >= 0 && m_paintedTextBottom >= 0) {
            const qreal bottom = qMax(paintedTextBottom, m_paintedTextBottom) + contentOffset().y();
            dirty.setBottom(qMin(dirty.bottom(), qCeil(bottom)));
        }
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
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

#include "ui/vkrichedit.h"

#include "ui/panecolours.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>

namespace {
const QEvent::Type SettleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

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
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pane can hold tens of thousands of received characters; an undo history of them is waste.
    setUndoRedoEnabled(false);
    QPalette p = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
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
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertText(text, format);
}

void TVkRichEdit::deleteLastCharacter()
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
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
    document()->documentLayout()->blockSignals(true);
}

void TVkRichEdit::endBatch(bool showEnd)
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (!layout->signalsBlocked())
        return;
    layout->blockSignals(false);
    m_viewBehind = true;
    m_showEndPending = m_showEndPending || showEnd;
    if (m_settlePosted)
        return;
    m_settlePosted = true;
    // A slow stream ends a pass every millisecond or so; painting the view after each of them
    // would cost far more than the text. The document is up to date at once; the view follows at
    // most once a screen refresh.
    const qint64 since = m_sinceSettle.isValid() ? m_sinceSettle.elapsed() : SettleIntervalMs;
    if (since >= SettleIntervalMs)
        postSettle();
    else
        QTimer::singleShot(int(SettleIntervalMs - since), Qt::PreciseTimer, this, &TVkRichEdit::postSettle);
}

void TVkRichEdit::postSettle()
{
    // A posted event, not a zero timer: it is handled after what already waits, paint included.
    QCoreApplication::postEvent(this, new QEvent(SettleEvent), Qt::LowEventPriority);
}

void TVkRichEdit::settleView()
{
    if (!m_viewBehind)
        return;
    m_viewBehind = false;
    m_sinceSettle.start();
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    if (m_showEndPending) {
        m_showEndPending = false;
        QTextCursor c = textCursor();
        c.movePosition(QTextCursor::End);
        setTextCursor(c);
        ensureCursorVisible();
    }
    // Received text changes the end of the document: when the first changed line is in view, the
    // lines above it are already painted right (scrolling moved their pixels), so only the rest
    // of the view is painted again. A change above the view (trimming) repaints all of it.
    QRect dirty = viewport()->rect();
    const QTextBlock changed = document()->findBlock(m_changedFrom < 0 ? textLength() : m_changedFrom);
    m_changedFrom = -1;
    if (changed.isValid() && changed.blockNumber() >= firstVisibleBlock().blockNumber()) {
        // Empty for a block far below the view (reading back while text arrives).
        const QRectF geometry = blockBoundingGeometry(changed);
        if (geometry.isNull())
            return;
        dirty.setTop(qMax(0, qFloor(geometry.translated(contentOffset()).top())));
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}

bool TVkRichEdit::event(QEvent* e)
{
    if (e->type() == SettleEvent) {
        m_settlePosted = false;
        settleView();
        return true;
    }
    return QPlainTextEdit::event(e);
}

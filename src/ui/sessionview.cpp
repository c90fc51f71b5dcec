// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sessionview.h"

#include "widgets/panecolours.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <utility>

namespace {

// Turns a channel's bytes into text in a pane, and a typed line into bytes for the channel.
// appendBytes() carries its line-end state from call to call in m_afterCr and m_absorbBreak;
// appendLine() sends a whole line through it and then puts that state back, so that received
// pieces still join up around the line. SessionView lays the pane and an optional input line over
// an area.
constexpr char BS = 0x08;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;

} // namespace

SessionPane::SessionPane(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_dark = PaneColours::IsDarkPalette(QApplication::palette());
    if (m_dark) {
        QPalette p = palette();
        p.setColor(QPalette::Base, PaneColours::DarkReceiveBackground);
        p.setColor(QPalette::Text, PaneColours::OnDark(Qt::black));
        setPalette(p);
    }
}

QColor SessionPane::shown(const QColor& colour) const
{
    return m_dark ? PaneColours::OnDark(colour) : colour;
}

void SessionPane::appendBytes(const QByteArray& bytes, const QColor& colour)
{
    QScrollBar* bar = verticalScrollBar();
    // Taken before anything is inserted: the pane follows new text only if it stood at the bottom,
    // and a reader who has scrolled up is not dragged down.
    const bool atEnd = bar->value() >= bar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(shown(colour));
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            cursor.insertText(run, format);
        run.clear();
    };
    for (const char b : bytes) {
        // The received line that a line of our own broke into ends where that line ends.
        if (std::exchange(m_absorbBreak, false) && (b == CR || b == LF)) {
            // After an absorbed CR the flag is set, so the LF of the same pair is dropped as well.
            m_afterCr = b == CR;
            continue;
        }
        // The LF of a CR LF, also when the two came in different frames.
        const bool lfOfCrLf = b == LF && m_afterCr;
        m_afterCr = b == CR;
        if (lfOfCrLf)
            continue;
        if (b == CR || b == LF) {
            run += u'\n';
        } else if (b == BS) {
            // Pending text must be in the document first, or the backspace would take an older
            // character: "AB", backspace, "C" has to show "AC".
            flush();
            cursor.deletePreviousChar();
        } else if (quint8(b) >= 0x20) {
            run += QLatin1Char(b);
        }
    }
    flush();
    if (document()->characterCount() > MaxCharacters) {
        // The oldest tenth at once rather than a character per byte received.
        QTextCursor oldest(document());
        // At 200001 characters this selects the first 20001 and leaves 180000.
        oldest.setPosition(document()->characterCount() - MaxCharacters + MaxCharacters / 10, QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    if (atEnd)
        bar->setValue(bar->maximum());
}

void SessionPane::appendLine(const QByteArray& line, const QColor& colour)
{
    const bool afterCr = m_afterCr;
    // An empty block has length 1 for its separator, so more than 1 means the last line holds
    // text.
    const bool midLine = document()->lastBlock().length() > 1;
    const bool absorb = m_absorbBreak;
    breakLine();
    appendBytes(line + CR, colour);
    m_afterCr = afterCr;
    // With "AB" received and an own line put in, the CR that then ends "AB" adds no blank line. A
    // second own line finds the pane at a line start, so the earlier flag has to be carried over.
    m_absorbBreak = absorb || midLine;
}

void SessionPane::breakLine()
{
    if (document()->lastBlock().length() > 1) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n"));
    }
}

SessionView::SessionView(QWidget& area, Input input) : QWidget(&area), m_area(area)
{
    m_pane = new SessionPane(this);
    m_pane->setObjectName(QStringLiteral("SessionReceivePane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pane, 1);
    if (input == Input::Line) {
        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("SessionTransmitLine"));
        m_line->setPlaceholderText(QStringLiteral("Type a line; Enter sends it"));
        // Only what goes on the line one byte a character.
        m_line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x{20}-\\x{FF}]*")), m_line));
        layout->addWidget(m_line);
        connect(m_line, &QLineEdit::returnPressed, this, &SessionView::sendLine);
    }
    setGeometry(area.rect());
    area.installEventFilter(this);
    hide();
}

void SessionView::setOnTop(bool onTop)
{
    if (!onTop) {
        hide();
        return;
    }
    setGeometry(m_area.rect());
    show();
    raise();
    if (m_line)
        m_line->setFocus();
}

bool SessionView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_area && event->type() == QEvent::Resize)
        setGeometry(m_area.rect());
    return QWidget::eventFilter(watched, event);
}

void SessionView::sendLine()
{
    // The validator admits only characters that fit one Latin-1 byte, so none is lost here. It
    // accepts an empty line too, and Enter then sends a lone CR.
    const QByteArray bytes = m_line->text().toLatin1() + CR;
    m_line->clear();
    emit lineTyped(bytes);
}

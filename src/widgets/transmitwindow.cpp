// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/transmitwindow.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TTransmitWindow::TTransmitWindow(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("TransmitWindow"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab is a character here, so the pane cannot be left with it; nor is it entered with it.
    setTabChangesFocus(false);
    setFocusPolicy(Qt::ClickFocus);
    setUndoRedoEnabled(false);
}

void TTransmitWindow::AppendLine(const QString& line)
{
    // The line goes behind everything, on a line of its own, and the text ends with a line break,
    // so typing goes on below it.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!EndsWithLineFeed() && !document()->isEmpty())
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(line + QLatin1Char('\n'));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int TTransmitWindow::TextLength() const
{
    return document()->characterCount() - 1;
}

bool TTransmitWindow::EndsWithLineFeed() const
{
    const QTextDocument* doc = document();
    if (doc->isEmpty())
        return false;
    // The last block is empty exactly when the text ends with a line break.
    return doc->lastBlock().length() == 1 && doc->blockCount() > 1;
}

QString TTransmitWindow::SendableText(const QString& text, QString* refused)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0xFF) {
            kept += c;
            continue;
        }
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (refused && refused->isEmpty())
            *refused = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return kept;
}

void TTransmitWindow::keyPressEvent(QKeyEvent* event)
{
    QString refused;
    if (!event->text().isEmpty() && SendableText(event->text(), &refused) != event->text()) {
        event->accept();
        emit characterRefused(refused);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TTransmitWindow::inputMethodEvent(QInputMethodEvent* event)
{
    QString refused;
    const QString commit = SendableText(event->commitString(), &refused);
    if (refused.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
    emit characterRefused(refused);
}

void TTransmitWindow::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString refused;
    const QString text = SendableText(source->text(), &refused);
    if (refused.isEmpty()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData kept;
    kept.setText(text);
    QPlainTextEdit::insertFromMimeData(&kept);
    emit characterRefused(refused);
}

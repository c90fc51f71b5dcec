// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/transmitwindow.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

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
    connect(document(), &QTextDocument::contentsChange, this, &TTransmitWindow::TextChanged);
}

void TTransmitWindow::TextChanged(int position, int removed, int added)
{
    const int length = TextLength();
    if (length <= 0) {
        m_unsent.clear();
        return;
    }
    // Each stretch moves with changes before it; what a change outside the operator's edits takes
    // out of it is gone from it, and text the program puts right behind it is not part of it.
    const int changedEnd = position + removed;
    std::vector<Stretch> kept;
    kept.reserve(m_unsent.size() + 1);
    for (Stretch s : m_unsent) {
        if (s.begin >= changedEnd)
            s.begin += added - removed;
        else if (s.begin >= position)
            s.begin = position + added;
        if (s.end >= changedEnd && s.end > position)
            s.end += added - removed;
        else if (s.end > position)
            s.end = position;
        s.begin = std::clamp(s.begin, 0, length);
        s.end = std::clamp(s.end, 0, length);
        if (s.begin < s.end)
            kept.push_back(s);
    }
    if (m_operatorEdit && added > 0) {
        // The new text joins the stretches it touches.
        Stretch edit{position, std::min(position + added, length)};
        std::vector<Stretch> merged;
        merged.reserve(kept.size() + 1);
        bool placed = false;
        for (const Stretch& s : kept) {
            if (s.end < edit.begin) {
                merged.push_back(s);
            } else if (s.begin > edit.end) {
                if (!placed)
                    merged.push_back(edit);
                placed = true;
                merged.push_back(s);
            } else {
                edit.begin = std::min(edit.begin, s.begin);
                edit.end = std::max(edit.end, s.end);
            }
        }
        if (!placed)
            merged.push_back(edit);
        kept = std::move(merged);
    }
    m_unsent = std::move(kept);
}

QStringList TTransmitWindow::UnsentText() const
{
    QStringList stretches;
    const QString text = toPlainText();
    for (const Stretch& s : m_unsent)
        stretches << text.mid(s.begin, s.end - s.begin);
    return stretches;
}

void TTransmitWindow::RemoveRange(int begin, int end)
{
    if (begin >= end)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(begin);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TTransmitWindow::TrimOldest(int limit)
{
    const int length = TextLength();
    if (length <= limit)
        return;
    // Whole lines go, so what stays can still be selected and sent line by line.
    int cut = length - limit;
    const QTextBlock block = document()->findBlock(cut);
    if (block.isValid() && block.position() != cut)
        cut = std::min(block.position() + block.length(), length);
    if (!m_unsent.empty())
        cut = std::min(cut, document()->findBlock(m_unsent.front().begin).position());
    RemoveRange(0, cut);
}

void TTransmitWindow::KeepOnlyUnsent()
{
    if (m_unsent.empty()) {
        clear();
        return;
    }
    // From the end backwards, so the stretches still to come keep their places; the line the first
    // one stands on is kept from its start.
    const std::vector<Stretch> stretches = m_unsent;
    int from = TextLength();
    for (auto s = stretches.rbegin(); s != stretches.rend(); ++s) {
        RemoveRange(s->end, from);
        from = s->begin;
    }
    RemoveRange(0, document()->findBlock(from).position());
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
    m_operatorEdit = true;
    QPlainTextEdit::keyPressEvent(event);
    m_operatorEdit = false;
    // Enter sends the line (or the selection): from here on nothing of the pane is unsent.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->modifiers().testFlag(Qt::ControlModifier))
        m_unsent.clear();
}

void TTransmitWindow::inputMethodEvent(QInputMethodEvent* event)
{
    QString refused;
    const QString commit = SendableText(event->commitString(), &refused);
    if (refused.isEmpty()) {
        m_operatorEdit = true;
        QPlainTextEdit::inputMethodEvent(event);
        m_operatorEdit = false;
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(commit, event->replacementStart(), event->replacementLength());
    m_operatorEdit = true;
    QPlainTextEdit::inputMethodEvent(&kept);
    m_operatorEdit = false;
    emit characterRefused(refused);
}

void TTransmitWindow::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Refused before anything is laid out: a pane holding megabytes would hold the window for
    // seconds and could never be sent in one go anyway.
    const QString text = source->text();
    if (text.size() > MaxPasteLength) {
        emit pasteRefused(text.size());
        return;
    }
    QString refused;
    const QString sendable = SendableText(text, &refused);
    m_operatorEdit = true;
    if (refused.isEmpty()) {
        QPlainTextEdit::insertFromMimeData(source);
    } else {
        QMimeData kept;
        kept.setText(sendable);
        QPlainTextEdit::insertFromMimeData(&kept);
    }
    m_operatorEdit = false;
    if (!refused.isEmpty())
        emit characterRefused(refused);
}

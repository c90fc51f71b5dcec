#include "transmit/transmitwindow.h"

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

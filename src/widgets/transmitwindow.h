// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// The key catcher under the receive pane: a plain box whose text margins the layout sets.
class TKeyCatcher final : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;
    void setTextMargins(int left, int right) { setViewportMargins(left, 0, right, 0); }
};

// The transmit pane. Its keys and mouse events are handled by the main window (which sends every
// typed character to the PTC); this class only adds what a plain text box lacks: appending a line
// the way the program echoes what it sends, and refusing characters that cannot go to the PTC
// (one byte a character, Latin-1), typed, composed, pasted or dropped.
class TTransmitWindow final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TTransmitWindow(QWidget* parent = nullptr);

    // Appends a line at the end, as a memo's "add a line" does: the text then ends with a line break.
    void AppendLine(const QString& line);
    // The text length in characters, a line break counting one.
    int TextLength() const;
    bool EndsWithLineFeed() const;
    // Text keeps this many pixels from the left and right edges.
    void setTextMargins(int left, int right) { setViewportMargins(left, 0, right, 0); }

    // The text without the characters the PTC cannot take; *refused gets the first of them.
    static QString SendableText(const QString& text, QString* refused = nullptr);

signals:
    // A character was typed or pasted that the PTC cannot take; it was left out. character is the
    // first one refused (a surrogate pair stays whole).
    void characterRefused(const QString& character);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

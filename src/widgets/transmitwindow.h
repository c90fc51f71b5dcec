// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <vector>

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
// the way the program echoes what it sends, refusing characters that cannot go to the PTC (one
// byte a character, Latin-1), typed, composed, pasted or dropped, refusing a paste too large to
// send, and keeping apart what the operator typed or pasted since the last Enter, which the
// pane's limits never take away.
class TTransmitWindow final : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The largest text one paste or drop may bring in, in characters (one byte each on the line).
    static constexpr qsizetype MaxPasteLength = 64 * 1024;

    explicit TTransmitWindow(QWidget* parent = nullptr);

    // Appends a line at the end, as a memo's "add a line" does: the text then ends with a line break.
    void AppendLine(const QString& line);
    // The text length in characters, a line break counting one.
    int TextLength() const;
    bool EndsWithLineFeed() const;
    // Removes whole lines from the start until at most limit characters are left, but never any of
    // the text typed or pasted since the last Enter, nor anything behind it.
    void TrimOldest(int limit);
    // Removes everything but the text typed or pasted since the last Enter (all of it when there is
    // none): what the program put between two stretches of it goes too.
    void KeepOnlyUnsent();
    // The text typed or pasted since the last Enter, in the stretches it stands in.
    QStringList UnsentText() const;

    // Text keeps this many pixels from the left and right edges.
    void setTextMargins(int left, int right) { setViewportMargins(left, 0, right, 0); }

    // The text without the characters the PTC cannot take; *refused gets the first of them.
    static QString SendableText(const QString& text, QString* refused = nullptr);

signals:
    // A character was typed or pasted that the PTC cannot take; it was left out. character is the
    // first one refused (a surrogate pair stays whole).
    void characterRefused(const QString& character);
    // A paste or drop of more than MaxPasteLength characters was left out; size: its length.
    void pasteRefused(qsizetype size);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void TextChanged(int position, int removed, int added);
    void RemoveRange(int begin, int end);

    struct Stretch
    {
        int begin = 0;
        int end = 0;
    };
    // The operator's own edit runs: its changes are unsent text.
    bool m_operatorEdit = false;
    // Where the unsent text stands, in order, none empty; echoes and other lines of the program can
    // stand between two of them.
    std::vector<Stretch> m_unsent;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPlainTextEdit>
#include <QWidget>

class QLineEdit;

// A read-only pane of one host-mode channel's text. Bytes are shown one character each (Latin-1):
// CR, LF and CR LF each end a line, a backspace takes back the last character, every other control
// byte is left out, and the oldest tenth goes once the pane holds more than its bound.
class SessionPane final : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int MaxCharacters = 200000;

    explicit SessionPane(QWidget* parent = nullptr);

    // The channel's received bytes: a CR at the end of one piece and an LF at the start of the next
    // are one line end.
    void appendBytes(const QByteArray& bytes, const QColor& colour);
    // A line of its own between the received bytes (a PTC message, an own line, a monitor header),
    // under the same rules for its bytes; the received bytes' line end is not broken by it.
    void appendLine(const QByteArray& line, const QColor& colour);
    // What follows starts on a line of its own.
    void breakLine();
    // The colour for dark backgrounds when the desktop is dark.
    QColor shown(const QColor& colour) const;

private:
    bool m_afterCr = false;
    // A line of our own broke into a received line: its line end, when it comes next, is no new one.
    bool m_absorbBreak = false;
    bool m_dark = false;
};

// The receive pane and, for a channel that takes text, the line to type into, laid over the area of
// the main window's receive and transmit panes while its tab is current. It is a child of that area
// and follows its size.
class SessionView final : public QWidget
{
    Q_OBJECT

public:
    enum class Input { None, Line };

    SessionView(QWidget& area, Input input);

    SessionPane* pane() const { return m_pane; }
    // Null without input.
    QLineEdit* line() const { return m_line; }
    // Shown over the area and raised, with the typing line focused; or hidden.
    void setOnTop(bool onTop);

signals:
    // A typed line with its CR, as Latin-1 bytes.
    void lineTyped(const QByteArray& bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendLine();

    QWidget& m_area;
    SessionPane* m_pane = nullptr;
    QLineEdit* m_line = nullptr;
};

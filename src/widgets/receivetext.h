// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// The receive pane's text: Latin-1 characters, each with its colour, in logical lines. A line
// break is stored as one '\n' and counts as one character; CR and LF that arrive each make one.
class ReceiveText final
{
public:
    int length() const { return int(m_chars.size()); }
    // '\n' for each line break.
    const QByteArray& characters() const { return m_chars; }
    char at(int position) const { return m_chars.at(position); }

    void append(const QByteArray& run, const QColor& colour);
    void removeLast();
    // Removes the first count characters (all of them when count is larger).
    void removeFirst(int count);
    void clear();

    // The colour of the character at position; the line break takes that of its run.
    QColor colourAt(int position) const;
    // Where the run of the character at position ends (the first position of another colour).
    int runEnd(int position) const;

    int lineCount() const { return int(m_lineStarts.size()); }
    int lineStart(int line) const { return m_lineStarts.at(line); }
    // Behind the line's last character, on its line break if it has one.
    int lineEnd(int line) const;
    int lineOf(int position) const;

    // Line breaks as '\n'.
    QString text(int from, int to) const;
    QString plainText() const { return text(0, length()); }
    // Line breaks as CR LF.
    QByteArray bytes(int from, int to) const;

private:
    struct Run
    {
        int start = 0;
        QColor colour;
    };
    int runIndex(int position) const;

    QByteArray m_chars;
    // In order of start; the first starts at 0 whenever there is text.
    QList<Run> m_runs;
    // The first is always 0: an empty text is one empty line.
    QList<int> m_lineStarts{0};
};

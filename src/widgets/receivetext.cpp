// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/receivetext.h"

#include <algorithm>

// Keeps the text as one byte array beside two sorted lists of offsets: where colour runs begin and
// where lines begin. Each change at either end adjusts all three together. Lookups of a run or a
// line are binary searches, so the lists must stay sorted and in step with the bytes.
void ReceiveText::append(const QByteArray& run, const QColor& colour)
{
    if (run.isEmpty())
        return;
    const int from = length();
    if (m_runs.isEmpty() || m_runs.constLast().colour != colour)
        m_runs.append({from, colour});
    m_chars.append(run);
    char* chars = m_chars.data();
    for (int i = from; i < length(); ++i) {
        if (chars[i] == '\r' || chars[i] == '\n') {
            chars[i] = '\n';
            // A break at the very end opens an empty last line: "ab" and a break give the starts 0
            // and 3 at length 3.
            m_lineStarts.append(i + 1);
        }
    }
}

void ReceiveText::removeLast()
{
    if (m_chars.isEmpty())
        return;
    m_chars.chop(1);
    // Only the line opened by the removed break can start behind the new end; the entry 0 never
    // does, so the list keeps its first line.
    if (m_lineStarts.constLast() > length())
        m_lineStarts.removeLast();
    if (m_runs.constLast().start >= length())
        m_runs.removeLast();
}

void ReceiveText::removeFirst(int count)
{
    count = std::min(count, length());
    if (count <= 0)
        return;
    m_chars.remove(0, count);
    // The lines that began inside the removed part go; the first kept one begins at 0.
    const auto firstKept = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), count) - 1;
    // With starts 0, 4, 9 and a count of 6, the entry 4 is kept and becomes 0, and 9 becomes 3.
    m_lineStarts.erase(m_lineStarts.cbegin(), firstKept);
    for (int& start : m_lineStarts)
        start = std::max(0, start - count);
    const int run = runIndex(count);
    m_runs.erase(m_runs.cbegin(), m_runs.cbegin() + std::max(0, run));
    for (Run& r : m_runs)
        r.start = std::max(0, r.start - count);
    if (m_chars.isEmpty())
        m_runs.clear();
}

void ReceiveText::clear()
{
    m_chars.clear();
    m_runs.clear();
    m_lineStarts = {0};
}

int ReceiveText::runIndex(int position) const
{
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), position,
                                        [](int p, const Run& run) { return p < run.start; });
    // Gives -1 when there are no runs, which callers must allow for.
    return int(after - m_runs.cbegin()) - 1;
}

QColor ReceiveText::colourAt(int position) const
{
    const int run = runIndex(position);
    return run >= 0 ? m_runs.at(run).colour : QColor();
}

int ReceiveText::runEnd(int position) const
{
    const int run = runIndex(position);
    return run + 1 < m_runs.size() ? m_runs.at(run + 1).start : length();
}

int ReceiveText::lineEnd(int line) const
{
    return line + 1 < lineCount() ? m_lineStarts.at(line + 1) - 1 : length();
}

int ReceiveText::lineOf(int position) const
{
    return int(std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), position) - m_lineStarts.cbegin()) - 1;
}

QString ReceiveText::text(int from, int to) const
{
    return QString::fromLatin1(m_chars.constData() + from, std::max(0, to - from));
}

QByteArray ReceiveText::bytes(int from, int to) const
{
    QByteArray out = m_chars.mid(from, std::max(0, to - from));
    out.replace('\n', "\r\n");
    return out;
}

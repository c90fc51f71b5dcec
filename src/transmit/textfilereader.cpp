// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/textfilereader.h"

#include <QIODevice>

#include <algorithm>

namespace {
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char EndOfFile = 0x1A;
constexpr qint64 ChunkSize = 64 * 1024;
} // namespace

TextFileReader::TextFileReader(QIODevice* device) : m_device(device) {}

TextFileReader::TextFileReader(const QByteArray& bytes) : m_buffer(bytes) {}

// True means that m_pos stands on an unread byte. A refill replaces the buffer and resets m_pos,
// so pointers into the old data must be fetched again after each call.
bool TextFileReader::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    m_buffer.clear();
    m_pos = 0;
    if (m_ended || !m_device)
        return false;
    m_buffer.resize(ChunkSize);
    const qint64 n = m_device->read(m_buffer.data(), ChunkSize);
    if (n <= 0) {
        m_buffer.clear();
        if (n < 0)
            m_error = true;
        // A sequential device may have more later, but a file transmission reads what is there.
        m_ended = true;
        return false;
    }
    m_buffer.truncate(n);
    return true;
}

// This may read from the device to find out, but it consumes nothing, so the next piece still
// starts at the same byte.
bool TextFileReader::atEnd()
{
    if (m_ended)
        return true;
    if (!fill())
        return true;
    if (m_buffer.at(m_pos) == EndOfFile) {
        // Nothing behind the end mark is ever read.
        m_ended = true;
        return true;
    }
    return false;
}

// False means the line goes on. The end of the text counts as a line end, so a last line without
// CR is still completed.
bool TextFileReader::takeLineEnd()
{
    if (!fill())
        return true;
    const char b = m_buffer.at(m_pos);
    if (b == EndOfFile) {
        m_ended = true;
        return true;
    }
    if (b == LF) {
        ++m_pos;
        return true;
    }
    if (b != CR)
        return false;
    ++m_pos;
    // The second fill() finds the LF of a pair split between two chunks; without it that LF would
    // count as an extra empty line.
    if (fill() && m_buffer.at(m_pos) == LF)
        ++m_pos;
    return true;
}

QByteArray TextFileReader::readPiece(qsizetype maxSize, bool* endsLine)
{
    QByteArray piece;
    *endsLine = true;
    if (atEnd())
        return piece;
    // A size of 0 would take no bytes and never reach the line end, leaving a caller that loops on
    // endsLine stuck.
    maxSize = std::max<qsizetype>(maxSize, 1);
    while (piece.size() < maxSize && fill()) {
        const char* data = m_buffer.constData();
        // With maxSize 4, "ABCDEFG" and a CR come out as "ABCD" with endsLine false, then "EFG"
        // with true.
        const qsizetype limit = std::min(m_buffer.size(), m_pos + (maxSize - piece.size()));
        qsizetype stop = m_pos;
        while (stop < limit && data[stop] != CR && data[stop] != LF && data[stop] != EndOfFile)
            ++stop;
        piece.append(data + m_pos, stop - m_pos);
        m_pos = stop;
        if (stop < limit)
            break; // at the line end
    }
    *endsLine = takeLineEnd();
    return piece;
}

void TextFileReader::skipEmptyLines()
{
    // A run of CR and LF bytes at a line's start is nothing but empty lines, whichever way they pair.
    while (!m_ended && fill()) {
        const char* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        while (m_pos < size && (data[m_pos] == CR || data[m_pos] == LF))
            ++m_pos;
        if (m_pos < size)
            return;
    }
}

QByteArray TextFileReader::readLine(qsizetype maxKeep)
{
    QByteArray line;
    bool endsLine = false;
    while (!endsLine) {
        const QByteArray piece = readPiece(ChunkSize, &endsLine);
        // Bytes beyond maxKeep are read but dropped, so the next call starts on a new line; a
        // negative maxKeep keeps everything.
        const qsizetype room = maxKeep < 0 ? piece.size() : std::min(piece.size(), maxKeep - line.size());
        if (room > 0)
            line.append(piece.constData(), room);
    }
    return line;
}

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

QByteArray TextFileReader::readLine(qsizetype maxKeep)
{
    QByteArray line;
    if (atEnd())
        return line;
    while (fill()) {
        const char* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype stop = m_pos;
        while (stop < size && data[stop] != CR && data[stop] != EndOfFile)
            ++stop;
        const qsizetype chunk = stop - m_pos;
        const qsizetype room = maxKeep < 0 ? chunk : std::min(chunk, maxKeep - line.size());
        if (room > 0)
            line.append(data + m_pos, room);
        m_pos = stop;
        if (stop == size)
            continue; // the line goes on in the next chunk
        if (data[stop] == EndOfFile) {
            m_ended = true;
            return line;
        }
        ++m_pos; // the CR
        if (fill() && m_buffer.at(m_pos) == LF)
            ++m_pos;
        return line;
    }
    return line;
}

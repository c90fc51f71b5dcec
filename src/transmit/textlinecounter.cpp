// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/textlinecounter.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace {
// Counts line ends in a byte stream and carries its state between calls, so countFrom can take a
// large file in slices.
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char EndOfFile = 0x1A;
constexpr qint64 ReadSize = 64 * 1024;
} // namespace

void TextLineCounter::feed(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size && !m_ended; ++i) {
        const char b = data[i];
        if (b == EndOfFile) {
            m_ended = true;
            break;
        }
        // The flag outlives the call, so a CR LF split over two chunks counts once: "a" CR, then
        // LF "b", gives one ended line and one open line.
        if (b == LF && m_afterCr) {
            m_afterCr = false;
            continue;
        }
        m_afterCr = b == CR;
        if (b == CR || b == LF) {
            ++m_lines;
            m_inLine = false;
        } else {
            m_inLine = true;
        }
    }
}

bool TextLineCounter::countFrom(QIODevice& device, qint64 maxBytes)
{
    QByteArray buffer(int(std::min(ReadSize, std::max<qint64>(maxBytes, 1))), Qt::Uninitialized);
    qint64 done = 0;
    while (!m_ended && done < maxBytes) {
        const qint64 n = device.read(buffer.data(), std::min<qint64>(buffer.size(), maxBytes - done));
        if (n <= 0)
            return true;
        feed(buffer.constData(), qsizetype(n));
        done += n;
    }
    // False when maxBytes ran out first: a file of exactly maxBytes bytes needs one more call.
    return m_ended;
}

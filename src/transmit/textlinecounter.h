// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QIODevice;

// Counts the lines a TextFileReader gives for the same bytes, fed in chunks of any size: a line
// ends at CR, at LF or at CR LF, the byte 0x1A ends the text, and a last line without a line end
// is still a line. It keeps no bytes, so a file of any size can be counted a slice at a time.
class TextLineCounter final
{
public:
    void feed(const char* data, qsizetype size);
    // The count once every byte has been fed (or the end mark was seen).
    qint64 lines() const { return m_lines + (m_inLine ? 1 : 0); }
    // The end mark was seen: nothing further counts.
    bool ended() const { return m_ended; }

    // Reads and counts at most maxBytes from the device; true when the device is through (its end,
    // a read error or the end mark), so the count is final.
    bool countFrom(QIODevice& device, qint64 maxBytes);

private:
    qint64 m_lines = 0;
    bool m_inLine = false;  // bytes since the last line end
    bool m_afterCr = false; // a LF now belongs to the CR before it
    bool m_ended = false;
};

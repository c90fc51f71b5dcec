// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QIODevice;

// Reads a text file line by line the way every file sent to the PTC is read: a line ends at CR, at
// LF or at CR LF (one line end each, so files made on Linux read as they look), the byte 0x1A ends
// the file, and a last line without a line end is still a line. The device is read in chunks, and
// a line can be taken in pieces of bounded size, so a file of any size, even one long line, costs
// only a chunk in memory.
class TextFileReader final
{
public:
    // The device must be open for reading and outlive the reader.
    explicit TextFileReader(QIODevice* device);
    // Reads from bytes held in memory.
    explicit TextFileReader(const QByteArray& bytes);

    // True when the next byte is 0x1A or no byte is left.
    bool atEnd();

    // The next line without its line end; empty at the end. With maxKeep >= 0 only the first
    // maxKeep bytes of the line are kept, but the whole line is still consumed.
    QByteArray readLine(qsizetype maxKeep = -1);

    // The next piece of the current line: at most maxSize bytes, without the line end. *endsLine
    // says whether the piece ends its line (the line end, the end mark or the file's end follows);
    // when false, the next piece goes on with the same line.
    QByteArray readPiece(qsizetype maxSize, bool* endsLine);

    // At the start of a line: passes over every empty line that follows (a run of line ends), in
    // one sweep, however many there are.
    void skipEmptyLines();

    // A read from the device failed; the reader then acts as at the end of the file.
    bool hasError() const { return m_error; }

private:
    bool fill(); // true when at least one unread byte is buffered
    // At a line end, the end mark or the file's end: consumes the line end and returns true.
    bool takeLineEnd();
    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_ended = false; // 0x1A seen, or the device is exhausted
    bool m_error = false;
};

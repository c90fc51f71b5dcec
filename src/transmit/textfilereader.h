#pragma once

#include <QByteArray>

class QIODevice;

// Reads a text file line by line the way every file sent to the PTC is read: a line ends at CR,
// an LF right after that CR belongs to the line end, a lone LF is an ordinary character, the byte
// 0x1A ends the file, and a last line without a line end is still a line. The device is read in
// chunks, so a file of any size costs only its longest line in memory.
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

    // A read from the device failed; the reader then acts as at the end of the file.
    bool hasError() const { return m_error; }

private:
    bool fill(); // true when at least one unread byte is buffered
    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_ended = false; // 0x1A seen, or the device is exhausted
    bool m_error = false;
};

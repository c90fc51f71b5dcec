// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linerecordformat.h"

#include "link/linerecord.h"

#include <QTimeZone>

namespace LineRecordFormat {

// Builds the record's text: runLine formats one run, headerLines the '#' lines, and document joins
// both for the whole ring. Each run line is sized once and filled in place through a pointer, so
// the resize has to match exactly what is written.
QByteArray runLine(qint64 timeUs, bool toPtc, const char* data, qsizetype size)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    QByteArray line = QByteArray::number(timeUs);
    const qsizetype head = line.size();
    // Space, direction, space, two digits a byte and the newline: a 7-digit time with 9 bytes
    // gives 7 + 3 + 18 + 1 = 29.
    line.resize(head + 3 + 2 * size + 1);
    char* out = line.data() + head;
    *out++ = ' ';
    *out++ = toPtc ? '>' : '<';
    *out++ = ' ';
    for (qsizetype i = 0; i < size; ++i) {
        // Where char is signed, 0xF0 would be negative and its shift would index before Hex.
        const auto byte = static_cast<unsigned char>(data[i]);
        *out++ = Hex[byte >> 4];
        *out++ = Hex[byte & 0x0F];
    }
    *out = '\n';
    return line;
}

QByteArray headerLines(const Header& header)
{
    QByteArray text;
    text += "# Varnek line record\n";
    text += "# Program: " + header.program + '\n';
    text += "# PTC: " + (header.ptcModel.isEmpty() ? QByteArrayLiteral("not known") : header.ptcModel) + '\n';
    text += "# Port: " + header.port + '\n';
    text += "# Settings: " + header.settingsFile + '\n';
    text += "# Written: " +
            header.written.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() +
            " UTC\n";
    text += "# It holds everything sent and received, passwords typed to a mailbox included.\n";
    text += "# One line per run of bytes: microseconds since the port opened, '<' from the PTC or '>' to it,\n";
    text += "# the bytes in hex.\n";
    return text;
}

QByteArray document(const LineRecord& record, const Header& header)
{
    QByteArray text = headerLines(header);
    // Enough for every line: a qint64 takes at most 20 characters with its sign, and 4 more are
    // fixed.
    text.reserve(text.size() + 2 * record.byteCount() + 24 * record.runCount());
    for (qsizetype i = 0; i < record.runCount(); ++i) {
        const LineRecord::Run& run = record.run(i);
        const QByteArray bytes = record.bytes(run);
        text += runLine(run.timeUs, run.toPtc, bytes.constData(), bytes.size());
    }
    return text;
}

} // namespace LineRecordFormat

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>

class LineRecord;

// The text form of a line record, one line per run:
//   <microseconds since the port opened> <direction> <the bytes in hex>
// with '<' for bytes from the PTC and '>' for bytes to it, e.g. "1250413 > 1B4320444B35585959".
// Lines that begin with '#' say what the record is: the program, the PTC, the port, the settings.
namespace LineRecordFormat {

struct Header
{
    QByteArray program;      // "Varnek 1.0"
    QByteArray ptcModel;     // empty: not known (yet)
    QByteArray port;         // the port's name, its device and speed
    QByteArray settingsFile; // the path of the settings file
    QDateTime written;       // when the record was written, shown in UTC
};

QByteArray runLine(qint64 timeUs, bool toPtc, const char* data, qsizetype size);
QByteArray headerLines(const Header& header);
// The whole record in memory, the header first.
QByteArray document(const LineRecord& record, const Header& header);

} // namespace LineRecordFormat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logrecordio.h"

#include <type_traits>

// Converts a contact between form texts, the fixed-width LogRecord and its bytes on disk. The
// struct's memory image is the disk record, so writing and reading are plain copies without
// parsing.
static_assert(std::is_trivially_copyable_v<LogRecord>, "records are copied to and from disk byte for byte");

LogRecord makeLogRecord(const LogRecordTexts& texts)
{
    LogRecord record;
    setLogField(record.Call, texts.Call, true);
    setLogField(record.Name, texts.Name, true);
    setLogField(record.QTH, texts.QTH, true);
    setLogField(record.Date, texts.Date, false);
    setLogField(record.Time, texts.Time, false);
    setLogField(record.Info, texts.Info, false);
    return record;
}

// Padding stays in the result: a Call stored as "AB1CD" comes back with three trailing spaces, 8
// characters.
LogRecordTexts logRecordTexts(const LogRecord& record)
{
    return {logFieldText(record.Call), logFieldText(record.Name), logFieldText(record.QTH),
            logFieldText(record.Date), logFieldText(record.Time), logFieldText(record.Info)};
}

QByteArray logRecordToBytes(const LogRecord& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), LogRecordSize);
}

LogRecord logRecordFromBytes(const char* bytes)
{
    LogRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

LogRecord logRecordFromBytes(const QByteArray& bytes)
{
    // Bytes missing from a short input stay zero: 26 bytes fill Call and Name and leave the other
    // four fields empty.
    LogRecord record;
    std::memcpy(&record, bytes.constData(), std::min<std::size_t>(sizeof record, std::size_t(bytes.size())));
    return record;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/logrecord.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

// Turning texts into the fields of a LogRecord and back, and the record's 124 bytes on disk.

// The texts of one contact, as they stand in a form.
struct LogRecordTexts
{
    QByteArray Call;
    QByteArray Name;
    QByteArray QTH;
    QByteArray Date;
    QByteArray Time;
    QByteArray Info;
};

// Stores at most the field's capacity of `text`; with `padToCapacity` the rest is filled with
// spaces so that the field is always full width (Call, Name and QTH line up in the listing).
template<std::size_t Capacity>
void setLogField(LogRecord::Field<Capacity>& field, const QByteArray& text, bool padToCapacity)
{
    const std::size_t used = std::min<std::size_t>(Capacity, std::size_t(text.size()));
    field.chars.fill(padToCapacity ? ' ' : '\0');
    std::memcpy(field.chars.data(), text.constData(), used);
    field.length = quint8(padToCapacity ? Capacity : used);
}

// The characters in use, padding included. A length byte beyond the capacity comes from a damaged
// file; it is read as the capacity so that nothing past the field is ever taken.
// A padded field's text without the spaces the padding added.
inline QByteArray withoutTrailingBlanks(QByteArray text)
{
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

template<std::size_t Capacity>
QByteArray logFieldText(const LogRecord::Field<Capacity>& field)
{
    const std::size_t used = std::min<std::size_t>(Capacity, field.length);
    return QByteArray(field.chars.data(), qsizetype(used));
}

// Call, Name and QTH padded with spaces to 8, 16 and 20; Date, Time and Info as they are; every
// text cut to its field's capacity.
LogRecord makeLogRecord(const LogRecordTexts& texts);
LogRecordTexts logRecordTexts(const LogRecord& record);

constexpr qsizetype LogRecordSize = qsizetype(sizeof(LogRecord));

QByteArray logRecordToBytes(const LogRecord& record);
// `bytes` must hold at least LogRecordSize bytes; extra bytes are ignored.
LogRecord logRecordFromBytes(const char* bytes);
LogRecord logRecordFromBytes(const QByteArray& bytes);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>

// One contact of the logbook file: six length-prefixed strings, 124 bytes, no padding between them.
// The layout is the file format; readers elsewhere depend on every offset.
struct LogRecord
{
    template<std::size_t Capacity>
    struct Field
    {
        quint8 length = 0;
        std::array<char, Capacity> chars{};
    };

    Field<8> Call;
    Field<16> Name;
    Field<20> QTH;
    Field<12> Date;
    Field<12> Time;
    Field<50> Info;
};

static_assert(sizeof(LogRecord) == 124, "a logbook record is 124 bytes on disk");
static_assert(offsetof(LogRecord, Name) == 9);
static_assert(offsetof(LogRecord, QTH) == 26);
static_assert(offsetof(LogRecord, Date) == 47);
static_assert(offsetof(LogRecord, Time) == 60);
static_assert(offsetof(LogRecord, Info) == 73);

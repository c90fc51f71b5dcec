// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/hostcrc.h"

#include <array>

namespace HostCrc {

namespace {

// Each entry is what eight single-bit steps, lowest bit first, make of that byte from a zero
// register. Index 1 becomes 0x8408 at the first step and 0x1189 after the eighth.
constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> table{};
    for (unsigned index = 0; index < 256; ++index) {
        quint16 accu = 0;
        unsigned data = index;
        for (int bit = 0; bit < 8; ++bit) {
            accu = ((data ^ accu) & 1) ? quint16((accu >> 1) ^ 0x8408) : quint16(accu >> 1);
            data >>= 1;
        }
        table[index] = accu;
    }
    return table;
}

constexpr std::array<quint16, 256> Table = makeTable();

} // namespace

quint16 update(quint16 crc, quint8 byte)
{
    // One lookup stands for eight bit steps: the register's low byte and the new byte pick the
    // entry, the high byte moves down.
    return quint16((crc >> 8) ^ Table[(crc ^ byte) & 0xFF]);
}

quint16 update(quint16 crc, QByteArrayView bytes)
{
    for (char c : bytes)
        crc = update(crc, static_cast<quint8>(c));
    return crc;
}

quint16 of(QByteArrayView bytes)
{
    return quint16(~update(Initial, bytes));
}

} // namespace HostCrc

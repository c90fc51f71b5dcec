// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bytetobits.h"

// Prepends bits from the lowest up, so cutting to eight characters drops the lowest digits first.
QByteArray ByteToBits(quint16 value)
{
    QByteArray bits;
    do {
        bits.prepend((value & 1) ? '1' : '0');
        bits.truncate(8);
        value >>= 1;
    } while (value != 0);
    while (bits.size() < 8)
        bits.prepend('0');
    return bits;
}

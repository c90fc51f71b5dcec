// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The CRC of a host-mode frame: CCITT CRC-16 as HDLC uses it (reflected polynomial 0x8408, register
// preset to 0xFFFF, the result inverted). It goes on the line low byte first.
namespace HostCrc {

inline constexpr quint16 Initial = 0xFFFF;
// The register after a frame's bytes and its own two CRC bytes have gone through it: the frame is whole.
inline constexpr quint16 GoodResidue = 0xF0B8;

// One byte more into a running register (not inverted).
quint16 update(quint16 crc, quint8 byte);
quint16 update(quint16 crc, QByteArrayView bytes);
// The CRC of whole bytes, ready to send.
quint16 of(QByteArrayView bytes);

} // namespace HostCrc

// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/connectcall.h"

namespace {
constexpr qsizetype MaxCallLength = 8;
}

bool BlockHasConnectedTo(const QByteArray& block)
{
    return block.contains(QByteArrayLiteral("CONNECTED TO"));
}

bool BlockHasDiscon(const QByteArray& block)
{
    return block.contains(QByteArrayLiteral("DISCON"));
}

QByteArray HisCallFromConnectBlock(const QByteArray& block)
{
    // The first "TO" of the block counts, even one inside an earlier word.
    const qsizetype to = block.indexOf(QByteArrayLiteral("TO"));
    if (to < 0)
        return {};
    QByteArray call = block.mid(to + 3, MaxCallLength);
    // The PTC ends the message with CR. No other control byte, DEL (which edits the PTC's buffer)
    // or byte above 0x7F can be part of a call either, and letting one through would put it on the
    // line later (the exchange commands and the macros send HisCall), so the call ends at the first.
    for (qsizetype i = 0; i < call.size(); ++i) {
        const auto code = static_cast<unsigned char>(call.at(i));
        if (code < 0x20 || code >= 0x7F) {
            call.truncate(i);
            break;
        }
    }
    return call;
}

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
    // The PTC ends the message with CR. Any other control byte cannot be part of a call either,
    // and letting one through would put it on the line later (the exchange commands and the
    // macros send HisCall), so the call ends at the first of them.
    for (qsizetype i = 0; i < call.size(); ++i) {
        if (static_cast<unsigned char>(call.at(i)) < 0x20) {
            call.truncate(i);
            break;
        }
    }
    return call;
}

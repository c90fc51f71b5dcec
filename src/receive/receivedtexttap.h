// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Sees the received text of channels 1 (the PTC's messages) and 2 (the other station), never our own
// echo: each stretch of a block between two channel bytes, as it stands in the block once the decoder
// has walked it. So it costs the decoder nothing per byte; the bytes the decoder drops (a paired LF
// is 0x00 there, flow-control bytes) are in the stretch, and so are a backspace and a status marker
// with its byte, which the reader has to take as the decoder does.
class ReceivedTextTap
{
public:
    virtual ~ReceivedTextTap() = default;
    virtual void receivedText(quint8 channel, const char* text, qsizetype length) = 0;
    // The decoder's pass over one block has ended.
    virtual void passEnded() {}
};

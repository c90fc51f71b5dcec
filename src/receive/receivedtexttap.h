#pragma once

#include <QByteArray>

// Sees the received text of channels 1 (the PTC's messages) and 2 (the other station) as the
// decoder walks it, in pieces of one channel; never our own echo. A backspace comes along as 0x08.
class ReceivedTextTap
{
public:
    virtual ~ReceivedTextTap() = default;
    virtual void receivedText(quint8 channel, const QByteArray& text) = 0;
    // The decoder's pass over one block has ended.
    virtual void passEnded() {}
};

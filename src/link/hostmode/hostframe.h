// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// One frame of the PTC's CRC host mode, and its bytes on the line: the header AA AA, the channel, the
// code byte, the information (a count byte and up to 256 bytes, or text that a NUL ends), the CRC low
// byte first; every AA after the header followed by a 00 so that AA AA is never inside a frame.

enum class HostDirection { ToPtc, FromPtc };

namespace HostCode {
// The first bits of the computer's code byte.
inline constexpr quint8 Info = 0;
inline constexpr quint8 Command = 1;
// The PTC takes a frame with this bit as new whatever its counter says (the first frame of a run).
inline constexpr quint8 ForceBit = 0x40;
// Inverted for every new frame, kept for a repeat, so the PTC knows a repeat from a new frame.
inline constexpr quint8 CounterBit = 0x80;

// The PTC's code bytes.
inline constexpr quint8 Success = 0;    // nothing more
inline constexpr quint8 Message = 1;    // text: the answer to a command
inline constexpr quint8 Error = 2;      // text
inline constexpr quint8 LinkStatus = 3; // text: CONNECTED to ..., DISCONNECTED fm ...
inline constexpr quint8 MonitorHeader = 4;
inline constexpr quint8 MonitorHeaderWithInfo = 5; // its information follows as code 6
inline constexpr quint8 MonitorInfo = 6;           // counted bytes
inline constexpr quint8 Data = 7;                  // counted bytes: what the other station sent
} // namespace HostCode

namespace HostChannel {
inline constexpr quint8 Monitor = 0;
inline constexpr quint8 Status = 254;
// Its poll answers with the channels that have something, each as its number plus one.
inline constexpr quint8 Pending = 255;
} // namespace HostChannel

struct HostFrame
{
    // Most bytes one frame carries.
    static constexpr qsizetype MaxInfo = 256;

    quint8 channel = 0;
    quint8 code = 0; // as on the line: the computer's with its counter and force bits
    QByteArray info; // without its count byte or its NUL

    bool operator==(const HostFrame&) const = default;
};

// The PTC's short answer that asks for the last frame again.
QByteArray hostRequestPacket();

// The frame's bytes on the line. What the computer sends always carries counted information (1 to
// 256 bytes); of the PTC's frames, codes 1 to 5 carry text and 6 and 7 counted bytes.
QByteArray hostFrameBytes(const HostFrame& frame, HostDirection direction);

// Takes the line's bytes as they come, in pieces of any size, and gives whole frames. A frame whose
// CRC is wrong or that breaks off in a stuffing error is given as damaged; bytes outside a frame are
// passed over; AA AA always starts a new frame, so one lost byte costs one frame, not the stream.
class HostFrameDecoder final
{
public:
    struct Event
    {
        enum class Kind { Frame, Damaged, Request };
        Kind kind = Kind::Frame;
        HostFrame frame; // as far as it was read, for a damaged frame
    };

    explicit HostFrameDecoder(HostDirection from) : m_from(from) {}

    QList<Event> feed(QByteArrayView bytes);
    // Between a header and the frame's last byte.
    bool inFrame() const { return m_state != State::Hunt; }
    // Bytes that belonged to no frame.
    qint64 skipped() const { return m_skipped; }
    void reset();

private:
    enum class State { Hunt, Channel, Code, Count, Info, Text, CrcLow, CrcHigh };

    void startFrame();
    void frameByte(quint8 byte, QList<Event>& events);
    void afterCode();
    void breakOff(QList<Event>& events);

    HostDirection m_from;
    State m_state = State::Hunt;
    bool m_afterAa = false;
    HostFrame m_frame;
    QByteArray m_checked; // the frame's bytes after the header as sent, CRC included
    int m_left = 0;
    qint64 m_skipped = 0;
};

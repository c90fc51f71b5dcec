// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/hostframe.h"

#include "link/hostmode/hostcrc.h"

namespace {

constexpr char Flag = char(0xAA);

// Codes in this range carry text that ends at a zero byte instead of a counted block, and only in
// frames from the PTC.
bool textCode(quint8 code)
{
    return code >= HostCode::Message && code <= HostCode::MonitorHeaderWithInfo;
}

} // namespace

QByteArray hostRequestPacket()
{
    // The decoder takes the first two bytes as a frame header, and 0xAA 0x55 where the channel
    // should follow as the request.
    return QByteArray("\xAA\xAA\xAA\x55", 4);
}

// Builds channel, code, body and CRC first and doubles nothing until all are there, so the CRC
// covers the bytes as they were before stuffing.
QByteArray hostFrameBytes(const HostFrame& frame, HostDirection direction)
{
    QByteArray plain;
    plain.reserve(frame.info.size() + 4);
    plain.append(char(frame.channel));
    plain.append(char(frame.code));
    if (direction == HostDirection::FromPtc && frame.code == HostCode::Success) {
        // Nothing follows the code.
    } else if (direction == HostDirection::FromPtc && textCode(frame.code)) {
        plain.append(frame.info);
        plain.append('\0');
    } else {
        Q_ASSERT(!frame.info.isEmpty() && frame.info.size() <= HostFrame::MaxInfo);
        // The count is sent as one less than the length, so one byte can tell 1 to 256: a single
        // byte of info gives 0, 256 give 255. Empty info has no form here, hence the assertion.
        plain.append(char(frame.info.size() - 1));
        plain.append(frame.info);
    }
    const quint16 crc = HostCrc::of(plain);
    plain.append(char(crc & 0xFF));
    plain.append(char(crc >> 8));

    QByteArray bytes;
    bytes.reserve(plain.size() + plain.size() / 16 + 4);
    bytes.append(Flag);
    bytes.append(Flag);
    // A zero follows each 0xAA after the header, the CRC's bytes included, so that two 0xAA in a
    // row can only be a header. Info of 0xAA 0x01 goes out as 0xAA 0x00 0x01.
    for (char c : std::as_const(plain)) {
        bytes.append(c);
        if (c == Flag)
            bytes.append('\0');
    }
    return bytes;
}

// Also forgets a 0xAA still waiting for its second byte. The count of skipped bytes is kept.
void HostFrameDecoder::reset()
{
    m_state = State::Hunt;
    m_afterAa = false;
    m_frame = {};
    m_checked.clear();
    m_left = 0;
}

void HostFrameDecoder::startFrame()
{
    m_state = State::Channel;
    m_frame = {};
    m_checked.clear();
    m_left = 0;
}

void HostFrameDecoder::breakOff(QList<Event>& events)
{
    events.append(Event{Event::Kind::Damaged, m_frame});
    m_state = State::Hunt;
}

// State lives in the members, so a frame may arrive in pieces of any size, even split between a
// 0xAA and the byte after it. Returned are the events completed by these bytes, in line order.
QList<HostFrameDecoder::Event> HostFrameDecoder::feed(QByteArrayView bytes)
{
    QList<Event> events;
    for (char c : bytes) {
        const quint8 byte = static_cast<quint8>(c);
        // The byte after a 0xAA decides what the pair means: header, stuffed data byte, request,
        // or damage.
        if (m_afterAa) {
            m_afterAa = false;
            if (c == Flag) {
                // A frame that a new header cuts short is not told: what follows is the answer that
                // counts, and telling the broken one would ask for it once more.
                startFrame();
            } else if (byte == 0x00) {
                if (inFrame())
                    frameByte(0xAA, events);
                else
                    m_skipped += 2;
            } else if (byte == 0x55 && m_state == State::Channel) {
                events.append(Event{Event::Kind::Request, {}});
                m_state = State::Hunt;
            } else if (inFrame()) {
                breakOff(events);
            } else {
                m_skipped += 2;
            }
            continue;
        }
        if (c == Flag) {
            m_afterAa = true;
            continue;
        }
        if (inFrame())
            frameByte(byte, events);
        else
            ++m_skipped;
    }
    return events;
}

void HostFrameDecoder::afterCode()
{
    if (m_from == HostDirection::ToPtc) {
        m_state = State::Count;
    } else if (m_frame.code == HostCode::Success) {
        m_state = State::CrcLow;
    } else if (textCode(m_frame.code)) {
        m_state = State::Text;
    } else {
        m_state = State::Count;
    }
}

void HostFrameDecoder::frameByte(quint8 byte, QList<Event>& events)
{
    // Done before the state is looked at, so the count, the closing zero of a text and both CRC
    // bytes are all in the check.
    m_checked.append(char(byte));
    switch (m_state) {
    case State::Hunt:
        break;
    case State::Channel:
        m_frame.channel = byte;
        m_state = State::Code;
        break;
    case State::Code:
        m_frame.code = byte;
        if (m_from == HostDirection::FromPtc && byte > HostCode::Data) {
            // No such code: the frame's shape is unknown, so its end is too.
            breakOff(events);
            return;
        }
        afterCode();
        break;
    case State::Count:
        // Undoes the sender's minus one: 0 means one byte, 255 means 256. At least one byte
        // follows, so the countdown below cannot start at zero.
        m_left = int(byte) + 1;
        m_state = State::Info;
        break;
    case State::Info:
        m_frame.info.append(char(byte));
        if (--m_left == 0)
            m_state = State::CrcLow;
        break;
    case State::Text:
        // The zero is tested before the length, so a text of exactly MaxInfo bytes still ends
        // well; one byte more breaks it off.
        if (byte == 0) {
            m_state = State::CrcLow;
        } else if (m_frame.info.size() >= HostFrame::MaxInfo) {
            breakOff(events);
        } else {
            m_frame.info.append(char(byte));
        }
        break;
    case State::CrcLow:
        m_state = State::CrcHigh;
        break;
    case State::CrcHigh: {
        // Running the received CRC through the register as well leaves a fixed residue for a whole
        // frame, so the two CRC bytes need not be put together and compared.
        const bool whole = HostCrc::update(HostCrc::Initial, m_checked) == HostCrc::GoodResidue;
        events.append(Event{whole ? Event::Kind::Frame : Event::Kind::Damaged, m_frame});
        m_state = State::Hunt;
        break;
    }
    }
}

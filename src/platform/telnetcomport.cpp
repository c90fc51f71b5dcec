// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/telnetcomport.h"

#include <algorithm>

namespace {
// Negotiates telnet options and serial settings with a port server and separates its byte stream
// into payload and protocol. greeting() sets the option flags, builds the request list and encodes
// both; it has to run first, or answers find no request to match. receive() then runs a state
// machine whose state outlives the call, so a sequence may be split across blocks. It hands
// options to option() and finished subnegotiations to subNegotiation(), which marks the requests
// that settingsAnswered() and unanswered() look at.
constexpr quint8 IAC = 255;
constexpr quint8 DONT = 254;
constexpr quint8 DO = 253;
constexpr quint8 WONT = 252;
constexpr quint8 WILL = 251;
constexpr quint8 SB = 250;
constexpr quint8 SE = 240;
constexpr quint8 Binary = 0;
constexpr quint8 SuppressGoAhead = 3;
constexpr quint8 ComPort = 44;

constexpr quint8 SetBaudRate = 1;
constexpr quint8 SetDataSize = 2;
constexpr quint8 SetParity = 3;
constexpr quint8 SetStopSize = 4;
constexpr quint8 SetControl = 5;
constexpr quint8 ServerOffset = 100;

constexpr quint32 ParityNone = 1;
constexpr quint32 OneStopBit = 1;
constexpr quint32 NoFlowControl = 1;
constexpr quint32 DtrOn = 8;
constexpr quint32 RtsOff = 12;

// SET-CONTROL carries three settings in one code: which one an answer is about.
int controlGroup(quint32 value)
{
    // Three requests share the SetControl command, so the group tells their answers apart: an
    // answer of 9 belongs to DtrOn (8), one of 11 to RtsOff (12).
    if (value >= 7 && value <= 9)
        return 1; // DTR
    if (value >= 10 && value <= 12)
        return 2; // RTS
    return 0;     // flow control, break and the rest
}

QByteArray command(quint8 verb, quint8 option)
{
    const char bytes[] = {char(IAC), char(verb), char(option)};
    return QByteArray(bytes, sizeof bytes);
}
} // namespace

QByteArray TelnetComPort::greeting(int baud)
{
    // Set before the commands go out, so that the server's agreeing DO or WILL finds nothing to
    // change and draws no reply.
    m_willBinary = m_doBinary = m_willSga = m_doSga = m_willComPort = true;
    m_requests = {
        {SetBaudRate, quint32(baud), 4, false, false},   {SetDataSize, 8, 1, false, false},
        {SetParity, ParityNone, 1, false, false},        {SetStopSize, OneStopBit, 1, false, false},
        {SetControl, NoFlowControl, 1, false, false},    {SetControl, DtrOn, 1, true, false},
        {SetControl, RtsOff, 1, true, false},
    };
    m_refusals.clear();
    QByteArray out = command(WILL, Binary) + command(DO, Binary) + command(WILL, SuppressGoAhead) +
                     command(DO, SuppressGoAhead) + command(WILL, ComPort);
    for (const Request& request : m_requests) {
        out += char(IAC);
        out += char(SB);
        out += char(ComPort);
        out += char(request.command);
        // Most significant byte first: 9600 in four bytes goes out as 00 00 25 80. A value byte of
        // 255 is doubled, or the server would take it for the IAC that ends the value.
        for (int shift = (request.size - 1) * 8; shift >= 0; shift -= 8) {
            const char byte = char((request.value >> shift) & 0xFF);
            out += byte;
            if (quint8(byte) == IAC)
                out += byte;
        }
        out += char(IAC);
        out += char(SE);
    }
    return out;
}

void TelnetComPort::receive(const char* bytes, qsizetype size, QByteArray& data, QByteArray& reply)
{
    for (qsizetype i = 0; i < size; ++i) {
        // char may be signed, and then a raw 0xFF would compare as -1 and never equal IAC.
        const quint8 c = quint8(bytes[i]);
        switch (m_state) {
        case State::Data:
            if (c == IAC)
                m_state = State::Iac;
            else
                data += char(c);
            break;
        case State::Iac:
            if (c == IAC) {
                data += char(c);
                m_state = State::Data;
            } else if (c >= WILL) {
                // Only 251 to 254 get here, as 255 was taken above. The option byte may arrive in
                // the next block, so the verb is kept in a member.
                m_verb = c;
                m_state = State::Option;
            } else if (c == SB) {
                m_sub.clear();
                m_state = State::SubNegotiation;
            } else {
                m_state = State::Data; // a command without option (NOP, go-ahead, ...)
            }
            break;
        case State::Option:
            option(m_verb, c, reply);
            m_state = State::Data;
            break;
        case State::SubNegotiation:
            if (c == IAC)
                m_state = State::SubIac;
            else
                m_sub += char(c);
            break;
        case State::SubIac:
            if (c == IAC) {
                // A doubled IAC inside the value stands for one byte of 255, and the
                // subnegotiation goes on.
                m_sub += char(c);
                m_state = State::SubNegotiation;
            } else {
                // SE, or a broken subnegotiation: either way it ends here.
                if (c == SE)
                    subNegotiation();
                m_state = State::Data;
            }
            break;
        }
    }
}

void TelnetComPort::option(quint8 verb, quint8 code, QByteArray& reply)
{
    // Answered only when our state changes, so two ends never loop on each other.
    switch (verb) {
    case DO:
        if (code == Binary || code == SuppressGoAhead || code == ComPort) {
            bool& will = code == Binary ? m_willBinary : code == SuppressGoAhead ? m_willSga : m_willComPort;
            if (!will) {
                will = true;
                reply += command(WILL, code);
            }
        } else {
            reply += command(WONT, code);
        }
        break;
    case WILL:
        if (code == Binary || code == SuppressGoAhead) {
            bool& doIt = code == Binary ? m_doBinary : m_doSga;
            if (!doIt) {
                doIt = true;
                reply += command(DO, code);
            }
        } else if (code != ComPort) {
            // ComPort matches neither branch: a WILL for it is answered with neither DO nor DONT.
            reply += command(DONT, code);
        }
        break;
    case DONT:
    case WONT:
    default:
        break;
    }
}

void TelnetComPort::subNegotiation()
{
    // The option byte and the command code must both be there before they are read.
    if (m_sub.size() < 2 || quint8(m_sub.at(0)) != ComPort)
        return;
    const quint8 code = quint8(m_sub.at(1));
    // An answer carries the request's code plus 100, so 101 answers SetBaudRate. Codes up to 100
    // answer nothing that was asked, and would wrap around in the subtraction below.
    if (code <= ServerOffset)
        return;
    const quint8 asked = code - ServerOffset;
    // Rebuilt from the most significant byte: 00 00 25 80 gives 9600. An answer without value
    // bytes counts as 0.
    quint32 value = 0;
    for (qsizetype i = 2; i < m_sub.size(); ++i)
        value = (value << 8) | quint8(m_sub.at(i));
    for (Request& request : m_requests) {
        if (request.answered || request.command != asked)
            continue;
        // Without this the first open SetControl request would take any control answer, and an
        // answer about DTR could be reported as refused flow control.
        if (asked == SetControl && controlGroup(request.value) != controlGroup(value))
            continue;
        // Set for a refusal too: a request takes one answer, and a repeated one adds no second
        // line.
        request.answered = true;
        if (value != request.value)
            m_refusals += describe(request, value);
        return;
    }
}

bool TelnetComPort::settingsAnswered() const
{
    // True as well for an empty list, that is before greeting() has run.
    return std::all_of(m_requests.cbegin(), m_requests.cend(),
                       [](const Request& request) { return request.answered || request.modemLine; });
}

QList<QString> TelnetComPort::unanswered()
{
    QList<QString> lines;
    for (Request& request : m_requests) {
        if (request.answered)
            continue;
        // Modem lines are marked too. A later call then returns nothing for these requests, and an
        // answer that comes too late is ignored by subNegotiation().
        request.answered = true;
        if (!request.modemLine)
            lines += describe(request, std::nullopt);
    }
    return lines;
}

QString TelnetComPort::describe(const Request& request, std::optional<quint32> value) const
{
    QString what;
    switch (request.command) {
    case SetBaudRate:
        what = QStringLiteral("%1 baud").arg(request.value);
        break;
    case SetDataSize:
        what = QStringLiteral("8 data bits");
        break;
    case SetParity:
        what = QStringLiteral("no parity");
        break;
    case SetStopSize:
        what = QStringLiteral("1 stop bit");
        break;
    default:
        // The command is the same for all three control requests, so only the value asked for can
        // name them.
        what = request.value == DtrOn ? QStringLiteral("DTR on")
               : request.value == RtsOff ? QStringLiteral("RTS off")
                                         : QStringLiteral("no flow control");
        break;
    }
    if (!value)
        return QStringLiteral("The port server did not answer the request for %1").arg(what);
    // The text put in for %1 holds no % sign, so the second arg() can only fill %2.
    return QStringLiteral("The port server refused %1 (it answered %2)").arg(what).arg(*value);
}

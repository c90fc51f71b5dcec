// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The telnet side of a serial port served with com-port control (RFC 2217), without the socket:
// what to send when the connection is made, every byte to the server with 0xFF doubled, and every
// byte from it split into the PTC's data, the answers to send back and the server's answers to the
// port settings asked for.
//
// Only what a PTC line needs is negotiated: binary both ways, no go-ahead, the com-port option.
// Everything else the server offers or asks for is declined.
class TelnetComPort
{
public:
    static constexpr char Iac = char(0xFF);

    // The options and the far port's settings, to send right after connecting: baud, 8 data bits, no
    // parity, 1 stop bit, no flow control (the program does XON/XOFF itself), DTR on, RTS off.
    QByteArray greeting(int baud);

    // Takes bytes from the server: the PTC's bytes are appended to data, what must be answered to
    // reply (send it before anything else).
    void receive(const char* bytes, qsizetype size, QByteArray& data, QByteArray& reply);

    // Each request of the greeting still without an answer, once: the line that says so. Requests
    // of a modem line are left out (some servers never answer them; that is no refusal).
    QList<QString> unanswered();
    // Every request that is not about a modem line has its answer.
    bool settingsAnswered() const;
    // Lines for answers that refused a request, since the last call.
    QList<QString> takeRefusals() { return std::exchange(m_refusals, {}); }

private:
    struct Request
    {
        quint8 command;      // the client's command code; the answer is command + 100
        quint32 value;       // what was asked
        int size;            // bytes of the value: 4 for the speed, 1 otherwise
        bool modemLine;      // DTR or RTS: a missing answer is not reported
        bool answered;
    };
    enum class State { Data, Iac, Option, SubNegotiation, SubIac };

    void option(quint8 verb, quint8 code, QByteArray& reply);
    void subNegotiation();
    QString describe(const Request& request, std::optional<quint32> value) const;

    State m_state = State::Data;
    quint8 m_verb = 0;
    QByteArray m_sub;
    QList<Request> m_requests;
    QList<QString> m_refusals;
    bool m_willBinary = false, m_doBinary = false, m_willSga = false, m_doSga = false, m_willComPort = false;
};

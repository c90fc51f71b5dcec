// SPDX-License-Identifier: GPL-3.0-or-later
// The PTC's CRC host mode under the terminal: entered after the start-up, left before the close,
// its PACTOR channel shown in the receive pane as the terminal mode's text is, and found again
// after the port came back.
#include "link/linkcontrol.h"

#include "app/settings.h"
#include "link/hostmode/hostlinkmessage.h"
#include "link/hostmode/hostmodelink.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "link/receivepause.h"
#include "platform/sleep.h"

#include <QTimer>

#include <utility>

namespace {
constexpr char StatusMarker = 0x1E;
// The channels of the terminal-mode stream the receive pane knows: PTC messages and the other station.
constexpr char MessageChannel = 0x01;
constexpr char ReceivedChannel = 0x02;
// What we sent, as the terminal mode's PTC echoes it.
constexpr char EchoChannel = 0x03;
// How long the port's return waits for the prompt that answers an ESC.
constexpr int ProbeAnswerMs = 500;
// The close looks for JHOST0's reaction this often.
constexpr int LeaveLookMs = 10;

// Text of one channel in the form the receive pane's decoder reads: the channel's byte in front,
// and none of the bytes that would switch the channel or mark a status byte. The decoder drops
// those control bytes from text anyway, so what is shown is what came.
QByteArray channelText(char channel, const QByteArray& bytes)
{
    QByteArray block;
    block.reserve(bytes.size() + 1);
    block += channel;
    for (const char b : bytes) {
        const auto code = static_cast<unsigned char>(b);
        if ((code >= 0x01 && code <= 0x04) || b == StatusMarker)
            continue;
        block += b;
    }
    return block;
}

// The call of a "CONNECTED to" message; the call is sent on later by the macros, so it ends at the
// first byte that cannot be part of one.
QByteArray connectedCall(const QByteArray& message)
{
    if (!hostLinkMessageIs(message, "CONNECTED to"))
        return {};
    QByteArray call = hostLinkMessageCall(message, "to");
    for (qsizetype i = 0; i < call.size(); ++i) {
        const auto code = static_cast<unsigned char>(call.at(i));
        if (code <= 0x20 || code >= 0x7F) {
            call.truncate(i);
            break;
        }
    }
    return call.left(10);
}
} // namespace

bool LinkControl::HostModeRunning() const
{
    return m_link.HostModeRunning();
}

void LinkControl::ConnectHostMode()
{
    HostModeLink& host = m_link.hostMode();
    connect(&host, &HostModeLink::pactorDataReceived, this,
            [this](const QByteArray& bytes) { BlockRead(channelText(ReceivedChannel, bytes)); });
    connect(&host, &HostModeLink::pactorLinkMessage, this, &LinkControl::HostLinkMessage);
    connect(&host, &HostModeLink::statusReceived, this, [this](const QByteArray& status) {
        if (!status.isEmpty())
            BlockRead(QByteArray(1, StatusMarker) + status.at(0));
    });
    // What the PTC says on the PACTOR channel beside the link's messages (codes 1 and 2 of a poll).
    connect(&host, &HostModeLink::messageReceived, this, [this](int channel, quint8, const QByteArray& text) {
        if (channel == m_link.hostMode().pactorChannel() && !text.isEmpty())
            BlockRead(channelText(MessageChannel, "\r\n" + text + "\r\n"));
    });
    connect(&host, &HostModeLink::commandAnswered, this,
            [this](int channel, const QByteArray& command, quint8 code, const QByteArray& text) {
                // A refused command says why; a command's other answers are for the program.
                if (code == 2 && channel == m_link.hostMode().pactorChannel())
                    emit paneLines(command + ": " + text, LineColour::Red);
            });
    // Text the PTC would not take, or that was still waiting when host mode ended, is not lost
    // without a word.
    connect(&host.master(), &HostMaster::infoRefused, this,
            [this](int channel, const QByteArray& bytes, const QByteArray& text) {
                if (channel == m_link.hostMode().pactorChannel())
                    emit paneLines(QByteArray::number(bytes.size()) + " bytes not taken by the PTC: " + text,
                                   LineColour::Red);
            });
    // The terminal mode's PTC echoes what it sends; in host mode the pane shows what the PTC took.
    connect(&host.master(), &HostMaster::infoTaken, this, [this](int channel, const QByteArray& bytes) {
        if (channel == m_link.hostMode().pactorChannel())
            BlockRead(channelText(EchoChannel, bytes));
    });
    connect(&host.master(), &HostMaster::infoNotSent, this, [this](int channel, qsizetype bytes) {
        if (channel == m_link.hostMode().pactorChannel() && bytes > 0)
            emit paneLines(QByteArray::number(bytes) + " bytes not sent: host mode ended", LineColour::Red);
    });
    connect(&host, &HostModeLink::stoppedAnswering, this, &LinkControl::HostModeStoppedAnswering);
    connect(&host, &HostModeLink::left, this, &LinkControl::HostModeEnded);
    connect(&host, &HostModeLink::portLost, this, [this] {
        m_hostModeWanted = true;
        emit hostModeChanged(false);
    });
    // A pause holds the PACTOR channel's polls: the PTC keeps what comes meanwhile.
    connect(&m_pause, &ReceivePause::pausedChanged, this, [this](bool paused) {
        if (HostModeRunning())
            m_link.hostMode().setHeld(m_link.hostMode().pactorChannel(), paused);
    });
}

void LinkControl::EnterHostMode()
{
    if (!m_settings.HostMode || m_biosMode || !m_link.isOpen() || m_portLost || HostModeRunning())
        return;
    // What the terminal mode still has to say is shown before the host mode takes the port.
    while (m_link.PortWaiting() > 0) {
        if (m_link.LeesV24Poort().isEmpty())
            break;
    }
    m_probing = false;
    StartHostMode(true);
}

void LinkControl::StartHostMode(bool enter)
{
    m_hostModeWanted = false;
    HostModeLink& host = m_link.hostMode();
    host.setPactorChannel(m_settings.HostModeChannel);
    m_link.setLineLengths(m_settings.WrapLineLength, m_settings.MaxLineLength);
    if (enter)
        m_link.EnterHostMode();
    else
        m_link.ResumeHostMode();
    host.setHeld(host.pactorChannel(), m_pause.isPaused());
    emit hostModeChanged(true);
}

bool LinkControl::LeaveHostMode(bool wait)
{
    m_hostModeWanted = false;
    if (!HostModeRunning())
        return true;
    m_link.LeaveHostMode();
    if (!wait)
        return false;
    // The master repeats JHOST0 as any frame that got no reaction, until the PTC has been silent
    // for its limit; each look reads the port and lets it repeat.
    HostModeLink& host = m_link.hostMode();
    for (int looked = 0; HostModeRunning() && looked < 2 * HostMaster::SilenceLimitMs / LeaveLookMs; ++looked) {
        host.wakeUp();
        if (!HostModeRunning())
            break;
        Sleep(LeaveLookMs);
    }
    return !HostModeRunning();
}

void LinkControl::HostCommand(const QByteArray& command)
{
    if (RefuseSendWhileLost() || !HostModeRunning())
        return;
    HostModeLink& host = m_link.hostMode();
    // A hard disconnect gives up what waits to go out, as the terminal mode's DD does.
    if (command == "DD")
        host.master().dropInfo(host.pactorChannel());
    host.sendPactorCommand(command);
}

void LinkControl::ClearTransmitBuffer()
{
    if (HostModeRunning()) {
        HostModeLink& host = m_link.hostMode();
        host.master().dropInfo(host.pactorChannel());
        return;
    }
    ZendNaarPtc(QByteArrayLiteral("\x1b"
                                  "CLR\r"));
}

void LinkControl::HostLinkMessage(const QByteArray& text)
{
    const QByteArray message = hostLinkMessageText(text);
    BlockRead(channelText(MessageChannel, "\r\n" + message + "\r\n"));
    const QByteArray call = connectedCall(message);
    if (!call.isEmpty())
        m_status.callFromConnectMessage(call);
}

void LinkControl::HostModeEnded()
{
    emit hostModeChanged(false);
    emit paneLines(QByteArrayLiteral("Host mode off: the PTC is in terminal mode"), LineColour::Blue);
    ScheduleReceivePoll();
}

void LinkControl::HostModeStoppedAnswering()
{
    emit hostModeChanged(false);
    if (m_closing)
        return;
    m_hostModeWanted = true;
    emit paneLines(QByteArrayLiteral("The PTC does not answer in host mode"), LineColour::Red);
    // Shown and handled as a lost port: closed, opened again once a second, and asked which mode it
    // runs once it is back.
    if (m_deviceLostReported)
        return;
    m_deviceLostReported = true;
    m_portError = true;
    emit transmissionsMustStop();
    m_link.PortDisconnect();
    StartPortRetry();
}

void LinkControl::ProbeHostMode()
{
    if (!m_settings.HostMode || !m_link.isOpen()) {
        m_hostModeWanted = false;
        return;
    }
    // A terminal-mode PTC answers ESC with its prompt, and the CR behind it with another where it
    // was at its prompt already (an empty command does nothing); a host-mode PTC takes bytes outside
    // a frame as nothing. No start-up runs either way: a link may still be up.
    m_probing = true;
    m_probeAnswered = false;
    m_link.Send(QByteArrayLiteral("\x1b\r"));
    QTimer::singleShot(ProbeAnswerMs, this, &LinkControl::HostModeProbeOver);
}

void LinkControl::HostModeProbeOver()
{
    if (!std::exchange(m_probing, false))
        return;
    if (!m_link.isOpen() || m_portLost)
        return;
    if (m_probeAnswered) {
        EnterHostMode();
        return;
    }
    // Silent on ESC: the master's first poll is the question, and its answer the host mode's first.
    StartHostMode(false);
}

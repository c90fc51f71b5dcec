// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/streamdecoder.h"

#include "app/colours.h"
#include "app/settings.h"
#include "link/linecounter.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/connectcall.h"
#include "receive/receivedtexttap.h"

namespace {
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;
constexpr char Backspace = 0x08;
constexpr char StatusMarker = 0x1E;
} // namespace

StreamDecoder::StreamDecoder(ReceiveSink& sink, ReceivePause& pause, LinkStatus& linkStatus, const Settings& settings)
    : m_sink(sink), m_pause(pause), m_linkStatus(linkStatus), m_settings(settings)
{
    m_run.reserve(4096);
}

QColor StreamDecoder::channelColour(quint8 channel)
{
    switch (channel) {
    case 1:
        return Colours::Blue;
    case 2:
        return Colours::Green;
    case 3:
        return Colours::Red;
    case 4:
        return Colours::Fuchsia;
    default:
        return Colours::Black;
    }
}

bool StreamDecoder::channelShown(quint8 channel) const
{
    switch (channel) {
    case 1:
        return m_settings.MessagesOnScreen;
    case 3:
        return !m_linkStatus.duplex();
    default:
        return true;
    }
}

void StreamDecoder::decode(const QByteArray& block)
{
    if (m_pause.holds(ReceivePause::Reason::Timers) || block.isEmpty())
        return;

    const qsizetype count = block.size();
    m_block = block;
    m_blockHasConnect = BlockHasConnectedTo(m_block);
    m_blockHasDiscon = BlockHasDiscon(m_block);
    m_checksDue = false;
    m_logBytes.clear();
    m_sink.beginPass();

    char* data = m_block.data();
    qsizetype i = 0;
    // A read can end between the marker and its value, or between CR and LF; neither may change
    // what the stream means.
    if (m_statusValuePending && count > 0) {
        m_statusValuePending = false;
        statusMarker(data[0]);
        i = 1;
    }
    if (m_endedWithCr && i < count && data[i] == LF)
        data[i] = 0;
    m_tapStart = i;
    for (; i < count; ++i) {
        // The PTC ends its lines with CR LF: one line break, and only the CR is logged.
        if (data[i] == LF && i > 0 && data[i - 1] == CR)
            data[i] = 0;
        const char b = data[i];
        const auto code = static_cast<unsigned char>(b);
        if (code >= 0x20 || b == CR || b == LF) {
            displayByte(b);
        } else if (code >= 0x01 && code <= 0x03) {
            if (m_tap)
                tapStretch(i);
            m_receiveChannel = code;
        } else if (code == 0x04) {
            // The Z80 PTC uses 0x04 otherwise; it has no fourth channel.
            if (m_linkStatus.ptcType() != 1) {
                if (m_tap)
                    tapStretch(i);
                m_receiveChannel = 4;
            }
        } else if (b == Backspace) {
            backspace();
        } else if (b == StatusMarker) {
            // The byte behind the marker is its value, never data; at the block's end it is the
            // first byte of the next block.
            if (i + 1 < count) {
                statusMarker(data[i + 1]);
                ++i;
            } else {
                m_statusValuePending = true;
            }
        }
        // every other control byte is dropped
    }
    if (count > 0)
        m_endedWithCr = data[count - 1] == CR;

    // The whole pass's log in one write; the light says so only for bytes that reached the disk.
    // A failing disk must not cost received text: the pane still gets it.
    if (!m_logBytes.isEmpty() && m_sink.logOpen() && m_sink.logPass(m_logBytes))
        m_sink.diskLed(1);
    m_logBytes.clear();

    flushRun();
    applyBlockChecks();
    m_sink.endPass();
    if (m_tap) {
        tapStretch(count);
        m_tap->passEnded();
    }

    m_sink.showReceiveBufferLength(m_sink.paneLength());
    m_sink.diskLed(0);
    m_sink.statusLine();
}

void StreamDecoder::displayByte(char b)
{
    const Settings& s = m_settings;
    quint8 txUnused = 0;
    bool txWrapUnused = false;
    BepaalAantalKarakters(CountReceived, b, s.WrapLineLength, s.MaxLineLength,
                          {m_rxLineCount, txUnused, m_rxWrapPending, txWrapUnused});

    if (m_rxWrapPending) {
        // Our own sending already broke the line the PTC echoes, so the receive side adds no second break.
        if (m_sentLineBroken)
            m_sentLineBroken = false;
        else
            addShown(CR, m_colour);
        m_rxWrapPending = false;
    }

    if (b == CR && m_sink.paneLength() + m_run.size() > s.MaxLengthRecvBuffer) {
        flushRun();
        m_sink.trimOldestTenth();
        m_pause.release(ReceivePause::Reason::ScrollBack);
        m_sink.resetScrollMark();
    }

    if (m_sink.logOpen())
        m_logBytes.append(b);

    m_colour = channelColour(m_receiveChannel);
    if (channelShown(m_receiveChannel))
        addShown(b, m_colour);
    m_checksDue = true;
}

void StreamDecoder::addShown(char b, const QColor& colour)
{
    if (!m_run.isEmpty() && colour != m_runColour)
        flushRun();
    if (m_run.isEmpty())
        m_runColour = colour;
    m_run.append(b);
    m_typedPending = true;
}

void StreamDecoder::flushRun()
{
    if (!m_typedPending)
        return;
    m_sink.typedCharacter();
    m_pause.release(ReceivePause::Reason::ScrollBack);
    if (!m_run.isEmpty())
        m_sink.appendText(m_run, m_runColour);
    m_run.clear();
    m_typedPending = false;
}

void StreamDecoder::tapStretch(qsizetype end)
{
    // Our own echo (3) and the prompt channel (4) are never the other station's words.
    const quint8 channel = m_receiveChannel;
    if (channel <= 2 && end > m_tapStart)
        m_tap->receivedText(channel, m_block.constData() + m_tapStart, end - m_tapStart);
    m_tapStart = end + 1;
}

void StreamDecoder::backspace()
{
    // The text not yet handed over is the end of the pane, so it can be corrected in place.
    if (!m_run.isEmpty()) {
        const char last = m_run.back();
        if (last != CR && last != LF)
            m_run.chop(1);
        return;
    }
    if (m_sink.paneLength() > 0 && !m_sink.paneEndsWithLineBreak())
        m_sink.deleteLastCharacter();
}

void StreamDecoder::statusMarker(char value)
{
    flushRun();
    // The connect message before this status byte counts before the status byte can clear the call.
    applyBlockChecks();
    if (m_pause.holds(ReceivePause::Reason::ScrollBack))
        return;
    m_statusByte.StatusByte = static_cast<quint8>(value);
    const StatusByteEffects effects = ApplyStatusByte(m_statusByte, m_linkStatus);
    m_sink.statusByteDecoded(effects);
}

void StreamDecoder::applyBlockChecks()
{
    // The checks look at the whole block and give the same result every time; they only have to be
    // applied again when a status byte may have changed what they set.
    if (!m_checksDue)
        return;
    m_checksDue = false;
    if (m_blockHasConnect)
        m_linkStatus.callFromConnectMessage(HisCallFromConnectBlock(m_block));
    if (m_blockHasDiscon)
        m_sink.resetPortPane();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/statustables.h"

#include <QByteArray>
#include <QColor>

class LinkStatus;
class ReceivedTextTap;
class ReceivePause;
struct Settings;

// Everything the stream decoder needs of the receive pane and the window around it. The main
// window drives the decoder with the real pane (ReceivePane); tests drive it with a recording fake.
class ReceiveSink
{
public:
    virtual ~ReceiveSink() = default;

    // The pane's text length in characters; a line break counts one.
    virtual int paneLength() const = 0;
    // True when the pane's last character is a line break (false for an empty pane).
    virtual bool paneEndsWithLineBreak() const = 0;

    // The pane's key-press handling for received characters: keyboard focus to the transmit pane
    // and the caret behind the last character. Called once before each run of typed characters.
    virtual void typedCharacter() = 0;
    // Appends a run of received bytes (CR, LF, 0x20..0xFF) at the end of the pane in one colour;
    // CR and LF each start a new line. The end of the pane stays in view.
    virtual void appendText(const QByteArray& run, const QColor& colour) = 0;
    virtual void deleteLastCharacter() = 0;
    // Deletes the text from the start up to position paneLength() / 10 and puts the caret at the end.
    virtual void trimOldestTenth() = 0;
    // The oldest text went while the operator may have been reading back: the reading back ends,
    // and the scroll-back mark starts again from the top.
    virtual void resetScrollMark() = 0;

    // Writes the logged bytes of one pass to the open receive log with one write and flushes it,
    // so a crash loses at most that pass. Returns false when that failed; the sink then reports the
    // failure (without opening a modal dialog inside the pass) and closes the log.
    virtual bool logPass(const QByteArray& bytes) = 0;
    // A receive log is open: the decoder collects the pass's bytes for it.
    virtual bool logOpen() const = 0;
    virtual void diskLed(int state) = 0;

    // A status byte was decoded into the terminal state; the status bar follows (StatusLine included).
    virtual void statusByteDecoded(const StatusByteEffects& effects) = 0;
    // The block held "DISCON": pane 8 shows the port and baud rate again.
    virtual void resetPortPane() = 0;

    // Around the pane changes of one pass, so that a pane can batch its layout work.
    virtual void beginPass() {}
    virtual void endPass() {}

    // End of a pass: pane 6, then the status line.
    virtual void showReceiveBufferLength(int length) = 0;
    virtual void statusLine() = 0;
};

// Walks each received block byte by byte: channel bytes, backspace, the
// status marker and the text of the display path. The text goes to the sink in runs of one colour;
// every per-byte rule (line counter, word wrap, trimming, log, colour, show rule) is applied to
// each byte, and a run is handed over before anything that depends on the pane's exact content.
class StreamDecoder final
{
public:
    // The decoder reads the pause, ends the scroll-back when text comes, and hands the link's state
    // what the status bytes and connect messages say.
    StreamDecoder(ReceiveSink& sink, ReceivePause& pause, LinkStatus& linkStatus, const Settings& settings);

    // Decodes one block as read from the port; nothing at all while the receive side is held.
    void decode(const QByteArray& block);

    // The channel of the text that follows (1 to 4); a new start begins with the first.
    quint8 receiveChannel() const { return m_receiveChannel; }
    void setReceiveChannel(quint8 channel) { m_receiveChannel = channel; }
    // The last status byte and what it was decoded into.
    const StatusByteState& statusByte() const { return m_statusByte; }
    // Our own sending broke the line the PTC echoes; the next receive break is left out.
    void noteSentLineBroken() { m_sentLineBroken = true; }
    bool sentLineBroken() const { return m_sentLineBroken; }
    bool receiveWrapPending() const { return m_rxWrapPending; }
    // The received line starts anew (a cleared pane, a new layout).
    void resetLineCount() { m_rxLineCount = 0; }

    // The colour in which the next wrap break is added; the colour of the last text byte.
    QColor insertionColour() const { return m_colour; }
    void setInsertionColour(const QColor& colour) { m_colour = colour; }

    // The heard list's view of the received text; nullptr: none.
    void setReceivedTextTap(ReceivedTextTap* tap) { m_tap = tap; }

    static QColor channelColour(quint8 channel);
    // Whether the text of a channel is shown now (MessagesOnScreen, the PTC's duplex).
    bool channelShown(quint8 channel) const;

private:
    void displayByte(char b);
    void backspace();
    void statusMarker(char value);
    void addShown(char b, const QColor& colour);
    void flushRun();
    void applyBlockChecks();
    void tapStretch(qsizetype end);

    ReceiveSink& m_sink;
    ReceivePause& m_pause;
    LinkStatus& m_linkStatus;
    const Settings& m_settings;
    QColor m_colour{0, 0, 0};

    quint8 m_receiveChannel = 1;
    StatusByteState m_statusByte;
    quint8 m_rxLineCount = 0;
    bool m_rxWrapPending = false;
    bool m_sentLineBroken = false;

    // carried from one block to the next
    bool m_statusValuePending = false; // the last block ended with the status marker
    bool m_endedWithCr = false;        // the last block ended with CR; an LF first in the next pairs with it

    // per pass
    QByteArray m_block;
    QByteArray m_run;
    QColor m_runColour;
    bool m_typedPending = false;
    bool m_blockHasConnect = false;
    bool m_blockHasDiscon = false;
    bool m_checksDue = false;
    QByteArray m_logBytes;

    ReceivedTextTap* m_tap = nullptr;
    qsizetype m_tapStart = 0; // where the stretch of the current channel began in the block
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linerecord.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class HostModeLink;
class QSocketNotifier;
class QTimer;
class TCommPortDriver;

// The serial link to the PTC, without any widget: it owns the port driver, wakes on the port's
// readiness, runs the 1 ms poll while there is something to do, does the flow control in both
// directions, counts the sent line, queues what the port cannot take at once, and notices the port's
// loss. The rest of the program learns what happens through its signals.
class PtcLink final : public QObject
{
    Q_OBJECT

public:
    // More waiting bytes than this and the PTC is told to hold (XOFF); this many or fewer and it may
    // go on (XON).
    static constexpr int FlowControlThreshold = 1000;
    static constexpr int PollIntervalMs = 1;
    // While the display is paused nothing is read; the count is looked at once a frame, which is
    // enough to hold the PTC back long before the port's input queue is full.
    static constexpr int PausedPollIntervalMs = 16;
    // Passes run back to back while bytes wait, but never hold the event loop longer than this.
    static constexpr int PollSliceMs = 8;
    // After a read that left nothing waiting, the port is looked at again no sooner than this: a
    // stream is then read once a display frame, in the blocks a frame shows, instead of once for
    // every few bytes the PTC hands over. A byte after a quiet spell is still read at once, and so
    // is a tick that read a whole block or more (a stream faster than any serial line).
    static constexpr int DefaultReadPaceMs = 32;
    // The port took nothing for this long: what waits is given up and reported.
    static constexpr int DefaultStallTimeoutMs = 4000;

    explicit PtcLink(QObject* parent = nullptr);
    ~PtcLink() override;

    TCommPortDriver& driver() { return *m_driver; }
    const TCommPortDriver& driver() const { return *m_driver; }
    // The PTC's host mode on this link's port. While it runs it is the port's only reader and
    // writer: the poll reads nothing and sends no XON or XOFF, the counts below are the host
    // mode's, and what Send is given goes out, after the line counter, as information on the
    // PACTOR channel. Only the poll's ticks go on, for a file on its way.
    HostModeLink& hostMode() { return *m_hostMode; }
    const HostModeLink& hostMode() const { return *m_hostMode; }
    bool HostModeRunning() const;
    // ESC JHOST4 CR and the first frame; resume: polls a PTC that already runs host mode.
    void EnterHostMode();
    void ResumeHostMode();
    // JHOST0; the port is the terminal mode's again once its reaction came (HostModeLink::left).
    void LeaveHostMode();

    // Every byte read or written, with its time.
    LineRecord& lineRecord() { return m_lineRecord; }
    const LineRecord& lineRecord() const { return m_lineRecord; }

    // Opens the port (the driver's device and speed set beforehand) and starts watching it.
    // False also while a network port is still connecting (isConnecting()): portConnected or
    // connectFailed follows.
    bool PortConnect();
    bool isConnecting() const;
    // Writes out what is queued (waiting up to the stall time-out without progress), then closes.
    void PortDisconnect();
    bool isOpen() const;

    // Every byte to the PTC: through the line counter, which may add a CR after a byte; written at
    // once as far as the port takes it, the rest queued and written as the port takes it.
    void Send(const QByteArray& text);
    // Bytes written nowhere yet, in order; in host mode those not yet handed to the PTC.
    qsizetype QueuedBytes() const;
    // Waits until the queue is written (for the blocking waits of the start-up and the close, so
    // what was sent before a wait is on the line during it). False when it had to give up.
    bool Drain();

    // Bytes waiting in the port's input queue; 0 when the port is not open.
    int PortWaiting();
    // One block read: what waits, at most the driver's block size; tracks the PTC's XON and XOFF
    // and hands the block on (blockRead) before it returns it. Empty when nothing waited.
    QByteArray LeesV24Poort();
    // Reads without handing the bytes on: every block that waits, the last one returned (the
    // start-up's replies, which are not shown).
    QByteArray ReadReply();
    // Waits until at least one byte waits, about 200 ms at most; the number waiting.
    int WaitForData();
    // Drops what the port's output queue still holds. Nothing received is dropped (read it first),
    // and nothing of the queue not yet written: what Varnek has to send still goes out.
    void Purge();

    // The flow control towards the PTC for a count of waiting bytes; runs at the head of every poll
    // tick, also while the display is paused.
    void FlowControlTowardsPtc(int waiting);
    bool XoffSent() const { return m_xoffSent; }
    // The last flow-control byte from the PTC was XOFF: the lines of a file are held back.
    bool PtcXoff() const { return m_ptcXoff; }
    void ClearPtcXoff() { m_ptcXoff = false; }

    // The sent line's counter (characters since the last CR) and its limits.
    void setLineLengths(quint8 wrapLineLength, quint8 maxLineLength);
    quint8 TxLineCount() const { return m_txLineCount; }
    void ResetTxLineCount() { m_txLineCount = 0; }

    // Asked at every tick: true while the display is paused (nothing is read then).
    void setPausedQuery(std::function<bool()> paused) { m_paused = std::move(paused); }
    // While a file goes out the poll ticks every millisecond; the transmission runs on the ticks.
    void BeginFileSending();
    void EndFileSending();
    bool FileSending() const { return m_fileSending > 0; }

    // Picks the poll's next wake-up: the 1 ms timer, the slow timer of a paused display, or the
    // port's readiness. Call after something that changes the choice (the display resumes).
    void Reschedule();
    bool PollActive() const;
    int PollInterval() const;
    bool ReadinessWatched() const;

    void setReadPace(int ms) { m_readPaceMs = ms; }
    int ReadPace() const { return m_readPaceMs; }
    // Waiting out the read pace: the port is looked at when it ends.
    bool ReadPaced() const;

    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    int StallTimeout() const { return m_stallTimeoutMs; }

    // One poll tick (and the passes that follow it while bytes wait).
    void Tick();

signals:
    // A block read from the port, in the order read.
    void blockRead(const QByteArray& block);
    // The input queue's count at the head of a tick.
    void waitingCounted(int waiting);
    // The PTC's XOFF (true) or XON (false) was in a block read; both in one block give XOFF, then XON.
    void ptcFlowControl(bool xoff);
    // The line counter added a CR after a sent byte.
    void lineBroken();
    // The queue has been written out.
    void allWritten();
    // The port took nothing for the stall time-out while the PTC did not hold us: the queue was
    // emptied, that many bytes were not sent.
    void sendStalled(qsizetype bytesNotSent);
    // A poll tick ran (a file transmission takes its passes here).
    void ticked();
    // The device went away; its descriptor is closed, nothing more is read or sent.
    void portLost(const QString& reason);
    // A network port that PortConnect started is open now and watched.
    void portConnected();
    // A network port that PortConnect started could not be connected.
    void connectFailed(const QString& reason);
    // What the port has to say beside the PTC's bytes (a setting a port server refused).
    void portNotice(const QString& text);

private:
    // A block read of a count just taken.
    QByteArray ReadBlock(int waiting);
    void Reschedule(int waiting);
    void WriteQueued();
    void DropQueue();
    void WatchPort();
    void ReleaseNotifiers();
    void StandAside();
    void HostModeLeft();
    void TerminalBytesAfterHostMode(const QByteArray& block);
    void DeviceLost(const QString& reason);
    void NetworkOpened();
    void StallTimedOut();
    void TrackPtcFlowControl(const QByteArray& block);
    bool Paused() const { return m_paused && m_paused(); }

    TCommPortDriver* m_driver = nullptr;
    HostModeLink* m_hostMode = nullptr;
    LineRecord m_lineRecord;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QTimer* m_poll = nullptr;
    QTimer* m_stall = nullptr;
    QTimer* m_pace = nullptr;
    QElapsedTimer m_sinceRead;
    int m_readPaceMs = DefaultReadPaceMs;
    std::function<bool()> m_paused;

    QByteArray m_queue;
    qsizetype m_queueHead = 0;
    int m_stallTimeoutMs = DefaultStallTimeoutMs;

    quint8 m_wrapLineLength = 255;
    quint8 m_maxLineLength = 255;
    quint8 m_txLineCount = 0;

    int m_fileSending = 0;
    bool m_xoffSent = false;
    bool m_ptcXoff = false;
    // A block was read outside a tick (by a transmission or the first layout): the next tick must
    // still see the queue read down and tell it.
    bool m_countStale = false;
    bool m_ticking = false;
};

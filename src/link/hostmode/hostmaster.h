// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/hostmode/hostframe.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

// The computer's side of the PTC's CRC host mode, without a port or a timer of its own: bytes from the
// port go in through receive(), frames for the port come out through bytesToWrite, and time is what
// the clock given says. When it wants to be woken it says so (wakeUpRequested); tick() may be called
// at any time besides. Exactly one frame is out at a time; it is repeated until its reaction comes.
class HostMaster final : public QObject
{
    Q_OBJECT

public:
    // No reaction this long after a frame has left (and no byte of one since): the frame goes again.
    static constexpr int ReactionTimeoutMs = 250;
    // The channel list is asked this often while nothing else is going on.
    static constexpr int IdlePollMs = 100;
    // No whole frame for this long: the PTC has stopped answering.
    static constexpr int SilenceLimitMs = 10000;
    // Info frames the PTC may hold unsent on a channel before more are given to it.
    static constexpr int MaxUnsentInfoFrames = 4;

    enum class State { Off, Running, Leaving, Left, Stopped };

    using Clock = std::function<qint64()>; // milliseconds, never going back
    explicit HostMaster(Clock now, QObject* parent = nullptr);

    // The line's speed, so that a long frame's own time on the line is not taken for silence. 0: as
    // good as instant (a pseudo-terminal, a network port).
    void setBytesPerSecond(int bytesPerSecond) { m_bytesPerSecond = bytesPerSecond; }
    // A test of the whole program shortens the silence it waits out.
    void setSilenceLimit(int ms) { m_silenceLimitMs = ms; }

    // Sends the first frame, the channel list's poll with the force bit, since the PTC's counter is
    // not known after host mode starts.
    void start();
    // Sends JHOST0 on the monitor channel once the frame that is out has its reaction; left follows
    // its reaction. Info not yet handed to the PTC is given up (infoNotSent).
    void leave();

    void receive(QByteArrayView bytes);
    void tick();
    // When tick() is next needed, on the clock's scale; -1 while there is nothing to wait for.
    qint64 nextWakeUp() const;

    // Information for a channel, in frames of at most 256 bytes, at most four of them unsent in the PTC.
    void sendInfo(int channel, QByteArrayView bytes);
    // Information not yet handed to the PTC is given up (a transmit buffer cleared); the count.
    qsizetype dropInfo(int channel);
    // A command frame, for example "C DL1ABC" or "%O"; its answer comes as commandAnswered. It goes
    // after the information given before it on its channel.
    void sendCommand(int channel, QByteArrayView command);

    // A held channel is not fetched (the PTC keeps what it has meanwhile); the list and the status
    // channel are still asked. For a display that is paused.
    void setHeld(int channel, bool held);
    bool isHeld(int channel) const { return m_held.contains(channel); }

    State state() const { return m_state; }
    bool frameOut() const { return m_out.has_value(); }
    qsizetype queuedInfo(int channel) const;
    int unsentInPtc(int channel) const;
    // Frames sent again, for a line that shows its faults.
    qint64 repeats() const { return m_repeats; }

signals:
    void bytesToWrite(const QByteArray& bytes);
    void wakeUpRequested(int ms);
    // What the other station sent on a channel, exactly.
    void dataReceived(int channel, const QByteArray& bytes);
    // CONNECTED to ..., DISCONNECTED fm ... and the like.
    void linkMessage(int channel, const QByteArray& text);
    // The monitor's headers (codes 4 and 5) and their information (code 6).
    void monitorReceived(quint8 code, const QByteArray& bytes);
    // Text of codes 1 and 2 that a poll brought.
    void messageReceived(int channel, quint8 code, const QByteArray& text);
    // The status channel's bytes: the status byte, the PACTOR level, the speed level, the offset.
    void statusReceived(const QByteArray& status);
    void commandAnswered(int channel, const QByteArray& command, quint8 code, const QByteArray& text);
    // The PTC would not take these bytes (code 2 with its text); they are not sent.
    void infoRefused(int channel, const QByteArray& bytes, const QByteArray& text);
    // The PTC has these bytes now, to send them on.
    void infoTaken(int channel, const QByteArray& bytes);
    void infoNotSent(int channel, qsizetype bytes);
    void stoppedAnswering();
    void left();

private:
    struct Out
    {
        enum class Kind { Pending, Fetch, Command, Info, Counts, Leave };
        Kind kind = Kind::Pending;
        int channel = 0;
        QByteArray info;  // the command or the info as sent
        QByteArray bytes; // the frame on the line, for a repeat
    };
    struct Channel
    {
        QByteArray queued;
        qsizetype head = 0;
        int unsent = 0;
        bool countsAsked = false;
        qsizetype waiting() const { return queued.size() - head; }
    };

    qint64 now() const { return m_now(); }
    bool running() const { return m_state == State::Running || m_state == State::Leaving; }
    void pump();
    bool sendInfoFrame();
    void send(Out::Kind kind, int channel, quint8 type, const QByteArray& info);
    void writeOut();
    void repeat();
    void react(const HostFrame& frame);
    void fetched(int channel, const HostFrame& frame);
    void requestWakeUp();
    void stop();

    Clock m_now;
    State m_state = State::Off;
    int m_bytesPerSecond = 0;
    int m_silenceLimitMs = SilenceLimitMs;
    HostFrameDecoder m_decoder{HostDirection::FromPtc};
    std::optional<Out> m_out;
    qint64 m_deadline = 0;
    qint64 m_lastWhole = 0;
    qint64 m_lastPending = 0;
    bool m_pendingAtOnce = true;
    bool m_counter = false;
    bool m_force = true;
    QList<int> m_fetch;
    QList<std::pair<int, QByteArray>> m_commands;
    QMap<int, Channel> m_channels;
    QSet<int> m_held;
    qint64 m_repeats = 0;
};

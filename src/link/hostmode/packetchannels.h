// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class HostModeLink;

// A packet station to call: its call and the digipeaters to go through, in order.
struct PacketTarget
{
    QByteArray call;
    QList<QByteArray> digipeaters;
    bool operator==(const PacketTarget&) const = default;
};

// The packet contacts of host mode, one on each channel from 1 to 31 but the PACTOR channel: which
// channels are in use, the other station's call on each and how far its link is. It sends the
// channel's commands and info through the link and tells what the PTC says of each channel, and
// nothing of one channel is ever told as another's.
class PacketChannels final : public QObject
{
    Q_OBJECT

public:
    static constexpr int FirstChannel = 1;
    static constexpr int LastChannel = 31;
    // The PTC takes at most eight digipeaters behind the call, as AX.25 carries no more.
    static constexpr int MaxDigipeaters = 8;
    // The PTC's VHF/UHF port, where packet is worked beside PACTOR on the HF port.
    static constexpr int DefaultPort = 2;

    // Free: no contact and nothing shown. Disconnected: the contact ended, its pane still shown.
    enum class State { Free, Connecting, Connected, Disconnected };
    Q_ENUM(State)

    explicit PacketChannels(HostModeLink& link, QObject* parent = nullptr);

    // An AX.25 address as the PTC takes one: one to six capitals or digits, and an SSID of 0 to 15
    // after a dash.
    static bool isAddress(QByteArrayView word);
    // The typed call and path (digipeaters apart by blanks or commas) checked and in capitals; on a
    // fault the target's call is empty and reason says what is wrong.
    static PacketTarget parseTarget(const QString& call, const QString& path, QString* reason = nullptr);
    // What keeps the PTC from taking the target (in capitals), for the operator; empty when nothing.
    static QString targetProblem(const PacketTarget& target);
    // "C 2:CALL DIGI1 DIGI2", as sent on the channel.
    static QByteArray connectCommand(int port, const PacketTarget& target);

    bool isPacketChannel(int channel) const;
    State state(int channel) const { return m_channels.value(channel).state; }
    bool inUse(int channel) const { return state(channel) != State::Free; }
    QByteArray call(int channel) const { return m_channels.value(channel).call; }
    QList<int> channelsInUse() const;

    // Calls the station on the first free packet channel: the channel, or -1 with the reason (a
    // call or a path the PTC would not take, or no channel free).
    int connectStation(const QByteArray& call, const QList<QByteArray>& digipeaters, int port,
                       QString* reason = nullptr);
    // D on the channel: the PTC sends what it still has and ends the link.
    void disconnectStation(int channel);
    // Info for the other station.
    void send(int channel, QByteArrayView bytes);
    // A channel whose contact ended is free for the next contact.
    void release(int channel);
    // Host mode ended: every channel is free, as the PTC has no contact left to tell of.
    void releaseAll();

signals:
    // A contact began on a channel that was free: one we called, or a station that called in.
    void channelOpened(int channel, const QByteArray& call, bool incoming);
    void stateChanged(int channel, PacketChannels::State state);
    // What the other station sent, byte for byte.
    void data(int channel, const QByteArray& bytes);
    // What the PTC says of the channel: its link messages and the text of a refused command or info.
    void message(int channel, const QByteArray& text);

private:
    struct Channel
    {
        State state = State::Free;
        QByteArray call;
    };

    void linkMessage(int channel, const QByteArray& text);
    void dataReceived(int channel, const QByteArray& bytes);
    void commandAnswered(int channel, const QByteArray& command, quint8 code, const QByteArray& text);
    void refused(int channel, const QByteArray& text);
    void open(int channel, const QByteArray& call, State state, bool incoming);
    void setState(int channel, State state);

    HostModeLink& m_link;
    QMap<int, Channel> m_channels;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/hostmode/hostmaster.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;
class TCommPortDriver;

// Runs a HostMaster on the PTC's open port: reads what the port has when it is readable, hands the
// master's frames to the port (the rest as the port takes it), wakes the master with one single-shot
// timer at the moment it asked for, and sorts what arrives by channel. While host mode runs it is the
// port's only reader and writer: the terminal mode's link watches nothing meanwhile, and no byte of
// flow control or line counting touches a frame.
class HostModeLink final : public QObject
{
    Q_OBJECT

public:
    using Clock = HostMaster::Clock;
    // The PTC's own default for the PACTOR channel of host mode.
    static constexpr int DefaultPactorChannel = 4;

    // Without a clock the wall clock's milliseconds since construction are used.
    explicit HostModeLink(TCommPortDriver& driver, Clock clock = {}, QObject* parent = nullptr);
    ~HostModeLink() override;

    HostMaster& master() { return m_master; }
    const HostMaster& master() const { return m_master; }

    int pactorChannel() const { return m_pactorChannel; }
    void setPactorChannel(int channel) { m_pactorChannel = channel; }

    // From terminal mode: ESC JHOST4 CR (CRC host mode), then the master's first frame.
    void enter();
    // For a PTC that still runs host mode (found after the port came back): the master starts
    // polling again without a JHOST4, which a host-mode PTC would take as a broken frame.
    void resume();
    // JHOST0 once the frame that is out has its reaction; left() follows, and the port belongs to
    // the terminal mode again.
    void leave();
    bool isRunning() const;
    // The port is closed under it: nothing more is read, written or polled, and nothing is said.
    void stop();

    // Typed text, stored texts and files for the PACTOR channel.
    void sendData(QByteArrayView bytes) { m_master.sendInfo(m_pactorChannel, bytes); }
    void sendPactorCommand(QByteArrayView command) { m_master.sendCommand(m_pactorChannel, command); }
    void sendInfo(int channel, QByteArrayView bytes) { m_master.sendInfo(channel, bytes); }
    void sendCommand(int channel, QByteArrayView command) { m_master.sendCommand(channel, command); }
    void setHeld(int channel, bool held) { m_master.setHeld(channel, held); }

    // When the timer next wakes the master, on the clock's scale; -1 while it is not set. A test on
    // a clock of its own moves the clock there and calls wakeUp() in place of the timer.
    qint64 wakeUpAt() const { return m_timer.isActive() ? m_wakeUpAt : -1; }
    void wakeUp();
    // Every byte as the port took it or gave it (sent: towards the PTC), for the line record.
    using LineTap = std::function<void(bool sent, const char* bytes, qsizetype count)>;
    void setLineTap(LineTap tap) { m_lineTap = std::move(tap); }
    // Frame bytes the port has not taken yet.
    qsizetype unwritten() const { return m_unwritten.size(); }

signals:
    // What the other station sent on the PACTOR channel, byte for byte.
    void pactorDataReceived(const QByteArray& bytes);
    // CONNECTED to ..., DISCONNECTED fm ... of the PACTOR channel.
    void pactorLinkMessage(const QByteArray& text);
    // The status channel's bytes: the status byte, the PACTOR level, the speed level, the offset.
    void statusReceived(const QByteArray& status);
    // The monitor channel: a header (code 4 or 5) or the information of the header before (code 6).
    void monitorReceived(quint8 code, const QByteArray& bytes);
    // The same for every other channel (the packet channels).
    void channelDataReceived(int channel, const QByteArray& bytes);
    void channelLinkMessage(int channel, const QByteArray& text);
    // Text of codes 1 and 2 that a poll brought, on any channel.
    void messageReceived(int channel, quint8 code, const QByteArray& text);
    void commandAnswered(int channel, const QByteArray& command, quint8 code, const QByteArray& text);
    // No valid frame for the master's silence limit: nothing is polled any more.
    void stoppedAnswering();
    // JHOST0 has its reaction: terminal mode from here on. What the PTC sent after the reaction in
    // the same read already belongs to the terminal mode: terminalBytes follows with it.
    void left();
    void terminalBytes(const QByteArray& bytes);
    // The port went away while host mode ran; nothing is read, written or polled any more.
    void portLost(const QString& reason);

private:
    void start();
    void watch();
    void release();
    void readPort();
    void receive(const QByteArray& block);
    void write(const QByteArray& bytes);
    void writeUnwritten();
    void schedule();
    void dataReceived(int channel, const QByteArray& bytes);
    void linkMessage(int channel, const QByteArray& text);
    void lost(const QString& reason);
    qint64 now() const { return m_clock(); }

    TCommPortDriver& m_driver;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    HostMaster m_master;
    QTimer m_timer;
    qint64 m_wakeUpAt = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_unwritten;
    LineTap m_lineTap;
    int m_pactorChannel = DefaultPactorChannel;
    bool m_lost = false;
};

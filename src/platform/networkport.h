// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTimer;

// A PTC served on the network: "tcp://host:port" is a raw TCP stream (a serial port server's
// plain accepter), "rfc2217://host:port" a telnet connection with com-port control.
struct NetworkAddress
{
    enum class Kind { None, RawTcp, Rfc2217 };
    Kind kind = Kind::None;
    QString host;
    quint16 port = 0;
    // Why the text is not a usable address although it has a network scheme; empty when it is.
    QString problem;

    bool isNetwork() const { return kind != Kind::None; }
};

// The address a port text names. Kind::None for anything without one of the two schemes (a
// device); with a scheme but no host or no port 1 to 65535, problem says what is wrong. An IPv6
// host is written in brackets: tcp://[::1]:3001.
NetworkAddress parseNetworkAddress(const QString& text);

// Gets a connected, non-blocking TCP socket to an address without ever blocking the event loop:
// the name is resolved on a thread of its own, the connection is made non-blocking and watched by
// the event loop, each address the name has is tried in turn, and a connection that neither
// succeeds nor fails within the connect time-out is given up.
class NetworkConnector final : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultConnectTimeoutMs = 10000;

    explicit NetworkConnector(QObject* parent = nullptr);
    ~NetworkConnector() override;

    // Starts connecting; a connection still being made is dropped first.
    void start(const QString& host, quint16 port);
    void cancel();
    bool isBusy() const;
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // The connected socket, once: the caller owns it from then on. -1 when there is none.
    int takeSocket();

signals:
    // The socket can be taken.
    void connected();
    // Nothing came of it: the system's reason ("Connection refused", the name that does not resolve).
    void failed(const QString& reason);

private:
    struct Lookup;
    void resolved();
    void tryNextAddress();
    void connectAnswered();
    void fail(const QString& reason);
    void closeAttempt();

    std::shared_ptr<Lookup> m_lookup;
    QSocketNotifier* m_lookupNotifier = nullptr;
    QSocketNotifier* m_connectNotifier = nullptr;
    QTimer* m_timeout = nullptr;
    QString m_host;
    quint16 m_port = 0;
    int m_fd = -1;
    int m_readyFd = -1;
    int m_lastErrno = 0;
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
};

// Makes a connected socket a link to a PTC: no delay for small writes (a typed key goes at once),
// and a dead peer noticed within about nine seconds, idle or with data in flight.
void tuneForPtcLink(int fd);

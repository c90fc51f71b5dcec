// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Debian's serial port server, run by a test on a free loopback port in front of a pseudo-terminal,
// so that the program reaches a PTC the way an operator's network does.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class Ser2NetServer
{
public:
    enum class Accepter { RawTcp, Rfc2217 };

    // The server's program, or an empty text when it is not installed.
    static QString program();
    // A loopback TCP port nobody listens on now.
    static quint16 freePort();

    // Serves device (a pseudo-terminal slave) on a free port; start() runs it.
    Ser2NetServer(const QString& device, Accepter accepter = Accepter::RawTcp);
    ~Ser2NetServer();

    // Starts the server and waits until it listens; false (with error()) when it does not.
    bool start();
    // Ends it at once, as a crash or a power cut would: its connections are closed by the system.
    void kill();
    quint16 port() const { return m_port; }
    // The port text the program is given: tcp://127.0.0.1:port or rfc2217://127.0.0.1:port.
    QString address() const;
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_device;
    Accepter m_accepter;
    quint16 m_port = 0;
    QProcess m_process;
    QString m_error;
};

// Whether something listens on the loopback TCP port (from the kernel's table, without connecting:
// a probe connection would itself be a client the server hands the line to).
bool isListening(quint16 port);

} // namespace TestSupport

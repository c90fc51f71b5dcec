// SPDX-License-Identifier: GPL-3.0-or-later
#include "ser2netserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

// Runs a real ser2net process in front of a serial device so that a test can reach the device over
// loopback TCP. The constructor picks a port once; start() writes a configuration for it into the
// temporary folder, launches the server and polls isListening() until the kernel lists the port.
// The port stays the same afterwards, so address() gives one text before start() and after kill().
// When start() fails, it returns false and leaves the reason in m_error.
QString Ser2NetServer::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
}

// Binding to port 0 makes the kernel choose an unused port, which getsockname() then reads back.
// The socket is closed before the return so that the server can bind the number itself; 0 means
// failure.
quint16 Ser2NetServer::freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool isListening(quint16 port)
{
    // Local address and state (0A: listening) of every socket, in hexadecimal.
    const QByteArray wanted = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // Port 8080 is looked up as "1F90" and port 80 as "0050", because the table pads ports
            // to four digits. The colon ties the match to the whole port field.
            if (fields.size() > 3 && fields.at(1).endsWith(':' + wanted) && fields.at(3) == "0A")
                return true;
        }
    }
    return false;
}

Ser2NetServer::Ser2NetServer(const QString& device, Accepter accepter)
    : m_device(device), m_accepter(accepter), m_port(freePort())
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

Ser2NetServer::~Ser2NetServer()
{
    kill();
}

QString Ser2NetServer::address() const
{
    const QString scheme = m_accepter == Accepter::RawTcp ? QStringLiteral("tcp") : QStringLiteral("rfc2217");
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port);
}

bool Ser2NetServer::start()
{
    const QString server = program();
    if (server.isEmpty()) {
        m_error = QStringLiteral("ser2net is not installed");
        return false;
    }
    const QString accepter = m_accepter == Accepter::RawTcp ? QStringLiteral("tcp,127.0.0.1,%1")
                                                            : QStringLiteral("telnet(rfc2217),tcp,127.0.0.1,%1");
    const QString config = m_dir.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The port goes into the accepter text first. The two-argument arg() then fills both places in
    // one pass, so a percent sign in the device path is not taken for a placeholder.
    file.write(QStringLiteral("connection: &ptc\n"
                              "  accepter: %1\n"
                              "  connector: serialdev,%2,9600n81,local\n"
                              "  options:\n"
                              "    kickolduser: true\n")
                   .arg(accepter.arg(m_port), m_device)
                   .toUtf8());
    // Closing flushes the buffered text before the server reads it.
    file.close();
    // -n: in the foreground, so it ends with the test; -u: the test's line takes no lock file.
    m_process.start(server, {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config,
                             QStringLiteral("-P"), m_dir.filePath(QStringLiteral("ser2net.pid"))});
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(10000);
    // A started process may not have bound its port yet, so the table is checked every 10 ms, for
    // about 10 seconds at most.
    while (!isListening(m_port)) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired()) {
            m_error = QStringLiteral("ser2net does not listen on %1: %2")
                          .arg(m_port)
                          .arg(QString::fromLocal8Bit(m_process.readAll()));
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

void Ser2NetServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waiting reaps the process, so the state is NotRunning afterwards and a later kill() from the
    // destructor returns at once.
    m_process.waitForFinished(5000);
}

} // namespace TestSupport

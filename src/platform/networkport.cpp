// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/networkport.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

NetworkAddress parseNetworkAddress(const QString& text)
{
    NetworkAddress address;
    const QString trimmed = text.trimmed();
    QString rest;
    for (const auto& [scheme, kind] : {std::pair{QStringLiteral("tcp://"), NetworkAddress::Kind::RawTcp},
                                       std::pair{QStringLiteral("rfc2217://"), NetworkAddress::Kind::Rfc2217}}) {
        if (trimmed.startsWith(scheme, Qt::CaseInsensitive)) {
            address.kind = kind;
            rest = trimmed.mid(scheme.size());
        }
    }
    if (!address.isNetwork())
        return address;
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);

    // Still -1 when no port is given, which leaves numeric false and ends as the port problem. For
    // "[::1]:4000" the bracket closes at 4, so the host is "::1" and the colon is at 5. Without
    // brackets the last colon splits host from port.
    qsizetype colon = -1;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close > 1) {
            address.host = rest.mid(1, close - 1);
            if (rest.mid(close + 1).startsWith(QLatin1Char(':')))
                colon = close + 1;
        }
    } else {
        colon = rest.lastIndexOf(QLatin1Char(':'));
        address.host = colon >= 0 ? rest.left(colon) : rest;
    }
    bool numeric = false;
    const uint port = colon >= 0 ? rest.mid(colon + 1).toUInt(&numeric) : 0;
    if (address.host.isEmpty() || address.host.contains(QLatin1Char('/')))
        address.problem = QStringLiteral("%1: no host named (write it as tcp://host:port)").arg(trimmed);
    else if (!numeric || port == 0 || port > 65535)
        address.problem = QStringLiteral("%1: the port must be a number from 1 to 65535").arg(trimmed);
    else
        address.port = quint16(port);
    return address;
}

// What the resolver thread hands over. It may outlive the connector (a lookup that hangs when the
// program closes): whichever lets go last closes the event descriptor.
struct NetworkConnector::Lookup
{
    // Guards the addresses, lengths and error, which the resolver thread fills and the connector
    // reads.
    std::mutex mutex;
    std::vector<sockaddr_storage> addresses;
    // Entry for entry the sizes of addresses; both lists are filled and shortened together.
    std::vector<socklen_t> lengths;
    QString error;
    int event = -1;

    Lookup() { event = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }
    ~Lookup()
    {
        if (event >= 0)
            ::close(event);
    }
};

NetworkConnector::NetworkConnector(QObject* parent) : QObject(parent)
{
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] { fail(QString::fromLocal8Bit(std::strerror(ETIMEDOUT))); });
}

NetworkConnector::~NetworkConnector()
{
    cancel();
    if (m_readyFd >= 0)
        ::close(m_readyFd);
}

bool NetworkConnector::isBusy() const
{
    return m_lookup || m_fd >= 0;
}

// Drops only the connector's share of the Lookup. A resolver thread still running keeps its own
// and signals an eventfd that is no longer watched, so a late answer cannot disturb a newer
// start(). A finished socket in m_readyFd is left alone.
void NetworkConnector::cancel()
{
    if (m_lookupNotifier) {
        m_lookupNotifier->setEnabled(false);
        m_lookupNotifier->deleteLater();
        m_lookupNotifier = nullptr;
    }
    m_lookup.reset();
    closeAttempt();
    m_timeout->stop();
}

void NetworkConnector::closeAttempt()
{
    if (m_connectNotifier) {
        // This can run inside the notifier's own activated signal, hence deleteLater(); it is
        // switched off before its descriptor is closed below.
        m_connectNotifier->setEnabled(false);
        m_connectNotifier->deleteLater();
        m_connectNotifier = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Hands the socket over: the caller must close it, and a second call returns -1.
int NetworkConnector::takeSocket()
{
    const int fd = m_readyFd;
    m_readyFd = -1;
    return fd;
}

void NetworkConnector::start(const QString& host, quint16 port)
{
    cancel();
    if (m_readyFd >= 0) {
        ::close(m_readyFd);
        m_readyFd = -1;
    }
    m_host = host;
    m_port = port;
    m_lastErrno = 0;
    m_lookup = std::make_shared<Lookup>();
    if (m_lookup->event < 0) {
        // Saved first, as the reset could change errno. failed() is then emitted before start()
        // returns.
        const int err = errno;
        m_lookup.reset();
        fail(QString::fromLocal8Bit(std::strerror(err)));
        return;
    }
    m_lookupNotifier = new QSocketNotifier(m_lookup->event, QSocketNotifier::Read, this);
    connect(m_lookupNotifier, &QSocketNotifier::activated, this, &NetworkConnector::resolved);
    m_timeout->start(m_connectTimeoutMs);

    // getaddrinfo has no non-blocking form that a descriptor can wait for: it runs on a thread.
    std::thread([lookup = m_lookup, name = host.toUtf8(), service = QByteArray::number(port)] {
        // Uses only the captured copies and the shared Lookup, not the connector, which may be
        // gone before getaddrinfo() returns.
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const int rc = ::getaddrinfo(name.constData(), service.constData(), &hints, &found);
        {
            std::lock_guard lock(lookup->mutex);
            if (rc != 0) {
                lookup->error = rc == EAI_SYSTEM ? QString::fromLocal8Bit(std::strerror(errno))
                                                 : QString::fromLocal8Bit(::gai_strerror(rc));
            } else {
                for (const addrinfo* a = found; a; a = a->ai_next) {
                    sockaddr_storage storage{};
                    std::memcpy(&storage, a->ai_addr, a->ai_addrlen);
                    lookup->addresses.push_back(storage);
                    lookup->lengths.push_back(a->ai_addrlen);
                }
                ::freeaddrinfo(found);
            }
        }
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(lookup->event, &one, sizeof one);
    }).detach();
}

void NetworkConnector::resolved()
{
    if (!m_lookup)
        return;
    QString error;
    {
        std::lock_guard lock(m_lookup->mutex);
        error = m_lookup->error;
    }
    if (!error.isEmpty()) {
        fail(QStringLiteral("%1 does not resolve: %2").arg(m_host, error));
        return;
    }
    // The eventfd is not read, so it stays readable; left on, the notifier would keep firing.
    m_lookupNotifier->setEnabled(false);
    m_lookupNotifier->deleteLater();
    m_lookupNotifier = nullptr;
    tryNextAddress();
}

void NetworkConnector::tryNextAddress()
{
    closeAttempt();
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = 0;
        {
            std::lock_guard lock(m_lookup->mutex);
            if (m_lookup->addresses.empty())
                break;
            address = m_lookup->addresses.front();
            length = m_lookup->lengths.front();
            // Taken off the list before the attempt, so that a call after a failure goes on with
            // the next address.
            m_lookup->addresses.erase(m_lookup->addresses.begin());
            m_lookup->lengths.erase(m_lookup->lengths.begin());
        }
        m_fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            m_lastErrno = errno;
            continue;
        }
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            connectAnswered();
            return;
        }
        if (errno == EINPROGRESS) {
            m_connectNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
            connect(m_connectNotifier, &QSocketNotifier::activated, this, &NetworkConnector::connectAnswered);
            return;
        }
        m_lastErrno = errno;
        ::close(m_fd);
        m_fd = -1;
    }
    // Reports the latest failed attempt; EHOSTUNREACH stands in when there was no address to try.
    fail(QString::fromLocal8Bit(std::strerror(m_lastErrno ? m_lastErrno : EHOSTUNREACH)));
}

void NetworkConnector::connectAnswered()
{
    // A writable socket only says that the attempt has ended; SO_ERROR says how.
    int err = 0;
    socklen_t length = sizeof err;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0)
        err = errno;
    if (err != 0) {
        m_lastErrno = err;
        tryNextAddress();
        return;
    }
    if (m_connectNotifier) {
        m_connectNotifier->setEnabled(false);
        m_connectNotifier->deleteLater();
        m_connectNotifier = nullptr;
    }
    // With the socket moved out of m_fd and the lookup dropped, isBusy() is already false when
    // connected() arrives, and the slot can call takeSocket().
    m_readyFd = std::exchange(m_fd, -1);
    m_lookup.reset();
    m_timeout->stop();
    emit connected();
}

void NetworkConnector::fail(const QString& reason)
{
    // Cleaned up before the signal, so a slot may call start() again without its new attempt being
    // cancelled here.
    cancel();
    emit failed(reason);
}

void tuneForPtcLink(int fd)
{
    // The results of the calls are not checked: an option the system refuses leaves the connection
    // in use without it.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    // Idle: three probes two seconds apart after three quiet seconds. With bytes unanswered the
    // user time-out ends the connection after the same nine seconds.
    const int idle = 3;
    const int interval = 2;
    const int count = 3;
    const unsigned int userTimeoutMs = 9000;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

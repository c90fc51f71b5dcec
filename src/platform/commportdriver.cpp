// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commportdriver.h"

#include "platform/linespeed.h"
#include "platform/telnetcomport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The inbox of a telnet port takes no more than this before the socket holds the rest back.
constexpr qsizetype InboxLimit = 64 * 1024;
// An answer of the port server to a setting is waited for this long.
constexpr int AnswerWaitMs = 2000;

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The group is only worth naming when membership would actually grant read and write.
QString groupThatGrantsAccess(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    if (const struct group* gr = ::getgrgid(st.st_gid))
        return QString::fromLocal8Bit(gr->gr_name);
    return QString::number(st.st_gid);
}

// An errno that means the device behind an open descriptor is gone.
bool meansDeviceGone(int err)
{
    return err == EIO || err == ENXIO || err == ENODEV || err == EBADF || err == EPIPE ||
           // A network port's connection: reset, timed out by the keepalive, no way to the peer.
           err == ECONNRESET || err == ETIMEDOUT || err == ENOTCONN || err == ECONNABORTED || err == EHOSTUNREACH ||
           err == ENETUNREACH;
}

} // namespace

QString portOpenFailureText(int err, const QString& path, const QString& ownerGroup)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("%1 does not exist").arg(path);
    case EACCES:
    case EPERM:
        if (ownerGroup.isEmpty())
            return QStringLiteral("Permission denied on %1").arg(path);
        return QStringLiteral("Permission denied on %1: the user must be a member of group %2, which owns the "
                              "device (log in again after joining it)")
            .arg(path, ownerGroup);
    case EBUSY:
    case EWOULDBLOCK:
        return QStringLiteral("%1 is in use by another program").arg(path);
    case ENOTTY:
        return QStringLiteral("%1 is not a serial port").arg(path);
    default:
        return QStringLiteral("%1: %2").arg(path, errnoText(err));
    }
}

int serialDeviceError(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno;
    if (!S_ISCHR(st.st_mode))
        return ENOTTY;
    const unsigned int devMajor = major(st.st_rdev);
    const unsigned int devMinor = minor(st.st_rdev);
    // The slave side of a pseudo-terminal (the simulator's line, a line passed on by another program).
    if (devMajor >= 136 && devMajor <= 143)
        return 0;
    // /dev/tty, /dev/console and /dev/ptmx (also /dev/pts/ptmx), then the virtual consoles /dev/ttyN:
    // each opens as a terminal, and a PTC is never behind one.
    if ((devMajor == 5 && devMinor <= 2) || (devMajor == 4 && devMinor < 64))
        return ENOTTY;
    // A serial line is a tty with a device behind it; without sysfs the open decides.
    const QString sysChar = QStringLiteral("/sys/dev/char");
    if (!QFileInfo(sysChar).isDir())
        return 0;
    const QString entry = QStringLiteral("%1/%2:%3").arg(sysChar).arg(devMajor).arg(devMinor);
    const bool isTty = QFileInfo(QFileInfo(entry).canonicalFilePath()).dir().dirName() == QLatin1String("tty");
    return isTty && QFileInfo::exists(entry + QStringLiteral("/device")) ? 0 : ENOTTY;
}

TCommPortDriver::TCommPortDriver(QObject* parent) : QObject(parent) {}

TCommPortDriver::~TCommPortDriver()
{
    PortDisconnect();
}

bool TCommPortDriver::isSupportedSpeed(int baud)
{
    return LineSpeed::isOffered(baud);
}

bool TCommPortDriver::setComPortSpeed(int baud)
{
    if (!isSupportedSpeed(baud))
        return false;
    m_speed = baud;
    return true;
}

QString TCommPortDriver::devicePath() const
{
    if (!m_devicePath.isEmpty())
        return m_devicePath;
    return QStringLiteral("/dev/ttyS%1").arg(m_comPort);
}

bool TCommPortDriver::fail(int err)
{
    const QString path = devicePath();
    const QString group = (err == EACCES || err == EPERM) ? groupThatGrantsAccess(path) : QString();
    m_lastError = portOpenFailureText(err, path, group);
    m_portError = true;
    closeFd();
    return false;
}

bool TCommPortDriver::isConnecting() const
{
    return m_connector && m_connector->isBusy();
}

bool TCommPortDriver::awaitingSettings() const
{
    return m_telnet && m_answerWait && m_answerWait->isActive() && !m_telnet->settingsAnswered();
}

bool TCommPortDriver::PortConnect()
{
    const NetworkAddress network = parseNetworkAddress(devicePath());
    // A try while the same address is still being connected waits for that one.
    if (network.isNetwork() && isConnecting() && network.host == m_network.host && network.port == m_network.port &&
        network.kind == m_network.kind)
        return false;
    PortDisconnect();
    m_lost = false;
    m_lostReason.clear();
    m_lastError.clear();
    m_network = network;
    if (m_network.isNetwork())
        return connectNetwork();

    // Checked before the lock and the open: opening the terminal or the console as a port would
    // write the PTC's start-up into them.
    if (const int err = serialDeviceError(devicePath()); err != 0)
        return fail(err);

    // Before the open: opening a real line raises DTR, which a program holding it would notice.
    switch (m_uucpLock.acquire(devicePath())) {
    case UucpLock::Result::Taken:
    case UucpLock::Result::HeldByUs:
        break;
    case UucpLock::Result::HeldByOther:
        m_lastError = QStringLiteral("%1 is locked by %2 (process %3)")
                          .arg(m_uucpLock.device(), m_uucpLock.holderProgram())
                          .arg(m_uucpLock.holderPid());
        m_portError = true;
        return false;
    case UucpLock::Result::NotWritable:
        if (!m_lockWarned) {
            m_lockWarned = true;
            m_lockWarning = QStringLiteral("No lock file could be written in %1; other programs may open %2")
                                .arg(UucpLock::folder(), m_uucpLock.device());
        }
        break;
    }

    const QByteArray path = QFile::encodeName(devicePath());
    // O_NONBLOCK also keeps open() from waiting for carrier on a real serial line.
    m_fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);

    // TIOCEXCL keeps other users out but not root; the lock keeps out every program that locks too,
    // root included, and a second open of our own.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? EBUSY : errno);

    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return fail(errno);
    if (::ioctl(m_fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL)
        return fail(errno);

    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // Reads return at once with whatever is waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return fail(errno);
    // A speed the device does not take is reported, never replaced by another one.
    if (const QString refused = LineSpeed::set(m_fd, m_speed); !refused.isEmpty()) {
        m_lastError = QStringLiteral("%1 does not take %2 baud: %3").arg(devicePath()).arg(m_speed).arg(refused);
        m_portError = true;
        closeFd();
        return false;
    }

    // A pseudo-terminal has no modem lines and answers ENOTTY (or EINVAL); that is fine.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    if (::ioctl(m_fd, TIOCMBIS, &dtr) != 0 && errno != ENOTTY && errno != EINVAL)
        return fail(errno);
    if (::ioctl(m_fd, TIOCMBIC, &rts) != 0 && errno != ENOTTY && errno != EINVAL)
        return fail(errno);

    ::tcflush(m_fd, TCIOFLUSH);
    m_portError = false;
    return true;
}

bool TCommPortDriver::connectNetwork()
{
    m_portError = true;
    if (!m_network.problem.isEmpty()) {
        m_lastError = m_network.problem;
        return false;
    }
    if (!m_connector) {
        m_connector = new NetworkConnector(this);
        connect(m_connector, &NetworkConnector::connected, this, &TCommPortDriver::networkConnected);
        connect(m_connector, &NetworkConnector::failed, this, &TCommPortDriver::networkFailed);
    }
    // No lock file: a lock names a device of this machine, and the far end keeps its own port.
    m_connector->start(m_network.host, m_network.port);
    return false;
}

void TCommPortDriver::networkConnected()
{
    m_fd = m_connector->takeSocket();
    if (m_fd < 0)
        return;
    tuneForPtcLink(m_fd);
    m_portError = false;
    if (m_network.kind == NetworkAddress::Kind::Rfc2217) {
        m_telnet = std::make_unique<TelnetComPort>();
        // Before any byte of the PTC's, so the far port runs at the speed the first one needs.
        sendRaw(m_telnet->greeting(m_speed));
        if (!m_answerWait) {
            m_answerWait = new QTimer(this);
            m_answerWait->setSingleShot(true);
            connect(m_answerWait, &QTimer::timeout, this, [this] {
                // Nothing is read here: bytes taken in behind the link's back would wait unseen.
                if (!m_telnet)
                    return;
                for (const QString& line : m_telnet->unanswered())
                    emit portNotice(QStringLiteral("%1: %2").arg(devicePath(), line));
            });
        }
        m_answerWait->start(AnswerWaitMs);
    }
    emit networkOpened();
}

void TCommPortDriver::networkFailed(const QString& reason)
{
    m_lastError = QStringLiteral("%1: %2").arg(devicePath(), reason);
    m_portError = true;
    emit networkOpenFailed(m_lastError);
}

bool TCommPortDriver::sendRaw(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Only the few bytes of a negotiation go this way: a moment's wait for room is enough.
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, m_outputTimeoutMs) > 0)
                continue;
        }
        return false;
    }
    return true;
}

ssize_t TCommPortDriver::writeTelnet(const char* data, size_t size)
{
    if (!m_wirePending.isEmpty()) {
        const ssize_t n = ::send(m_fd, m_wirePending.constData(), size_t(m_wirePending.size()), MSG_NOSIGNAL);
        if (n < 0)
            return n;
        m_wirePending.remove(0, n);
        if (!m_wirePending.isEmpty()) {
            errno = EAGAIN;
            return -1;
        }
    }
    // A bounded piece at a time: the queue handed over may be long.
    const size_t take = std::min<size_t>(size, 4096);
    QByteArray wire;
    wire.reserve(qsizetype(take) * 2);
    for (size_t i = 0; i < take; ++i) {
        wire += data[i];
        if (data[i] == TelnetComPort::Iac)
            wire += data[i];
    }
    const ssize_t n = ::send(m_fd, wire.constData(), size_t(wire.size()), MSG_NOSIGNAL);
    if (n < 0)
        return n;
    // How many of the PTC's bytes went out whole; a doubled 0xFF cut in half is finished next time.
    ssize_t consumed = 0;
    ssize_t onWire = 0;
    for (size_t i = 0; i < take && onWire < n; ++i) {
        const ssize_t length = data[i] == TelnetComPort::Iac ? 2 : 1;
        if (onWire + length > n)
            m_wirePending = QByteArray(1, TelnetComPort::Iac);
        onWire += length;
        ++consumed;
    }
    if (consumed == 0) {
        errno = EAGAIN;
        return -1;
    }
    return consumed;
}

void TCommPortDriver::fillInbox()
{
    const bool wasEmpty = m_inbox.isEmpty();
    readInbox();
    if (wasEmpty && !m_inbox.isEmpty() && isOpen())
        emit bytesTakenIn();
}

void TCommPortDriver::readInbox()
{
    char buffer[ReadBlockSize];
    while (m_telnet && m_fd >= 0 && !m_lost && m_inbox.size() < InboxLimit) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            QByteArray reply;
            m_telnet->receive(buffer, n, m_inbox, reply);
            if (!reply.isEmpty())
                sendRaw(reply);
            telnetNotices();
            continue;
        }
        if (n == 0) {
            loseConnection(QStringLiteral("the connection was closed by the far end"));
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK && meansDeviceGone(errno))
            loseDevice(errno);
        return;
    }
}

void TCommPortDriver::telnetNotices()
{
    for (const QString& line : m_telnet->takeRefusals())
        emit portNotice(QStringLiteral("%1: %2").arg(devicePath(), line));
}

ssize_t TCommPortDriver::writeFd(const char* data, size_t size)
{
    if (m_telnet)
        return writeTelnet(data, size);
    // A write to a connection the peer has reset would raise SIGPIPE and end the program.
    if (isNetwork())
        return ::send(m_fd, data, size, MSG_NOSIGNAL);
    return ::write(m_fd, data, size);
}

void TCommPortDriver::closeFd()
{
    if (m_connector)
        m_connector->cancel();
    if (m_answerWait)
        m_answerWait->stop();
    m_telnet.reset();
    m_inbox.clear();
    m_wirePending.clear();
    if (m_fd >= 0 && isNetwork()) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0) {
        // The exclusive mark belongs to the terminal, not to our descriptor: if anyone else still
        // holds the line open (a getty, the far end's own slave handle) it would outlive us.
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
    m_uucpLock.release();
}

void TCommPortDriver::PortDisconnect()
{
    closeFd();
}

void TCommPortDriver::loseConnection(const QString& why)
{
    if (m_lost || m_fd < 0)
        return;
    m_lost = true;
    m_lostReason = QStringLiteral("%1 has gone away: %2").arg(devicePath(), why);
    emit deviceLost(m_lostReason);
    closeFd();
}

void TCommPortDriver::loseDevice(int err)
{
    if (m_lost || m_fd < 0)
        return;
    m_lost = true;
    const QString path = devicePath();
    m_lostReason = err ? QStringLiteral("%1 has gone away: %2").arg(path, errnoText(err))
                       : QStringLiteral("%1 has gone away (the line was hung up)").arg(path);
    emit deviceLost(m_lostReason);
    closeFd();
}

// Linux can report nothing waiting and no error on a terminal whose far end has gone; poll() tells.
bool TCommPortDriver::checkHangup()
{
    // A connection the peer has closed is readable with nothing to read; only POLLRDHUP tells.
    pollfd p{m_fd, short(isNetwork() ? POLLIN | POLLRDHUP : POLLIN), 0};
    int r;
    do {
        r = ::poll(&p, 1, 0);
    } while (r < 0 && errno == EINTR);
    if (r > 0 && isNetwork() && (p.revents & (POLLHUP | POLLERR | POLLRDHUP))) {
        int err = 0;
        socklen_t length = sizeof err;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &length);
        if (err != 0)
            loseDevice(err);
        else
            loseConnection(QStringLiteral("the connection was closed by the far end"));
        return true;
    }
    if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        loseDevice(0);
        return true;
    }
    return false;
}

int TCommPortDriver::PortWaiting()
{
    if (!isOpen())
        return 0;
    if (m_telnet) {
        fillInbox();
        if (!isOpen())
            return 0;
        if (!m_inbox.isEmpty())
            return int(m_inbox.size());
        checkHangup();
        return 0;
    }
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0) {
        if (meansDeviceGone(errno))
            loseDevice(errno);
        return 0;
    }
    if (n > 0)
        return n;
    checkHangup();
    return 0;
}

QByteArray TCommPortDriver::PortRead(quint16& count)
{
    if (!isOpen())
        return {};
    if (m_telnet) {
        if (m_inbox.isEmpty())
            fillInbox();
        const QByteArray block = m_inbox.left(ReadBlockSize);
        m_inbox.remove(0, block.size());
        count = quint16(block.size());
        return block;
    }
    QByteArray buffer(ReadBlockSize, Qt::Uninitialized);
    ssize_t n;
    do {
        n = ::read(m_fd, buffer.data(), ReadBlockSize);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        buffer.truncate(int(n));
        count = quint16(n);
        return buffer;
    }
    if (n < 0 && meansDeviceGone(errno))
        loseDevice(errno);
    else if (n == 0 && isNetwork())
        loseConnection(QStringLiteral("the connection was closed by the far end"));
    else
        checkHangup(); // a raw terminal reads 0 both when idle and when hung up
    return {};
}

bool TCommPortDriver::PortSend(const QByteArray& bytes)
{
    if (!isOpen()) {
        m_portError = true;
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    auto giveUpAt = Clock::now() + std::chrono::milliseconds(m_outputTimeoutMs);
    while (left > 0) {
        const ssize_t n = writeFd(data, size_t(left));
        if (n > 0) {
            data += n;
            left -= n;
            giveUpAt = Clock::now() + std::chrono::milliseconds(m_outputTimeoutMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (meansDeviceGone(errno))
                loseDevice(errno);
            return false;
        }
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt - Clock::now()).count();
        if (remaining <= 0)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(remaining));
        if (r < 0 && errno != EINTR)
            return false;
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            loseDevice(0);
            return false;
        }
    }
    return true;
}

qsizetype TCommPortDriver::PortWriteSome(const char* data, qsizetype size)
{
    if (!isOpen()) {
        m_portError = true;
        return -1;
    }
    if (size <= 0)
        return 0;
    for (;;) {
        const ssize_t n = writeFd(data, size_t(size));
        if (n >= 0)
            return qsizetype(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        if (meansDeviceGone(errno))
            loseDevice(errno);
        return isOpen() ? 0 : -1;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancelock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 readHolder(int fd)
{
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return 0;
    bool ok = false;
    const qint64 pid = QByteArray(buffer, int(n)).trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

// The file at the path is still the one locked: a holder that ended removes it, and a new one may
// have been made in its place in between.
bool stillTheFile(int fd, const QByteArray& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLock::Result InstanceLock::take(const QString& folder)
{
    release();
    m_holder = 0;
    m_path = (folder.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : folder) + fileName();
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Result::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            m_holder = readHolder(fd);
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::HeldElsewhere;
            // A file system without locks: the process id written in the file decides.
            if (m_holder > 0 && m_holder != ::getpid() && ::kill(pid_t(m_holder), 0) == 0)
                return Result::HeldElsewhere;
            return Result::Unavailable;
        }
        if (!stillTheFile(fd, path)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size())
            m_holder = ::getpid();
        return Result::Taken;
    }
    return Result::Unavailable;
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no other process can take a file that is about to go.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

QString InstanceLock::heldMessage() const
{
    return QStringLiteral("Varnek already runs in this folder (process %1)").arg(m_holder);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/uucplock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& lockFolder()
{
    static QString folder = QStringLiteral("/run/lock");
    return folder;
}

// The pid in a lock file: ten ASCII digits and a newline as written today; the old binary form
// (a native int of four bytes) is still read, as other programs do.
qint64 pidInLockFile(const QByteArray& content)
{
    // Four bytes of a binary pid can look like text ("\f4\0\0" is pid 13324): text is digits and
    // blanks only.
    const QByteArray text = content.trimmed();
    const bool isText = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (isText)
        return text.toLongLong();
    if (content.size() == int(sizeof(qint32))) {
        qint32 binary = 0;
        memcpy(&binary, content.constData(), sizeof binary);
        return binary;
    }
    return 0;
}

bool processIsAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // EPERM: it exists, it just belongs to someone else.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QStringLiteral("another program");
    const QString name = QString::fromLocal8Bit(comm.readAll().trimmed());
    return name.isEmpty() ? QStringLiteral("another program") : name;
}

QByteArray lockContent()
{
    return QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
}

// Writes our pid to a file of our own first and links it into place: the link fails when the
// name exists, so two programs can never both believe they hold the lock. Returns 0 or the errno.
int createLockFile(const QString& lockPath)
{
    const QString temporary = QStringLiteral("%1/LTMP.%2").arg(QFileInfo(lockPath).path()).arg(::getpid());
    const QByteArray tmp = QFile::encodeName(temporary);
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const QByteArray content = lockContent();
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    int err = written ? 0 : errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // The umask may have taken the read bits that other programs need to see the holder.
    ::chmod(tmp.constData(), 0644);
    if (err == 0 && ::link(tmp.constData(), QFile::encodeName(lockPath).constData()) != 0)
        err = errno;
    ::unlink(tmp.constData());
    return err == 0 ? 0 : (err ? err : EIO);
}

} // namespace

QString UucpLock::folder()
{
    return lockFolder();
}

void UucpLock::setFolder(const QString& folder)
{
    lockFolder() = folder;
}

QString UucpLock::resolvedDevice(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString UucpLock::lockFileName(const QString& devicePath)
{
    const QString dev = QStringLiteral("/dev/");
    QString name = devicePath.startsWith(dev) ? devicePath.mid(dev.size()) : QFileInfo(devicePath).fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

UucpLock::Result UucpLock::acquire(const QString& devicePath)
{
    release();
    m_device = resolvedDevice(devicePath);
    m_lockPath = folder() + QLatin1Char('/') + lockFileName(m_device);
    m_holderPid = 0;
    m_holderProgram.clear();

    // A stale file is removed and the name tried again; losing that race means a live program took
    // the name in between, which the next read shows.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int err = createLockFile(m_lockPath);
        if (err == 0) {
            m_heldPath = m_lockPath;
            return Result::Taken;
        }
        if (err != EEXIST)
            return Result::NotWritable;
        QFile existing(m_lockPath);
        if (!existing.open(QIODevice::ReadOnly))
            return Result::NotWritable;
        const qint64 pid = pidInLockFile(existing.read(64));
        existing.close();
        if (pid == ::getpid()) {
            // Another port object of this very process holds it; which of the two gets the line is
            // for flock to decide, and only the holder may remove the file.
            return Result::HeldByUs;
        }
        if (processIsAlive(pid)) {
            m_holderPid = pid;
            m_holderProgram = programOf(pid);
            return Result::HeldByOther;
        }
        // Stale: its holder has died without removing it.
        if (::unlink(QFile::encodeName(m_lockPath).constData()) != 0 && errno != ENOENT)
            return Result::NotWritable;
    }
    return Result::NotWritable;
}

void UucpLock::release()
{
    if (m_heldPath.isEmpty())
        return;
    QFile file(m_heldPath);
    if (file.open(QIODevice::ReadOnly) && pidInLockFile(file.read(64)) == ::getpid()) {
        file.close();
        QFile::remove(m_heldPath);
    }
    m_heldPath.clear();
}

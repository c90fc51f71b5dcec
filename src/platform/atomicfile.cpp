// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtomicFileWriter::WriteFunction writeFunction = &::write;

void syncFolderOf(const QByteArray& path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path)
{
    // Writing beside a link would replace the link itself with a plain file.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        m_path = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

void AtomicFileWriter::setWriteFunction(WriteFunction function)
{
    writeFunction = function ? function : &::write;
}

bool AtomicFileWriter::fail(int error)
{
    if (m_error.isEmpty())
        m_error = QString::fromLocal8Bit(std::strerror(error));
    cancel();
    return false;
}

bool AtomicFileWriter::open()
{
    cancel();
    m_error.clear();
    const QByteArray target = QFile::encodeName(m_path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // A file the operator made read-only stays as it is, although the folder would allow a rename.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    // Named after this process, so that a later start can tell a leftover of a killed writer from
    // the file of one still at work. A file of that name can only be one that an earlier process
    // with this pid left behind.
    const QByteArray tmp = QFile::encodeName(temporaryPath(m_path, ::getpid()));
    ::unlink(tmp.constData());
    m_fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return fail(errno);
    m_tmpPath = tmp;
    // The new file gets the old one's permissions, or the usual ones of a new file.
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0)
        return fail(errno);
    return true;
}

bool AtomicFileWriter::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return fail(EBADF);
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = writeFunction(m_fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        left -= size_t(n);
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    // Space is only known to be there once the data reached the disk.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_tmpPath.constData());
        m_tmpPath.clear();
        return fail(error);
    }
    if (::rename(m_tmpPath.constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int error = errno;
        ::unlink(m_tmpPath.constData());
        m_tmpPath.clear();
        return fail(error);
    }
    m_tmpPath.clear();
    syncFolderOf(QFile::encodeName(m_path));
    return true;
}

void AtomicFileWriter::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tmpPath.isEmpty()) {
        ::unlink(m_tmpPath.constData());
        m_tmpPath.clear();
    }
}

bool AtomicFileWriter::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFileWriter file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

QString AtomicFileWriter::temporaryPath(const QString& path, qint64 pid)
{
    return path + QLatin1Char('.') + QString::number(pid) + QStringLiteral(".tmp");
}

int AtomicFileWriter::removeLeftovers(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^.+\\.([0-9]{1,9})\\.tmp$"));
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        if (!match.hasMatch() || file.isSymLink())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // A process that runs (also one of another user, which kill() may not signal) is still
        // writing its file.
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(QFile::encodeName(file.filePath()).constData()) == 0)
            ++removed;
    }
    return removed;
}

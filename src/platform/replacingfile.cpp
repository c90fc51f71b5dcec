/*
 * Replaces a file in one step, so that a reader finds either the old content or the new. The bytes
 * go to a temporary file, which is written, synced, closed and renamed in that order. Failures
 * leave through fail, which builds the message, or through abandon, which first closes and removes
 * the temporary file.
 */
#include "platform/replacingfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [&](const QString& what, int code) {
        if (error)
            *error = QStringLiteral("%1 %2: %3").arg(what, path, reason(code));
        return false;
    };

    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("Cannot write"), EISDIR);
    // In the same folder, because a rename cannot cross file systems. mkstemp writes the real name
    // over the six X's.
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(QStringLiteral("Cannot create a file beside"), errno);
    auto abandon = [&](const QString& what) {
        // Saved first, since close and unlink may overwrite errno.
        const int code = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(what, code);
    };

    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take only part: after 4 of 10 bytes the next call offers the remaining 6.
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return abandon(QStringLiteral("Cannot write"));
        }
        done += put;
    }
    // A file handed to other programs gets the usual permissions, not mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("Cannot write to disk"));
    // No abandon here: the descriptor must not be closed twice.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(QStringLiteral("Cannot write"), code);
    }
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(QStringLiteral("Cannot replace"), code);
    }
    // The rename only lasts a power cut once the folder's entry is on disk too.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

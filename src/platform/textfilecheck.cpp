// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textfilecheck.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFileCheck {

namespace {

// Decides whether a path leads to a regular file within a size limit. check() judges what stat
// reports for the path, while open() judges the descriptor it has already opened and only then
// hands it to the QFile, so the verdict and the later reads concern the same file. warningText()
// turns the result into a message.
Problem judge(const struct stat& info, qint64 maxSize)
{
    if (!S_ISREG(info.st_mode))
        return Problem::NotRegular;
    // A negative maxSize, such as NoSizeLimit, switches the limit off; a file of exactly maxSize
    // bytes passes.
    if (maxSize >= 0 && qint64(info.st_size) > maxSize)
        return Problem::TooLarge;
    return Problem::None;
}

} // namespace

Problem check(const QString& path, qint64 maxSize)
{
    struct stat info {};
    // Any failure of stat counts as Missing here, even a folder that may not be searched, which
    // open() reports as Unreadable.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Problem::Missing;
    return judge(info, maxSize);
}

Problem open(QFile& file, const QString& path, qint64 maxSize, QString* error)
{
    file.close();
    if (path.isEmpty())
        return Problem::Missing;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int reason = errno;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(reason));
        return reason == ENOENT || reason == ENOTDIR ? Problem::Missing : Problem::Unreadable;
    }
    struct stat info {};
    Problem problem = ::fstat(fd, &info) == 0 ? judge(info, maxSize) : Problem::NotRegular;
    if (problem == Problem::None) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file.setFileName(path);
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return Problem::None;
        problem = Problem::Unreadable;
        if (error)
            *error = file.errorString();
    }
    ::close(fd);
    return problem;
}

QByteArray warningText(Problem problem, const QString& path, const QByteArray& missingText)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    switch (problem) {
    case Problem::NotRegular:
        return name + " is not a regular file";
    case Problem::TooLarge:
        return name + " is larger than 16 MB";
    case Problem::Unreadable:
        return name + " cannot be read";
    case Problem::Missing:
    case Problem::None:
        break;
    }
    return missingText;
}

} // namespace TextFileCheck

// SPDX-License-Identifier: GPL-3.0-or-later
#include "smalldisk.h"

#include <QFile>

#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

namespace {
// Makes writes run out of space in two ways: on a small mounted tmpfs that fill() uses up, or
// through writeUntilFull(), which fails once this shared budget, 0 until setWriteBudget() is
// called, is spent.
qint64 writeBudget = 0;
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Unmounts before m_dir removes the folder; MNT_DETACH works even while a file in it is still
    // open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    QFile filler(file(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QByteArray block(512, 'f');
    const int fd = filler.handle();
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Whatever is left is smaller than a block; take it byte by byte.
    while (::write(fd, "f", 1) > 0) {
    }
}

ssize_t writeUntilFull(int fd, const void* data, size_t size)
{
    if (writeBudget <= 0) {
        errno = ENOSPC;
        return -1;
    }
    // With a budget of 100, a 512-byte request is cut to 100; once those are written, the next
    // call gets ENOSPC.
    const size_t n = std::min<size_t>(size, size_t(writeBudget));
    const ssize_t written = ::write(fd, data, n);
    if (written > 0)
        writeBudget -= written;
    return written;
}

void setWriteBudget(qint64 bytes)
{
    writeBudget = bytes;
}

} // namespace TestSupport

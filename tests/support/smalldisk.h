// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace TestSupport {

// A tmpfs of a few kilobytes mounted for the test's life: a real file system that fills up. Mounting
// needs root; where it is not allowed, mounted() is false and the test skips that case.
class SmallDisk final
{
public:
    explicit SmallDisk(qint64 bytes = 64 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Takes every free block with a filler file.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A stand-in for ::write that takes `budget` bytes in all and then fails with ENOSPC, as a disk does
// that fills up during the write. Reset the budget before each use.
ssize_t writeUntilFull(int fd, const void* data, size_t size);
void setWriteBudget(qint64 bytes);

} // namespace TestSupport

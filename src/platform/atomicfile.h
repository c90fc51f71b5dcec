// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Replaces a file as a whole or not at all: the bytes go to a new file beside it, every write is
// checked, the new file is flushed to the disk, and only then is it renamed over the old one. Any
// failure (a full disk, a folder that cannot be written) removes the new file and leaves the old file
// exactly as it was. A symbolic link keeps pointing where it pointed: its target is replaced.
class AtomicFileWriter final
{
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter(); // without commit() nothing changes
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    bool write(const QByteArray& bytes);
    // Flushes, syncs and renames into place. False when any step since open() failed.
    bool commit();
    void cancel();

    // The reason of the first failure, as the system words it ("No space left on device").
    QString errorString() const { return m_error; }

    // Writes a whole file in one go; on failure *error (if given) holds the reason.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // The new file beside `path` while process `pid` writes it: "<path>.<pid>.tmp".
    static QString temporaryPath(const QString& path, qint64 pid);
    // Removes the new files that writers in the folder left behind when they were killed: those whose
    // process no longer runs. Returns how many went.
    static int removeLeftovers(const QString& folder);

    // For tests: every write of the file's bytes goes through this function instead of ::write.
    using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
    static void setWriteFunction(WriteFunction function);

private:
    bool fail(int error);

    QString m_path;       // the file that is replaced (a link's target)
    QByteArray m_tmpPath; // the new file beside it
    int m_fd = -1;
    QString m_error;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The lock file that serial programs on Debian agree on: /run/lock/LCK..<device>, holding the pid
// of the holder in ten characters and a newline. Honoured and written beside flock and TIOCEXCL,
// because programs that rely on these files know nothing of the other two.
class UucpLock final
{
public:
    enum class Result {
        Taken,        // the file is ours now
        HeldByOther,  // a live process holds it: holderPid() and holderProgram() say which
        NotWritable,  // the folder takes no file; the port may still be used without one
        HeldByUs,     // another object of this process holds it (not this one)
    };

    UucpLock() = default;
    ~UucpLock() { release(); }
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // The folder the lock files live in; /run/lock unless a test has set another.
    static QString folder();
    static void setFolder(const QString& folder);

    // The device a path stands for, symbolic links followed (the path itself when it cannot be
    // resolved), and the lock file's name for it: the part after /dev/ with every / turned into _
    // behind "LCK..", so /dev/pts/7 gives LCK..pts_7.
    static QString resolvedDevice(const QString& path);
    static QString lockFileName(const QString& devicePath);

    Result acquire(const QString& devicePath);
    // Removes the file, but only while it still holds our pid.
    void release();
    bool isHeld() const { return !m_heldPath.isEmpty(); }

    QString device() const { return m_device; }
    QString lockPath() const { return m_lockPath; }
    qint64 holderPid() const { return m_holderPid; }
    QString holderProgram() const { return m_holderProgram; }

private:
    QString m_device;
    QString m_lockPath;
    QString m_heldPath;
    qint64 m_holderPid = 0;
    QString m_holderProgram;
};

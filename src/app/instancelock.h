// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One Varnek per station folder: a second one would write its logbook records over the first one's
// and its stale settings over the other's at exit. The lock is a file in the folder held with
// flock(), so it is released by the system when its process ends, however it ends; the file holds
// the holder's process id for the message.
class InstanceLock final
{
public:
    static QString fileName() { return QStringLiteral("Varnek.lock"); }

    InstanceLock() = default;
    ~InstanceLock(); // releases the lock and removes the file
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Taken,      // this process holds the folder now
        HeldElsewhere, // another live process holds it; see holder()
        Unavailable // the file cannot be made (a read-only folder): nothing to protect, go on
    };
    // `folder` ends with '/' or is empty for the working directory.
    Result take(const QString& folder);
    void release();

    // The process id written by the holder (0 when it could not be read).
    qint64 holder() const { return m_holder; }
    // "Varnek already runs in this folder (process N)"
    QString heldMessage() const;

private:
    int m_fd = -1;
    QString m_path;
    qint64 m_holder = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uucplock.h"
#include "rig/rigconfig.h"

#include <QObject>
#include <QString>

struct s_rig;

// The rig as hamlib reaches it. It lives on the rig's own thread and every hamlib call of the
// program is made here, so a rig that answers slowly or not at all holds up nothing but this
// thread. Its slots are called queued; it answers by its signals.
//
// A serial rig's line is kept like the PTC's: the UUCP lock file and a flock on a descriptor of our
// own before hamlib opens the line, and TIOCEXCL on hamlib's descriptor after, since set earlier it
// would refuse hamlib's own open.
class HamlibRig final : public QObject
{
    Q_OBJECT

public:
    explicit HamlibRig(QObject* parent = nullptr);
    ~HamlibRig() override;

    // Each request carries its caller's round, which the answer repeats, so an answer to a request
    // made before the caller changed its mind can be told apart. timeoutMs bounds each of hamlib's
    // waits for the rig, so the thread is free again soon for a new setting or the close.
    void open(const RigConfig& config, quint64 round, int timeoutMs);
    // One frequency read; a failure closes the rig, so the next step is a new open.
    void readFrequency(quint64 round);
    void close();

signals:
    void opened(quint64 round);
    void openFailed(quint64 round, const QString& reason);
    void frequencyRead(quint64 round, qint64 hz);
    void readFailed(quint64 round, const QString& reason);

private:
    QString takeSerialLine(const QString& device);
    void releaseSerialLine();

    s_rig* m_rig = nullptr;
    UucpLock m_uucpLock;
    int m_lockFd = -1;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Gets a lost serial port back: once told the port is gone it tries to open it again once a
// second (a network port with a growing back-off), quietly, until one try succeeds, and then reports the port back. It knows nothing of the
// device or the PTC: the try is given to it (it must take the locks again and leave the port
// closed when it fails).
class PortReconnector final : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryIntervalMs = 1000;
    // A network port is tried again after 1, 2, 4, ... seconds, at most this far apart: a server
    // that is down is not hammered, and one that is back is found within half a minute.
    static constexpr int MaxBackoffMs = 30000;

    using OpenAttempt = std::function<bool()>;
    explicit PortReconnector(OpenAttempt attempt, QObject* parent = nullptr);

    // Starts the tries (the first one a second from now); again while trying changes nothing.
    void portLost();
    // No more tries (the port was opened another way, or the program ends).
    void stop();
    bool isTrying() const { return m_timer.isActive(); }
    // With a back-off each failed try doubles the wait before the next, up to MaxBackoffMs; the
    // waits start again from a second at the next loss. Without it (a device) a try every second.
    void setBackoff(bool on) { m_backoff = on; }
    // The wait before the next try.
    int nextInterval() const { return m_timer.interval(); }
    // The first wait (RetryIntervalMs unless a test shortens it); the back-off's longest wait is
    // as many times longer as MaxBackoffMs is than RetryIntervalMs.
    void setFirstInterval(int ms) { m_firstInterval = ms; }
    int attempts() const { return m_attempts; }

signals:
    void portBack();

private:
    void tryOnce();

    OpenAttempt m_attempt;
    QTimer m_timer;
    int m_attempts = 0;
    bool m_backoff = false;
    int m_firstInterval = RetryIntervalMs;
};

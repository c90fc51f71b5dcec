// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Gets a lost serial port back: once told the port is gone it tries to open it again once a
// second, quietly, until one try succeeds, and then reports the port back. It knows nothing of the
// device or the PTC: the try is given to it (it must take the locks again and leave the port
// closed when it fails).
class PortReconnector final : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryIntervalMs = 1000;

    using OpenAttempt = std::function<bool()>;
    explicit PortReconnector(OpenAttempt attempt, QObject* parent = nullptr);

    // Starts the tries (the first one a second from now); again while trying changes nothing.
    void portLost();
    // No more tries (the port was opened another way, or the program ends).
    void stop();
    bool isTrying() const { return m_timer.isActive(); }
    int attempts() const { return m_attempts; }

signals:
    void portBack();

private:
    void tryOnce();

    OpenAttempt m_attempt;
    QTimer m_timer;
    int m_attempts = 0;
};

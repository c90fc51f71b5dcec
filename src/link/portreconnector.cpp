// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portreconnector.h"

#include <algorithm>

PortReconnector::PortReconnector(OpenAttempt attempt, QObject* parent) : QObject(parent), m_attempt(std::move(attempt))
{
    // Coarse is precise enough for a second, and lets the system bundle the wake-ups.
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(RetryIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PortReconnector::tryOnce);
}

void PortReconnector::portLost()
{
    if (m_timer.isActive())
        return;
    m_attempts = 0;
    m_timer.start(m_firstInterval);
}

void PortReconnector::stop()
{
    m_timer.stop();
}

void PortReconnector::tryOnce()
{
    ++m_attempts;
    if (!m_attempt || !m_attempt()) {
        // The try may have ended the tries itself (a network port answering at once).
        if (m_backoff && m_timer.isActive())
            m_timer.start(std::min(m_timer.interval() * 2, m_firstInterval * (MaxBackoffMs / RetryIntervalMs)));
        return;
    }
    m_timer.stop();
    emit portBack();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receivepause.h"

ReceivePause::ReceivePause(QObject* parent) : QObject(parent) {}

void ReceivePause::hold(Reason reason)
{
    m_held[std::size_t(reason)] = true;
}

void ReceivePause::release(Reason reason)
{
    m_held[std::size_t(reason)] = false;
    if (reason == Reason::Timers)
        emit resumed();
}

void ReceivePause::releaseWithoutResuming(Reason reason)
{
    m_held[std::size_t(reason)] = false;
}

bool ReceivePause::holds(Reason reason) const
{
    return m_held[std::size_t(reason)];
}

bool ReceivePause::isPaused() const
{
    return m_held[0] || m_held[1] || m_held[2];
}

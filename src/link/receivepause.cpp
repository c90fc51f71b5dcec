// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receivepause.h"

// Keeps one flag for each reason and announces them as a single pause, so pausedChanged comes only
// with the first hold and the last release.
ReceivePause::ReceivePause(QObject* parent) : QObject(parent) {}

void ReceivePause::set(Reason reason, bool held)
{
    const bool wasPaused = isPaused();
    m_held[std::size_t(reason)] = held;
    if (isPaused() != wasPaused)
        emit pausedChanged(!wasPaused);
}

void ReceivePause::hold(Reason reason)
{
    set(reason, true);
}

void ReceivePause::release(Reason reason)
{
    set(reason, false);
    // Sent after the flag is cleared; isPaused() can still be true here under another reason.
    if (reason == Reason::Timers)
        emit resumed();
}

void ReceivePause::releaseWithoutResuming(Reason reason)
{
    set(reason, false);
}

bool ReceivePause::holds(Reason reason) const
{
    return m_held[std::size_t(reason)];
}

bool ReceivePause::isPaused() const
{
    return m_held[0] || m_held[1] || m_held[2];
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receivepause.h"

ReceivePause::ReceivePause(QObject* parent) : QObject(parent) {}

bool& ReceivePause::flag(Reason reason)
{
    switch (reason) {
    case Reason::Timers:
        return m_timers;
    case Reason::ScrollBack:
        return m_scrollBack;
    case Reason::Menu:
        break;
    }
    return m_menu;
}

void ReceivePause::hold(Reason reason)
{
    flag(reason) = true;
}

void ReceivePause::release(Reason reason)
{
    flag(reason) = false;
    if (reason == Reason::Timers)
        emit resumed();
}

void ReceivePause::releaseWithoutResuming(Reason reason)
{
    flag(reason) = false;
}

bool ReceivePause::holds(Reason reason) const
{
    return const_cast<ReceivePause*>(this)->flag(reason);
}

bool ReceivePause::isPaused() const
{
    return m_timers || m_scrollBack || m_menu;
}

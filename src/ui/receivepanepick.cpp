// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receivepanepick.h"

#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/receivepause.h"
#include "logbook/logbookcontroller.h"
#include "receive/housekeeping.h"
#include "ui/housekeepingtick.h"
#include "widgets/vkrichedit.h"

ReceivePanePick::ReceivePanePick(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("ReceivePanePick"));
}

void ReceivePanePick::ReceiveWindowMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;

    // No housekeeping tick may run inside the logbook entry form opened from here.
    m_parts.tick.stop();
    if (m_parts.settings.LogBookOn) {
        // The entry form stands beside the window, so nothing is held back for it: a click that
        // picks nothing (or one character) leaves the receive side running too.
        m_parts.housekeeping.setLogBookClick(true);
        m_parts.logBook.SchryfinLogBook();
    } else {
        m_parts.logBook.setPickedText(m_parts.receiveWindow.selectedBytes());
        m_parts.link.StartTimers();
    }
    m_parts.tick.start();
    m_parts.pause.release(ReceivePause::Reason::Menu);
}

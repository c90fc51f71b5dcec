// SPDX-License-Identifier: GPL-3.0-or-later
// The housekeeping tick with its scroll-back rule, the key catcher's keys and the receive pane's
// key events.
#include "receive/housekeeping.h"

#include "app/colours.h"
#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/statusmodel.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QScrollBar>

namespace {
constexpr int TransmitPaneLimit = 4000;
} // namespace

Housekeeping::Housekeeping(TVkRichEdit& receivePane, TTransmitWindow& transmitPane, QWidget& keyCatcher,
                           StatusModel& status, LinkControl& link, ReceivePause& pause, LinkStatus& linkStatus,
                           const Settings& settings)
    : m_receivePane(receivePane), m_transmitPane(transmitPane), m_keyCatcher(keyCatcher), m_status(status), m_link(link),
      m_pause(pause), m_linkStatus(linkStatus), m_settings(settings)
{
}

void Housekeeping::Tick()
{
    const Settings& s = m_settings;

    // The scroll range must be the one of the text shown, not of a burst still being laid out.
    m_receivePane.settleView();
    if (m_scrollMark > m_scrollPos)
        m_scrollMark = m_scrollPos;
    NoteScrollPosition();
    // While the port is lost pane 1 says so in its own colours, whatever the reading back does.
    const bool pane1Free = !m_link.PortLost();
    if (m_scrollPos >= m_scrollMark) {
        const bool wasReadingBack = m_pause.holds(ReceivePause::Reason::ScrollBack);
        m_scrollMark = m_scrollPos - 1;
        m_pause.release(ReceivePause::Reason::ScrollBack);
        if (!m_receivePane.hasSelection())
            m_transmitPane.setFocus();
        // The caption stays until the status bar is next refreshed.
        if (pane1Free)
            m_status.setColours(StatusModel::Pane1, Colours::Silver, Colours::Black);
        if (wasReadingBack)
            m_link.ScheduleReceivePoll();
    } else if (s.LogBookOn && m_pause.holds(ReceivePause::Reason::ScrollBack) && m_logBookClick) {
        m_receivePane.setFocus();
    } else {
        m_keyCatcher.setFocus();
        m_pause.hold(ReceivePause::Reason::ScrollBack);
        if (pane1Free) {
            m_status.setText(StatusModel::Pane1, QStringLiteral("SCROLL BACK"));
            m_status.setColours(StatusModel::Pane1, Colours::Red, Colours::White);
        }
    }

    // The oldest lines go; what the operator typed or pasted and has not sent with Enter stays.
    m_transmitPane.TrimOldest(TransmitPaneLimit);

    m_receivePane.viewport()->setCursor(s.LogBookOn ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Housekeeping::NoteScrollPosition()
{
    m_scrollPos = m_receivePane.verticalScrollBar()->value();
}

void Housekeeping::tempMemoKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool readingBack = m_pause.holds(ReceivePause::Reason::ScrollBack);
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    if (key == Qt::Key_Insert && mods == Qt::ControlModifier && m_receivePane.hasSelection()) {
        m_receivePane.copy();
        m_linkStatus.clearCallOnCopy();
        m_receivePane.CaretToEnd();
        m_transmitPane.setFocus();
    }

    // Moving the caret here does not end the reading back; only the next tick or ScrollNaarEnd does.
    switch (key) {
    case Qt::Key_Escape:
        m_receivePane.CaretToEnd();
        m_transmitPane.setFocus();
        break;
    case Qt::Key_PageUp:
        if (readingBack)
            m_receivePane.PageUp();
        break;
    case Qt::Key_PageDown:
        if (readingBack)
            m_receivePane.PageDown();
        break;
    case Qt::Key_Home:
        if (readingBack)
            m_receivePane.CaretToStart();
        break;
    case Qt::Key_Up:
        if (readingBack)
            m_receivePane.LineUp();
        break;
    case Qt::Key_Down:
        if (readingBack)
            m_receivePane.LineDown();
        break;
    default:
        if (!m_receivePane.hasSelection()) {
            m_receivePane.CaretToEnd();
            m_transmitPane.setFocus();
        }
        break;
    }
}

void Housekeeping::ReceiveWindowKeyDown()
{
    m_logBookClick = false;
    m_transmitPane.setFocus();
}

void Housekeeping::ReceiveWindowKeyPress()
{
    m_transmitPane.setFocus();
    // Inside a decoder pass the pane is laid out once at its end and then shows its end anyway;
    // moving the caret for every run would lay it out run by run.
    if (m_receivePane.batchOpen())
        m_pause.release(ReceivePause::Reason::ScrollBack);
    else
        ScrollNaarEnd();
}

void Housekeeping::HerstelReceiveWindow()
{
    if (!m_settings.LogBookOn)
        m_receivePane.CaretToEnd();
    m_transmitPane.setFocus();
}

void Housekeeping::ScrollNaarEnd()
{
    m_receivePane.CaretToEnd();
    m_pause.release(ReceivePause::Reason::ScrollBack);
}

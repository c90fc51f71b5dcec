// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/framepacer.h"

FramePacer::FramePacer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::fire);
    m_clock.start();
    m_now = [this] { return m_clock.elapsed(); };
}

void FramePacer::request()
{
    if (m_pending)
        return;
    m_pending = true;
    const qint64 since = m_framed ? m_now() - m_lastFrame : FrameMs;
    // A zero timer runs when the current pass has returned to the event loop, so the rest of the
    // same burst is shown with it. A frame due within the next LeadMs comes with it too: the read
    // pace brings a stream's pass just about a frame after the last one, and a wake-up of its own
    // for the rest of that time would cost more than showing the frame a little early.
    const qint64 left = FrameMs - since;
    m_timer.start(left <= LeadMs ? 0 : int(qMin<qint64>(FrameMs, left)));
}

void FramePacer::showNow()
{
    if (!m_pending)
        return;
    m_timer.stop();
    fire();
}

void FramePacer::fire()
{
    m_pending = false;
    m_framed = true;
    m_lastFrame = m_now();
    emit frame();
}

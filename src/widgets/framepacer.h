// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// The display's pace for everything that shows received state. A change asks for a frame; the
// frame comes at once when none came in the last FrameMs, else FrameMs after the previous one,
// and shows every change made meanwhile in one paint. A stream that ends a pass every millisecond
// thus costs one paint a display refresh instead of one a pass, while a lone byte is still shown
// at once.
class FramePacer final : public QObject
{
    Q_OBJECT

public:
    // At least 30 frames a second while changes keep coming.
    static constexpr int FrameMs = 32;
    static constexpr int LeadMs = 2;

    explicit FramePacer(QObject* parent = nullptr);

    // Something changed that the screen should show.
    void request();
    bool pending() const { return m_pending; }
    // The pending frame now, for a reader of the widgets that cannot wait for it.
    void showNow();

    // The milliseconds the pacer goes by (a monotonic clock unless set otherwise, as a test does).
    void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
    // How long after its request the pending frame comes; -1 when none is pending.
    int frameDelay() const { return m_pending ? m_timer.interval() : -1; }

signals:
    // Show what changed: each client applies its own changes to its widgets (update(), never a
    // synchronous paint; the paint follows in the same turn of the event loop).
    void frame();

private:
    void fire();

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::function<qint64()> m_now;
    qint64 m_lastFrame = 0;
    bool m_framed = false;
    bool m_pending = false;
};

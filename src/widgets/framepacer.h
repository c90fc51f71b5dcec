#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The display's pace for everything that shows received state. A change asks for a frame; the
// frame comes at once when none came in the last FrameMs, else FrameMs after the previous one,
// and shows every change made meanwhile in one paint. A stream that ends a pass every millisecond
// thus costs one paint a display refresh instead of one a pass, while a lone byte is still shown
// at once.
class FramePacer final : public QObject
{
    Q_OBJECT

public:
    static constexpr int FrameMs = 16;

    explicit FramePacer(QObject* parent = nullptr);

    // Something changed that the screen should show.
    void request();
    bool pending() const { return m_pending; }
    // The pending frame now, for a reader of the widgets that cannot wait for it.
    void showNow();

signals:
    // Show what changed: each client applies its own changes to its widgets (update(), never a
    // synchronous paint; the paint follows in the same turn of the event loop).
    void frame();

private:
    void fire();

    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
    bool m_pending = false;
};

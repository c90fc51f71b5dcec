// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>

// Why the receive side is not reading: while any reason is held the link's poll reads nothing.
// Blocks are held back only under Timers (a form, a dialog or a file transmission waits for the
// PTC's answer, or the operator typed XOFF): the blocks read then are kept by the link and decoded
// when Timers is released. ScrollBack (the operator reads back in the receive pane) and Menu (one of
// the window's menus is on screen) only keep the poll from reading.
class ReceivePause final : public QObject
{
    Q_OBJECT

public:
    enum class Reason { Timers, ScrollBack, Menu };

    explicit ReceivePause(QObject* parent = nullptr);

    void hold(Reason reason);
    // Releasing Timers resumes: the blocks held during the pause are decoded and the poll picks its
    // pace again (resumed), also when it was not held. The other reasons only clear.
    void release(Reason reason);
    // Timers goes without resuming: what was held waits for the next block read. For the close,
    // after the port is shut, where nothing read may reach the pane any more.
    void releaseWithoutResuming(Reason reason);

    bool holds(Reason reason) const;
    // Any reason held: the link's poll reads nothing.
    bool isPaused() const;

signals:
    void resumed();
    // isPaused() changed: a host-mode link holds the polls of the shown channels meanwhile.
    void pausedChanged(bool paused);

private:
    void set(Reason reason, bool held);
    // One flag for each reason, in the order of Reason.
    std::array<bool, 3> m_held{};
};

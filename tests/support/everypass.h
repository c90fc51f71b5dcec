// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

#include <functional>
#include <utility>

namespace TestSupport {

// Runs a step on every pass of the file transmission (each pass handles at least this timer's event).
class EveryPass final
{
public:
    explicit EveryPass(std::function<void()> step) : m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_step(); });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
    std::function<void()> m_step;
};

} // namespace TestSupport

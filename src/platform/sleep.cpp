// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sleep.h"

#include <chrono>
#include <thread>

namespace {

// Routes waits through one process-wide handler slot: Sleep calls the handler if one is set and
// otherwise blocks the thread, while SleepRecorder fills the slot for its lifetime and then puts
// the previous handler back.
SleepHandler& handler()
{
    static SleepHandler h;
    return h;
}

} // namespace

void Sleep(int ms)
{
    if (const SleepHandler& h = handler()) {
        h(ms);
        return;
    }
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SleepHandler setSleepHandler(SleepHandler newHandler)
{
    SleepHandler previous = std::move(handler());
    handler() = std::move(newHandler);
    return previous;
}

SleepRecorder::SleepRecorder(std::function<void(int)> onSleep) : m_onSleep(std::move(onSleep))
{
    m_previous = setSleepHandler([this](int ms) {
        m_durations.append(ms);
        if (m_onSleep)
            m_onSleep(ms);
    });
}

SleepRecorder::~SleepRecorder()
{
    // Nested recorders must end in reverse order of creation, since each restores the handler it
    // found.
    setSleepHandler(std::move(m_previous));
}

qint64 SleepRecorder::total() const
{
    qint64 sum = 0;
    for (int ms : m_durations)
        sum += ms;
    return sum;
}

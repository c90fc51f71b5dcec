// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <functional>

// Every blocking wait of the program goes through Sleep, so tests can make the waits instant and see
// how long the program meant to wait.
void Sleep(int ms);

using SleepHandler = std::function<void(int ms)>;
// Installs a handler in place of the real sleep; an empty handler restores it. Returns the previous one.
SleepHandler setSleepHandler(SleepHandler handler);

// For tests: while it lives, Sleep returns at once and the durations asked for are recorded. An extra
// action (for example letting a simulator answer) runs on every call.
class SleepRecorder final
{
public:
    explicit SleepRecorder(std::function<void(int ms)> onSleep = {});
    ~SleepRecorder();
    SleepRecorder(const SleepRecorder&) = delete;
    SleepRecorder& operator=(const SleepRecorder&) = delete;

    const QList<int>& durations() const { return m_durations; }
    qint64 total() const;
    void clear() { m_durations.clear(); }

private:
    QList<int> m_durations;
    std::function<void(int)> m_onSleep;
    SleepHandler m_previous;
};

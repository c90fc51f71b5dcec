// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The system's default beep, through a seam so tests can count beeps instead of hearing them.
void Beep();

using BeepHandler = std::function<void()>;
// An empty handler restores the real beep. Returns the previous handler.
BeepHandler setBeepHandler(BeepHandler handler);

// The real beep is the toolkit's, which the program installs once it has its application; until
// then (and in a command-line tool or a widget-free test) a beep is silent.
void setSystemBeep(BeepHandler beep);

// For tests: while it lives, beeps are counted and not sounded.
class BeepCounter final
{
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
    BeepHandler m_previous;
};

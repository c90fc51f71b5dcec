// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// An action for a process that ends through exit() from somewhere it does not return from, as the
// toolkit ends it when the connection to the X server breaks. It runs at most once, at exit(), and
// only while its hook lives: once main() has returned, the objects it uses are gone.
class ExitHook final
{
public:
    explicit ExitHook(std::function<void()> action);
    ~ExitHook();
    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;
};

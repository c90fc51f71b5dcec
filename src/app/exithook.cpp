// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/exithook.h"

#include <cstdlib>

namespace {

std::function<void()>& pendingAction()
{
    static std::function<void()> action;
    return action;
}

extern "C" void runExitHook()
{
    std::function<void()> action = std::move(pendingAction());
    pendingAction() = nullptr;
    if (action)
        action();
}

} // namespace

ExitHook::ExitHook(std::function<void()> action)
{
    // The action's holder first: what is made before the registration is destroyed after the
    // action has run, and so are the toolkit's objects made by now.
    pendingAction() = std::move(action);
    static const bool registered = std::atexit(&runExitHook) == 0;
    (void)registered;
}

ExitHook::~ExitHook()
{
    pendingAction() = nullptr;
}

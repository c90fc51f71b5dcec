// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"
#include "app/terminalstate.h"

Settings& settings()
{
    static Settings instance;
    return instance;
}

TerminalState& terminalState()
{
    static TerminalState instance;
    return instance;
}

void ResetGlobalState()
{
    settings() = Settings();
    terminalState() = TerminalState();
}

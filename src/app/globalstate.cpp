// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

// Creates the shared Settings record on first use and resets it by assignment, so references to it
// stay valid.
Settings& settings()
{
    static Settings instance;
    return instance;
}

void ResetGlobalState()
{
    settings() = Settings();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/retrybackoff.h"

#include <algorithm>

// Doubles a wait per failure and stops at the cap, so large counts cannot overflow: 6 gives 32000,
// cut to 30000.
int RigRetryDelayMs(int failures)
{
    constexpr int FirstMs = 1000;
    constexpr int LongestMs = 30000;
    int delay = FirstMs;
    for (int i = 1; i < failures && delay < LongestMs; ++i)
        delay *= 2;
    return std::min(delay, LongestMs);
}

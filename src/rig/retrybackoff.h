// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The wait before the next try to reach a rig after `failures` tries in a row failed (1 or more):
// 1 s, 2 s, 4 s ... doubling up to 30 s and staying there.
int RigRetryDelayMs(int failures);

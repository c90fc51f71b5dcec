// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The run-time state of the terminal that has no object of its own yet, one instance for the
// process: the window's layout. Everything else has its owner: what spans subsystems is in
// LinkStatus and ReceivePause (link/), the port chosen in LinkControl, the scroll-back rule's mark
// in Housekeeping, the logbook's pick in LogBookController. The tests reach such state through the
// owner's accessors.
struct TerminalState
{
    // layout (owner: the window)
    qint32 SplitTop = 0;
    bool SplitDragging = false;
    bool SplitTooHigh = false;
    bool SplitTooLow = false;
    bool FirstLayoutDone = false;
    bool MessagesAutoOn = false;
};

TerminalState& terminalState();

// Back to the state before start-up: empty settings and a fresh terminal state (tests start here).
void ResetGlobalState();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The run-time state of the terminal that has no object of its own yet, one instance for the
// process: whether the program, not the operator, switched the PTC's messages on. Everything else has its owner: what spans subsystems is in
// LinkStatus and ReceivePause (link/), the port chosen in LinkControl, the scroll-back rule's mark
// in Housekeeping, the logbook's pick in LogBookController, the window's layout in WindowLayout. The tests reach such state through the
// owner's accessors.
struct TerminalState
{
    // the PTC's messages were switched on by the program, not by the operator (for the first read after
    // the start, by the window; for the mailbox check, by the mailbox), which switches them off again
    bool MessagesAutoOn = false;
};

TerminalState& terminalState();

// Back to the state before start-up: empty settings and a fresh terminal state (tests start here).
void ResetGlobalState();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The run-time state of the terminal that has no object of its own yet, one instance for the
// process. What spans subsystems is in LinkStatus and ReceivePause (link/), the receive log in
// ReceiveLogWriter; each field here names its owner, and moves to the owner's object when it is made
// one. The tests reach such state through the owner's accessors.
struct TerminalState
{
    // ---- start-up (owner: the window's start-up; the port dialog sets PtcReady too) ----
    bool PtcReady = false;

    // ---- serial link (owner: link/) ----
    QByteArray PortName; // set by the settings and the port dialog
    qint32 BaudValue = 0;
    bool PortError = false; // the last open failed; read by the start-up and the port dialog's run

    // ---- scroll-back (owner: receive/'s Housekeeping; the decoder and a cleared pane reset the mark) ----
    qint32 ScrollMark = 0;
    qint32 ScrollPos = 0;
    bool LogBookClick = false; // the receive pane was clicked for the logbook form

    // logbook (owner: logbook/' LogBookController): the pick from the receive pane (set by the window's
    // mouse press)
    QByteArray PickedText;

    // the PTC's messages were switched on by the program, not by the operator (for the first read after
    // the start, by the window; for the mailbox check, by the mailbox), which switches them off again
    bool MessagesAutoOn = false;
};

TerminalState& terminalState();

// Back to the state before start-up: empty settings and a fresh terminal state (tests start here).
void ResetGlobalState();

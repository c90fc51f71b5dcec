// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <memory>

// The run-time state of the terminal, one instance for the process.
//
// The first block is what truly spans subsystems: the link's state as the status byte reports it,
// the other station's call, and the pause flags that the link's poll looks at. Every subsystem may
// read it; the field's comment names who writes it. The own call is not here: it is a setting
// (Settings::MyCall), read by all and changed by the own-call dialog only.
//
// Every later field has one owner, named in its block: only that subsystem changes it, and where
// another reads it, that is said too. A field that only its owner uses belongs in the owner's object
// (LinkControl, Housekeeping, StatusBar, TransmitPath, ...) and moves there when the owner is made
// one; the tests reach such state through the owner's accessors.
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

    // mode commands (owner: modes/' ModeCommands; the status bar reads PactorLevel3, the close
    // sequence DuplexOn)
    bool DuplexOn = false;
    bool PactorLevel3 = false;

    // mailbox (owner: modes/' Mailbox): armed by starting the editor, cleared once a clipboard mail was
    // taken; the window's housekeeping tick looks at it
    bool MailWatch = false;

    // file transmission (owner: modes/' CQ call sets it; transmit ends it)
    bool CqSending = false;

    // logbook (owner: logbook/' LogBookController): the pick from the receive pane (set by the window's
    // mouse press) and the name it gave
    QByteArray PickedText;
    QByteArray HisName;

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

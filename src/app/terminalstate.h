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
    // ---- shared ----
    // The PTC's mode as the status byte reports it ("LISTEN", "CALLING", "UNPRO ..."): written by the
    // receive path's status decoding and by the PTC start-up; read by the link, modes and transmit.
    QByteArray ModeStatus;
    // A link to the other station is up: written by the status decoding; read by modes, transmit, the
    // close sequence and the status bar.
    bool Connected = false;
    // The other station's call: written by the receive path (a connect message, the status decoding)
    // and cleared by a copy from the receive pane; read by transmit's exchange, modes and the logbook.
    QByteArray HisCall;
    // The pause flags: while one is set the link's poll reads nothing (and a block read during a
    // pause is kept for its end). TimersStopped: LinkControl's StopTimers/StartTimers and the
    // operator's XOFF/XON, and the dialogs and forms that run while receiving waits. ScrollBack:
    // the receive side's Housekeeping while the operator reads back. MenuOpen: the window while one of
    // its menus is open, cleared by the panes' keys and clicks.
    bool TimersStopped = false;
    bool ScrollBack = false;
    bool MenuOpen = false;

    // ---- start-up (owner: the window's start-up; the port dialog sets PtcReady too) ----
    bool PtcReady = false;
    QByteArray ModeName; // read by the status bar's pane 1

    // ---- serial link (owner: link/) ----
    QByteArray PortName; // set by the settings and the port dialog
    qint32 BaudValue = 0;
    bool PortError = false; // the last open failed; read by the start-up and the port dialog's run
    // The line counters of the link (PtcLink); the receive path reads RxWrapPending and TxWrapped.
    quint8 RxLineCount = 0;
    quint8 TxLineCount = 0;
    bool RxWrapPending = false;
    bool TxWrapPending = false;
    bool TxWrapped = false;

    // ---- model detection (owner: LinkControl's DummiRead; read by modes and the receive path) ----
    quint8 PtcType = 0; // 0 unknown, 1 Z80 PTC, 2 PTC PLUS, 3 PTC-IIe, 4 PTC-II, 5 PTC-IIpro
    bool BiosMode = false;

    // ---- receive stream (owner: receive/'s decoder) ----
    quint8 ReceiveChannel = 1;

    // ---- status byte (owner: receive/'s decoder; the status bar shows the texts) ----
    quint8 StatusByte = 0;
    QByteArray StatusBits;
    QByteArray ModeBits;
    QByteArray TrafficBits;
    QByteArray ModeText;
    QByteArray TrafficText;
    bool DirectionBit = false; // this station sends; read by modes and transmit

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

    // receive log (owner: files/' ReceiveLogControl; the receive pane writes each pass to the file, the
    // status bar shows the log light, the close sequence closes it)
    bool RecvLogOpen = false;
    std::unique_ptr<QFile> RecvLogFile;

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
    QByteArray PtcModelName;
    bool MessagesAutoOn = false;
};

TerminalState& terminalState();

// Back to the state before start-up: empty settings and a fresh terminal state (tests start here).
void ResetGlobalState();

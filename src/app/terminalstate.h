#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <memory>

// The run-time state of the terminal. One instance for the process; every subsystem reads and
// changes its fields directly, as the fields' owners document.
struct TerminalState
{
    // start-up and shutdown
    bool PtcReady = false;
    QByteArray ModeName;

    // serial link
    QByteArray PortName;
    qint32 BaudValue = 0;
    bool PortError = false;
    QByteArray PtcReply;
    bool TimersStopped = false;
    quint8 RxLineCount = 0;
    quint8 TxLineCount = 0;
    bool RxWrapPending = false;
    bool TxWrapPending = false;
    bool TxWrapped = false;

    // model detection
    quint8 PtcType = 0; // 0 unknown, 1 Z80 PTC, 2 PTC PLUS, 3 PTC-IIe, 4 PTC-II, 5 PTC-IIpro
    bool BiosMode = false;

    // receive stream
    quint8 ReceiveChannel = 1;
    QByteArray HisCall;

    // status byte
    quint8 StatusByte = 0;
    QByteArray StatusBits;
    QByteArray ModeBits;
    QByteArray TrafficBits;
    QByteArray ModeText;
    QByteArray TrafficText;
    QByteArray ModeStatus;
    bool Connected = false;
    bool DirectionBit = false;

    // scroll-back and housekeeping
    bool ScrollBack = false;
    qint32 ScrollMark = 0;
    qint32 ScrollPos = 0;
    bool MenuOpen = false;
    bool LogBookClick = false;

    // mode commands
    bool DuplexOn = false;
    bool PactorLevel3 = false;

    // mailbox: armed by starting the editor, cleared once a clipboard mail was taken
    bool MailWatch = false;

    // file transmission
    bool FileSendAborted = false;
    bool CqSending = false;

    // receive log
    bool RecvLogOpen = false;
    std::unique_ptr<QFile> RecvLogFile;

    // logbook: the pick from the receive pane and the name it gave
    QByteArray PickedText;
    QByteArray HisName;

    // layout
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

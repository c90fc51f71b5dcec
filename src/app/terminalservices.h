// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What the operating commands, the logbook and the file commands ask of the parts of the running
// terminal that are not theirs: sending to the PTC, pausing and restarting the receive side, the
// receive pane's return to its end, the transmit pane's buffer and bar, and a file transmission. The
// wiring implements it by handing each call to the part that owns it, so a subsystem needs neither
// the main window nor another subsystem's object.
class TerminalServices
{
public:
    // Through the link, refused (with a beep) while the port is lost.
    virtual void ZendNaarPtc(const QByteArray& text) = 0;
    // The receive side's pause: no poll, no decoding; StartTimers decodes what was held and polls.
    virtual void StopTimers() = 0;
    virtual void StartTimers() = 0;
    // Reads and decodes what waits, then drops what still waits to go to the PTC.
    virtual void PurgePort() = 0;
    // Waits for the PTC's reply to a command and keeps it from the operator.
    virtual void DummiRead() = 0;
    virtual void ScheduleReceivePoll() = 0;
    // The receive pane back at its end, out of scroll-back.
    virtual void ScrollNaarEnd() = 0;
    // "CLR": the PTC drops what it has not sent yet.
    virtual void ClearTransmitBufferClick() = 0;
    // The transmit bar's own text and colours again.
    virtual void ZetTransmitbalkTerug() = 0;
    // The transmit bar in red with a notice of the mailbox.
    virtual void ShowTransmitBarNotice(const QString& text) = 0;
    virtual void SendFile(const QString& fileName) = 0;

protected:
    ~TerminalServices() = default;
};

class LinkStatus;
class ReceivePause;
struct Settings;

// What every subsystem object is handed at its construction: the operations above, the settings,
// the link's state and the receive pause the subsystems share.
struct TerminalContext
{
    TerminalServices& services;
    Settings& settings;
    LinkStatus& linkStatus;
    ReceivePause& pause;
};

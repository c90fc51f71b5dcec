// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class LinkDialogs;
class LinkStatus;
class PortReconnector;
class PtcLink;
class ReceivePause;
struct Settings;

// What the terminal does with its serial link: opening the port and greeting the PTC, the PTC's
// start-up, sending under the pauses and the XON/XOFF the operator types, and a port that goes away
// and comes back. Its lines for the receive pane, the control characters it echoes in the transmit
// pane and the XON/XOFF light it tells through its signals, its questions go through the dialogs it
// is given; it knows no widget and none of the subsystems that listen.
class LinkControl final : public QObject
{
    Q_OBJECT

public:
    // The colours of the link's own lines in the receive pane.
    enum class LineColour { Blue, Red };

    // The pause decides whether a block read is decoded now or held for the pause's end; the status
    // gets the model. The settings give the port's devices, the line lengths and the start-up's
    // texts. Questions go to the operator through dialogs.
    LinkControl(PtcLink& link, ReceivePause& pause, LinkStatus& status, const Settings& settings, LinkDialogs& dialogs,
                QObject* parent = nullptr);
    ~LinkControl() override;

    // ---- the port chosen: the start-up takes it from the settings, the port dialog changes it ----
    const QByteArray& portName() const { return m_portName; }
    qint32 baudValue() const { return m_baudValue; }
    // Takes effect at the next ConfigurePort.
    void setPort(const QByteArray& name, qint32 baud)
    {
        m_portName = name;
        m_baudValue = baud;
    }
    // The last open failed or the port went away, and no open has succeeded since.
    bool portError() const { return m_portError; }
    // The settings have been taken (at the start or by the port dialog): the close may write them back
    // and say goodbye to the PTC.
    bool ptcReady() const { return m_ptcReady; }
    void setPtcReady(bool ready) { m_ptcReady = ready; }

    // ---- opening the port (linkcontrol.cpp) ----
    // Device and speed from portName() and baudValue(), for the next PortConnect.
    void ConfigurePort();
    void OpenPoort();
    // Closes the port and opens it again with the settings in effect now; no PTC start-up.
    void ReopenPort();
    // Steps of OpenPoort after the open: CR, the wait and the "Serial Port Ok" or "ERROR !" lines.
    void GreetPtc();
    // The lines of a failed open, before the reason the system gave.
    static QByteArray PortNotFoundText();
    // Says once that the port is open without a lock file.
    void ReportLockWarning();
    // The split-screen terminal mode (ptcstartup.cpp); the first one counts as the PTC's start.
    void PtcStartup();

    // ---- sending and the pauses (linkcontrol.cpp) ----
    void ZendNaarPtc(const QByteArray& text);
    // A control character typed: echoed as "CTRL-x"; XOFF and XON pause and resume the receive side.
    void SendCTRL(quint8 code);
    void LeesV24Poort();
    void DummiRead();
    int WaitForData();
    // The receive pause's Timers reason: held, and released with the held blocks decoded.
    void StopTimers();
    void StartTimers();
    // The PTC answered from its BIOS at the model test.
    bool biosMode() const { return m_biosMode; }
    void PurgePort();
    void ScheduleReceivePoll();

    // ---- a lost port (portloss.cpp) ----
    bool PortLost() const { return m_portLost; }
    // The line shown when the port returns after the PTC was started.
    static QByteArray PortBackText();
    // While the port is gone nothing is sent: each attempt beeps, the first says so. True: refused.
    bool RefuseSendWhileLost();
    void MenuReinitialisePtcClick();

    // ---- the PTC's host mode (hostmodecontrol.cpp) ----
    bool HostModeRunning() const;
    // ESC JHOST4 CR and the polls from then on, when the settings ask for host mode and the PTC has
    // left its BIOS; what the terminal mode still had to say is shown first.
    void EnterHostMode();
    // JHOST0. With wait, until its reaction came or the PTC stopped answering: what follows (the
    // close, a re-initialisation) speaks terminal mode. True when the PTC is in terminal mode now.
    bool LeaveHostMode(bool wait);
    // A command frame on the PACTOR channel ("C DL1ABC", "D", "%O").
    void HostCommand(const QByteArray& command);
    // The PTC's transmit buffer cleared: in host mode what the PTC has not taken yet is given up.
    void ClearTransmitBuffer();

    // ---- the port dialog ----
    // Nothing is received while it is open; it opens no port, so a port error is the start's.
    void MenuComPortClick();
    // The close sequence sends into the void without a word: the operator is leaving.
    void SetClosing(bool closing) { m_closing = closing; }

signals:
    // Lines of the link's own for the receive pane, each on a line of its own.
    void paneLines(const QByteArray& text, LinkControl::LineColour colour);
    void paneCleared();
    // The PTC did not answer at the start: the error lines that follow are shown at this size.
    void paneFontPointSize(int points);
    // A line for the transmit pane: a control character's echo, or an empty one where the line
    // counter broke a line.
    void transmitPaneLine(const QString& line);
    // The PTC's or the operator's XOFF (true) or XON (false).
    void xonLightChanged(bool xoff);
    // A received block to decode, in the order read; blocks read during a pause come at its end.
    void blockReceived(const QByteArray& block);
    // The port's name, device or speed may have changed (pane 8).
    void portShown();
    void portLostChanged(bool lost);
    void portOpenChanged(bool open);
    // The port came back after the start: what the status bar shows of the link may be stale
    // until the PTC's next status byte.
    void statusUnconfirmed();
    void ptcStartupBegins();
    // The PTC answers from its BIOS: only the BIOS's own commands make sense now.
    void biosModeFound();
    // Nothing more can go out of a running file transmission (the port is lost or stalls).
    void transmissionsMustStop();
    // Host mode started or ended; the commands without a host-mode form are disabled meanwhile.
    void hostModeChanged(bool running);

private:
    void PtcStartupSequence();
    void ReportOpenFailure();
    void ApplyModelTest();
    // What the link tells: a block read, the PTC's XON/XOFF, a CR the line counter added, the port
    // not taking data, the port gone.
    void BlockRead(const QByteArray& block);
    void DecodeHeldBlock();
    void PtcFlowControl(bool xoff);
    void TxLineBroken();
    void SendStalled(qsizetype bytesNotSent);
    void DeviceLost(const QString& reason);
    // After every successful open: which name to retry through, the port's menu entries.
    void PortOpened();
    // The port is gone or could not be opened: show it and try again once a second.
    void StartPortRetry();
    bool TryReopenPort();
    void PortBack();
    // A network port opens in the background: what the open was for decides what follows it.
    void NetworkConnected();
    void NetworkConnectFailed();
    // What the host mode brings: the PACTOR channel's data, its link messages and the status byte
    // go through the same road as the terminal mode's bytes.
    void ConnectHostMode();
    void HostLinkMessage(const QByteArray& text);
    void HostModeStoppedAnswering();
    void HostModeEnded();
    // After the port came back: a PTC that answers ESC runs terminal mode and is put back into host
    // mode; one that does not is polled, and a host-mode PTC answers.
    void ProbeHostMode();
    // The master starts: with JHOST4 first (enter), or polling a PTC that runs host mode already.
    void StartHostMode(bool enter);
    void HostModeProbeOver();

    PtcLink& m_link;
    ReceivePause& m_pause;
    LinkStatus& m_status;
    const Settings& m_settings;
    LinkDialogs& m_dialogs;

    QByteArray m_portName;
    qint32 m_baudValue = 0;
    bool m_portError = false;
    bool m_ptcReady = false;
    QByteArray m_heldReceived; // read during a pause, not decoded yet
    QByteArray m_ptcReply;     // what the PTC answered in the last DummiRead
    PortReconnector* m_reconnector = nullptr;
    // The name the port is opened again through: the by-id link of the device when there is one.
    QString m_retryPath;
    enum class PendingOpen { None, Start, Reopen };
    PendingOpen m_pendingOpen = PendingOpen::None;
    bool m_portLost = false;
    bool m_deviceLostReported = false;
    bool m_lostNoticeGiven = false;
    bool m_lostBeepThisTurn = false;
    bool m_ptcStarted = false;
    bool m_closing = false;
    bool m_biosMode = false;
    // Host mode ran when the port went: it is found again once the port is back.
    bool m_hostModeWanted = false;
    // The ESC of ProbeHostMode is out, and whether anything came back since.
    bool m_probing = false;
    bool m_probeAnswered = false;
};

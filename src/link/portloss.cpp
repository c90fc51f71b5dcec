// SPDX-License-Identifier: GPL-3.0-or-later
// A port that goes away and comes back: shown, nothing sent meanwhile, opened again by itself.
#include "link/linkcontrol.h"

#include "app/settings.h"
#include "link/linkdialogs.h"
#include "link/linkstatus.h"
#include "link/portreconnector.h"
#include "link/ptclink.h"
#include "platform/beep.h"
#include "platform/commportdriver.h"
#include "platform/serialportlist.h"

#include <QTimer>

#include <utility>

QByteArray LinkControl::PortBackText()
{
    return QByteArrayLiteral("Port back. If the PTC was switched off, use Re-initialise PTC in the Action menu.");
}

void LinkControl::PortOpened()
{
    // The by-id name finds the adapter again when it comes back under another ttyUSB number.
    const QString path = m_link.driver().devicePath();
    m_retryPath = m_link.driver().isNetwork() ? path : PreferredPortPath(path);
    if (m_reconnector)
        m_reconnector->stop();
    if (m_portLost) {
        m_portLost = false;
        emit portLostChanged(false);
    }
    m_lostNoticeGiven = false;
    emit portOpenChanged(m_link.isOpen());
}

void LinkControl::DeviceLost(const QString& reason)
{
    if (m_deviceLostReported)
        return;
    m_deviceLostReported = true;
    m_portError = true;
    emit paneLines(reason.toLatin1(), LineColour::Red);
    // A file on its way stops where it is and says how far it got.
    emit transmissionsMustStop();
    // The driver closes the dead descriptor and removes its lock file right after this signal, so
    // that the kernel can give the re-plugged adapter its old name.
    StartPortRetry();
    ScheduleReceivePoll();
}

void LinkControl::StartPortRetry()
{
    if (!m_reconnector) {
        m_reconnector = new PortReconnector([this] { return TryReopenPort(); }, this);
        connect(m_reconnector, &PortReconnector::portBack, this, &LinkControl::PortBack);
    }
    m_reconnector->setBackoff(m_link.driver().isNetwork());
    if (!m_portLost) {
        m_portLost = true;
        emit portLostChanged(true);
    }
    emit portOpenChanged(m_link.isOpen());
    m_reconnector->portLost();
}

bool LinkControl::TryReopenPort()
{
    // Each try takes the locks again; a failure stays quiet, the operator has been told once.
    ConfigurePort();
    if (!m_retryPath.isEmpty())
        m_link.driver().setDevicePath(m_retryPath);
    return m_link.PortConnect();
}

void LinkControl::PortBack()
{
    m_portError = false;
    m_deviceLostReported = false;
    PortOpened();
    // The first open of a port that was missing at start is the start; later returns leave the
    // PTC alone, as it may still hold a link. A PTC powered through the cable came back in its
    // power-on state, though: the operator is told how to start it again, and the status bar
    // shows the link as unconfirmed until the PTC reports its state.
    if (m_ptcStarted) {
        emit paneLines(PortBackText(), LineColour::Blue);
        emit statusUnconfirmed();
        if (m_hostModeWanted)
            ProbeHostMode();
    } else {
        emit paneLines(QByteArrayLiteral("Port back"), LineColour::Blue);
    }
    ReportLockWarning();
    emit portShown();
    if (!m_ptcStarted) {
        GreetPtc();
        PtcStartup();
    }
    ScheduleReceivePoll();
}

void LinkControl::NetworkConnected()
{
    const PendingOpen pending = std::exchange(m_pendingOpen, PendingOpen::None);
    if (pending == PendingOpen::Start) {
        m_portError = false;
        PortOpened();
        GreetPtc();
        PtcStartup();
        emit portShown();
        ScheduleReceivePoll();
        return;
    }
    if (pending == PendingOpen::Reopen) {
        m_portError = false;
        PortOpened();
        emit portShown();
        ScheduleReceivePoll();
        return;
    }
    // A try of the reconnector got through.
    if (m_reconnector)
        m_reconnector->stop();
    PortBack();
}

void LinkControl::NetworkConnectFailed()
{
    // The reconnector's tries fail quietly; the operator was told once.
    if (std::exchange(m_pendingOpen, PendingOpen::None) == PendingOpen::None)
        return;
    m_portError = true;
    ReportOpenFailure();
    StartPortRetry();
    emit portShown();
}

bool LinkControl::RefuseSendWhileLost()
{
    if (!m_portLost || m_link.isOpen())
        return false;
    // The close sequence sends into the void without a word: the operator is leaving.
    if (m_closing)
        return true;
    // One beep for one attempt, however many bytes the command has.
    if (!m_lostBeepThisTurn) {
        m_lostBeepThisTurn = true;
        Beep();
        QTimer::singleShot(0, this, [this] { m_lostBeepThisTurn = false; });
    }
    if (!m_lostNoticeGiven) {
        m_lostNoticeGiven = true;
        emit paneLines(QByteArrayLiteral("The port is lost: nothing is being sent until it is back"), LineColour::Red);
    }
    return true;
}

void LinkControl::MenuReinitialisePtcClick()
{
    if (!m_link.isOpen())
        return;
    if (m_status.connected() &&
        !m_dialogs.confirm(QStringLiteral("Confirm"),
                           QStringLiteral("A link may be up: re-initialising sends commands that the other "
                                          "station receives as text. Go on?")))
        return;
    // The start-up speaks terminal mode.
    LeaveHostMode(true);
    GreetPtc();
    PtcStartup();
}

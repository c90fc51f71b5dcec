// A port that goes away and comes back: shown, nothing sent meanwhile, opened again by itself.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "link/portreconnector.h"
#include "link/ptclink.h"
#include "platform/beep.h"
#include "platform/commportdriver.h"
#include "platform/operatordialogs.h"
#include "platform/serialportlist.h"
#include "receive/panelines.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

void THoofdForm::PortOpened()
{
    // The by-id name finds the adapter again when it comes back under another ttyUSB number.
    m_retryPath = PreferredPortPath(Link->driver().devicePath());
    if (m_reconnector)
        m_reconnector->stop();
    if (m_portLost) {
        m_portLost = false;
        ShowPortLost(false);
    }
    m_lostNoticeGiven = false;
    UpdatePortActions();
}

void THoofdForm::DeviceLost(const QString& reason)
{
    if (m_deviceLostReported)
        return;
    m_deviceLostReported = true;
    terminalState().PortError = true;
    AddPaneLines(*ReceiveWindow, reason.toLatin1(), Colours::Red);
    // A file on its way stops where it is and says how far it got.
    StopTransmissions(true);
    // The driver closes the dead descriptor and removes its lock file right after this signal, so
    // that the kernel can give the re-plugged adapter its old name.
    StartPortRetry();
    ScheduleReceivePoll();
}

void THoofdForm::StartPortRetry()
{
    if (!m_reconnector) {
        m_reconnector = new PortReconnector([this] { return TryReopenPort(); }, this);
        connect(m_reconnector, &PortReconnector::portBack, this, &THoofdForm::PortBack);
    }
    if (!m_portLost) {
        m_portLost = true;
        ShowPortLost(true);
    }
    UpdatePortActions();
    m_reconnector->portLost();
}

bool THoofdForm::TryReopenPort()
{
    // Each try takes the locks again; a failure stays quiet, the operator has been told once.
    ConfigurePort();
    if (!m_retryPath.isEmpty())
        Link->driver().setDevicePath(m_retryPath);
    return Link->PortConnect();
}

void THoofdForm::PortBack()
{
    TerminalState& t = terminalState();
    t.PortError = false;
    m_deviceLostReported = false;
    PortOpened();
    AddPaneLines(*ReceiveWindow, QByteArrayLiteral("Port back"), Colours::Blue);
    ReportLockWarning();
    ShowPortPane();
    // The first open of a port that was missing at start is the start; later returns leave the
    // PTC alone, as it may still hold a link.
    if (!m_ptcStarted) {
        GreetPtc();
        PtcStartup();
        m_ptcStarted = true;
    }
    ScheduleReceivePoll();
}

void THoofdForm::ShowPortLost(bool lost)
{
    if (lost) {
        m_pane1Text = Pane1->text();
        m_pane1Palette = Pane1->palette();
        SetLabelText(Pane1, QStringLiteral("PORT LOST"));
        SetPaneColours(Pane1, Colours::Red, Colours::White);
        SetPaneColours(V24DataLed, Colours::Silver, Colours::Black);
    } else {
        Pane1->setPalette(m_pane1Palette);
        SetLabelText(Pane1, m_pane1Text);
    }
}

bool THoofdForm::RefuseSendWhileLost()
{
    if (!m_portLost || Link->isOpen())
        return false;
    // The close sequence sends into the void without a word: the operator is leaving.
    if (m_closingSplash)
        return true;
    // One beep for one attempt, however many bytes the command has.
    if (!m_lostBeepThisTurn) {
        m_lostBeepThisTurn = true;
        Beep();
        QTimer::singleShot(0, this, [this] { m_lostBeepThisTurn = false; });
    }
    if (!m_lostNoticeGiven) {
        m_lostNoticeGiven = true;
        AddPaneLines(*ReceiveWindow,
                     QByteArrayLiteral("The port is lost: nothing is being sent until it is back"), Colours::Red);
    }
    return true;
}

void THoofdForm::UpdatePortActions()
{
    if (MenuReinitialisePtc)
        MenuReinitialisePtc->setEnabled(Link->isOpen());
}

void THoofdForm::MenuReinitialisePtcClick()
{
    if (!Link->isOpen())
        return;
    if (terminalState().Connected &&
        !OperatorDialogs::confirm(this, QStringLiteral("Confirm"),
                                  QStringLiteral("A link may be up: re-initialising sends commands that the other "
                                                 "station receives as text. Go on?")))
        return;
    GreetPtc();
    PtcStartup();
    m_ptcStarted = true;
}

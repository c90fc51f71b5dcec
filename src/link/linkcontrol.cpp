// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the port, the start-up's reads, sending under the pauses, what the link tells, and the port
// dialog's run.
#include "link/linkcontrol.h"

#include "app/settings.h"
#include "app/settingsfile.h"
#include "link/linkdialogs.h"
#include "link/linkstatus.h"
#include "link/modeltest.h"
#include "link/ptclink.h"
#include "link/receivepause.h"
#include "platform/beep.h"
#include "platform/commportdriver.h"
#include "platform/portnames.h"
#include "platform/sleep.h"

namespace {
constexpr char CR = 0x0D;
constexpr char XON = 0x11;
constexpr char XOFF = 0x13;

QString latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}
} // namespace

LinkControl::LinkControl(PtcLink& link, ReceivePause& pause, LinkStatus& status, const Settings& settings,
                         LinkDialogs& dialogs, QObject* parent)
    : QObject(parent), m_link(link), m_pause(pause), m_status(status), m_settings(settings), m_dialogs(dialogs)
{
    m_link.setPausedQuery([&pause] { return pause.isPaused(); });
    // The end of a pause shows what was read during it and lets the poll read at its pace again.
    connect(&m_pause, &ReceivePause::resumed, this, [this] {
        DecodeHeldBlock();
        ScheduleReceivePoll();
    });
    connect(&m_link, &PtcLink::blockRead, this, &LinkControl::BlockRead);
    connect(&m_link, &PtcLink::ptcFlowControl, this, &LinkControl::PtcFlowControl);
    connect(&m_link, &PtcLink::lineBroken, this, &LinkControl::TxLineBroken);
    connect(&m_link, &PtcLink::sendStalled, this, &LinkControl::SendStalled);
    connect(&m_link, &PtcLink::portLost, this, &LinkControl::DeviceLost);
    connect(&m_link, &PtcLink::portConnected, this, &LinkControl::NetworkConnected);
    connect(&m_link, &PtcLink::connectFailed, this, &LinkControl::NetworkConnectFailed);
    connect(&m_link, &PtcLink::portNotice, this,
            [this](const QString& text) { emit paneLines(text.toLatin1(), LineColour::Red); });
    ConnectHostMode();
}

LinkControl::~LinkControl() = default;

void LinkControl::ScheduleReceivePoll()
{
    m_link.Reschedule();
}

void LinkControl::ConfigurePort()
{
    const int number = portNumberFromName(latin1(m_portName));
    // A name that is not COM and a digit is taken as the device itself (e.g. /dev/ttyUSB0).
    TCommPortDriver& Poort = m_link.driver();
    if (number > 0)
        Poort.setComPort(number - 1);
    Poort.setDevicePath(
        devicePathForPort(latin1(m_portName), ReadDevicesSection(settingsFilePath(m_settings.ProgramDir))));
    if (!Poort.setComPortSpeed(m_baudValue))
        Poort.setComPortSpeed(TCommPortDriver::DefaultSpeed);
    m_link.setLineLengths(m_settings.WrapLineLength, m_settings.MaxLineLength);
}

void LinkControl::ReopenPort()
{
    // The PTC is told before its port closes; once it is open again it is asked which mode it runs.
    const bool hostMode = HostModeRunning();
    LeaveHostMode(true);
    m_hostModeWanted = hostMode;
    m_link.PortDisconnect();
    m_deviceLostReported = false;
    ConfigurePort();
    // The PTC is not started up again: it may hold a link, and "Re-initialise PTC" is there for it.
    m_pendingOpen = PendingOpen::None;
    if (m_link.PortConnect()) {
        m_portError = false;
        PortOpened();
        ReportLockWarning();
        if (m_hostModeWanted)
            ProbeHostMode();
    } else if (m_link.isConnecting()) {
        m_portError = true;
        m_pendingOpen = PendingOpen::Reopen;
    } else {
        m_portError = true;
        ReportOpenFailure();
        StartPortRetry();
    }
    emit portShown();
    ScheduleReceivePoll();
}

void LinkControl::OpenPoort()
{
    ConfigurePort();

    m_pendingOpen = PendingOpen::None;
    if (!m_link.PortConnect() && m_link.isConnecting()) {
        // The start-up follows the connection (NetworkConnected); until then it is not open.
        m_portError = true;
        m_pendingOpen = PendingOpen::Start;
        return;
    }
    if (!m_link.isOpen()) {
        m_portError = true;
        ReportOpenFailure();
        // It may yet come: an adapter plugged in late, another program letting go of it.
        StartPortRetry();
        return;
    }
    PortOpened();
    GreetPtc();
}

QByteArray LinkControl::PortNotFoundText()
{
    // No restart is needed: the port is tried again once a second, and the port dialog applies at once.
    return QByteArrayLiteral(
        "Serial Port not found !\r\nUse the Configuration Menu\r\nor change Com Port in ini file.\r\n");
}

void LinkControl::ReportOpenFailure()
{
    QByteArray text = PortNotFoundText();
    text.chop(2); // the reason follows on the next line, in its own colour
    emit paneLines(text, LineColour::Blue);
    emit paneLines(m_link.driver().lastError().toLatin1(), LineColour::Red);
}

void LinkControl::GreetPtc()
{
    if (m_settings.MaildropOn)
        return;
    ZendNaarPtc(QByteArray(1, CR));
    DummiRead();
    if (!m_ptcReply.isEmpty()) {
        emit paneLines(QByteArrayLiteral("Serial Port Ok"), LineColour::Blue);
        emit paneCleared();
    } else {
        emit paneCleared();
        emit paneFontPointSize(10);
        for (const QByteArray& line : {QByteArray(), QByteArrayLiteral("ERROR !"), QByteArray(),
                                       QByteArrayLiteral("PTC not switched on or\r\nserial cable not connected !")})
            emit paneLines(line, LineColour::Red);
    }
}

void LinkControl::ReportLockWarning()
{
    const QString warning = m_link.driver().takeLockWarning();
    if (!warning.isEmpty())
        emit paneLines(warning.toLatin1(), LineColour::Red);
}

void LinkControl::ZendNaarPtc(const QByteArray& text)
{
    if (RefuseSendWhileLost())
        return;
    // The limits may have changed since the last line (the word-wrap dialog).
    m_link.setLineLengths(m_settings.WrapLineLength, m_settings.MaxLineLength);
    if (!HostModeRunning()) {
        m_link.Send(text);
        return;
    }
    // In host mode the changeover is a command of its own, in its place among the text.
    qsizetype start = 0;
    for (qsizetype at = text.indexOf('\x19'); at >= 0; at = text.indexOf('\x19', start)) {
        m_link.Send(text.sliced(start, at - start));
        HostCommand(QByteArrayLiteral("%O"));
        start = at + 1;
    }
    m_link.Send(text.sliced(start));
}

void LinkControl::TxLineBroken()
{
    emit transmitPaneLine(QString());
}

void LinkControl::SendCTRL(quint8 code)
{
    const char letter = static_cast<char>(static_cast<quint8>(code + 64));
    emit transmitPaneLine(QStringLiteral("CTRL-") + QChar::fromLatin1(letter));
    // In host mode the polls do what XON and XOFF do: the pause below holds them.
    if (!HostModeRunning() || (code != XON && code != XOFF))
        ZendNaarPtc(QByteArray(1, static_cast<char>(code)));
    if (code == XOFF) {
        m_pause.hold(ReceivePause::Reason::Timers);
        emit xonLightChanged(true);
    } else if (code == XON) {
        // What was read while the operator held the PTC is shown now, not with the next block.
        m_pause.release(ReceivePause::Reason::Timers);
        emit xonLightChanged(false);
    }
}

void LinkControl::LeesV24Poort()
{
    // The block comes back through blockRead, which decodes it.
    m_link.LeesV24Poort();
}

void LinkControl::PtcFlowControl(bool xoff)
{
    if (xoff)
        Beep();
    emit xonLightChanged(xoff);
}

void LinkControl::BlockRead(const QByteArray& block)
{
    if (m_probing)
        m_probeAnswered = true;
    // Read during a pause (a file transmission looks for the PTC's XON and XOFF): kept, and shown
    // when the pause ends.
    if (m_pause.holds(ReceivePause::Reason::Timers)) {
        m_heldReceived += block;
        return;
    }
    DecodeHeldBlock();
    emit blockReceived(block);
}

void LinkControl::DecodeHeldBlock()
{
    // Decoded in blocks of the usual size, so every per-block rule sees what it would have seen.
    while (!m_heldReceived.isEmpty() && !m_pause.holds(ReceivePause::Reason::Timers)) {
        const QByteArray block = m_heldReceived.left(2048);
        m_heldReceived.remove(0, block.size());
        emit blockReceived(block);
    }
}

void LinkControl::DummiRead()
{
    m_ptcReply.clear();
    // What was sent before the wait is on the line during it.
    m_link.Drain();
    Sleep(200);
    m_ptcReply = m_link.ReadReply();
    ApplyModelTest();
}

void LinkControl::ApplyModelTest()
{
    quint8 type = m_status.ptcType();
    const ModelTestResult result = ::ApplyModelTest(m_ptcReply, type, m_biosMode);
    m_status.setPtcType(type);
    if (result.startTimers)
        StartTimers();
}

int LinkControl::WaitForData()
{
    return m_link.WaitForData();
}

void LinkControl::StopTimers()
{
    m_pause.hold(ReceivePause::Reason::Timers);
}

void LinkControl::StartTimers()
{
    m_pause.release(ReceivePause::Reason::Timers);
}

void LinkControl::PurgePort()
{
    // Nothing received is thrown away: what waits now is read and decoded first (during a pause
    // it stays for later). Only the port's output queue towards the PTC is dropped.
    if (!m_pause.isPaused()) {
        DecodeHeldBlock();
        // What arrives meanwhile is the poll's.
        for (int left = m_link.PortWaiting(); left > 0;) {
            const qsizetype read = m_link.LeesV24Poort().size();
            if (read == 0)
                break;
            left -= int(read);
        }
    }
    m_link.Purge();
    ScheduleReceivePoll();
}

void LinkControl::SendStalled(qsizetype bytesNotSent)
{
    emit paneLines("The PTC does not take data: " + QByteArray::number(bytesNotSent) + " bytes not sent",
                   LineColour::Red);
    emit transmissionsMustStop();
}

void LinkControl::MenuComPortClick()
{
    StopTimers();
    m_dialogs.showPortDialog();
    // The dialog opens no port; the error is the one left by the open at start-up. A network port
    // still connecting has no error yet: its failure is reported when it comes.
    if (m_portError && !m_link.isConnecting())
        m_dialogs.warn(QStringLiteral("Warning"), QStringLiteral("Port ERROR"));
    emit portShown();
}

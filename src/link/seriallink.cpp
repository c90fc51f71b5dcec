// The window's side of the serial link: opening the port, the start-up's reads, and what the link
// tells that the window shows.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/terminalstate.h"
#include "link/modeltest.h"
#include "link/ptclink.h"
#include "platform/beep.h"
#include "platform/commportdriver.h"
#include "platform/portnames.h"
#include "platform/sleep.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include "receive/panelines.h"

#include <QLabel>

namespace {
constexpr char CR = 0x0D;
constexpr char XON = 0x11;
constexpr char XOFF = 0x13;

QString latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}
} // namespace

void THoofdForm::ConfigurePort()
{
    const TerminalState& t = terminalState();
    const int number = portNumberFromName(latin1(t.PortName));
    // A name that is not COM and a digit is taken as the device itself (e.g. /dev/ttyUSB0).
    TCommPortDriver& Poort = Link->driver();
    if (number > 0)
        Poort.setComPort(number - 1);
    Poort.setDevicePath(
        devicePathForPort(latin1(t.PortName), ReadDevicesSection(settingsFilePath(settings().ProgramDir))));
    if (!Poort.setComPortSpeed(t.BaudValue))
        Poort.setComPortSpeed(TCommPortDriver::DefaultSpeed);
    Link->setLineLengths(settings().WrapLineLength, settings().MaxLineLength);
}

void THoofdForm::ReopenPort()
{
    TerminalState& t = terminalState();
    Link->PortDisconnect();
    m_deviceLostReported = false;
    ConfigurePort();
    // The PTC is not started up again: it may hold a link, and "Re-initialise PTC" is there for it.
    if (Link->PortConnect()) {
        t.PortError = false;
        PortOpened();
        ReportLockWarning();
    } else {
        t.PortError = true;
        AddPaneLines(*ReceiveWindow, QByteArrayLiteral("Serial Port not found !"), Colours::Blue);
        AddPaneLines(*ReceiveWindow, Link->driver().lastError().toLatin1(), Colours::Red);
        StartPortRetry();
    }
    ShowPortPane();
    ScheduleReceivePoll();
}

void THoofdForm::OpenPoort()
{
    TerminalState& t = terminalState();
    ConfigurePort();

    if (!Link->PortConnect()) {
        t.PortError = true;
        AddPaneLines(*ReceiveWindow,
                     QByteArrayLiteral("Serial Port not found !\r\nUse the Configuration Menu\r\nor change Com Port in "
                                       "ini file,\r\nand RESTART Varnek !"),
                     Colours::Blue);
        // The reason the system gave, on a line of its own.
        AddPaneLines(*ReceiveWindow, Link->driver().lastError().toLatin1(), Colours::Red);
        // It may yet come: an adapter plugged in late, another program letting go of it.
        StartPortRetry();
        return;
    }
    PortOpened();
    GreetPtc();
}

void THoofdForm::GreetPtc()
{
    TerminalState& t = terminalState();
    if (settings().MaildropOn)
        return;
    ZendNaarPtc(QByteArray(1, CR));
    DummiRead();
    if (!t.PtcReply.isEmpty()) {
        AddPaneLines(*ReceiveWindow, QByteArrayLiteral("Serial Port Ok"), Colours::Blue);
        ReceiveWindow->clear();
    } else {
        ReceiveWindow->clear();
        QFont font = ReceiveWindow->font();
        font.setPointSize(10);
        ReceiveWindow->setFont(font);
        for (const QByteArray& line : {QByteArray(), QByteArrayLiteral("ERROR !"), QByteArray(),
                                       QByteArrayLiteral("PTC not switched on or\r\nserial cable not connected !")})
            AddPaneLines(*ReceiveWindow, line, Colours::Red);
    }
}

void THoofdForm::ReportLockWarning()
{
    const QString warning = Link->driver().takeLockWarning();
    if (!warning.isEmpty())
        AddPaneLines(*ReceiveWindow, warning.toLatin1(), Colours::Red);
}

void THoofdForm::ZendNaarPtc(const QByteArray& text)
{
    if (RefuseSendWhileLost())
        return;
    // The limits may have changed since the last line (the word-wrap dialog).
    Link->setLineLengths(settings().WrapLineLength, settings().MaxLineLength);
    Link->ZendNaarPtc(text);
}

void THoofdForm::TxLineBroken()
{
    TransmitWindow->AppendLine(QString());
    terminalState().TxWrapped = true;
}

void THoofdForm::SendCTRL(quint8 code)
{
    const char letter = static_cast<char>(static_cast<quint8>(code + 64));
    TransmitWindow->AppendLine(QStringLiteral("CTRL-") + QChar::fromLatin1(letter));
    ZendNaarPtc(QByteArray(1, static_cast<char>(code)));
    if (code == XOFF) {
        terminalState().TimersStopped = true;
        ShowXonState(true);
    } else if (code == XON) {
        terminalState().TimersStopped = false;
        ShowXonState(false);
    }
}

void THoofdForm::ShowXonState(bool xoff)
{
    if (xoff) {
        XOnLed->setText(QStringLiteral("XOff"));
        SetPaneColours(XOnLed, Colours::Red, Colours::White);
    } else {
        XOnLed->setText(QStringLiteral("XOn"));
        SetPaneColours(XOnLed, Colours::Lime, Colours::Black);
    }
}

void THoofdForm::LeesV24Poort()
{
    // The block comes back through blockRead, which decodes it.
    Link->LeesV24Poort();
}

void THoofdForm::PtcFlowControl(bool xoff)
{
    if (xoff)
        Beep();
    ShowXonState(xoff);
}

void THoofdForm::BlockRead(const QByteArray& block)
{
    // Read during a pause (a file transmission looks for the PTC's XON and XOFF): kept, and shown
    // when the pause ends.
    if (terminalState().TimersStopped) {
        m_heldReceived += block;
        return;
    }
    DecodeHeldBlock();
    V24Schryf(block);
}

void THoofdForm::DecodeHeldBlock()
{
    TerminalState& t = terminalState();
    // Decoded in blocks of the usual size, so every per-block rule sees what it would have seen.
    while (!m_heldReceived.isEmpty() && !t.TimersStopped) {
        const QByteArray block = m_heldReceived.left(2048);
        m_heldReceived.remove(0, block.size());
        V24Schryf(block);
    }
}

void THoofdForm::DummiRead()
{
    TerminalState& t = terminalState();
    t.PtcReply.clear();
    // What was sent before the wait is on the line during it.
    Link->Drain();
    Sleep(200);
    t.PtcReply = Link->ReadReply();
    ApplyModelTest();
}

void THoofdForm::ApplyModelTest()
{
    TerminalState& t = terminalState();
    const ModelTestResult result = ::ApplyModelTest(t.PtcReply, t.PtcType, t.BiosMode);
    if (result.startTimers)
        StartTimers();
}

int THoofdForm::WaitForData()
{
    return Link->WaitForData();
}

void THoofdForm::StopTimers()
{
    terminalState().TimersStopped = true;
}

void THoofdForm::StartTimers()
{
    terminalState().TimersStopped = false;
    DecodeHeldBlock();
    ScheduleReceivePoll();
}

void THoofdForm::PurgePort()
{
    // Nothing received is thrown away: what waits now is read and decoded first (during a pause
    // it stays for later). Only the port's output queue towards the PTC is dropped.
    const TerminalState& t = terminalState();
    if (!t.ScrollBack && !t.TimersStopped && !t.MenuOpen) {
        DecodeHeldBlock();
        // What arrives meanwhile is the poll's.
        for (int left = Link->PortWaiting(); left > 0;) {
            const qsizetype read = Link->LeesV24Poort().size();
            if (read == 0)
                break;
            left -= int(read);
        }
    }
    Link->Purge();
    ScheduleReceivePoll();
}

void THoofdForm::SendStalled(qsizetype bytesNotSent)
{
    AddPaneLines(*ReceiveWindow,
                 "The PTC does not take data: " + QByteArray::number(bytesNotSent) + " bytes not sent",
                 Colours::Red);
    StopTransmissions(true);
}

// The single path to the PTC and the reads from it.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/terminalstate.h"
#include "link/linecounter.h"
#include "link/modeltest.h"
#include "platform/beep.h"
#include "platform/commportdriver.h"
#include "platform/portnames.h"
#include "platform/sleep.h"
#include "transmit/transmitwindow.h"
#include "ui/vkrichedit.h"

#include "receive/panelines.h"

#include <QLabel>

#include <termios.h>

namespace {
constexpr char CR = 0x0D;
constexpr char XON = 0x11;
constexpr char XOFF = 0x13;
constexpr int FlowControlThreshold = 1000;

QString latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}
} // namespace

void THoofdForm::OpenPoort()
{
    TerminalState& t = terminalState();
    const int number = portNumberFromName(latin1(t.PortName));
    // A name that is not COM and a digit is taken as the device itself (e.g. /dev/ttyUSB0).
    if (number > 0)
        Poort->setComPort(number - 1);
    Poort->setDevicePath(
        devicePathForPort(latin1(t.PortName), ReadDevicesSection(settingsFilePath(settings().ProgramDir))));
    if (!Poort->setComPortSpeed(t.BaudValue))
        Poort->setComPortSpeed(TCommPortDriver::DefaultSpeed);

    if (!Poort->PortConnect()) {
        t.PortError = true;
        AddPaneLines(*ReceiveWindow,
                     QByteArrayLiteral("Serial Port not found !\r\nUse the Configuration Menu\r\nor change Com Port in "
                                       "ini file,\r\nand RESTART Varnek !"),
                     Colours::Blue);
        // The reason the system gave, on a line of its own.
        AddPaneLines(*ReceiveWindow, Poort->lastError().toLatin1(), Colours::Red);
        return;
    }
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

void THoofdForm::ZendNaarPtc(const QByteArray& text)
{
    TerminalState& t = terminalState();
    for (const char c : text) {
        BepaalAantalKarakters(CountSent, c);
        // One write per byte keeps the line counter and the inserted breaks exact.
        Poort->PortSend(QByteArray(1, c));
        if (t.TxWrapPending) {
            TransmitWindow->AppendLine(QString());
            Poort->PortSend(QByteArray(1, CR));
            t.TxWrapPending = false;
            t.TxWrapped = true;
        }
    }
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
    RepaintNow(XOnLed);
}

void THoofdForm::LeesV24Poort()
{
    TerminalState& t = terminalState();
    t.RxData.clear();
    t.RxCount = 512;
    if (Poort->PortWaiting() > 0)
        t.RxData = Poort->PortRead(t.RxCount);
    const bool xoff = t.RxData.contains(XOFF);
    const bool xon = t.RxData.contains(XON);
    if (xoff) {
        t.PtcXoff = true;
        Beep();
        ShowXonState(true);
    }
    // Both in one read: XON wins, whatever their order.
    if (xon) {
        t.PtcXoff = false;
        ShowXonState(false);
    }
}

void THoofdForm::DummiRead()
{
    TerminalState& t = terminalState();
    t.PtcReply.clear();
    Sleep(200);
    while (Poort->PortWaiting() > 0) {
        t.RxCount = 2048;
        t.PtcReply = Poort->PortRead(t.RxCount);
    }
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
    int waiting = Poort->PortWaiting();
    if (waiting > 0)
        return waiting;
    for (int i = 0; i < 201; ++i) {
        Sleep(1);
        waiting = Poort->PortWaiting();
        if (waiting > 0)
            return waiting;
    }
    return waiting;
}

void THoofdForm::StopTimers()
{
    terminalState().TimersStopped = true;
}

void THoofdForm::StartTimers()
{
    terminalState().TimersStopped = false;
    ScheduleReceivePoll();
}

void THoofdForm::FlowControlTowardsPtc(int waiting)
{
    TerminalState& t = terminalState();
    if (waiting > FlowControlThreshold) {
        if (!t.XoffSent)
            ZendNaarPtc(QByteArray(1, XOFF));
        t.XoffSent = true;
    } else {
        if (t.XoffSent)
            ZendNaarPtc(QByteArray(1, XON));
        t.XoffSent = false;
    }
}

void THoofdForm::PurgePort()
{
    // Nothing received is thrown away: what waits now is read and decoded first (during a pause
    // it stays for the poll). Only the kernel's queue towards the PTC is dropped.
    const TerminalState& t = terminalState();
    if (!t.ScrollBack && !t.TimersStopped && !t.MenuOpen) {
        DecodeHeldBlock();
        // What arrives meanwhile is the poll's.
        for (int left = Poort->PortWaiting(); left > 0;) {
            LeesV24Poort();
            const int read = int(terminalState().RxData.size());
            V24Schryf();
            if (read == 0)
                break;
            left -= read;
        }
    }
    if (Poort->fd() >= 0)
        tcflush(Poort->fd(), TCOFLUSH);
    ScheduleReceivePoll();
}

void THoofdForm::DeviceLost(const QString& reason)
{
    if (m_deviceLostReported)
        return;
    m_deviceLostReported = true;
    terminalState().PortError = true;
    AddPaneLines(*ReceiveWindow, reason.toLatin1(), Colours::Red);
    ScheduleReceivePoll();
}

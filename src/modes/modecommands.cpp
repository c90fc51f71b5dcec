// The operator's commands that change what the PTC does. None waits for an answer: the PTC's reply
// and its status byte come back through the receive road.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "platform/sleep.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>

namespace {
constexpr char ESC = '\x1b';
constexpr char CR = '\r';

QByteArray command(const char* text)
{
    return ESC + QByteArray(text) + CR;
}
} // namespace

void THoofdForm::UnprotoClick(int speed)
{
    ZendNaarPtc("U " + QByteArray::number(speed) + CR);
}

void THoofdForm::PactorUnproClick()
{
    UnprotoClick(1);
    terminalState().MenuOpen = false;
}

void THoofdForm::SwitchListenOn()
{
    terminalState().ModeStatus = "LISTEN";
    ZendNaarPtc(QByteArrayLiteral("L 1\r"));
}

void THoofdForm::SwitchListenOff()
{
    terminalState().ModeStatus = "STANDBY";
    ZendNaarPtc(QByteArrayLiteral("L 0\r"));
    // The PTC's reply to "L 0" is not for the operator.
    DummiRead();
}

void THoofdForm::MenuStandbyClick()
{
    TerminalState& t = terminalState();
    ScrollNaarEnd();
    if (t.ModeStatus == "LISTEN")
        SwitchListenOff();
    if (t.Connected) {
        ClearTransmitBufferClick();
        MenuDisconnectClick();
    } else {
        ZendNaarPtc(command("DD"));
    }
    Sleep(500);
    t.MenuOpen = false;
}

void THoofdForm::MenuToggleListenClick()
{
    // The Z80 PTC first needs a lone ESC to leave what it is doing.
    if (terminalState().PtcType == 1)
        ZendNaarPtc(QByteArray(1, ESC));
    MenuStandbyClick();
    SwitchListenOn();
}

void THoofdForm::MenuDisconnectClick()
{
    TerminalState& t = terminalState();
    // The PTC can only end the link from the sending side.
    if (!t.DirectionBit)
        MenuChangeOverClick();
    if (t.PtcType == 1)
        ZendNaarPtc(QByteArray(1, '\x04'));
    else
        ZendNaarPtc(command("D"));
    ScrollNaarEnd();
    t.MenuOpen = false;
}

void THoofdForm::MenuHardDisconnectClick()
{
    TerminalState& t = terminalState();
    ZendNaarPtc(command("DD"));
    ScrollNaarEnd();
    t.Connected = false;
    t.MenuOpen = false;
}

void THoofdForm::MenuChangeOverClick()
{
    TerminalState& t = terminalState();
    if (t.Connected)
        ZendNaarPtc(QByteArrayLiteral("\r\x19\r"));
    TransmitWindow->AppendLine(QString());
    t.MenuOpen = false;
}

void THoofdForm::PactorDuplexClick()
{
    TerminalState& t = terminalState();
    if (t.DuplexOn) {
        ZendNaarPtc(command("Pd 0"));
        t.DuplexOn = false;
    } else {
        ZendNaarPtc(command("Pd 1"));
        t.DuplexOn = true;
    }
}

void THoofdForm::Pactor3ButtonClick()
{
    TerminalState& t = terminalState();
    if (!t.PactorLevel3) {
        ZendNaarPtc(command("Myl 3"));
        t.PactorLevel3 = true;
        Pactor3Button->setText(QStringLiteral("Pt II"));
        Pactor3Button->setToolTip(QStringLiteral("Switch to Pactor 2"));
    } else {
        ZendNaarPtc(command("Myl 2"));
        t.PactorLevel3 = false;
        Pactor3Button->setText(QStringLiteral("Pt III"));
        Pactor3Button->setToolTip(QStringLiteral("Switch to Pactor 3"));
    }
    t.MenuOpen = false;
}

void THoofdForm::Sub_MenuMessagesOnScreenOnClick()
{
    settings().MessagesOnScreen = true;
    Sub_MenuMessagesOnScreenOn->setChecked(true);
    Sub_MenuMessagesOnScreenOff->setChecked(false);
}

void THoofdForm::Sub_MenuMessagesOnScreenOffClick()
{
    settings().MessagesOnScreen = false;
    Sub_MenuMessagesOnScreenOn->setChecked(false);
    Sub_MenuMessagesOnScreenOff->setChecked(true);
}

void THoofdForm::Sub_MenuPtcOnClick()
{
    settings().LeavePtcActive = true;
    Sub_MenuPtcOn->setChecked(true);
    Sub_MenuPtcOff->setChecked(false);
}

void THoofdForm::Sub_MenuPtcOffClick()
{
    settings().LeavePtcActive = false;
    Sub_MenuPtcOn->setChecked(false);
    Sub_MenuPtcOff->setChecked(true);
}

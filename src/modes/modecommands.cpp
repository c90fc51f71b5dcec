// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's commands that change what the PTC does. None waits for an answer: the PTC's reply
// and its status byte come back through the receive road.
#include "modes/modecommands.h"

#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "platform/sleep.h"
#include "receive/housekeeping.h"
#include "receive/terminalcontext.h"
#include "transmit/transmitpath.h"
#include "widgets/transmitwindow.h"

#include <QAbstractButton>
#include <QAction>

namespace {
// Turns the operator's clicks into commands for the PTC and keeps the program's own picture of the
// link in step. Most handlers first ask whether host mode is running: if so a bare command goes
// through HostCommand, otherwise the terminal form goes through ZendNaarPtc with its CR. Mode,
// duplex and level are recorded in the shared LinkStatus as soon as the command is handed over,
// and later clicks decide by those records. Many handlers end by releasing the Menu hold on
// reception, also when nothing was sent.
constexpr char ESC = '\x1b';
constexpr char CR = '\r';

// Builds the terminal form of a command: "DD" becomes the four bytes ESC, D, D, CR. The QByteArray
// around the text is needed, because a char added to a plain pointer would move the pointer
// instead of joining the two.
QByteArray command(const char* text)
{
    return ESC + QByteArray(text) + CR;
}
} // namespace

// Only references are kept, also inside the copied Switches, so everything passed in must outlive
// this object.
ModeCommands::ModeCommands(const TerminalContext& context, TTransmitWindow& transmitPane, QAbstractButton& levelButton,
                           const Switches& switches)
    : m_linkControl(context.link), m_housekeeping(context.housekeeping), m_transmit(context.transmit),
      m_settings(context.settings),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_transmitPane(transmitPane),
      m_levelButton(levelButton), m_switches(switches)
{
}

// Speed 1 sends "U 1" and CR, without the leading ESC that command() adds. The Menu hold is left
// to the caller, as PactorUnproClick shows.
void ModeCommands::UnprotoClick(int speed)
{
    m_linkControl.ZendNaarPtc("U " + QByteArray::number(speed) + CR);
}

void ModeCommands::PactorUnproClick()
{
    UnprotoClick(1);
    m_pause.release(ReceivePause::Reason::Menu);
}

void ModeCommands::SwitchListenOn()
{
    // MenuStandbyClick and MenuToggleListenClick compare this exact text to tell whether listen is
    // on, so a change of wording has to be made there too.
    m_linkStatus.setModeStatus("LISTEN");
    if (m_linkControl.HostModeRunning()) {
        m_linkControl.HostCommand(QByteArrayLiteral("%L1"));
        return;
    }
    m_linkControl.ZendNaarPtc(QByteArrayLiteral("L 1\r"));
}

void ModeCommands::SwitchListenOff()
{
    m_linkStatus.setModeStatus("STANDBY");
    if (m_linkControl.HostModeRunning()) {
        m_linkControl.HostCommand(QByteArrayLiteral("%L0"));
        return;
    }
    m_linkControl.ZendNaarPtc(QByteArrayLiteral("L 0\r"));
    // The PTC's reply to "L 0" is not for the operator.
    m_linkControl.DummiRead();
}

void ModeCommands::MenuStandbyClick()
{
    m_housekeeping.ScrollNaarEnd();
    if (m_linkStatus.modeStatus() == "LISTEN")
        SwitchListenOff();
    // Clearing the transmit buffer comes before the disconnect. Without a connection there is no
    // turn to hand over, and the terminal form of DD is sent instead.
    if (m_linkStatus.connected()) {
        m_transmit.ClearTransmitBufferClick();
        MenuDisconnectClick();
    } else {
        m_linkControl.ZendNaarPtc(command("DD"));
    }
    Sleep(500);
    m_pause.release(ReceivePause::Reason::Menu);
}

void ModeCommands::MenuToggleListenClick()
{
    // Host mode has no standby to pass through: listen goes on and off as the command says.
    if (m_linkControl.HostModeRunning()) {
        if (m_linkStatus.modeStatus() == "LISTEN")
            SwitchListenOff();
        else
            SwitchListenOn();
        return;
    }
    // The Z80 PTC first needs a lone ESC to leave what it is doing.
    if (m_linkStatus.ptcType() == 1)
        m_linkControl.ZendNaarPtc(QByteArray(1, ESC));
    // Standby switches listen off first when it was on, so the status passes through STANDBY and
    // ends as LISTEN.
    MenuStandbyClick();
    SwitchListenOn();
}

void ModeCommands::MenuDisconnectClick()
{
    // Host mode takes the disconnect whichever side is sending, so this branch returns before the
    // change-over below.
    if (m_linkControl.HostModeRunning()) {
        m_linkControl.HostCommand(QByteArrayLiteral("D"));
        m_housekeeping.ScrollNaarEnd();
        m_pause.release(ReceivePause::Reason::Menu);
        return;
    }
    // The PTC can only end the link from the sending side.
    if (!m_linkStatus.directionBit())
        MenuChangeOverClick();
    // Type 1 gets the single byte 0x04 here, while other types get ESC, D, CR.
    if (m_linkStatus.ptcType() == 1)
        m_linkControl.ZendNaarPtc(QByteArray(1, '\x04'));
    else
        m_linkControl.ZendNaarPtc(command("D"));
    m_housekeeping.ScrollNaarEnd();
    m_pause.release(ReceivePause::Reason::Menu);
}

void ModeCommands::MenuHardDisconnectClick()
{
    if (m_linkControl.HostModeRunning())
        m_linkControl.HostCommand(QByteArrayLiteral("DD"));
    else
        m_linkControl.ZendNaarPtc(command("DD"));
    m_housekeeping.ScrollNaarEnd();
    // The link counts as ended at once, without waiting for the PTC. MenuDisconnectClick leaves
    // this flag alone.
    m_linkStatus.setConnected(false);
    m_pause.release(ReceivePause::Reason::Menu);
}

// Also called by MenuDisconnectClick when the other side is sending. Without a connection no
// command goes out, but the transmit window still gets its empty line and the hold is released.
void ModeCommands::MenuChangeOverClick()
{
    if (m_linkStatus.connected() && m_linkControl.HostModeRunning())
        m_linkControl.HostCommand(QByteArrayLiteral("%O"));
    else if (m_linkStatus.connected())
        m_linkControl.ZendNaarPtc(QByteArrayLiteral("\r\x19\r"));
    m_transmitPane.AppendLine(QString());
    m_pause.release(ReceivePause::Reason::Menu);
}

void ModeCommands::PactorDuplexClick()
{
    // The recorded flag alone picks the command: with duplex on, "Pd 0" is sent and the flag
    // cleared, so the next click sends "Pd 1".
    if (m_linkStatus.duplex()) {
        m_linkControl.ZendNaarPtc(command("Pd 0"));
        m_linkStatus.setDuplex(false);
    } else {
        m_linkControl.ZendNaarPtc(command("Pd 1"));
        m_linkStatus.setDuplex(true);
    }
}

void ModeCommands::Pactor3ButtonClick()
{
    if (!m_linkStatus.pactorLevel3()) {
        m_linkControl.ZendNaarPtc(command("Myl 3"));
        m_linkStatus.setPactorLevel3(true);
        // The button names the level that the next click brings, not the one in use: after "Myl 3"
        // it reads "Pt II".
        m_levelButton.setText(QStringLiteral("Pt II"));
        m_levelButton.setToolTip(QStringLiteral("Switch to Pactor 2"));
    } else {
        m_linkControl.ZendNaarPtc(command("Myl 2"));
        m_linkStatus.setPactorLevel3(false);
        m_levelButton.setText(QStringLiteral("Pt III"));
        m_levelButton.setToolTip(QStringLiteral("Switch to Pactor 3"));
    }
    m_pause.release(ReceivePause::Reason::Menu);
}

void ModeCommands::Sub_MenuMessagesOnScreenOnClick()
{
    // The setting and both menu entries change together, so that exactly one entry of the pair is
    // ticked and it agrees with the setting.
    m_settings.MessagesOnScreen = true;
    m_switches.messagesOnScreenOn.setChecked(true);
    m_switches.messagesOnScreenOff.setChecked(false);
}

void ModeCommands::Sub_MenuMessagesOnScreenOffClick()
{
    m_settings.MessagesOnScreen = false;
    m_switches.messagesOnScreenOn.setChecked(false);
    m_switches.messagesOnScreenOff.setChecked(true);
}

void ModeCommands::Sub_MenuPtcOnClick()
{
    m_settings.LeavePtcActive = true;
    m_switches.leavePtcActiveOn.setChecked(true);
    m_switches.leavePtcActiveOff.setChecked(false);
}

void ModeCommands::MenuBreakInClick()
{
    if (m_linkStatus.connected())
        m_linkControl.HostCommand(QByteArrayLiteral("%I"));
    m_pause.release(ReceivePause::Reason::Menu);
}

void ModeCommands::Sub_MenuHostModeOnClick()
{
    // This is the stored choice only. The command handlers ask HostModeRunning() instead, so the
    // setting does not by itself change the form in which they send.
    m_settings.HostMode = true;
    m_switches.hostModeOn.setChecked(true);
    m_switches.hostModeOff.setChecked(false);
    m_linkControl.EnterHostMode();
}

void ModeCommands::Sub_MenuHostModeOffClick()
{
    m_settings.HostMode = false;
    m_switches.hostModeOn.setChecked(false);
    m_switches.hostModeOff.setChecked(true);
    m_linkControl.LeaveHostMode(false);
}

void ModeCommands::Sub_MenuPtcOffClick()
{
    m_settings.LeavePtcActive = false;
    m_switches.leavePtcActiveOn.setChecked(false);
    m_switches.leavePtcActiveOff.setChecked(true);
}

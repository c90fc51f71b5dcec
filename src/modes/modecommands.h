// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;
class QAction;
class Housekeeping;
class LinkControl;
class TransmitPath;
struct Settings;
struct TerminalContext;
class LinkStatus;
class ReceivePause;
class TTransmitWindow;

// The operator's commands that change what the PTC does: listen, standby, unproto, disconnect,
// change-over, duplex and level, and the two switches of the Configuration menu that go with them.
// None waits for an answer: the PTC's reply and its status byte come back through the receive road.
class ModeCommands final
{
public:
    struct Switches
    {
        QAction& messagesOnScreenOn;
        QAction& messagesOnScreenOff;
        QAction& leavePtcActiveOn;
        QAction& leavePtcActiveOff;
        QAction& hostModeOn;
        QAction& hostModeOff;
    };
    ModeCommands(const TerminalContext& context, TTransmitWindow& transmitPane, QAbstractButton& levelButton,
                 const Switches& switches);

    void UnprotoClick(int speed);
    void PactorUnproClick();
    void SwitchListenOn();
    void SwitchListenOff();
    void MenuStandbyClick();
    void MenuToggleListenClick();
    void MenuDisconnectClick();
    void MenuHardDisconnectClick();
    void MenuChangeOverClick();
    void PactorDuplexClick();
    void Pactor3ButtonClick();
    void Sub_MenuMessagesOnScreenOnClick();
    void Sub_MenuMessagesOnScreenOffClick();
    void Sub_MenuPtcOnClick();
    void Sub_MenuPtcOffClick();
    // Switched while running, host mode is entered or left at once.
    void Sub_MenuHostModeOnClick();
    void Sub_MenuHostModeOffClick();
    // Host mode only: the PTC breaks in on the other station's turn.
    void MenuBreakInClick();

private:
    LinkControl& m_linkControl;
    Housekeeping& m_housekeeping;
    TransmitPath& m_transmit;
    Settings& m_settings;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    TTransmitWindow& m_transmitPane;
    QAbstractButton& m_levelButton;
    Switches m_switches;
};

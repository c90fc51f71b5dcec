// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calling commands built on the terminal's owners, for the tests of calling and of the heard list.

#include "app/settings.h"
#include "link/linkcontrol.h"
#include "modes/calling.h"
#include "modes/connectform.h"
#include "modes/listconnectform.h"
#include "modes/modecommands.h"
#include "owners.h"
#include "receive/heardlist.h"
#include "receive/heardstations.h"
#include "receive/streamdecoder.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QButtonGroup>

namespace TestSupport {

// The calling commands on the mode commands, the transmit path and the heard list, with the mode
// buttons they check (one of a group, as on the tool bar), their two dialogs wired to the link, and
// the heard list fed by the decoder.
struct CallingCommands
{
    explicit CallingCommands(const Owners::Options& options = {}) : owners(options)
    {
        for (QAction* a : {&messagesOn, &messagesOff, &ptcOn, &ptcOff})
            a->setCheckable(true);
        for (TVkSpeedButton* b : {&standbyButton, &listenButton, &unproButton}) {
            b->setCheckable(true);
            modeButtons.addButton(b);
        }
        LinkControl& link = owners.linkControl();
        QObject::connect(&connectForm, &TConnectForm::startTimersRequested, &link, &LinkControl::StartTimers);
        QObject::connect(&listConnectForm, &TListConnectForm::stopTimersRequested, &link, &LinkControl::StopTimers);
        QObject::connect(&listConnectForm, &TListConnectForm::startTimersRequested, &link, &LinkControl::StartTimers);
        calling.setDialogs(connectForm, listConnectForm);
        heardStations.ownCall = [] { return settings().MyCall; };
        owners.decoder().setReceivedTextTap(&heardStations);
        owners.takeSent();
    }
    ~CallingCommands() { owners.decoder().setReceivedTextTap(nullptr); }
    CallingCommands(const CallingCommands&) = delete;
    CallingCommands& operator=(const CallingCommands&) = delete;
    Owners owners;
    TVkSpeedButton levelButton;
    QAction messagesOn, messagesOff, ptcOn, ptcOff, hostModeOn, hostModeOff;
    ModeCommands modes{owners.context(), owners.transmitPane(), levelButton,
                       ModeCommands::Switches{messagesOn, messagesOff, ptcOn, ptcOff, hostModeOn, hostModeOff}};
    HeardList heard;
    // Fed with what the decoder receives, as in the terminal.
    HeardStations heardStations{heard};
    TVkSpeedButton standbyButton, listenButton, unproButton;
    QButtonGroup modeButtons;
    QAction callAStation;
    Calling calling{owners.context(), modes, heard,
                    Calling::Controls{owners.host(), unproButton, callAStation}};
    TConnectForm connectForm{&owners.host()};
    TListConnectForm listConnectForm{settings(), &owners.host()};
};

} // namespace TestSupport

// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs exist from start to end and are shown when needed; they are created in a fixed order.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/fileexistsform.h"
#include "files/filecommands.h"
#include "files/receivelogcontrol.h"
#include "logbook/logbookcontroller.h"
#include "ui/comportdialog.h"
#include "link/linkcontrol.h"
#include "ui/wordwrapform.h"
#include "modes/connectform.h"
#include "modes/calling.h"
#include "modes/listconnectform.h"
#include "modes/owncall.h"
#include "modes/yourcallform.h"
#include "ui/windowlinkdialogs.h"

#include <QAction>

void THoofdForm::CreateDialogs()
{
    m_connectForm = new TConnectForm(this);
    connect(m_connectForm, &TConnectForm::startTimersRequested, m_linkControl, &LinkControl::StartTimers);

    m_fileBestaatForm = new TFileBestaatForm(this);
    m_receiveLog->setDialog(*m_fileBestaatForm);
    m_fileCommands->setDialog(*m_fileBestaatForm);

    m_listConnectForm = new TListConnectForm(m_settings, this);
    connect(m_listConnectForm, &TListConnectForm::stopTimersRequested, m_linkControl, &LinkControl::StopTimers);
    connect(m_listConnectForm, &TListConnectForm::startTimersRequested, m_linkControl, &LinkControl::StartTimers);
    m_calling->setDialogs(*m_connectForm, *m_listConnectForm);

    // TLogBookEditForm and TLogBookInvulForm (the viewer comes with them: its creation has no effect
    // of its own, so its place in the order does not matter).
    m_logBook->CreateLogBookForms();

    // TAboutBox: made anew each time "About" is chosen.

    // Its creation reads the settings once more and preselects the port and speed. The own call
    // asked for at this start is not in the file before the close writes it, and stays.
    const QByteArray myCall = m_settings.MyCall;
    m_comBaudConfig = new TComBaudConfig(*m_linkControl, m_settings, this);
    m_settings.MyCall = myCall;
    m_linkDialogs->setPortDialog(*m_comBaudConfig);
    connect(m_comBaudConfig, &TComBaudConfig::stopTimers, m_linkControl, &LinkControl::StopTimers);
    connect(m_comBaudConfig, &TComBaudConfig::startTimers, m_linkControl, &LinkControl::StartTimers);
    connect(m_comBaudConfig, &TComBaudConfig::portChanged, m_linkControl, &LinkControl::ReopenPort);
    connect(m_menus.menuComPort, &QAction::triggered, m_linkControl, &LinkControl::MenuComPortClick);

    m_yourcallForm = new TYourcallForm(m_settings, this);
    connect(m_yourcallForm, &TYourcallForm::startTimersRequested, m_linkControl, &LinkControl::StartTimers);
    connect(m_yourcallForm, &TYourcallForm::sendToPtcRequested, m_linkControl, [this](const QByteArray& text) {
        // Host mode sets the own call with its own command.
        if (m_linkControl->HostModeRunning())
            m_linkControl->HostCommand("I " + m_yourcallForm->Result);
        else
            m_linkControl->ZendNaarPtc(text);
    });
    m_ownCall->setDialog(*m_yourcallForm);

    m_wordwrapForm = new TWordwrapForm(m_settings, this);
    connect(m_menus.menuWordwraplength, &QAction::triggered, m_wordwrapForm, &QDialog::exec);
}

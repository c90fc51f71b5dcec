// The dialogs exist from start to end and are shown when needed; they are created in a fixed order.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/fileexistsform.h"
#include "files/filecommands.h"
#include "files/receivelogcontrol.h"
#include "logbook/logbookcontroller.h"
#include "link/comportdialog.h"
#include "link/wordwrapform.h"
#include "modes/connectform.h"
#include "modes/calling.h"
#include "modes/listconnectform.h"
#include "modes/owncall.h"
#include "modes/yourcallform.h"

void THoofdForm::CreateDialogs()
{
    auto stopTimers = [this] { StopTimers(); };
    auto startTimers = [this] { StartTimers(); };

    ConnectForm = new TConnectForm(this);
    connect(ConnectForm, &TConnectForm::startTimersRequested, this, &THoofdForm::StartTimers);

    FileBestaatForm = new TFileBestaatForm(this);
    m_receiveLog->setDialog(*FileBestaatForm);
    m_fileCommands->setDialog(*FileBestaatForm);

    ListConnectForm = new TListConnectForm(this);
    connect(ListConnectForm, &TListConnectForm::stopTimersRequested, this, &THoofdForm::StopTimers);
    connect(ListConnectForm, &TListConnectForm::startTimersRequested, this, &THoofdForm::StartTimers);
    m_calling->setDialogs(*ConnectForm, *ListConnectForm);

    // TLogBookEditForm and TLogBookInvulForm (the viewer comes with them: its creation has no effect
    // of its own, so its place in the order does not matter).
    m_logBook->CreateLogBookForms();

    // TAboutBox: made anew each time "About" is chosen.

    // Its creation reads the settings once more and preselects the port and speed. The own call
    // asked for at this start is not in the file before the close writes it, and stays.
    const QByteArray myCall = settings().MyCall;
    ComBaudConfig = new TComBaudConfig(this);
    settings().MyCall = myCall;
    ComBaudConfig->onStopTimers = stopTimers;
    ComBaudConfig->onStartTimers = startTimers;
    ComBaudConfig->onPortChanged = [this] { ReopenPort(); };

    YourcallForm = new TYourcallForm(this);
    connect(YourcallForm, &TYourcallForm::startTimersRequested, this, &THoofdForm::StartTimers);
    connect(YourcallForm, &TYourcallForm::sendToPtcRequested, this, &THoofdForm::ZendNaarPtc);
    m_ownCall->setDialog(*YourcallForm);

    WordwrapForm = new TWordwrapForm(this);
}

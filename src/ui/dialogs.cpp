// The dialogs exist from start to end and are shown when needed; they are created in a fixed order.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/fileexistsform.h"
#include "link/comportdialog.h"
#include "link/linkcontrol.h"
#include "link/wordwrapform.h"
#include "modes/connectform.h"
#include "modes/listconnectform.h"
#include "modes/yourcallform.h"
#include "platform/filelookup.h"

void THoofdForm::CreateDialogs()
{
    auto stopTimers = [this] { StopTimers(); };
    auto startTimers = [this] { StartTimers(); };

    ConnectForm = new TConnectForm(this);
    ConnectForm->onStartTimers = startTimers;

    FileBestaatForm = new TFileBestaatForm(this);

    ListConnectForm = new TListConnectForm(this);
    ListConnectForm->onStopTimers = stopTimers;
    ListConnectForm->onStartTimers = startTimers;
    // The reader opens the list as "Varnek.CAL"; file names are matched without regard to case.
    ListConnectForm->callListPath = [] {
        return findFileCaseBlind(QString::fromLocal8Bit(settings().ProgramDir), QStringLiteral("Varnek.CAL"));
    };

    // TLogBookEditForm and TLogBookInvulForm (the viewer comes with them: its creation has no effect
    // of its own, so its place in the order does not matter).
    CreateLogBookForms();

    // TAboutBox: made anew each time "About" is chosen.

    // Its creation reads the settings once more and preselects the port and speed. The own call
    // asked for at this start is not in the file before the close writes it, and stays.
    const QByteArray myCall = settings().MyCall;
    ComBaudConfig = new TComBaudConfig(this);
    settings().MyCall = myCall;
    connect(ComBaudConfig, &TComBaudConfig::stopTimers, m_linkControl, &LinkControl::StopTimers);
    connect(ComBaudConfig, &TComBaudConfig::startTimers, m_linkControl, &LinkControl::StartTimers);
    connect(ComBaudConfig, &TComBaudConfig::portChanged, m_linkControl, &LinkControl::ReopenPort);

    YourcallForm = new TYourcallForm(this);
    YourcallForm->onStartTimers = startTimers;
    YourcallForm->onSendToPtc = [this](const QByteArray& text) { ZendNaarPtc(text); };

    WordwrapForm = new TWordwrapForm(this);
}

void THoofdForm::MenuComPortClick()
{
    m_linkControl->MenuComPortClick(*ComBaudConfig);
}

void THoofdForm::MenuWordwraplengthClick()
{
    WordwrapForm->exec();
}

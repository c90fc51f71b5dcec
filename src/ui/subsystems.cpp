// The subsystem objects of the operating commands, the logbook and the file commands: built with the
// widgets and actions each drives, and connected to the menus' entries and the buttons.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/disklight.h"
#include "files/filecommands.h"
#include "files/menuhousekeeping.h"
#include "files/receivelogcontrol.h"
#include "logbook/logbookcontroller.h"
#include "modes/calling.h"
#include "modes/mailbox.h"
#include "modes/modecommands.h"
#include "modes/owncall.h"
#include "receive/heardlist.h"
#include "receive/heardstations.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitwindow.h"
#include "ui/hoofdformservices.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>

void THoofdForm::CreateHeardList()
{
    m_heardList = new HeardList(this);
    m_heardStations = new HeardStations(*m_heardList);
    m_heardStations->ownCall = [] { return settings().MyCall; };
    m_decoder->setReceivedTextTap(m_heardStations);
}

void THoofdForm::SetHeardListFed(bool fed)
{
    m_decoder->setReceivedTextTap(fed ? m_heardStations : nullptr);
}

void THoofdForm::BuildSubsystems()
{
    m_services = std::make_unique<Services>(*this);
    const TerminalContext services{*m_services, settings(), terminalState()};
    m_modeCommands =
        std::make_unique<ModeCommands>(services, *TransmitWindow, *Pactor3Button,
                                       ModeCommands::Switches{*Sub_MenuMessagesOnScreenOn, *Sub_MenuMessagesOnScreenOff,
                                                              *Sub_MenuPtcOn, *Sub_MenuPtcOff});
    m_calling = std::make_unique<Calling>(services, *m_modeCommands, *m_heardList,
                                          Calling::Controls{*this, *PactorUnpro, *MenuCallAstation});
    m_mailbox = std::make_unique<Mailbox>(services, *m_modeCommands, *m_status,
                                          Mailbox::Controls{*this, *MenuToggleMaildrop, *MenuMaildropCheck, *TempMemo});
    m_ownCall = std::make_unique<OwnCall>(services, OwnCall::Controls{*this, *MenuYourcall, *MenuYourID});
    m_receiveLog = std::make_unique<ReceiveLogControl>(
        services, *m_status, ReceiveLogControl::Controls{*this, *MenuOpenLogFile, *MenuCloseLogFile, *OpenLogFile});
    m_fileCommands = std::make_unique<FileCommands>(
        services, FileCommands::Controls{*this, *ReceiveWindow, *TempMemo, *Sub_MenuHintsOn, *Sub_MenuHintsOff},
        FileCommands::FileDialog{OpenfileDialogTitle, OpenfileDialogFilter});
    m_menuHousekeeping = std::make_unique<MenuHousekeeping>(
        services, MenuHousekeeping::Controls{*ReceiveWindow, *TempMemo, *TransmitWindow}, MenusWithOpenStep());
    m_logBook = std::make_unique<LogBookController>(
        services,
        LogBookController::Controls{*this, *ReceiveWindow, *TransmitWindow, *Sub_MenuLogBookAan, *Sub_MenuLogBookUit,
                                    *MenuShowLogbook, *MenuEditLogbook, *MenuExportLogbookAdif, *MenuImportAdif});
}

void THoofdForm::ConnectSubsystems()
{
    MenuHousekeeping* housekeeping = m_menuHousekeeping.get();
    for (QMenu* menu : MenusWithOpenStep()) {
        connect(menu, &QMenu::aboutToShow, this, [housekeeping] { housekeeping->MainmenuFileClick(); });
        connect(menu, &QMenu::aboutToHide, this, [housekeeping, menu] { housekeeping->MainMenuClosed(menu); });
    }

    // A menu entry or button runs its subsystem's operation; the objects live as long as the window.
    auto run = [this](auto* sender, auto signal, auto* object, auto operation) {
        connect(sender, signal, this, [object, operation] { (object->*operation)(); });
    };
    const auto triggered = &QAction::triggered;
    const auto clicked = &QAbstractButton::clicked;

    ModeCommands* modes = m_modeCommands.get();
    run(Sub_MenuMessagesOnScreenOn, triggered, modes, &ModeCommands::Sub_MenuMessagesOnScreenOnClick);
    run(Sub_MenuMessagesOnScreenOff, triggered, modes, &ModeCommands::Sub_MenuMessagesOnScreenOffClick);
    run(Sub_MenuPtcOn, triggered, modes, &ModeCommands::Sub_MenuPtcOnClick);
    run(Sub_MenuPtcOff, triggered, modes, &ModeCommands::Sub_MenuPtcOffClick);
    run(MenuToggleListen, triggered, modes, &ModeCommands::MenuToggleListenClick);
    for (int n = 1; n <= 10; ++n)
        connect(UnproItems[n], &QAction::triggered, this, [modes, n] { modes->UnprotoClick(n); });
    run(MenuStandby, triggered, modes, &ModeCommands::MenuStandbyClick);
    run(MenuDisconnect, triggered, modes, &ModeCommands::MenuDisconnectClick);
    run(MenuHardDisconnect, triggered, modes, &ModeCommands::MenuHardDisconnectClick);
    run(MenuChangeOver, triggered, modes, &ModeCommands::MenuChangeOverClick);
    run(Pactor3Button, clicked, modes, &ModeCommands::Pactor3ButtonClick);
    run(PactorStandby, clicked, modes, &ModeCommands::MenuStandbyClick);
    connect(PactorListen, &QAbstractButton::clicked, this, [modes] {
        modes->MenuToggleListenClick();
        terminalState().MenuOpen = false;
    });
    run(PactorUnpro, clicked, modes, &ModeCommands::PactorUnproClick);
    run(PactorDuplex, clicked, modes, &ModeCommands::PactorDuplexClick);
    run(PactorDisconnect, clicked, modes, &ModeCommands::MenuDisconnectClick);
    run(PactorHardDisconnect, clicked, modes, &ModeCommands::MenuHardDisconnectClick);
    run(SpeedCho, clicked, modes, &ModeCommands::MenuChangeOverClick);

    Calling* calling = m_calling.get();
    run(MenuCallAstation, triggered, calling, &Calling::MenuCallAstationClick);
    run(MenuCallAListStation, triggered, calling, &Calling::MenuCallAListStationClick);
    run(MenuHeardStations, triggered, calling, &Calling::MenuHeardStationsClick);
    run(MenuCallCQ, triggered, calling, &Calling::PactorCQClick);
    run(PactorCQ, clicked, calling, &Calling::PactorCQClick);
    run(PactorConnect, clicked, calling, &Calling::MenuCallAstationClick);
    run(PactorListConnect, clicked, calling, &Calling::MenuCallAListStationClick);
    run(PactorHeard, clicked, calling, &Calling::MenuHeardStationsClick);

    run(MenuToggleMaildrop, triggered, m_mailbox.get(), &Mailbox::MenuToggleMaildropClick);
    run(MenuMaildropCheck, triggered, m_mailbox.get(), &Mailbox::MenuMaildropCheckClick);
    run(MenuYourcall, triggered, m_ownCall.get(), &OwnCall::MenuYourcallClick);
    run(MenuYourID, triggered, m_ownCall.get(), &OwnCall::MenuYourIDClick);

    ReceiveLogControl* log = m_receiveLog.get();
    run(MenuOpenLogFile, triggered, log, &ReceiveLogControl::MenuOpenLogFileClick);
    run(MenuCloseLogFile, triggered, log, &ReceiveLogControl::MenuCloseLogFileClick);
    run(OpenLogFile, clicked, log, &ReceiveLogControl::OpenLogFileClick);

    FileCommands* files = m_fileCommands.get();
    run(MenuEditaFile, triggered, files, &FileCommands::MenuEditaFileClick);
    run(MenuInstallEditor, triggered, files, &FileCommands::MenuInstallEditorClick);
    run(MenuMaxLengthReceivebuffer, triggered, files, &FileCommands::MenuMaxLengthReceivebufferClick);
    run(Sub_MenuHintsOn, triggered, files, &FileCommands::Sub_MenuHintsOnClick);
    run(Sub_MenuHintsOff, triggered, files, &FileCommands::Sub_MenuHintsOffClick);
    run(MenuClearRxScreen, triggered, files, &FileCommands::MenuClearRxScreenClick);
    run(MenuHelp, triggered, files, &FileCommands::Help1Click);
    run(SaveBuffer, clicked, files, &FileCommands::SaveBufferClick);
    run(SpeedRxClear, clicked, files, &FileCommands::SpeedRxClearClick);

    LogBookController* logBook = m_logBook.get();
    run(MenuShowLogbook, triggered, logBook, &LogBookController::MenuShowLogBookClick);
    run(MenuEditLogbook, triggered, logBook, &LogBookController::MenuEditLogBookClick);
    run(MenuExportLogbookAdif, triggered, logBook, &LogBookController::MenuExportLogbookAdifClick);
    run(MenuImportAdif, triggered, logBook, &LogBookController::MenuImportAdifClick);
    run(Sub_MenuLogBookAan, triggered, logBook, &LogBookController::Sub_MenuLogBookAanClick);
    run(Sub_MenuLogBookUit, triggered, logBook, &LogBookController::Sub_MenuLogBookUitClick);
}

void THoofdForm::MenuDisconnectClick()
{
    m_modeCommands->MenuDisconnectClick();
}

void THoofdForm::PactorDuplexClick()
{
    m_modeCommands->PactorDuplexClick();
}

void THoofdForm::Sub_MenuPtcOnClick()
{
    m_modeCommands->Sub_MenuPtcOnClick();
}

void THoofdForm::Sub_MenuPtcOffClick()
{
    m_modeCommands->Sub_MenuPtcOffClick();
}

void THoofdForm::AskOwnCallAtStart()
{
    m_ownCall->AskOwnCallAtStart();
}

bool THoofdForm::ClipboardMailStep()
{
    return m_mailbox->ClipboardMailStep();
}

void THoofdForm::MenuCloseLogFileClick()
{
    m_receiveLog->MenuCloseLogFileClick();
}

void THoofdForm::DiskLed(quint8 state)
{
    ::DiskLed(*m_status, state);
}

void THoofdForm::Sub_MenuHintsOnClick()
{
    m_fileCommands->Sub_MenuHintsOnClick();
}

void THoofdForm::Sub_MenuHintsOffClick()
{
    m_fileCommands->Sub_MenuHintsOffClick();
}

void THoofdForm::SchryfinLogBook()
{
    m_logBook->SchryfinLogBook();
}

void THoofdForm::ApplyLogBookAtStartup()
{
    m_logBook->ApplyLogBookAtStartup();
}

// A button that does what a menu entry with a key does says which key: the operator learns it from
// the tool tip.
void THoofdForm::AddKeysToToolTips()
{
    const QList<QPair<QWidget*, QAction*>> pairs = {
        {PactorStandby, MenuStandby},       {PactorListen, MenuToggleListen},
        {PactorUnpro, UnproItems[1]},       {PactorCQ, MenuCallCQ},
        {PactorConnect, MenuCallAstation},  {PactorListConnect, MenuCallAListStation},
        {PactorDisconnect, MenuDisconnect}, {PactorHardDisconnect, MenuHardDisconnect},
        {SpeedCho, MenuChangeOver},         {SpeedHiscall, MenuSendHiscalldeMycall},
        {SpeedRxClear, MenuClearRxScreen},  {SpeedTxClear, MenuClearTxScreen},
    };
    for (const auto& [button, action] : pairs) {
        if (!button || !action || action->shortcut().isEmpty() || button->toolTip().isEmpty())
            continue;
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(button->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
    }
}

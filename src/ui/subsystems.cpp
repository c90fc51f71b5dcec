// SPDX-License-Identifier: GPL-3.0-or-later
// The subsystem objects of the operating commands, the logbook and the file commands: built with the
// widgets and actions each drives, and connected to the menus' entries and the buttons.
#include "ui/hoofdform.h"

#include "ui/aboutbox.h"
#include "app/settings.h"
#include "files/splashform.h"
#include "files/disklight.h"
#include "files/filecommands.h"
#include "files/linerecordcontrol.h"
#include "files/menuhousekeeping.h"
#include "files/receivelogcontrol.h"
#include "link/linkcontact.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookinvulform.h"
#include "modes/calling.h"
#include "modes/mailbox.h"
#include "modes/modecommands.h"
#include "modes/owncall.h"
#include "receive/heardlist.h"
#include "receive/heardstations.h"
#include "receive/terminalcontext.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpath.h"
#include "ui/menupauseevents.h"
#include "ui/vktoolbar.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QKeySequence>
#include <QTabWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

// Creates the objects behind the menus and buttons and ties them to the signals that drive them.
// The order of calls matters: CreateHeardList() comes before BuildSubsystems(), which hands
// *m_heardList to Calling, and BuildSubsystems() before ConnectSubsystems(), which takes plain
// pointers out of the unique_ptr members. ConnectMenus() adds the entries that go to the transmit
// path, the link control or the window itself. The subsystems share one set of services, and where
// one has to tell another something, the window often makes the connection between them.
void THoofdForm::CreateHeardList()
{
    m_heardList = new HeardList(this);
    m_heardStations = new HeardStations(*m_heardList);
    // Reads MyCall at the moment it is asked for, through a reference to m_settings, so a call
    // changed later is seen without setting this again.
    m_heardStations->ownCall = [&s = m_settings] { return s.MyCall; };
    m_decoder->setReceivedTextTap(m_heardStations);
}

// Switches the decoder's tap on or off. Only the pointer given to the decoder changes; the
// HeardStations object and its list stay, so feeding can resume with what was already there.
void THoofdForm::SetHeardListFed(bool fed)
{
    m_decoder->setReceivedTextTap(fed ? m_heardStations : nullptr);
}

// Every object here gets the same services, plus the widgets and actions it drives. Those are
// dereferenced on the spot, so the menus, buttons, panes and link objects must exist before this
// runs.
void THoofdForm::BuildSubsystems()
{
    // This is a local, gone when the function returns: a subsystem that uses the context later has
    // to keep its own copy of it and not a reference to it.
    const TerminalContext services{*m_linkControl, m_settings, m_linkStatus, m_receivePause,
                                   *m_housekeeping, *m_transmit};
    // Comes before Calling and Mailbox, which are both given *m_modeCommands; built after them,
    // that would dereference an empty pointer.
    m_modeCommands = std::make_unique<ModeCommands>(
        services, *m_transmitWindow, *m_modeButtons.pactor3Button,
        ModeCommands::Switches{*m_menus.subMenuMessagesOnScreenOn, *m_menus.subMenuMessagesOnScreenOff,
                               *m_menus.subMenuPtcOn, *m_menus.subMenuPtcOff, *m_menus.subMenuHostModeOn,
                               *m_menus.subMenuHostModeOff});
    m_calling =
        std::make_unique<Calling>(services, *m_modeCommands, *m_heardList,
                                  Calling::Controls{*this, *m_modeButtons.pactorUnpro, *m_menus.menuCallAstation});
    m_mailbox = std::make_unique<Mailbox>(
        services, *m_modeCommands, *m_status,
        Mailbox::Controls{*this, *m_menus.menuToggleMaildrop, *m_menus.menuMaildropCheck, *m_tempMemo});
    m_ownCall =
        std::make_unique<OwnCall>(services, OwnCall::Controls{*this, *m_menus.menuYourcall, *m_menus.menuYourID});
    m_receiveLog = std::make_unique<ReceiveLogControl>(
        services, m_logWriter, *m_status,
        ReceiveLogControl::Controls{*this, *m_menus.menuOpenLogFile, *m_menus.menuCloseLogFile,
                                    *m_generalButtons.openLogFile});
    m_lineRecord = std::make_unique<LineRecordControl>(
        services, *m_link, LineRecordControl::Controls{*this, *m_receiveWindow, *m_menus.menuLineRecord});
    // The same title and filter are passed to MenuTransmitFileClick() in ConnectMenus(), so a
    // change to these members reaches both.
    m_fileCommands = std::make_unique<FileCommands>(
        services,
        FileCommands::Controls{*this, *m_receiveWindow, *m_tempMemo, *m_menus.subMenuHintsOn, *m_menus.subMenuHintsOff},
        FileCommands::FileDialog{m_openfileDialogTitle, m_openfileDialogFilter});
    // withOpenStep() is also the list ConnectSubsystems() walks, so the menus known to
    // MenuHousekeeping are the ones whose opening and closing are reported to it.
    m_menuHousekeeping = std::make_unique<MenuHousekeeping>(
        services, MenuHousekeeping::Controls{*m_receiveWindow, *m_tempMemo, *m_transmitWindow}, m_menus.withOpenStep());
    m_logBook = std::make_unique<LogBookController>(
        services,
        LogBookController::Controls{*this, *m_receiveWindow, *m_transmitWindow, *m_menus.subMenuLogBookAan,
                                    *m_menus.subMenuLogBookUit, *m_menus.menuShowLogbook, *m_menus.menuEditLogbook,
                                    *m_menus.menuExportLogbookAdif, *m_menus.menuImportAdif});
}

// Call this once, after BuildSubsystems(). A second call would add a second set of connections,
// and one click would then run its operation twice. The lambdas hold plain pointers to the
// subsystems, so replacing one of those objects later would leave its connections pointing at the
// old one.
void THoofdForm::ConnectSubsystems()
{
    MenuHousekeeping* housekeeping = m_menuHousekeeping.get();
    for (QMenu* menu : m_menus.withOpenStep()) {
        // aboutToShow comes before the menu is on screen, so the step can still change what the
        // menu will show. It is the same step for each menu in the list, while closing also says
        // which menu closed.
        connect(menu, &QMenu::aboutToShow, this, [housekeeping] { housekeeping->MainmenuFileClick(); });
        connect(menu, &QMenu::aboutToHide, this, [housekeeping, menu] { housekeeping->MainMenuClosed(menu); });
    }

    // A menu entry or button runs its subsystem's operation; the objects live as long as the window.
    auto run = [this](auto* sender, auto signal, auto* object, auto operation) {
        // The lambda takes no arguments, so the checked flag that triggered and clicked carry is
        // dropped and operations without parameters fit. An operation that needs an argument, such
        // as UnprotoClick(n), is connected by hand. With this as context the connection ends with
        // the window.
        connect(sender, signal, this, [object, operation] { (object->*operation)(); });
    };
    const auto triggered = &QAction::triggered;
    const auto clicked = &QAbstractButton::clicked;

    ModeCommands* modes = m_modeCommands.get();
    run(m_menus.subMenuMessagesOnScreenOn, triggered, modes, &ModeCommands::Sub_MenuMessagesOnScreenOnClick);
    run(m_menus.subMenuMessagesOnScreenOff, triggered, modes, &ModeCommands::Sub_MenuMessagesOnScreenOffClick);
    run(m_menus.subMenuPtcOn, triggered, modes, &ModeCommands::Sub_MenuPtcOnClick);
    run(m_menus.subMenuPtcOff, triggered, modes, &ModeCommands::Sub_MenuPtcOffClick);
    run(m_menus.subMenuHostModeOn, triggered, modes, &ModeCommands::Sub_MenuHostModeOnClick);
    run(m_menus.subMenuHostModeOff, triggered, modes, &ModeCommands::Sub_MenuHostModeOffClick);
    run(m_menus.menuBreakIn, triggered, modes, &ModeCommands::MenuBreakInClick);
    run(m_menus.menuToggleListen, triggered, modes, &ModeCommands::MenuToggleListenClick);
    // The entries are used from index 1, so the index is also the number passed on: unproItems[3]
    // runs UnprotoClick(3). n is captured by value, as the loop variable is gone by the time an
    // entry is chosen.
    for (int n = 1; n <= 10; ++n)
        connect(m_menus.unproItems[n], &QAction::triggered, this, [modes, n] { modes->UnprotoClick(n); });
    run(m_menus.menuStandby, triggered, modes, &ModeCommands::MenuStandbyClick);
    run(m_menus.menuDisconnect, triggered, modes, &ModeCommands::MenuDisconnectClick);
    run(m_menus.menuHardDisconnect, triggered, modes, &ModeCommands::MenuHardDisconnectClick);
    run(m_menus.menuChangeOver, triggered, modes, &ModeCommands::MenuChangeOverClick);
    run(m_modeButtons.pactor3Button, clicked, modes, &ModeCommands::Pactor3ButtonClick);
    // The button shares its operation with the menu entry, as do several below, so a change to
    // MenuStandbyClick() changes both.
    run(m_modeButtons.pactorStandby, clicked, modes, &ModeCommands::MenuStandbyClick);
    // Not made with run(), because the button does more than menuToggleListen: after the same
    // toggle it releases the receive pause held for the Menu reason. The release comes second, so
    // it follows whatever the toggle does.
    connect(m_modeButtons.pactorListen, &QAbstractButton::clicked, this, [this, modes] {
        modes->MenuToggleListenClick();
        m_receivePause.release(ReceivePause::Reason::Menu);
    });
    run(m_modeButtons.pactorUnpro, clicked, modes, &ModeCommands::PactorUnproClick);
    run(m_modeButtons.pactorDuplex, clicked, modes, &ModeCommands::PactorDuplexClick);
    run(m_modeButtons.pactorDisconnect, clicked, modes, &ModeCommands::MenuDisconnectClick);
    run(m_modeButtons.pactorHardDisconnect, clicked, modes, &ModeCommands::MenuHardDisconnectClick);
    run(m_generalButtons.speedCho, clicked, modes, &ModeCommands::MenuChangeOverClick);

    Calling* calling = m_calling.get();
    run(m_menus.menuCallAstation, triggered, calling, &Calling::MenuCallAstationClick);
    run(m_menus.menuCallAListStation, triggered, calling, &Calling::MenuCallAListStationClick);
    run(m_menus.menuHeardStations, triggered, calling, &Calling::MenuHeardStationsClick);
    run(m_menus.menuCallCQ, triggered, calling, &Calling::PactorCQClick);
    run(m_modeButtons.pactorCQ, clicked, calling, &Calling::PactorCQClick);
    run(m_modeButtons.pactorConnect, clicked, calling, &Calling::MenuCallAstationClick);
    run(m_modeButtons.pactorListConnect, clicked, calling, &Calling::MenuCallAListStationClick);
    run(m_modeButtons.pactorHeard, clicked, calling, &Calling::MenuHeardStationsClick);

    run(m_menus.menuToggleMaildrop, triggered, m_mailbox.get(), &Mailbox::MenuToggleMaildropClick);
    run(m_menus.menuMaildropCheck, triggered, m_mailbox.get(), &Mailbox::MenuMaildropCheckClick);
    run(m_menus.menuYourcall, triggered, m_ownCall.get(), &OwnCall::MenuYourcallClick);
    run(m_menus.menuYourID, triggered, m_ownCall.get(), &OwnCall::MenuYourIDClick);

    ReceiveLogControl* log = m_receiveLog.get();
    run(m_menus.menuOpenLogFile, triggered, log, &ReceiveLogControl::MenuOpenLogFileClick);
    run(m_menus.menuCloseLogFile, triggered, log, &ReceiveLogControl::MenuCloseLogFileClick);
    run(m_generalButtons.openLogFile, clicked, log, &ReceiveLogControl::OpenLogFileClick);

    LineRecordControl* lineRecord = m_lineRecord.get();
    run(m_menus.menuLineRecord, triggered, lineRecord, &LineRecordControl::MenuLineRecordClick);
    run(m_menus.menuSaveLineRecord, triggered, lineRecord, &LineRecordControl::MenuSaveLineRecordClick);

    FileCommands* files = m_fileCommands.get();
    // FileCommands is not given the Mailbox; the window passes the signal on. m_mailbox is looked
    // up when the signal comes, and BuildSubsystems() has filled it by then.
    connect(files, &FileCommands::editorStarted, this, [this] { m_mailbox->armMailWatch(); });
    run(m_menus.menuEditaFile, triggered, files, &FileCommands::MenuEditaFileClick);
    run(m_menus.menuInstallEditor, triggered, files, &FileCommands::MenuInstallEditorClick);
    run(m_menus.menuMaxLengthReceivebuffer, triggered, files, &FileCommands::MenuMaxLengthReceivebufferClick);
    run(m_menus.subMenuHintsOn, triggered, files, &FileCommands::Sub_MenuHintsOnClick);
    run(m_menus.subMenuHintsOff, triggered, files, &FileCommands::Sub_MenuHintsOffClick);
    run(m_menus.menuClearRxScreen, triggered, files, &FileCommands::MenuClearRxScreenClick);
    run(m_menus.menuHelp, triggered, files, &FileCommands::Help1Click);
    run(m_generalButtons.saveBuffer, clicked, files, &FileCommands::SaveBufferClick);
    run(m_generalButtons.speedRxClear, clicked, files, &FileCommands::SpeedRxClearClick);

    LogBookController* logBook = m_logBook.get();
    run(m_menus.menuShowLogbook, triggered, logBook, &LogBookController::MenuShowLogBookClick);
    run(m_menus.menuEditLogbook, triggered, logBook, &LogBookController::MenuEditLogBookClick);
    run(m_menus.menuExportLogbookAdif, triggered, logBook, &LogBookController::MenuExportLogbookAdifClick);
    run(m_menus.menuImportAdif, triggered, logBook, &LogBookController::MenuImportAdifClick);
    run(m_menus.subMenuLogBookAan, triggered, logBook, &LogBookController::Sub_MenuLogBookAanClick);
    run(m_menus.subMenuLogBookUit, triggered, logBook, &LogBookController::Sub_MenuLogBookUitClick);
    // Calling asks the logbook through this function, and the connection below works the other
    // way, telling Calling that the contacts have changed. Both are needed: without the second,
    // Calling would not hear that an earlier answer may be out of date.
    calling->lastLogged = [](const QByteArray& call) { return logBookContacts().lastContactWith(call); };
    connect(&logBookContacts(), &LogBookContacts::contactsChanged, this, [calling] { calling->LogBookChanged(); });
    run(m_menus.menuLogThisContact, triggered, logBook, &LogBookController::MenuLogThisContactClick);
    // The key comes from TLogBookInvulForm, so it is defined in one place. The window is the
    // shortcut's parent and deletes it.
    auto* pickKey = new QShortcut(TLogBookInvulForm::pickKey(), this);
    pickKey->setObjectName(QStringLiteral("PickWordShortcut"));
    // run() also serves a QShortcut, as it asks of the sender only that it has the given signal.
    run(pickKey, &QShortcut::activated, logBook, &LogBookController::PickWordAtCaret);
    const LinkContact& contact = m_linkStatus.contact();
    // Capturing &contact refers to the LinkContact itself and not to the local name, so it stays
    // usable after this function returns. The entry is set only when changed is emitted; nothing
    // here gives it its first state.
    connect(&contact, &LinkContact::changed, m_menus.menuLogThisContact,
            [entry = m_menus.menuLogThisContact, &contact] { entry->setEnabled(contact.known()); });
}

// Most of these lambdas look up their object when they run, so m_menuHousekeeping and m_transmit
// may still be empty while this function connects them. m_linkControl is different: for
// MenuReinitialisePtcClick it is handed to connect() itself and must exist by then.
void THoofdForm::ConnectMenus()
{
    // A shortcut runs the menu-open step before the entry's action, as opening its menu would.
    const QList<QWidget*> bars{m_receivebar, m_modeButtons.pactorToolBar, m_pageControl};
    auto* menuPause = new MenuPauseEvents(*this, m_receivePause, bars);
    // This is the bare open step, not the MainmenuFileClick() that an opening menu runs, and no
    // menu appears.
    connect(menuPause, &MenuPauseEvents::menuOpenStepDue, this, [this] { m_menuHousekeeping->MenuOpenStep(); });

    // Ctrl+N runs the same open step by itself, with no entry's action after it.
    auto* hisname = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    hisname->setObjectName(QStringLiteral("HisnameShortcut"));
    connect(hisname, &QShortcut::activated, this, [this] { m_menuHousekeeping->MenuOpenStep(); });

    connect(m_menus.menuTransmitFile, &QAction::triggered, this,
            [this] { m_transmit->MenuTransmitFileClick(m_openfileDialogTitle, m_openfileDialogFilter); });
    // Entries 1 to 9 pass their own index, so the cast to quint8 loses nothing. Entry 5 sends text
    // 5 and then calls StartTimers(); entry 4 only sends text 4.
    for (int n = 1; n <= 9; ++n)
        connect(m_menus.menuTransmitText[n], &QAction::triggered, this, [this, n] {
            m_transmit->TransmitTextFile(static_cast<quint8>(n));
            // Only the fifth text's handler restarts the receive side afterwards.
            if (n == 5)
                m_linkControl->StartTimers();
        });
    // close() goes through the window's close event, so leaving by the menu takes the same path as
    // the window's own close button and can be refused there too.
    connect(m_menus.menuExitVarnek, &QAction::triggered, this, &QWidget::close);
    connect(m_menus.menuSendHiscalldeMycall, &QAction::triggered, this,
            [this] { m_transmit->MenuSendHiscalldeMycallClick(); });
    connect(m_menus.menuSendHiscalldeMycallCho, &QAction::triggered, this,
            [this] { m_transmit->MenuSendHiscalldeMycallChoClick(); });
    connect(m_menus.menuClearTxScreen, &QAction::triggered, this, [this] { m_transmit->MenuClearTxScreenClick(); });
    connect(m_menus.menuReinitialisePtc, &QAction::triggered, m_linkControl, &LinkControl::MenuReinitialisePtcClick);
    // exec() returns only once the box is closed, so the box can live on the stack and is gone
    // when the lambda ends.
    connect(m_menus.menuAbout, &QAction::triggered, this, [this] {
        TAboutBox about(this);
        about.exec();
    });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainmenus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fills the window's menu bar with the main menus, their sub-menus and entries, and keeps a plain
// pointer to each in MainMenus. build works through the menus in screen order with the helpers
// here, which create an object, name it and hand it back. Qt's parents own the objects: the window
// owns the top menus, and each menu its entries and sub-menus. The pointers are null until build
// has run. No command is connected here, only the slot that undoes Qt's check mark flip. build
// must run before MenuPauseEvents is constructed, since that looks for actions with a shortcut
// just once.
QAction* addEntry(QMenu* menu, const char* objectName, const QString& caption, const QKeySequence& shortcut = {})
{
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    // An entry made without a shortcut keeps an empty one, and that is how MenuPauseEvents tells
    // which actions it need not watch.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    return action;
}

// QMenuBar::addMenu does not take ownership of a menu it is given, so the menu gets the window as
// its parent and is destroyed with it. The menus stand in the bar in the order of these calls.
QMenu* addMenu(QWidget* parent, QMenuBar* bar, const char* objectName, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    bar->addMenu(menu);
    return menu;
}

// Unlike the menu bar case above, QMenu::addMenu with a title creates the sub-menu itself and owns
// it, so no parent is passed in.
QMenu* addSubMenu(QMenu* menu, const char* objectName, const QString& caption)
{
    auto* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(objectName));
    return sub;
}

// Qt flips a checkable entry before its handler runs; the handlers decide the check marks themselves
// from the state before the click, so the flip is undone first.
void keepCheckMarkForHandler(QAction* action)
{
    action->setCheckable(true);
    // Slots run in the order they were connected, so this one comes first only if the handlers are
    // connected after build. Example: a checked entry is clicked, Qt unchecks it and emits
    // triggered(false), and setChecked(true) puts the mark back. A handler has to read isChecked()
    // for the state before the click, because the bool it receives is still the flipped value.
    // setChecked emits toggled but not triggered, so the slot does not call itself.
    QObject::connect(action, &QAction::triggered, action, [action](bool checked) { action->setChecked(!checked); });
}

// An "On" / "Off" pair under a sub-menu: both checkable, exactly one checked by its handlers.
void addOnOff(QMenu* sub, const char* onName, const char* offName, QAction*& on, QAction*& off)
{
    // on and off refer to the caller's pointer members, which are filled here. No QActionGroup
    // ties the two, so Qt does not uncheck one when the other is checked; both start unchecked and
    // each change has to set both marks.
    on = addEntry(sub, onName, QStringLiteral("On"));
    off = addEntry(sub, offName, QStringLiteral("Off"));
    keepCheckMarkForHandler(on);
    keepCheckMarkForHandler(off);
}

} // namespace

// Call it after build, as before that the list holds null pointers. menuUnpro is the one sub-menu
// left out, so opening it counts only through the Action menu above it. A new menu that needs the
// step has to be added here by hand.
QList<QMenu*> MainMenus::withOpenStep() const
{
    return {mainMenuFile,         mainMenuConfiguration, mainMenuAction, mainMenuMailbox,   mainMenuHelp,
            menuMessagesOnScreen, menuLogBook,           menuShowHints,  menuLeavePtcActive, menuHostMode};
}

// Run it once per window: a second call would add a second set of menus and overwrite the pointers
// to the first. The ampersand in a caption marks a mnemonic for walking the menus, while a
// QKeySequence works without opening one.
void MainMenus::build(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();

    mainMenuFile = addMenu(&window, bar, "MainMenuFile", QStringLiteral("&File"));
    menuOpenLogFile =
        addEntry(mainMenuFile, "MenuOpenLogFile", QStringLiteral("&Open Log File"), QKeySequence(Qt::ALT | Qt::Key_O));
    menuCloseLogFile = addEntry(mainMenuFile, "MenuCloseLogFile", QStringLiteral("C&lose Log File"));
    // Starts greyed out, and build never enables it; that is left to the code using the pointer.
    menuCloseLogFile->setEnabled(false);
    mainMenuFile->addSeparator();
    menuShowLogbook = addEntry(mainMenuFile, "MenuShowLogbook", QStringLiteral("Show Logbook"));
    menuEditLogbook = addEntry(mainMenuFile, "MenuEditLogbook", QStringLiteral("Edit Logbook"));
    menuExportLogbookAdif =
        addEntry(mainMenuFile, "MenuExportLogbookAdif", QStringLiteral("Export Logbook (&ADIF)..."));
    menuImportAdif = addEntry(mainMenuFile, "MenuImportAdif", QStringLiteral("&Import ADIF..."));
    mainMenuFile->addSeparator();
    menuEditaFile =
        addEntry(mainMenuFile, "MenuEditaFile", QStringLiteral("&Edit a file"), QKeySequence(Qt::ALT | Qt::Key_E));
    mainMenuFile->addSeparator();
    menuTransmitFile = addEntry(mainMenuFile, "MenuTransmitFile", QStringLiteral("Transmit Text &File"));
    mainMenuFile->addSeparator();
    for (int n = 1; n <= 9; ++n) {
        // n is at once the array index, the end of the name and caption, and the key: n = 3 gives
        // "MenuTransmitText3", "Transmit Text 3" and Alt+3 in menuTransmitText[3]. Slot 0 stays
        // null, so a loop over the array must begin at 1. Key_0 + n is a digit key only up to 9,
        // so a tenth entry would need another kind of shortcut.
        const QByteArray name = "MenuTransmitText" + QByteArray::number(n);
        menuTransmitText[n] = addEntry(mainMenuFile, name.constData(), QStringLiteral("Transmit Text %1").arg(n),
                                       QKeySequence(Qt::ALT | (Qt::Key_0 + n)));
    }
    // Hidden and without an action: its shortcut only runs the menu-open step (a QShortcut below,
    // since Qt does not fire the shortcuts of hidden actions).
    menuHisname = addEntry(mainMenuFile, "MenuHisname", QStringLiteral("Hisname"));
    menuHisname->setVisible(false);
    mainMenuFile->addSeparator();
    menuExitVarnek =
        addEntry(mainMenuFile, "MenuExitVarnek", QStringLiteral("E&xit Varnek"), QKeySequence(Qt::ALT | Qt::Key_X));

    mainMenuConfiguration = addMenu(&window, bar, "MainMenuConfiguration", QStringLiteral("&Configuration"));
    menuComPort = addEntry(mainMenuConfiguration, "MenuComPort", QStringLiteral("Com Port"));
    menuRig = addEntry(mainMenuConfiguration, "MenuRig", QStringLiteral("&Rig..."));
    // Only a status tip is set, so this text shows in the status bar and not as a tool tip,
    // although tool tips are switched on for this menu below.
    menuRig->setStatusTip(QStringLiteral("The rig whose frequency the status bar, the macros and the logbook take, "
                                         "through hamlib"));
    menuYourcall = addEntry(mainMenuConfiguration, "MenuYourcall", QStringLiteral("&Your call"));
    menuYourID = addEntry(mainMenuConfiguration, "MenuYourID", QStringLiteral("Your ID"));
    mainMenuConfiguration->addSeparator();
    menuMessagesOnScreen =
        addSubMenu(mainMenuConfiguration, "MenuMessagesOnScreen", QStringLiteral("PTC &Messages On Screen"));
    // The On member comes before the Off member, matching the names. Swapped, the entry captioned
    // "On" would be reached through the Off pointer.
    addOnOff(menuMessagesOnScreen, "Sub_MenuMessagesOnScreenOn", "Sub_MenuMessagesOnScreenOff",
             subMenuMessagesOnScreenOn, subMenuMessagesOnScreenOff);
    mainMenuConfiguration->addSeparator();
    menuWordwraplength = addEntry(mainMenuConfiguration, "MenuWordwraplength", QStringLiteral("Wordwrap length"));
    menuLogBook = addSubMenu(mainMenuConfiguration, "MenuLogBook", QStringLiteral("LogBook"));
    // The names end in Aan and Uit, but the captions are "On" and "Off" as for the other pairs,
    // with Aan as the On entry.
    addOnOff(menuLogBook, "Sub_MenuLogBookAan", "Sub_MenuLogBookUit", subMenuLogBookAan, subMenuLogBookUit);
    menuShowHints = addSubMenu(mainMenuConfiguration, "MenuShowHints", QStringLiteral("Show Hints"));
    addOnOff(menuShowHints, "Sub_MenuHintsOn", "Sub_MenuHintsOff", subMenuHintsOn, subMenuHintsOff);
    menuInstallEditor = addEntry(mainMenuConfiguration, "MenuInstallEditor", QStringLiteral("Install Editor"));
    mainMenuConfiguration->addSeparator();
    menuMaxLengthReceivebuffer = addEntry(mainMenuConfiguration, "MenuMaxLengthReceivebuffer",
                                          QStringLiteral("Max Length Receivebuffer (bytes)"));
    menuLeavePtcActive = addSubMenu(mainMenuConfiguration, "MenuLeavePtcActive", QStringLiteral("Leave PTC active"));
    addOnOff(menuLeavePtcActive, "Sub_MenuPtcOn", "Sub_MenuPtcOff", subMenuPtcOn, subMenuPtcOff);
    menuHostMode = addSubMenu(mainMenuConfiguration, "MenuHostMode", QStringLiteral("Host Mode"));
    addOnOff(menuHostMode, "Sub_MenuHostModeOn", "Sub_MenuHostModeOff", subMenuHostModeOn, subMenuHostModeOff);
    menuLineRecord = addEntry(mainMenuConfiguration, "MenuLineRecord", QStringLiteral("Line Record"));
    // One entry that toggles instead of a pair, so its handler too finds the mark as it was before
    // the click.
    keepCheckMarkForHandler(menuLineRecord);
    menuLineRecord->setStatusTip(QStringLiteral("Write every byte of the line to Varnek.rec: everything sent and "
                                                "received, passwords typed to a mailbox included"));
    menuLineRecord->setToolTip(menuLineRecord->statusTip());
    // A QMenu does not show the tool tips of its entries unless told to. Without this the text set
    // above would reach only the status bar.
    mainMenuConfiguration->setToolTipsVisible(true);

    mainMenuAction = addMenu(&window, bar, "MainMenuAction", QStringLiteral("&Action"));
    menuToggleListen =
        addEntry(mainMenuAction, "MenuToggleListen", QStringLiteral("Toggle &Listen"), QKeySequence(Qt::Key_F6));
    mainMenuAction->addSeparator();
    menuUnpro = addSubMenu(mainMenuAction, "MenuUnpro", QStringLiteral("&Unpro Transmit"));
    // unproNames[n] and unproCaptions[n] describe the same entry and fill unproItems[n], so both
    // tables must keep the same order. Index 6, for example, joins "Sub_Menu800BdDPSKs" to "800 Bd
    // DPSK (S)". The null in slot 0 lets the numbering start at 1.
    static const char* const unproNames[11] = {nullptr,
                                               "Sub_Menu100BdFSK",
                                               "Sub_Menu200BdFSK",
                                               "Sub_Menu100BdDPSKs",
                                               "Sub_Menu200BdDPSKs",
                                               "Sub_Menu400BDDPSKs",
                                               "Sub_Menu800BdDPSKs",
                                               "Sub_Menu100BdDPSKl",
                                               "Sub_Menu200BdDPSKl",
                                               "Sub_Menu400BdDPSKl",
                                               "Sub_Menu800BdDPSKl"};
    static const char* const unproCaptions[11] = {nullptr,           "100 Bd FSK",      "200 Bd FSK",
                                                  "100 Bd DPSK (S)", "200 Bd DPSK (S)", "400 Bd DPSK (S)",
                                                  "800 Bd DPSK (S)", "100 Bd DPSK (L)", "200 Bd DPSK (L)",
                                                  "400 Bd DPSK (L)", "800 Bd DPSK (L)"};
    // Starts at 1 because slot 0 of both tables is null. Only the first entry gets a key, F7; the
    // others pass an empty sequence, which addEntry skips.
    for (int n = 1; n <= 10; ++n)
        unproItems[n] = addEntry(menuUnpro, unproNames[n], QString::fromLatin1(unproCaptions[n]),
                                 n == 1 ? QKeySequence(Qt::Key_F7) : QKeySequence());
    menuStandby = addEntry(mainMenuAction, "MenuStandby", QStringLiteral("&Standby in this Mode"),
                           QKeySequence(Qt::ALT | Qt::Key_S));
    mainMenuAction->addSeparator();
    menuCallAstation =
        addEntry(mainMenuAction, "MenuCallAstation", QStringLiteral("&Call a station"), QKeySequence(Qt::Key_F5));
    menuCallAListStation = addEntry(mainMenuAction, "MenuCallAListStation", QStringLiteral("Call a station from &List"),
                                    QKeySequence(Qt::ALT | Qt::Key_F5));
    menuHeardStations = addEntry(mainMenuAction, "MenuHeardStations", QStringLiteral("Heard Stations"));
    // From the link's start until the next link comes up: the contact is logged while it lasts or
    // after it. F9 types nothing in the transmit pane.
    menuLogThisContact =
        addEntry(mainMenuAction, "MenuLogThisContact", QStringLiteral("Log This Contact"), QKeySequence(Qt::Key_F9));
    // Qt does not fire the shortcut of a disabled action, so F9 does not trigger this entry until
    // it is enabled.
    menuLogThisContact->setEnabled(false);
    mainMenuAction->addSeparator();
    menuDisconnect =
        addEntry(mainMenuAction, "MenuDisconnect", QStringLiteral("&Disconnect"), QKeySequence(Qt::ALT | Qt::Key_D));
    // Alt+H is also the mnemonic of "&Help". MenuPauseEvents settles the clash by comparing the
    // key with the entries' shortcuts, so changing this key or that caption affects both.
    menuHardDisconnect = addEntry(mainMenuAction, "MenuHardDisconnect", QStringLiteral("&Hard Disconnect"),
                                  QKeySequence(Qt::ALT | Qt::Key_H));
    menuBreakIn = addEntry(mainMenuAction, "MenuBreakIn", QStringLiteral("&Break-In"));
    // Starts disabled, like menuPacketConnect at the end of this menu; build enables neither.
    menuBreakIn->setEnabled(false);
    mainMenuAction->addSeparator();
    menuCallCQ = addEntry(mainMenuAction, "MenuCallCQ", QStringLiteral("Call C&Q"), QKeySequence(Qt::Key_F8));
    // This entry and the next two share the End key and differ only in the modifier: none, Ctrl
    // and Alt.
    menuChangeOver =
        addEntry(mainMenuAction, "MenuChangeOver", QStringLiteral("Change &Over"), QKeySequence(Qt::Key_End));
    menuSendHiscalldeMycall = addEntry(mainMenuAction, "MenuSendHiscalldeMycall",
                                       QStringLiteral("&Send Hiscall de Mycall"), QKeySequence(Qt::CTRL | Qt::Key_End));
    menuSendHiscalldeMycallCho =
        addEntry(mainMenuAction, "MenuSendHiscalldeMycallCho", QStringLiteral("&Send Hiscall de Mycall+Cho"),
                 QKeySequence(Qt::ALT | Qt::Key_End));
    mainMenuAction->addSeparator();
    menuClearTxScreen = addEntry(mainMenuAction, "MenuClearTxScreen", QStringLiteral("Clear &Tx Screen + Buffer"),
                                 QKeySequence(Qt::ALT | Qt::Key_T));
    menuClearRxScreen = addEntry(mainMenuAction, "MenuClearRxScreen", QStringLiteral("Clear &Rx Screen + Buffer"),
                                 QKeySequence(Qt::ALT | Qt::Key_R));
    mainMenuAction->addSeparator();
    menuReinitialisePtc = addEntry(mainMenuAction, "MenuReinitialisePtc", QStringLiteral("Re-initialise PTC"));
    mainMenuAction->addSeparator();
    menuPacketConnect = addEntry(mainMenuAction, "MenuPacketConnect", QStringLiteral("Packet Connect..."));
    menuPacketConnect->setEnabled(false);

    mainMenuMailbox = addMenu(&window, bar, "MainMenuMailbox", QStringLiteral("Mail&Box"));
    menuToggleMaildrop = addEntry(mainMenuMailbox, "MenuToggleMaildrop", QStringLiteral("Toggle Maildrop"));
    keepCheckMarkForHandler(menuToggleMaildrop);
    menuMaildropCheck = addEntry(mainMenuMailbox, "MenuMaildropCheck", QStringLiteral("Maildrop Check"));
    keepCheckMarkForHandler(menuMaildropCheck);
    // QMenu by default draws no separator at the end of a menu, so this one shows only once an
    // entry is added after it.
    mainMenuMailbox->addSeparator();

    mainMenuHelp = addMenu(&window, bar, "MainMenuHelp", QStringLiteral("&Help"));
    menuHelp = addEntry(mainMenuHelp, "MenuHelp", QStringLiteral("Help"), QKeySequence(Qt::Key_F1));
    menuSaveLineRecord = addEntry(mainMenuHelp, "MenuSaveLineRecord", QStringLiteral("Save Line Record..."));
    menuSaveLineRecord->setStatusTip(QStringLiteral("Save the last 10 minutes of the line to a file, to show what "
                                                    "happened: everything sent and received, passwords typed to a "
                                                    "mailbox included"));
    // The tool tip repeats the status tip, and needs setToolTipsVisible on this menu to appear.
    menuSaveLineRecord->setToolTip(menuSaveLineRecord->statusTip());
    mainMenuHelp->setToolTipsVisible(true);
    menuAbout = addEntry(mainMenuHelp, "MenuAbout", QStringLiteral("About"));
}

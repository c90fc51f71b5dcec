// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hoofdform.h"

#include "app/aboutbox.h"
#include "files/menuhousekeeping.h"
#include "link/linkcontrol.h"
#include "transmit/transmitpath.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

// Builds the main window's menu bar and connects part of its entries to their work. Small helpers
// create an entry, menu or sub-menu and give it an object name; BuildMenus() stores the results in
// members of the form, then installs the form as event filter on the entries with a shortcut, and
// makes its connections last. Entries it does not connect only get their member set here.
// MenusWithOpenStep() reads the same members, so it is of use only after BuildMenus() has run.
QAction* addEntry(QMenu* menu, const char* objectName, const QString& caption, const QKeySequence& shortcut = {})
{
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    // An entry without a shortcut keeps an empty key sequence, which is what the filter loop at
    // the end of BuildMenus() tests for.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    return action;
}

QMenu* addMenu(QWidget* parent, QMenuBar* bar, const char* objectName, const QString& caption)
{
    // The parent owns the menu, because QMenuBar::addMenu() does not take ownership of a menu it
    // is given.
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    bar->addMenu(menu);
    return menu;
}

QMenu* addSubMenu(QMenu* menu, const char* objectName, const QString& caption)
{
    // Made by QMenu::addMenu(), the sub-menu belongs to the menu it sits in and goes with it.
    auto* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(objectName));
    return sub;
}

// Qt flips a checkable entry before its handler runs; the handlers decide the check marks themselves
// from the state before the click, so the flip is undone first.
void keepCheckMarkForHandler(QAction* action)
{
    action->setCheckable(true);
    // Say the entry was checked: Qt unchecks it and passes false, and this sets it to checked
    // again. Qt calls slots in the order they were connected, so a handler has to be connected
    // after this one to see the state from before the click. setChecked() emits toggled but not
    // triggered, so this does not call itself; a handler on toggled would see both flips.
    QObject::connect(action, &QAction::triggered, action, [action](bool checked) { action->setChecked(!checked); });
}

// An "On" / "Off" pair under a sub-menu: both checkable, exactly one checked by its handlers.
void addOnOff(QMenu* sub, const char* onName, const char* offName, QAction*& on, QAction*& off)
{
    // The pointers come in by reference, so the form's members are filled on return. No action
    // group ties the two entries together: a handler that checks one must uncheck the other
    // itself.
    on = addEntry(sub, onName, QStringLiteral("On"));
    off = addEntry(sub, offName, QStringLiteral("Off"));
    keepCheckMarkForHandler(on);
    keepCheckMarkForHandler(off);
}

} // namespace

// The one sub-menu built here that the list leaves out is m_menuUnpro; it opens from
// m_mainMenuAction, which is in the list.
QList<QMenu*> THoofdForm::MenusWithOpenStep() const
{
    // Opening any of the five menus or the four marked sub-menus runs the menu-open step; the
    // receive side pauses while one of them is on screen, whether a command is chosen or not.
    return {m_mainMenuFile,         m_mainMenuConfiguration, m_mainMenuAction, m_mainMenuMailbox,   m_mainMenuHelp,
            m_menuMessagesOnScreen, m_menuLogBook,           m_menuShowHints,  m_menuLeavePtcActive};
}

// Meant to run once, while the form is being set up: a second call would add a second set of menus
// to the bar and leave the members pointing to the new ones. The order of the addMenu() and
// addEntry() calls is the order on screen.
void THoofdForm::BuildMenus()
{
    // QMainWindow creates the bar at the first call and owns it.
    QMenuBar* bar = menuBar();

    m_mainMenuFile = addMenu(this, bar, "MainMenuFile", QStringLiteral("&File"));
    m_menuOpenLogFile = addEntry(m_mainMenuFile, "MenuOpenLogFile", QStringLiteral("&Open Log File"),
                                 QKeySequence(Qt::ALT | Qt::Key_O));
    m_menuCloseLogFile = addEntry(m_mainMenuFile, "MenuCloseLogFile", QStringLiteral("C&lose Log File"));
    // Starts disabled, and nothing further down enables it; that is left to the code that handles
    // the log file.
    m_menuCloseLogFile->setEnabled(false);
    m_mainMenuFile->addSeparator();
    m_menuShowLogbook = addEntry(m_mainMenuFile, "MenuShowLogbook", QStringLiteral("Show Logbook"));
    m_menuEditLogbook = addEntry(m_mainMenuFile, "MenuEditLogbook", QStringLiteral("Edit Logbook"));
    m_menuExportLogbookAdif =
        addEntry(m_mainMenuFile, "MenuExportLogbookAdif", QStringLiteral("Export Logbook (&ADIF)..."));
    m_menuImportAdif = addEntry(m_mainMenuFile, "MenuImportAdif", QStringLiteral("&Import ADIF..."));
    m_mainMenuFile->addSeparator();
    m_menuEditaFile =
        addEntry(m_mainMenuFile, "MenuEditaFile", QStringLiteral("&Edit a file"), QKeySequence(Qt::ALT | Qt::Key_E));
    m_mainMenuFile->addSeparator();
    m_menuTransmitFile = addEntry(m_mainMenuFile, "MenuTransmitFile", QStringLiteral("Transmit Text &File"));
    m_mainMenuFile->addSeparator();
    // The array index is the number of the text, so 0 is not filled here. For n = 3 the entry is
    // named MenuTransmitText3, reads "Transmit Text 3" and gets Alt+3, since Qt's key codes for
    // the digits follow each other from Key_0.
    for (int n = 1; n <= 9; ++n) {
        // Held in a variable because addEntry() takes a bare pointer into it, which must stay
        // valid during the call.
        const QByteArray name = "MenuTransmitText" + QByteArray::number(n);
        m_menuTransmitText[n] = addEntry(m_mainMenuFile, name.constData(), QStringLiteral("Transmit Text %1").arg(n),
                                         QKeySequence(Qt::ALT | (Qt::Key_0 + n)));
    }
    // Hidden and without an action: its shortcut only runs the menu-open step (a QShortcut below,
    // since Qt does not fire the shortcuts of hidden actions).
    m_menuHisname = addEntry(m_mainMenuFile, "MenuHisname", QStringLiteral("Hisname"));
    m_menuHisname->setVisible(false);
    m_mainMenuFile->addSeparator();
    m_menuExitVarnek =
        addEntry(m_mainMenuFile, "MenuExitVarnek", QStringLiteral("E&xit Varnek"), QKeySequence(Qt::ALT | Qt::Key_X));

    m_mainMenuConfiguration = addMenu(this, bar, "MainMenuConfiguration", QStringLiteral("&Configuration"));
    m_menuComPort = addEntry(m_mainMenuConfiguration, "MenuComPort", QStringLiteral("Com Port"));
    m_menuYourcall = addEntry(m_mainMenuConfiguration, "MenuYourcall", QStringLiteral("&Your call"));
    m_menuYourID = addEntry(m_mainMenuConfiguration, "MenuYourID", QStringLiteral("Your ID"));
    m_mainMenuConfiguration->addSeparator();
    m_menuMessagesOnScreen =
        addSubMenu(m_mainMenuConfiguration, "MenuMessagesOnScreen", QStringLiteral("PTC &Messages On Screen"));
    addOnOff(m_menuMessagesOnScreen, "Sub_MenuMessagesOnScreenOn", "Sub_MenuMessagesOnScreenOff",
             m_subMenuMessagesOnScreenOn, m_subMenuMessagesOnScreenOff);
    m_mainMenuConfiguration->addSeparator();
    m_menuWordwraplength = addEntry(m_mainMenuConfiguration, "MenuWordwraplength", QStringLiteral("Wordwrap length"));
    m_menuLogBook = addSubMenu(m_mainMenuConfiguration, "MenuLogBook", QStringLiteral("LogBook"));
    addOnOff(m_menuLogBook, "Sub_MenuLogBookAan", "Sub_MenuLogBookUit", m_subMenuLogBookAan, m_subMenuLogBookUit);
    m_menuShowHints = addSubMenu(m_mainMenuConfiguration, "MenuShowHints", QStringLiteral("Show Hints"));
    addOnOff(m_menuShowHints, "Sub_MenuHintsOn", "Sub_MenuHintsOff", m_subMenuHintsOn, m_subMenuHintsOff);
    m_menuInstallEditor = addEntry(m_mainMenuConfiguration, "MenuInstallEditor", QStringLiteral("Install Editor"));
    m_mainMenuConfiguration->addSeparator();
    m_menuMaxLengthReceivebuffer = addEntry(m_mainMenuConfiguration, "MenuMaxLengthReceivebuffer",
                                            QStringLiteral("Max Length Receivebuffer (bytes)"));
    m_menuLeavePtcActive =
        addSubMenu(m_mainMenuConfiguration, "MenuLeavePtcActive", QStringLiteral("Leave PTC active"));
    addOnOff(m_menuLeavePtcActive, "Sub_MenuPtcOn", "Sub_MenuPtcOff", m_subMenuPtcOn, m_subMenuPtcOff);
    m_menuLineRecord = addEntry(m_mainMenuConfiguration, "MenuLineRecord", QStringLiteral("Line Record"));
    keepCheckMarkForHandler(m_menuLineRecord);
    m_menuLineRecord->setStatusTip(QStringLiteral("Write every byte of the line to Varnek.rec: everything sent and "
                                                  "received, passwords typed to a mailbox included"));
    m_menuLineRecord->setToolTip(m_menuLineRecord->statusTip());
    // A QMenu does not show its entries' tooltips by default; without this the warning about
    // passwords would appear only as a status tip.
    m_mainMenuConfiguration->setToolTipsVisible(true);

    m_mainMenuAction = addMenu(this, bar, "MainMenuAction", QStringLiteral("&Action"));
    m_menuToggleListen =
        addEntry(m_mainMenuAction, "MenuToggleListen", QStringLiteral("Toggle &Listen"), QKeySequence(Qt::Key_F6));
    m_mainMenuAction->addSeparator();
    m_menuUnpro = addSubMenu(m_mainMenuAction, "MenuUnpro", QStringLiteral("&Unpro Transmit"));
    // Both tables and m_unproItems share one numbering, from 1 to 10, and index 0 is a filler that
    // the loop below skips. n = 4, for example, pairs Sub_Menu200BdDPSKs with "200 Bd DPSK (S)". A
    // change of order in one table must be made in the other too, or an object name would carry
    // the wrong caption.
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
    // Only the first entry gets a key, F7; the empty sequence leaves the other nine without one.
    for (int n = 1; n <= 10; ++n)
        m_unproItems[n] = addEntry(m_menuUnpro, unproNames[n], QString::fromLatin1(unproCaptions[n]),
                                   n == 1 ? QKeySequence(Qt::Key_F7) : QKeySequence());
    m_menuStandby = addEntry(m_mainMenuAction, "MenuStandby", QStringLiteral("&Standby in this Mode"),
                             QKeySequence(Qt::ALT | Qt::Key_S));
    m_mainMenuAction->addSeparator();
    m_menuCallAstation =
        addEntry(m_mainMenuAction, "MenuCallAstation", QStringLiteral("&Call a station"), QKeySequence(Qt::Key_F5));
    m_menuCallAListStation = addEntry(m_mainMenuAction, "MenuCallAListStation",
                                      QStringLiteral("Call a station from &List"), QKeySequence(Qt::ALT | Qt::Key_F5));
    m_menuHeardStations = addEntry(m_mainMenuAction, "MenuHeardStations", QStringLiteral("Heard Stations"));
    m_mainMenuAction->addSeparator();
    m_menuDisconnect =
        addEntry(m_mainMenuAction, "MenuDisconnect", QStringLiteral("&Disconnect"), QKeySequence(Qt::ALT | Qt::Key_D));
    m_menuHardDisconnect = addEntry(m_mainMenuAction, "MenuHardDisconnect", QStringLiteral("&Hard Disconnect"),
                                    QKeySequence(Qt::ALT | Qt::Key_H));
    m_mainMenuAction->addSeparator();
    // Disabling this entry also turns off F8, as Qt does not fire the shortcut of a disabled
    // action. The same goes for the other entries with a key.
    m_menuCallCQ = addEntry(m_mainMenuAction, "MenuCallCQ", QStringLiteral("Call C&Q"), QKeySequence(Qt::Key_F8));
    m_menuChangeOver =
        addEntry(m_mainMenuAction, "MenuChangeOver", QStringLiteral("Change &Over"), QKeySequence(Qt::Key_End));
    m_menuSendHiscalldeMycall =
        addEntry(m_mainMenuAction, "MenuSendHiscalldeMycall", QStringLiteral("&Send Hiscall de Mycall"),
                 QKeySequence(Qt::CTRL | Qt::Key_End));
    m_menuSendHiscalldeMycallCho =
        addEntry(m_mainMenuAction, "MenuSendHiscalldeMycallCho", QStringLiteral("&Send Hiscall de Mycall+Cho"),
                 QKeySequence(Qt::ALT | Qt::Key_End));
    m_mainMenuAction->addSeparator();
    m_menuClearTxScreen = addEntry(m_mainMenuAction, "MenuClearTxScreen", QStringLiteral("Clear &Tx Screen + Buffer"),
                                   QKeySequence(Qt::ALT | Qt::Key_T));
    m_menuClearRxScreen = addEntry(m_mainMenuAction, "MenuClearRxScreen", QStringLiteral("Clear &Rx Screen + Buffer"),
                                   QKeySequence(Qt::ALT | Qt::Key_R));
    m_mainMenuAction->addSeparator();
    m_menuReinitialisePtc = addEntry(m_mainMenuAction, "MenuReinitialisePtc", QStringLiteral("Re-initialise PTC"));

    m_mainMenuMailbox = addMenu(this, bar, "MainMenuMailbox", QStringLiteral("Mail&Box"));
    m_menuToggleMaildrop = addEntry(m_mainMenuMailbox, "MenuToggleMaildrop", QStringLiteral("Toggle Maildrop"));
    // Called before any handler is connected to the entry, so that the flip is undone before a
    // handler looks at the check mark.
    keepCheckMarkForHandler(m_menuToggleMaildrop);
    m_menuMaildropCheck = addEntry(m_mainMenuMailbox, "MenuMaildropCheck", QStringLiteral("Maildrop Check"));
    keepCheckMarkForHandler(m_menuMaildropCheck);
    // QMenu hides a separator at the end of a menu by default, so this one shows only once an
    // entry is added after it.
    m_mainMenuMailbox->addSeparator();

    m_mainMenuHelp = addMenu(this, bar, "MainMenuHelp", QStringLiteral("&Help"));
    m_menuHelp = addEntry(m_mainMenuHelp, "MenuHelp", QStringLiteral("Help"), QKeySequence(Qt::Key_F1));
    m_menuSaveLineRecord = addEntry(m_mainMenuHelp, "MenuSaveLineRecord", QStringLiteral("Save Line Record..."));
    m_menuSaveLineRecord->setStatusTip(QStringLiteral("Save the last 10 minutes of the line to a file, to show what "
                                                      "happened: everything sent and received, passwords typed to a "
                                                      "mailbox included"));
    // The tooltip repeats the status tip, so that the warning is shown beside the pointer as well
    // as in the status bar.
    m_menuSaveLineRecord->setToolTip(m_menuSaveLineRecord->statusTip());
    m_mainMenuHelp->setToolTipsVisible(true);
    m_menuAbout = addEntry(m_mainMenuHelp, "MenuAbout", QStringLiteral("About"));

    // A shortcut runs the menu-open step before the entry's action: the filter sees the shortcut
    // event on the action before the action triggers.
    for (QAction* action : findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            action->installEventFilter(this);
    // Alt+H is both "&Hard Disconnect" and the mnemonic of "&Help"; the shortcut wins, as a menu
    // shortcut always does over a mnemonic.
    bar->installEventFilter(this);

    // A QShortcut is not a QAction, so the filter loop above does not cover it; that is why its
    // handler calls MenuOpenStep() itself.
    auto* hisname = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    hisname->setObjectName(QStringLiteral("HisnameShortcut"));
    connect(hisname, &QShortcut::activated, this, [this] { m_menuHousekeeping->MenuOpenStep(); });

    connect(m_menuTransmitFile, &QAction::triggered, this, &THoofdForm::MenuTransmitFileClick);
    for (int n = 1; n <= 9; ++n)
        connect(m_menuTransmitText[n], &QAction::triggered, this, [this, n] {
            // n is captured by value, so each entry keeps its own number after the loop has ended.
            // It runs from 1 to 9 and so fits a quint8.
            m_transmit->TransmitTextFile(static_cast<quint8>(n));
            // Only the fifth text's handler restarts the receive side afterwards.
            if (n == 5)
                m_linkControl->StartTimers();
        });
    // close() sends the form a close event, as the window's own close button does, so whatever the
    // form does or refuses at closing holds for this entry too.
    connect(m_menuExitVarnek, &QAction::triggered, this, &QWidget::close);
    // The lambda reads m_transmit at the click, not now, so that object need not exist yet when
    // the menus are built.
    connect(m_menuSendHiscalldeMycall, &QAction::triggered, this,
            [this] { m_transmit->MenuSendHiscalldeMycallClick(); });
    connect(m_menuSendHiscalldeMycallCho, &QAction::triggered, this,
            [this] { m_transmit->MenuSendHiscalldeMycallChoClick(); });
    connect(m_menuClearTxScreen, &QAction::triggered, this, [this] { m_transmit->MenuClearTxScreenClick(); });
    // Here m_linkControl itself is the receiver and is read at once, unlike in the lambdas. It
    // must therefore be created before BuildMenus() runs, or the connection is not made.
    connect(m_menuReinitialisePtc, &QAction::triggered, m_linkControl, &LinkControl::MenuReinitialisePtcClick);
    connect(m_menuAbout, &QAction::triggered, this, [this] {
        // The box lives on the stack: exec() returns only when it is closed, and it is destroyed
        // right after. Meanwhile exec() runs an event loop of its own, so timers and signals are
        // still handled while the box is open.
        TAboutBox about(this);
        about.exec();
    });
}

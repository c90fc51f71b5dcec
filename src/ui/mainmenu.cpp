#include "ui/hoofdform.h"

#include "files/menuhousekeeping.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

QAction* addEntry(QMenu* menu, const char* objectName, const QString& caption, const QKeySequence& shortcut = {})
{
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    return action;
}

QMenu* addMenu(QWidget* parent, QMenuBar* bar, const char* objectName, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    bar->addMenu(menu);
    return menu;
}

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
    QObject::connect(action, &QAction::triggered, action, [action](bool checked) { action->setChecked(!checked); });
}

// An "On" / "Off" pair under a sub-menu: both checkable, exactly one checked by its handlers.
void addOnOff(QMenu* sub, const char* onName, const char* offName, QAction*& on, QAction*& off)
{
    on = addEntry(sub, onName, QStringLiteral("On"));
    off = addEntry(sub, offName, QStringLiteral("Off"));
    keepCheckMarkForHandler(on);
    keepCheckMarkForHandler(off);
}

} // namespace

QList<QMenu*> THoofdForm::MenusWithOpenStep() const
{
    // Opening any of the five menus or the four marked sub-menus runs the menu-open step; the
    // receive side pauses while one of them is on screen, whether a command is chosen or not.
    return {MainMenuFile,         MainMenuConfiguration, MainMenuAction, MainMenuMailbox,   MainMenuHelp,
            MenuMessagesOnScreen, MenuLogBook,           MenuShowHints,  MenuLeavePtcActive};
}

void THoofdForm::BuildMenus()
{
    QMenuBar* bar = menuBar();

    MainMenuFile = addMenu(this, bar, "MainMenuFile", QStringLiteral("&File"));
    MenuOpenLogFile = addEntry(MainMenuFile, "MenuOpenLogFile", QStringLiteral("&Open Log File"),
                               QKeySequence(Qt::ALT | Qt::Key_O));
    MenuCloseLogFile = addEntry(MainMenuFile, "MenuCloseLogFile", QStringLiteral("C&lose Log File"));
    MenuCloseLogFile->setEnabled(false);
    MainMenuFile->addSeparator();
    MenuShowLogbook = addEntry(MainMenuFile, "MenuShowLogbook", QStringLiteral("Show Logbook"));
    MenuEditLogbook = addEntry(MainMenuFile, "MenuEditLogbook", QStringLiteral("Edit Logbook"));
    MenuExportLogbookAdif =
        addEntry(MainMenuFile, "MenuExportLogbookAdif", QStringLiteral("Export Logbook (&ADIF)..."));
    MenuImportAdif = addEntry(MainMenuFile, "MenuImportAdif", QStringLiteral("&Import ADIF..."));
    MainMenuFile->addSeparator();
    MenuEditaFile = addEntry(MainMenuFile, "MenuEditaFile", QStringLiteral("&Edit a file"),
                             QKeySequence(Qt::ALT | Qt::Key_E));
    MainMenuFile->addSeparator();
    MenuTransmitFile = addEntry(MainMenuFile, "MenuTransmitFile", QStringLiteral("Transmit Text &File"));
    MainMenuFile->addSeparator();
    for (int n = 1; n <= 9; ++n) {
        const QByteArray name = "MenuTransmitText" + QByteArray::number(n);
        MenuTransmitText[n] = addEntry(MainMenuFile, name.constData(), QStringLiteral("Transmit Text %1").arg(n),
                                       QKeySequence(Qt::ALT | (Qt::Key_0 + n)));
    }
    // Hidden and without an action: its shortcut only runs the menu-open step (a QShortcut below,
    // since Qt does not fire the shortcuts of hidden actions).
    MenuHisname = addEntry(MainMenuFile, "MenuHisname", QStringLiteral("Hisname"));
    MenuHisname->setVisible(false);
    MainMenuFile->addSeparator();
    MenuExitVarnek = addEntry(MainMenuFile, "MenuExitVarnek", QStringLiteral("E&xit Varnek"),
                              QKeySequence(Qt::ALT | Qt::Key_X));

    MainMenuConfiguration = addMenu(this, bar, "MainMenuConfiguration", QStringLiteral("&Configuration"));
    MenuComPort = addEntry(MainMenuConfiguration, "MenuComPort", QStringLiteral("Com Port"));
    MenuYourcall = addEntry(MainMenuConfiguration, "MenuYourcall", QStringLiteral("&Your call"));
    MenuYourID = addEntry(MainMenuConfiguration, "MenuYourID", QStringLiteral("Your ID"));
    MainMenuConfiguration->addSeparator();
    MenuMessagesOnScreen =
        addSubMenu(MainMenuConfiguration, "MenuMessagesOnScreen", QStringLiteral("PTC &Messages On Screen"));
    addOnOff(MenuMessagesOnScreen, "Sub_MenuMessagesOnScreenOn", "Sub_MenuMessagesOnScreenOff",
             Sub_MenuMessagesOnScreenOn, Sub_MenuMessagesOnScreenOff);
    MainMenuConfiguration->addSeparator();
    MenuWordwraplength = addEntry(MainMenuConfiguration, "MenuWordwraplength", QStringLiteral("Wordwrap length"));
    MenuLogBook = addSubMenu(MainMenuConfiguration, "MenuLogBook", QStringLiteral("LogBook"));
    addOnOff(MenuLogBook, "Sub_MenuLogBookAan", "Sub_MenuLogBookUit", Sub_MenuLogBookAan, Sub_MenuLogBookUit);
    MenuShowHints = addSubMenu(MainMenuConfiguration, "MenuShowHints", QStringLiteral("Show Hints"));
    addOnOff(MenuShowHints, "Sub_MenuHintsOn", "Sub_MenuHintsOff", Sub_MenuHintsOn, Sub_MenuHintsOff);
    MenuInstallEditor = addEntry(MainMenuConfiguration, "MenuInstallEditor", QStringLiteral("Install Editor"));
    MainMenuConfiguration->addSeparator();
    MenuMaxLengthReceivebuffer = addEntry(MainMenuConfiguration, "MenuMaxLengthReceivebuffer",
                                          QStringLiteral("Max Length Receivebuffer (bytes)"));
    MenuLeavePtcActive = addSubMenu(MainMenuConfiguration, "MenuLeavePtcActive", QStringLiteral("Leave PTC active"));
    addOnOff(MenuLeavePtcActive, "Sub_MenuPtcOn", "Sub_MenuPtcOff", Sub_MenuPtcOn, Sub_MenuPtcOff);

    MainMenuAction = addMenu(this, bar, "MainMenuAction", QStringLiteral("&Action"));
    MenuToggleListen = addEntry(MainMenuAction, "MenuToggleListen", QStringLiteral("Toggle &Listen"),
                                QKeySequence(Qt::Key_F6));
    MainMenuAction->addSeparator();
    MenuUnpro = addSubMenu(MainMenuAction, "MenuUnpro", QStringLiteral("&Unpro Transmit"));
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
    for (int n = 1; n <= 10; ++n)
        UnproItems[n] = addEntry(MenuUnpro, unproNames[n], QString::fromLatin1(unproCaptions[n]),
                                 n == 1 ? QKeySequence(Qt::Key_F7) : QKeySequence());
    MenuStandby = addEntry(MainMenuAction, "MenuStandby", QStringLiteral("&Standby in this Mode"),
                           QKeySequence(Qt::ALT | Qt::Key_S));
    MainMenuAction->addSeparator();
    MenuCallAstation = addEntry(MainMenuAction, "MenuCallAstation", QStringLiteral("&Call a station"),
                                QKeySequence(Qt::Key_F5));
    MenuCallAListStation = addEntry(MainMenuAction, "MenuCallAListStation", QStringLiteral("Call a station from &List"),
                                    QKeySequence(Qt::ALT | Qt::Key_F5));
    MenuHeardStations = addEntry(MainMenuAction, "MenuHeardStations", QStringLiteral("Heard Stations"));
    MainMenuAction->addSeparator();
    MenuDisconnect =
        addEntry(MainMenuAction, "MenuDisconnect", QStringLiteral("&Disconnect"), QKeySequence(Qt::ALT | Qt::Key_D));
    MenuHardDisconnect = addEntry(MainMenuAction, "MenuHardDisconnect", QStringLiteral("&Hard Disconnect"),
                                  QKeySequence(Qt::ALT | Qt::Key_H));
    MainMenuAction->addSeparator();
    MenuCallCQ = addEntry(MainMenuAction, "MenuCallCQ", QStringLiteral("Call C&Q"), QKeySequence(Qt::Key_F8));
    MenuChangeOver =
        addEntry(MainMenuAction, "MenuChangeOver", QStringLiteral("Change &Over"), QKeySequence(Qt::Key_End));
    MenuSendHiscalldeMycall = addEntry(MainMenuAction, "MenuSendHiscalldeMycall",
                                       QStringLiteral("&Send Hiscall de Mycall"), QKeySequence(Qt::CTRL | Qt::Key_End));
    MenuSendHiscalldeMycallCho =
        addEntry(MainMenuAction, "MenuSendHiscalldeMycallCho", QStringLiteral("&Send Hiscall de Mycall+Cho"),
                 QKeySequence(Qt::ALT | Qt::Key_End));
    MainMenuAction->addSeparator();
    MenuClearTxScreen = addEntry(MainMenuAction, "MenuClearTxScreen", QStringLiteral("Clear &Tx Screen + Buffer"),
                                 QKeySequence(Qt::ALT | Qt::Key_T));
    MenuClearRxScreen = addEntry(MainMenuAction, "MenuClearRxScreen", QStringLiteral("Clear &Rx Screen + Buffer"),
                                 QKeySequence(Qt::ALT | Qt::Key_R));
    MainMenuAction->addSeparator();
    MenuReinitialisePtc = addEntry(MainMenuAction, "MenuReinitialisePtc", QStringLiteral("Re-initialise PTC"));

    MainMenuMailbox = addMenu(this, bar, "MainMenuMailbox", QStringLiteral("Mail&Box"));
    MenuToggleMaildrop = addEntry(MainMenuMailbox, "MenuToggleMaildrop", QStringLiteral("Toggle Maildrop"));
    keepCheckMarkForHandler(MenuToggleMaildrop);
    MenuMaildropCheck = addEntry(MainMenuMailbox, "MenuMaildropCheck", QStringLiteral("Maildrop Check"));
    keepCheckMarkForHandler(MenuMaildropCheck);
    MainMenuMailbox->addSeparator();

    MainMenuHelp = addMenu(this, bar, "MainMenuHelp", QStringLiteral("&Help"));
    MenuHelp = addEntry(MainMenuHelp, "MenuHelp", QStringLiteral("Help"), QKeySequence(Qt::Key_F1));
    MenuAbout = addEntry(MainMenuHelp, "MenuAbout", QStringLiteral("About"));

    // A shortcut runs the menu-open step before the entry's action: the filter sees the shortcut
    // event on the action before the action triggers.
    for (QAction* action : findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            action->installEventFilter(this);
    // Alt+H is both "&Hard Disconnect" and the mnemonic of "&Help"; the shortcut wins, as a menu
    // shortcut always does over a mnemonic.
    bar->installEventFilter(this);

    auto* hisname = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    hisname->setObjectName(QStringLiteral("HisnameShortcut"));
    connect(hisname, &QShortcut::activated, this, [this] { m_menuHousekeeping->MenuOpenStep(); });

    connect(MenuTransmitFile, &QAction::triggered, this, &THoofdForm::MenuTransmitFileClick);
    for (int n = 1; n <= 9; ++n)
        connect(MenuTransmitText[n], &QAction::triggered, this, [this, n] {
            TransmitTextFile(static_cast<quint8>(n));
            // Only the fifth text's handler restarts the receive side afterwards.
            if (n == 5)
                StartTimers();
        });
    connect(MenuExitVarnek, &QAction::triggered, this, &THoofdForm::MenuExitVarnekClick);
    connect(MenuComPort, &QAction::triggered, this, &THoofdForm::MenuComPortClick);
    connect(MenuWordwraplength, &QAction::triggered, this, &THoofdForm::MenuWordwraplengthClick);
    connect(MenuSendHiscalldeMycall, &QAction::triggered, this, &THoofdForm::MenuSendHiscalldeMycallClick);
    connect(MenuSendHiscalldeMycallCho, &QAction::triggered, this, &THoofdForm::MenuSendHiscalldeMycallChoClick);
    connect(MenuClearTxScreen, &QAction::triggered, this, &THoofdForm::MenuClearTxScreenClick);
    connect(MenuReinitialisePtc, &QAction::triggered, this, &THoofdForm::MenuReinitialisePtcClick);
    connect(MenuAbout, &QAction::triggered, this, &THoofdForm::MenuAboutClick);
}

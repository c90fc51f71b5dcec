// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;

// The main window's menus and their entries, named as the window names them. The window connects
// the entries to the subsystems that run them.
struct MainMenus
{
    // Builds the menus into the window's menu bar.
    void build(QMainWindow& window);
    // The five menus and the four marked sub-menus whose opening runs the menu-open step; the
    // receive side pauses while one of them is on screen, whether a command is chosen or not.
    QList<QMenu*> withOpenStep() const;

    QMenu* mainMenuFile = nullptr;
    QMenu* mainMenuConfiguration = nullptr;
    QMenu* mainMenuAction = nullptr;
    QMenu* mainMenuMailbox = nullptr;
    QMenu* mainMenuHelp = nullptr;
    QMenu* menuMessagesOnScreen = nullptr;
    QMenu* menuLogBook = nullptr;
    QMenu* menuShowHints = nullptr;
    QMenu* menuLeavePtcActive = nullptr;
    QMenu* menuHostMode = nullptr;
    QMenu* menuUnpro = nullptr;
    QAction* menuOpenLogFile = nullptr;
    QAction* menuCloseLogFile = nullptr;
    QAction* menuShowLogbook = nullptr;
    QAction* menuEditLogbook = nullptr;
    QAction* menuExportLogbookAdif = nullptr;
    QAction* menuImportAdif = nullptr;
    QAction* menuEditaFile = nullptr;
    QAction* menuTransmitFile = nullptr;
    QAction* menuTransmitText[10] = {};
    QAction* menuHisname = nullptr;
    QAction* menuExitVarnek = nullptr;
    QAction* menuComPort = nullptr;
    QAction* menuRig = nullptr;
    QAction* menuYourcall = nullptr;
    QAction* menuYourID = nullptr;
    QAction* subMenuMessagesOnScreenOn = nullptr;
    QAction* subMenuMessagesOnScreenOff = nullptr;
    QAction* menuWordwraplength = nullptr;
    QAction* subMenuLogBookAan = nullptr;
    QAction* subMenuLogBookUit = nullptr;
    QAction* subMenuHintsOn = nullptr;
    QAction* subMenuHintsOff = nullptr;
    QAction* menuInstallEditor = nullptr;
    QAction* menuMaxLengthReceivebuffer = nullptr;
    QAction* subMenuPtcOn = nullptr;
    QAction* subMenuHostModeOn = nullptr;
    QAction* subMenuHostModeOff = nullptr;
    QAction* subMenuPtcOff = nullptr;
    QAction* menuToggleListen = nullptr;
    QAction* unproItems[11] = {}; // 1..10: "100 Bd FSK" .. "800 Bd DPSK (L)"
    QAction* menuStandby = nullptr;
    QAction* menuCallAstation = nullptr;
    QAction* menuCallAListStation = nullptr;
    QAction* menuHeardStations = nullptr;
    QAction* menuLogThisContact = nullptr;
    QAction* menuDisconnect = nullptr;
    QAction* menuHardDisconnect = nullptr;
    QAction* menuCallCQ = nullptr;
    QAction* menuChangeOver = nullptr;
    // Host mode only: the PTC's break-in, and a packet contact on a channel of its own.
    QAction* menuBreakIn = nullptr;
    QAction* menuPacketConnect = nullptr;
    QAction* menuSendHiscalldeMycall = nullptr;
    QAction* menuSendHiscalldeMycallCho = nullptr;
    QAction* menuClearTxScreen = nullptr;
    QAction* menuClearRxScreen = nullptr;
    QAction* menuReinitialisePtc = nullptr;
    QAction* menuToggleMaildrop = nullptr;
    QAction* menuMaildropCheck = nullptr;
    QAction* menuHelp = nullptr;
    QAction* menuAbout = nullptr;
    QAction* menuSaveLineRecord = nullptr;
    QAction* menuLineRecord = nullptr;
};

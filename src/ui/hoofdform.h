// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>

#include <memory>

#include "receive/statusmodel.h"

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class TVkToolbar;
class TSplashForm;
class QWidget;
class PtcLink;
class LinkControl;
class Housekeeping;
class StatusBar;
class TransmitPath;
class TVkRichEdit;
class TVkSpeedButton;
class TTransmitWindow;
class TKeyCatcher;
class ReceivePane;
class StreamDecoder;
class FramePacer;
class Calling;
class FileCommands;
class LogBookController;
class Mailbox;
class MenuHousekeeping;
class ModeCommands;
class OwnCall;
class ReceiveLogControl;
class LineRecordControl;
class TConnectForm;
class TListConnectForm;
class TFileBestaatForm;
class HeardList;
class HeardStations;
class TComBaudConfig;
class TYourcallForm;
class TWordwrapForm;
class TSplashForm;
class Lifecycle;

// The main window. It builds the widgets, the menus and the subsystem objects and connects them; each
// subsystem is an object of its own folder (link/, receive/, transmit/, modes/, logbook/, files/).
// What is left of their names here forwards to them, for the menus, the keys and the tests.
class THoofdForm final : public QMainWindow
{
    Q_OBJECT

public:
    explicit THoofdForm(QWidget* parent = nullptr);
    ~THoofdForm() override;

    // ---- start-up and close: the lifecycle runs them, the window shows what it reports ----
    Lifecycle& lifecycle() { return *m_lifecycle; }
    void MenuExitVarnekClick();
    void MenuAboutClick();
    // Creates the dialogs in their fixed order, after the main window.
    void CreateDialogs();

    // ---- serial link (link/): LinkControl; these forward to it for the window's own files and the
    // tests ----
    LinkControl& linkControl() { return *m_linkControl; }
    void ZendNaarPtc(const QByteArray& text);
    void SendCTRL(quint8 code);
    void StopTimers();
    void StartTimers();
    void MenuComPortClick();
    void MenuWordwraplengthClick();

    // ---- receive path and status (receive/: Housekeeping, StatusBar; the decoder's wiring) ----
    void V24Schryf(const QByteArray& block);
    // What the status bar shows, ahead of its widgets by at most a display frame.
    StatusModel& Status() { return *m_status; }
    // Shows the pending display frame now (panes, lights and the receive pane's view).
    void ShowFrameNow();
    void ScrollNaarEnd();
    void HookReceivePane();
    void StatusLine();
    void ShowPortPane();
    // The housekeeping tick: the mailbox's look at the clipboard, then Housekeeping's rule.
    void ErrorTimer();
    void ReceiveWindowMouseDown(Qt::MouseButton button);
    void HerstelReceiveWindow();
    void ScheduleReceivePoll();

    // ---- the subsystems, each in its own folder ----
    ModeCommands& modeCommands() { return *m_modeCommands; }
    Calling& calling() { return *m_calling; }
    Mailbox& mailbox() { return *m_mailbox; }
    OwnCall& ownCall() { return *m_ownCall; }
    ReceiveLogControl& receiveLog() { return *m_receiveLog; }
    LineRecordControl& lineRecord() { return *m_lineRecord; }
    FileCommands& fileCommands() { return *m_fileCommands; }
    MenuHousekeeping& menuHousekeeping() { return *m_menuHousekeeping; }
    LogBookController& logBook() { return *m_logBook; }
    // The names the start-up, the close, the receive side and the transmit side call these by.
    void MenuDisconnectClick();
    void PactorDuplexClick();
    void Sub_MenuPtcOnClick();
    void Sub_MenuPtcOffClick();
    bool ClipboardMailStep();
    void MenuCloseLogFileClick();
    void DiskLed(quint8 state);
    void Sub_MenuHintsOnClick();
    void Sub_MenuHintsOffClick();
    void SchryfinLogBook();
    void ApplyLogBookAtStartup();
    // Whether the decoder feeds the heard list (the receive benchmark measures it both ways).
    void SetHeardListFed(bool fed);
    HeardList& heardList() { return *m_heardList; }

    // ---- transmit path (transmit/): TransmitPath; these forward to it for the window's own files and
    // the tests ----
    TransmitPath& transmitPath() { return *m_transmit; }
    void TransmitWindowKeyPress(quint8 character);
    void ZetTransmitbalkTerug();
    void TransmitTextFile(quint8 n);
    bool FileTransmitAllowed();
    // Picks the file in the window's one file dialog, which keeps the filter chosen last.
    void MenuTransmitFileClick();
    void SendFile(const QString& fileName);
    bool FileTransmissionRunning() const;

    // ---- layout (ui/) ----
    // The window within the screen's available area, where it was at the last close if that
    // screen is still there; and its place kept in the settings at close.
    void PlaceWindowAtStart();
    void RememberWindowPlacement();
    void FormResize();
    void MaakKnopBreedte();
    void MaakTabBalkHoogte();
    void SetEditRect();
    void TransmitBalkMouseDown();
    void TransmitbalkMouseMove(int y);
    void TransmitbalkMouseUp();
    int ClientHeight() const;

    // ---- the widgets, actions and dialogs the tests look at, named as the window names them; the
    // window's own files use the members ----
    QTabWidget* PageControl() const { return m_pageControl; }
    TVkSpeedButton* Pactor3Button() const { return m_pactor3Button; }
    TVkSpeedButton* PactorStandby() const { return m_pactorStandby; }
    TVkSpeedButton* PactorListen() const { return m_pactorListen; }
    TVkSpeedButton* PactorUnpro() const { return m_pactorUnpro; }
    TVkSpeedButton* PactorCQ() const { return m_pactorCQ; }
    TVkSpeedButton* PactorConnect() const { return m_pactorConnect; }
    TVkSpeedButton* PactorListConnect() const { return m_pactorListConnect; }
    TVkSpeedButton* PactorDuplex() const { return m_pactorDuplex; }
    TVkSpeedButton* PactorDisconnect() const { return m_pactorDisconnect; }
    TVkSpeedButton* PactorHardDisconnect() const { return m_pactorHardDisconnect; }
    TVkSpeedButton* PactorHeard() const { return m_pactorHeard; }

    QFrame* KnoppenBalk() const { return m_knoppenBalk; }
    TVkSpeedButton* OpenLogFile() const { return m_openLogFile; }
    TVkSpeedButton* XmitFile() const { return m_xmitFile; }
    TVkSpeedButton* ClearTransmitBuffer() const { return m_clearTransmitBuffer; }
    TVkSpeedButton* SaveBuffer() const { return m_saveBuffer; }
    TVkSpeedButton* SpeedCho() const { return m_speedCho; }
    TVkSpeedButton* SpeedHiscall() const { return m_speedHiscall; }
    TVkSpeedButton* SpeedRxClear() const { return m_speedRxClear; }
    TVkSpeedButton* SpeedTxClear() const { return m_speedTxClear; }

    QLabel* Receivebar() const { return m_receivebar; }
    QLabel* Versie() const { return m_versie; }
    QLabel* PtcTekst() const { return m_ptcTekst; }
    TVkRichEdit* ReceiveWindow() const { return m_receiveWindow; }
    TKeyCatcher* TempMemo() const { return m_tempMemo; }
    QLabel* Transmitbalk() const { return m_transmitbalk; }
    QLabel* NavtexLed() const { return m_navtexLed; }
    QLabel* XOnLed() const { return m_xOnLed; }
    QLabel* LeesLed() const { return m_leesLed; }
    QLabel* logLed() const { return m_logLed; }
    QLabel* V24DataLed() const { return m_v24DataLed; }
    TTransmitWindow* TransmitWindow() const { return m_transmitWindow; }
    QFrame* Statusbalk() const { return m_statusbalk; }
    QLabel* Pane1() const { return m_pane1; }
    QLabel* Pane2() const { return m_pane2; }
    QLabel* Pane3() const { return m_pane3; }
    QLabel* Pane4() const { return m_pane4; }
    QLabel* Pane5() const { return m_pane5; }
    QLabel* Pane6() const { return m_pane6; }
    QLabel* Pane7() const { return m_pane7; }
    QLabel* Pane8() const { return m_pane8; }

    // ---- menus ----
    QMenu* MainMenuFile() const { return m_mainMenuFile; }
    QMenu* MainMenuConfiguration() const { return m_mainMenuConfiguration; }
    QMenu* MainMenuAction() const { return m_mainMenuAction; }
    QMenu* MainMenuMailbox() const { return m_mainMenuMailbox; }
    QMenu* MainMenuHelp() const { return m_mainMenuHelp; }
    QAction* MenuOpenLogFile() const { return m_menuOpenLogFile; }
    QAction* MenuCloseLogFile() const { return m_menuCloseLogFile; }
    QAction* MenuShowLogbook() const { return m_menuShowLogbook; }
    QAction* MenuEditLogbook() const { return m_menuEditLogbook; }
    QAction* MenuExportLogbookAdif() const { return m_menuExportLogbookAdif; }
    QAction* MenuImportAdif() const { return m_menuImportAdif; }
    QAction* Sub_MenuHintsOn() const { return m_subMenuHintsOn; }
    QAction* Sub_MenuHintsOff() const { return m_subMenuHintsOff; }
    QAction* UnproItems(int n) const { return m_unproItems[n]; } // 1..10: "100 Bd FSK" .. "800 Bd DPSK (L)"
    QAction* MenuChangeOver() const { return m_menuChangeOver; }
    QAction* MenuReinitialisePtc() const { return m_menuReinitialisePtc; }
    QAction* MenuToggleMaildrop() const { return m_menuToggleMaildrop; }
    QAction* MenuMaildropCheck() const { return m_menuMaildropCheck; }

    // ---- timers, the link, dialogs ----
    QTimer* Error() const { return m_error; }
    // The serial link: the port, the receive poll, the flow control and the send queue.
    PtcLink* Link() const { return m_link; }

    TConnectForm* ConnectForm() const;
    TListConnectForm* ListConnectForm() const;
    TComBaudConfig* ComBaudConfig() const;
    TYourcallForm* YourcallForm() const;

    // Title of the general file dialog; "Install Editor" changes it for good.
    const QString& OpenfileDialogTitle() const { return m_openfileDialogTitle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildWidgets();
    void BuildMenus();
    // The subsystem objects, given the widgets and actions they drive, and the menus' entries and
    // buttons connected to them.
    void BuildSubsystems();
    // What the start and the close ask of the window itself, at their place in the sequence.
    void ConnectLifecycle();
    QList<QMenu*> MenusWithOpenStep() const;
    void ConnectSubsystems();
    void CreateHeardList();
    // Tool tips of the buttons name the key of their menu entry: "Connect to a station (F5)".
    void AddKeysToToolTips();
    void WireEvents();
    // A pane or light of the status model is changed there and shown with the next frame; any
    // other label at once (its paint follows in the same turn of the event loop).
    void SetPaneColours(QLabel* pane, const QColor& fill, const QColor& text);
    void SetLabelText(QLabel* label, const QString& text);
    void ApplyPaneColours(QLabel* pane, const QColor& fill, const QColor& text);
    QLabel* StatusWidget(StatusModel::Item item) const;
    // The status model's item a label shows; -1 for any other label.
    int StatusItemOf(const QLabel* label) const;
    void ShowFrame();
    void ReceiveLogWriteFailed(const QString& reason);
    void RefreshPointer();
    // The buttons and menus that need a link, or must not run during one.
    void EnableForLink(bool linked);
    bool ShortcutBelongsToMenu(const QKeySequence& sequence) const;
    void RunMenuOpenStepFor(QAction* action);

    // ---- widgets, named as the window names them ----
    QTabWidget* m_pageControl = nullptr;
    QWidget* m_pactorTab = nullptr;
    TVkToolbar* m_pactorToolBar = nullptr;
    TVkSpeedButton* m_pactor3Button = nullptr;
    TVkSpeedButton* m_pactorStandby = nullptr;
    TVkSpeedButton* m_pactorListen = nullptr;
    TVkSpeedButton* m_pactorUnpro = nullptr;
    TVkSpeedButton* m_pactorCQ = nullptr;
    TVkSpeedButton* m_pactorConnect = nullptr;
    TVkSpeedButton* m_pactorListConnect = nullptr;
    TVkSpeedButton* m_pactorDuplex = nullptr;
    TVkSpeedButton* m_pactorDisconnect = nullptr;
    TVkSpeedButton* m_pactorHardDisconnect = nullptr;
    TVkSpeedButton* m_pactorHeard = nullptr;
    QButtonGroup* m_modeButtonGroup = nullptr;

    QFrame* m_knoppenBalk = nullptr;
    TVkToolbar* m_generalToolbar = nullptr;
    TVkSpeedButton* m_openLogFile = nullptr;
    TVkSpeedButton* m_xmitFile = nullptr;
    TVkSpeedButton* m_clearTransmitBuffer = nullptr;
    TVkSpeedButton* m_saveBuffer = nullptr;
    TVkSpeedButton* m_speedCho = nullptr;
    TVkSpeedButton* m_speedHiscall = nullptr;
    TVkSpeedButton* m_speedRxClear = nullptr;
    TVkSpeedButton* m_speedTxClear = nullptr;

    QLabel* m_receivebar = nullptr;
    QLabel* m_versie = nullptr;
    QLabel* m_ptcTekst = nullptr;
    TVkRichEdit* m_receiveWindow = nullptr;
    TKeyCatcher* m_tempMemo = nullptr;
    QLabel* m_transmitbalk = nullptr;
    QLabel* m_navtexLed = nullptr;
    QLabel* m_xOnLed = nullptr;
    QLabel* m_leesLed = nullptr;
    QLabel* m_logLed = nullptr;
    QLabel* m_v24DataLed = nullptr;
    TTransmitWindow* m_transmitWindow = nullptr;
    QFrame* m_statusbalk = nullptr;
    QLabel* m_pane1 = nullptr;
    QLabel* m_pane2 = nullptr;
    QLabel* m_pane3 = nullptr;
    QLabel* m_pane4 = nullptr;
    QLabel* m_pane5 = nullptr;
    QLabel* m_pane6 = nullptr;
    QLabel* m_pane7 = nullptr;
    QLabel* m_pane8 = nullptr;

    // ---- menus ----
    QMenu* m_mainMenuFile = nullptr;
    QMenu* m_mainMenuConfiguration = nullptr;
    QMenu* m_mainMenuAction = nullptr;
    QMenu* m_mainMenuMailbox = nullptr;
    QMenu* m_mainMenuHelp = nullptr;
    QMenu* m_menuMessagesOnScreen = nullptr;
    QMenu* m_menuLogBook = nullptr;
    QMenu* m_menuShowHints = nullptr;
    QMenu* m_menuLeavePtcActive = nullptr;
    QMenu* m_menuUnpro = nullptr;
    QAction* m_menuOpenLogFile = nullptr;
    QAction* m_menuCloseLogFile = nullptr;
    QAction* m_menuShowLogbook = nullptr;
    QAction* m_menuEditLogbook = nullptr;
    QAction* m_menuExportLogbookAdif = nullptr;
    QAction* m_menuImportAdif = nullptr;
    QAction* m_menuEditaFile = nullptr;
    QAction* m_menuTransmitFile = nullptr;
    QAction* m_menuTransmitText[10] = {};
    QAction* m_menuHisname = nullptr;
    QAction* m_menuExitVarnek = nullptr;
    QAction* m_menuComPort = nullptr;
    QAction* m_menuYourcall = nullptr;
    QAction* m_menuYourID = nullptr;
    QAction* m_subMenuMessagesOnScreenOn = nullptr;
    QAction* m_subMenuMessagesOnScreenOff = nullptr;
    QAction* m_menuWordwraplength = nullptr;
    QAction* m_subMenuLogBookAan = nullptr;
    QAction* m_subMenuLogBookUit = nullptr;
    QAction* m_subMenuHintsOn = nullptr;
    QAction* m_subMenuHintsOff = nullptr;
    QAction* m_menuInstallEditor = nullptr;
    QAction* m_menuMaxLengthReceivebuffer = nullptr;
    QAction* m_subMenuPtcOn = nullptr;
    QAction* m_subMenuPtcOff = nullptr;
    QAction* m_menuToggleListen = nullptr;
    QAction* m_unproItems[11] = {}; // 1..10: "100 Bd FSK" .. "800 Bd DPSK (L)"
    QAction* m_menuStandby = nullptr;
    QAction* m_menuCallAstation = nullptr;
    QAction* m_menuCallAListStation = nullptr;
    QAction* m_menuHeardStations = nullptr;
    QAction* m_menuDisconnect = nullptr;
    QAction* m_menuHardDisconnect = nullptr;
    QAction* m_menuCallCQ = nullptr;
    QAction* m_menuChangeOver = nullptr;
    QAction* m_menuSendHiscalldeMycall = nullptr;
    QAction* m_menuSendHiscalldeMycallCho = nullptr;
    QAction* m_menuClearTxScreen = nullptr;
    QAction* m_menuClearRxScreen = nullptr;
    QAction* m_menuReinitialisePtc = nullptr;
    QAction* m_menuToggleMaildrop = nullptr;
    QAction* m_menuMaildropCheck = nullptr;
    QAction* m_menuHelp = nullptr;
    QAction* m_menuAbout = nullptr;
    QAction* m_menuSaveLineRecord = nullptr;
    QAction* m_menuLineRecord = nullptr;

    // ---- timers, the link, dialogs ----
    QTimer* m_error = nullptr;
    // The serial link: the port, the receive poll, the flow control and the send queue.
    PtcLink* m_link = nullptr;

    QPointer<TConnectForm> m_connectForm;
    QPointer<TFileBestaatForm> m_fileBestaatForm;
    QPointer<TListConnectForm> m_listConnectForm;
    QPointer<TComBaudConfig> m_comBaudConfig;
    QPointer<TYourcallForm> m_yourcallForm;
    QPointer<TWordwrapForm> m_wordwrapForm;

    // Title of the general file dialog; "Install Editor" changes it for good.
    QString m_openfileDialogTitle;
    QString m_openfileDialogFilter;
    QString m_openfileDialogFileName;

    class Services;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<ModeCommands> m_modeCommands;
    std::unique_ptr<Calling> m_calling;
    std::unique_ptr<Mailbox> m_mailbox;
    std::unique_ptr<OwnCall> m_ownCall;
    std::unique_ptr<ReceiveLogControl> m_receiveLog;
    std::unique_ptr<LineRecordControl> m_lineRecord;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<MenuHousekeeping> m_menuHousekeeping;
    std::unique_ptr<LogBookController> m_logBook;

    LinkControl* m_linkControl = nullptr;
    StatusBar* m_statusBar = nullptr;
    TransmitPath* m_transmit = nullptr;
    std::unique_ptr<Housekeeping> m_housekeeping;
    StreamDecoder* m_decoder = nullptr;
    StatusModel* m_status = nullptr;
    FramePacer* m_framePacer = nullptr;
    ReceivePane* m_receiveSink = nullptr;
    HeardList* m_heardList = nullptr;
    HeardStations* m_heardStations = nullptr;
    bool m_logWriteFailed = false;
    std::unique_ptr<Lifecycle> m_lifecycle;
    bool m_pointerRefreshQueued = false;
};

// The one main window of the process (set by its constructor); nullptr before it exists.
THoofdForm* HoofdForm();

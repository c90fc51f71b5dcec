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
class TConnectForm;
class TListConnectForm;
class TFileBestaatForm;
class HeardList;
class HeardStations;
class TComBaudConfig;
class TYourcallForm;
class TWordwrapForm;
class TSplashForm;
class InstanceLock;

// The main window. It builds the widgets, the menus and the subsystem objects and connects them; each
// subsystem is an object of its own folder (link/, receive/, transmit/, modes/, logbook/, files/).
// What is left of their names here forwards to them, for the menus, the keys and the tests.
class THoofdForm final : public QMainWindow
{
    Q_OBJECT

public:
    explicit THoofdForm(QWidget* parent = nullptr);
    ~THoofdForm() override;

    // ---- start-up and close (startup.cpp, shutdown.cpp, closeduringlink.cpp) ----
    // False when the program must end at once (no settings file).
    bool FormCreate();
    bool FormCloseQuery();
    enum class CloseDuringLink { Cancel, LinkDown, LinkStillUp };
    // "A link to <HisCall> is up.": disconnect first and wait, close anyway, or cancel.
    CloseDuringLink AskCloseDuringLink();
    // With the receive side running, until a status byte reports standby or the link is down, at
    // most CloseLinkWaitMs; true when it went down.
    bool WaitForLinkDown();
    int CloseLinkWaitMs = 20000;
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
    FileCommands& fileCommands() { return *m_fileCommands; }
    MenuHousekeeping& menuHousekeeping() { return *m_menuHousekeeping; }
    LogBookController& logBook() { return *m_logBook; }
    // The names the start-up, the close, the receive side and the transmit side call these by.
    void MenuDisconnectClick();
    void PactorDuplexClick();
    void Sub_MenuPtcOnClick();
    void Sub_MenuPtcOffClick();
    void AskOwnCallAtStart();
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

    // ---- widgets, named as the window names them ----
    QTabWidget* PageControl = nullptr;
    QWidget* PACTORTab = nullptr;
    TVkToolbar* PactorToolBar = nullptr;
    TVkSpeedButton* Pactor3Button = nullptr;
    TVkSpeedButton* PactorStandby = nullptr;
    TVkSpeedButton* PactorListen = nullptr;
    TVkSpeedButton* PactorUnpro = nullptr;
    TVkSpeedButton* PactorCQ = nullptr;
    TVkSpeedButton* PactorConnect = nullptr;
    TVkSpeedButton* PactorListConnect = nullptr;
    TVkSpeedButton* PactorDuplex = nullptr;
    TVkSpeedButton* PactorDisconnect = nullptr;
    TVkSpeedButton* PactorHardDisconnect = nullptr;
    TVkSpeedButton* PactorHeard = nullptr;
    QButtonGroup* ModeButtonGroup = nullptr;

    QFrame* KnoppenBalk = nullptr;
    TVkToolbar* GeneralToolbar = nullptr;
    TVkSpeedButton* OpenLogFile = nullptr;
    TVkSpeedButton* XmitFile = nullptr;
    TVkSpeedButton* ClearTransmitBuffer = nullptr;
    TVkSpeedButton* SaveBuffer = nullptr;
    TVkSpeedButton* SpeedCho = nullptr;
    TVkSpeedButton* SpeedHiscall = nullptr;
    TVkSpeedButton* SpeedRxClear = nullptr;
    TVkSpeedButton* SpeedTxClear = nullptr;

    QLabel* Receivebar = nullptr;
    QLabel* Versie = nullptr;
    QLabel* PtcTekst = nullptr;
    TVkRichEdit* ReceiveWindow = nullptr;
    TKeyCatcher* TempMemo = nullptr;
    QLabel* Transmitbalk = nullptr;
    QLabel* NavtexLed = nullptr;
    QLabel* XOnLed = nullptr;
    QLabel* LeesLed = nullptr;
    QLabel* logLed = nullptr;
    QLabel* V24DataLed = nullptr;
    TTransmitWindow* TransmitWindow = nullptr;
    QFrame* Statusbalk = nullptr;
    QLabel* Pane1 = nullptr;
    QLabel* Pane2 = nullptr;
    QLabel* Pane3 = nullptr;
    QLabel* Pane4 = nullptr;
    QLabel* Pane5 = nullptr;
    QLabel* Pane6 = nullptr;
    QLabel* Pane7 = nullptr;
    QLabel* Pane8 = nullptr;

    // ---- menus ----
    QMenu* MainMenuFile = nullptr;
    QMenu* MainMenuConfiguration = nullptr;
    QMenu* MainMenuAction = nullptr;
    QMenu* MainMenuMailbox = nullptr;
    QMenu* MainMenuHelp = nullptr;
    QMenu* MenuMessagesOnScreen = nullptr;
    QMenu* MenuLogBook = nullptr;
    QMenu* MenuShowHints = nullptr;
    QMenu* MenuLeavePtcActive = nullptr;
    QMenu* MenuUnpro = nullptr;
    QAction* MenuOpenLogFile = nullptr;
    QAction* MenuCloseLogFile = nullptr;
    QAction* MenuShowLogbook = nullptr;
    QAction* MenuEditLogbook = nullptr;
    QAction* MenuExportLogbookAdif = nullptr;
    QAction* MenuImportAdif = nullptr;
    QAction* MenuEditaFile = nullptr;
    QAction* MenuTransmitFile = nullptr;
    QAction* MenuTransmitText[10] = {};
    QAction* MenuHisname = nullptr;
    QAction* MenuExitVarnek = nullptr;
    QAction* MenuComPort = nullptr;
    QAction* MenuYourcall = nullptr;
    QAction* MenuYourID = nullptr;
    QAction* Sub_MenuMessagesOnScreenOn = nullptr;
    QAction* Sub_MenuMessagesOnScreenOff = nullptr;
    QAction* MenuWordwraplength = nullptr;
    QAction* Sub_MenuLogBookAan = nullptr;
    QAction* Sub_MenuLogBookUit = nullptr;
    QAction* Sub_MenuHintsOn = nullptr;
    QAction* Sub_MenuHintsOff = nullptr;
    QAction* MenuInstallEditor = nullptr;
    QAction* MenuMaxLengthReceivebuffer = nullptr;
    QAction* Sub_MenuPtcOn = nullptr;
    QAction* Sub_MenuPtcOff = nullptr;
    QAction* MenuToggleListen = nullptr;
    QAction* UnproItems[11] = {}; // 1..10: "100 Bd FSK" .. "800 Bd DPSK (L)"
    QAction* MenuStandby = nullptr;
    QAction* MenuCallAstation = nullptr;
    QAction* MenuCallAListStation = nullptr;
    QAction* MenuHeardStations = nullptr;
    QAction* MenuDisconnect = nullptr;
    QAction* MenuHardDisconnect = nullptr;
    QAction* MenuCallCQ = nullptr;
    QAction* MenuChangeOver = nullptr;
    QAction* MenuSendHiscalldeMycall = nullptr;
    QAction* MenuSendHiscalldeMycallCho = nullptr;
    QAction* MenuClearTxScreen = nullptr;
    QAction* MenuClearRxScreen = nullptr;
    QAction* MenuReinitialisePtc = nullptr;
    QAction* MenuToggleMaildrop = nullptr;
    QAction* MenuMaildropCheck = nullptr;
    QAction* MenuHelp = nullptr;
    QAction* MenuAbout = nullptr;

    // ---- timers, the link, dialogs ----
    QTimer* Error = nullptr;
    // The serial link: the port, the receive poll, the flow control and the send queue.
    PtcLink* Link = nullptr;

    QPointer<TConnectForm> ConnectForm;
    QPointer<TFileBestaatForm> FileBestaatForm;
    QPointer<TListConnectForm> ListConnectForm;
    QPointer<TComBaudConfig> ComBaudConfig;
    QPointer<TYourcallForm> YourcallForm;
    QPointer<TWordwrapForm> WordwrapForm;

    // The main window's copy of the own call, used by the macros.
    QByteArray MyCallCopy;
    // Title of the general file dialog; "Install Editor" changes it for good.
    QString OpenfileDialogTitle;
    QString OpenfileDialogFilter;
    QString OpenfileDialogFileName;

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

    class Services;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<ModeCommands> m_modeCommands;
    std::unique_ptr<Calling> m_calling;
    std::unique_ptr<Mailbox> m_mailbox;
    std::unique_ptr<OwnCall> m_ownCall;
    std::unique_ptr<ReceiveLogControl> m_receiveLog;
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
    bool m_closeAllowed = false;
    bool m_closeQueryRunning = false;
    TSplashForm* m_closingSplash = nullptr;
    bool m_closeCommandsSent = false;
    InstanceLock* m_instanceLock = nullptr;
    bool m_pointerRefreshQueued = false;
};

// The one main window of the process (set by its constructor); nullptr before it exists.
THoofdForm* HoofdForm();

#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>

#include <memory>
#include <vector>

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
class PortReconnector;
struct FileTransmissionRun;
struct StatusByteEffects;

// The main window. It builds the widgets, the menus and the subsystem objects and connects them; the
// operating commands, the logbook and the file commands are objects of their own folders
// (modes/, logbook/, files/). The link's, the receive side's and the transmit side's operations are
// still defined in their folders as members of this class.
class THoofdForm final : public QMainWindow
{
    Q_OBJECT

public:
    explicit THoofdForm(QWidget* parent = nullptr);
    ~THoofdForm() override;

    // ---- start-up and shutdown (app/) ----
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

    // ---- serial link (link/) ----
    void OpenPoort();
    // Device and speed from PortName and BaudValue, for the next PortConnect.
    void ConfigurePort();
    // Closes the port and opens it again with the settings in effect now; no PTC start-up.
    void ReopenPort();
    void ZendNaarPtc(const QByteArray& text);
    void SendCTRL(quint8 code);
    void LeesV24Poort();
    void DummiRead();
    int WaitForData();
    void StopTimers();
    void StartTimers();
    void PtcStartup();
    void ApplyModelTest();
    void ShowXonState(bool xoff);
    void PurgePort();
    void DeviceLost(const QString& reason);
    // Steps of OpenPoort after the open: CR, the wait and the "Serial Port Ok" or "ERROR !" lines.
    void GreetPtc();
    // ---- a lost port (link/portloss.cpp) ----
    // After every successful open: which name to retry through, the port's menu entries.
    void PortOpened();
    // The port is gone or could not be opened: show it and try again once a second.
    void StartPortRetry();
    bool TryReopenPort();
    void PortBack();
    void ShowPortLost(bool lost);
    // While the port is gone nothing is sent: each attempt beeps, the first says so. True: refused.
    bool RefuseSendWhileLost();
    void UpdatePortActions();
    void MenuReinitialisePtcClick();
    bool PortLost() const { return m_portLost; }
    // Says once that the port is open without a lock file.
    void ReportLockWarning();
    // What the link tells: a block read, the count at a tick's head, the PTC's XON/XOFF, a CR the
    // line counter added, the port not taking data.
    void BlockRead(const QByteArray& block);
    void WaitingCounted(int waiting);
    void PtcFlowControl(bool xoff);
    void TxLineBroken();
    void SendStalled(qsizetype bytesNotSent);
    void MenuComPortClick();
    void MenuWordwraplengthClick();

    // ---- receive path and status (receive/) ----
    void V24Schryf(const QByteArray& block);
    // Decodes what a read kept during a pause (TimersStopped), once the pause has ended.
    void DecodeHeldBlock();
    // What the status bar shows, ahead of its widgets by at most a display frame.
    StatusModel& Status() { return *m_status; }
    // Shows the pending display frame now (panes, lights and the receive pane's view).
    void ShowFrameNow();
    void ScrollNaarEnd();
    void ReceiveWindowChange();
    void StatusByteReceived(const StatusByteEffects& effects);
    void HookReceivePane();
    QByteArray MakeModeStatus(const QByteArray& modeBits);
    QByteArray MakeTrafficStatus(const QByteArray& trafficBits);
    void StatusLine();
    void ShowPortPane();
    void ErrorTimer();
    void ReceiveWindowMouseDown(Qt::MouseButton button);
    void ReceiveWindowKeyDown();
    void ReceiveWindowKeyPress();
    void tempMemoKeyDown(int key, Qt::KeyboardModifiers modifiers);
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

    // ---- transmit path (transmit/) ----
    void TransmitWindowKeyPress(quint8 character);
    void TransmitWindowKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void TransmitWindowClick();
    void TransmitWindowMouseMove();
    void TransmitWindowChange();
    // A character the PTC cannot take was typed or pasted and left out of the pane.
    void TransmitWindowCharacterRefused(const QString& character);
    void ClearTransmitBufferClick();
    void MenuClearTxScreenClick();
    void ZetTransmitbalkTerug();
    void AppendTransmitLine(const QByteArray& line);
    void TransmitTextFile(quint8 n);
    void MenuSendHiscalldeMycallClick();
    void MenuSendHiscalldeMycallChoClick();
    bool FileTransmitAllowed();
    void MenuTransmitFileClick();
    void SendFile(const QString& fileName);
    // One pass of the transmission on top, on each tick of the link's poll.
    void FileTransmissionPass();
    void FinishTransmission();
    // Ends every running transmission at once; report: say in the receive pane how far each got.
    void StopTransmissions(bool report);
    bool FileTransmissionRunning() const;
    QByteArray HandlePercent(const QByteArray& line);
    QByteArray ExpandLine(const QByteArray& line);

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

    StreamDecoder* m_decoder = nullptr;
    StatusModel* m_status = nullptr;
    FramePacer* m_framePacer = nullptr;
    ReceivePane* m_receiveSink = nullptr;
    HeardList* m_heardList = nullptr;
    HeardStations* m_heardStations = nullptr;
    void LookForEsc();
    void ShowTransmissionProgress(bool now);
    // The running transmissions, the one started last on top.
    std::vector<std::unique_ptr<FileTransmissionRun>> m_transmissions;
    bool m_inTransmissionPass = false;
    // Stopped while a pass still works on them; let go when the pass ends.
    std::vector<std::unique_ptr<FileTransmissionRun>> m_stoppedTransmissions;
    QString m_transmitBarText;
    QElapsedTimer m_progressShown;
    bool m_refusedCharacterNoted = false;
    bool m_logWriteFailed = false;
    bool m_deviceLostReported = false;
    bool m_closeAllowed = false;
    bool m_closeQueryRunning = false;
    PortReconnector* m_reconnector = nullptr;
    // The name the port is opened again through: the by-id link of the device when there is one.
    QString m_retryPath;
    bool m_portLost = false;
    bool m_lostNoticeGiven = false;
    bool m_lostBeepThisTurn = false;
    bool m_ptcStarted = false;
    QString m_pane1Text;
    QPalette m_pane1Palette;
    TSplashForm* m_closingSplash = nullptr;
    bool m_closeCommandsSent = false;
    InstanceLock* m_instanceLock = nullptr;
    QByteArray m_heldReceived; // read during a pause, not decoded yet
    bool m_pointerRefreshQueued = false;
};

// The one main window of the process (set by its constructor); nullptr before it exists.
THoofdForm* HoofdForm();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/receivelogwriter.h"
#include "receive/statusmodel.h"
#include "ui/generalbuttons.h"
#include "ui/mainmenus.h"
#include "ui/modebuttons.h"
#include "ui/statuspanes.h"

class QLabel;
class QTabWidget;
class QWidget;
class PtcLink;
class LinkControl;
class WindowLinkDialogs;
class Housekeeping;
class StatusBar;
class TransmitPath;
class TVkRichEdit;
class TTransmitWindow;
class TKeyCatcher;
class ReceivePane;
class StreamDecoder;
class FramePacer;
class FramePainter;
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
class Lifecycle;
class WindowLayout;
struct Settings;
class HousekeepingTick;
class PortPane;
class RigControl;
class HostModePanes;

// The main window. It builds the widgets, the menus and the subsystem objects and connects them; each
// subsystem is an object of its own folder (link/, receive/, transmit/, modes/, logbook/, files/).
// The menus, the keys and the tests reach each subsystem's operations on that subsystem.
class THoofdForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit THoofdForm(QWidget* parent = nullptr);
    ~THoofdForm() override;

    // The subsystem objects the window made and wired, each of its own folder; they live as long
    // as the window.
    struct Subsystems
    {
        // The start and the close; the window shows what it reports.
        Lifecycle& lifecycle;
        LinkControl& link;
        LinkStatus& linkStatus;
        ReceivePause& pause;
        ReceiveLogWriter& logWriter;
        Housekeeping& housekeeping;
        // What the status bar shows, ahead of its widgets by at most a display frame.
        StatusModel& status;
        ModeCommands& modes;
        Calling& calling;
        Mailbox& mailbox;
        OwnCall& ownCall;
        ReceiveLogControl& receiveLog;
        LineRecordControl& lineRecord;
        FileCommands& files;
        MenuHousekeeping& menuHousekeeping;
        LogBookController& logBook;
        HeardList& heardList;
        TransmitPath& transmit;
        // The rig's frequency, read on a thread of its own; the logbook's form takes it from here.
        RigControl& rig;
    };
    const Subsystems& subsystems() const { return *m_subsystems; }

    // Creates the dialogs in their fixed order, after the main window.
    void CreateDialogs();

    // Whether the decoder feeds the heard list (the receive benchmark measures it both ways).
    void SetHeardListFed(bool fed);

    // Title of the general file dialog; "Install Editor" changes it for good.
    const QString& OpenfileDialogTitle() const { return m_openfileDialogTitle; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildWidgets();
    // The menus built, their entries connected to what they run.
    void ConnectMenus();
    // The subsystem objects, given the widgets and actions they drive, and the menus' entries and
    // buttons connected to them.
    void BuildSubsystems();
    // What the start and the close ask of the window itself, at their place in the sequence.
    void ConnectLifecycle();
    void ConnectSubsystems();
    void CreateHeardList();
    void WireEvents();
    void HookReceivePane();
    void WireHostMode();

    // ---- widgets, named as the window names them ----
    QTabWidget* m_pageControl = nullptr;
    QWidget* m_pactorTab = nullptr;
    ModeButtons m_modeButtons;

    GeneralButtons m_generalButtons;

    QLabel* m_receivebar = nullptr;
    QLabel* m_versie = nullptr;
    QLabel* m_ptcTekst = nullptr;
    TVkRichEdit* m_receiveWindow = nullptr;
    TKeyCatcher* m_tempMemo = nullptr;
    QLabel* m_transmitbalk = nullptr;
    TTransmitWindow* m_transmitWindow = nullptr;
    StatusPanes m_statusPanes;

    MainMenus m_menus;
    // Where the parts lie, and the transmit bar as the splitter.
    WindowLayout* m_layout = nullptr;

    // ---- the tick, the link, dialogs ----
    HousekeepingTick* m_tick = nullptr;
    // The serial link: the port, the receive poll, the flow control and the send queue.
    PtcLink* m_link = nullptr;

    QPointer<TConnectForm> m_connectForm;
    QPointer<TFileBestaatForm> m_fileBestaatForm;
    QPointer<TListConnectForm> m_listConnectForm;
    QPointer<TComBaudConfig> m_comBaudConfig;
    QPointer<TYourcallForm> m_yourcallForm;
    QPointer<TWordwrapForm> m_wordwrapForm;

    // The general file dialog's title ("Install Editor" changes it for good) and the filter chosen
    // last, shared by the buffer save, the editor pick and the file transmission.
    QString m_openfileDialogTitle;
    QString m_openfileDialogFilter;

    // The settings the file was read into: the window hands them to every object it builds.
    Settings& m_settings;
    // Before every subsystem, which is handed them, and after each, which may still ask them.
    LinkStatus m_linkStatus;
    ReceivePause m_receivePause;
    ReceiveLogWriter m_logWriter;

    std::unique_ptr<ModeCommands> m_modeCommands;
    std::unique_ptr<Calling> m_calling;
    std::unique_ptr<Mailbox> m_mailbox;
    std::unique_ptr<OwnCall> m_ownCall;
    std::unique_ptr<ReceiveLogControl> m_receiveLog;
    std::unique_ptr<LineRecordControl> m_lineRecord;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<MenuHousekeeping> m_menuHousekeeping;
    std::unique_ptr<LogBookController> m_logBook;
    std::unique_ptr<RigControl> m_rig;

    std::unique_ptr<WindowLinkDialogs> m_linkDialogs;
    PortPane* m_portPane = nullptr;
    LinkControl* m_linkControl = nullptr;
    StatusBar* m_statusBar = nullptr;
    TransmitPath* m_transmit = nullptr;
    std::unique_ptr<Housekeeping> m_housekeeping;
    StreamDecoder* m_decoder = nullptr;
    StatusModel* m_status = nullptr;
    FramePacer* m_framePacer = nullptr;
    FramePainter* m_framePainter = nullptr;
    ReceivePane* m_receiveSink = nullptr;
    HeardList* m_heardList = nullptr;
    HeardStations* m_heardStations = nullptr;
    // The host mode's tabs over the main panes, and the area they lie in.
    HostModePanes* m_hostPanes = nullptr;
    QWidget* m_hostArea = nullptr;
    std::unique_ptr<Lifecycle> m_lifecycle;
    std::unique_ptr<Subsystems> m_subsystems;
};

// The one main window of the process (set by its constructor); nullptr before it exists.
THoofdForm* HoofdForm();

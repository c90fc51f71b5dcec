// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "files/filecommands.h"
#include "files/linerecordcontrol.h"
#include "files/menuhousekeeping.h"
#include "files/receivelogcontrol.h"
#include "lifecycle/lifecycle.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "logbook/logbookcontroller.h"
#include "modes/calling.h"
#include "modes/mailbox.h"
#include "modes/modecommands.h"
#include "modes/owncall.h"
#include "receive/heardstations.h"
#include "receive/housekeeping.h"
#include "receive/receivepane.h"
#include "receive/statusbar.h"
#include "receive/statusmodel.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpath.h"
#include "ui/buttontooltips.h"
#include "ui/framepainter.h"
#include "ui/housekeepingtick.h"
#include "ui/linkpanes.h"
#include "ui/portpane.h"
#include "ui/windowlayout.h"
#include "ui/windowlinkdialogs.h"
#include "widgets/framepacer.h"
#include "widgets/panecolours.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>
#include "rig/rigcontrol.h"
#include "ui/rigmenu.h"
#include "ui/rigpane.h"
#include "ui/vktoolbar.h"

namespace {
// Puts the main window together and takes it apart again. The constructor works in stages, each
// dereferencing pointers that an earlier one set: BuildWidgets makes the panes, the link, the
// decoder and the status model, then come the menus, the transmit path, the subsystems, the
// lifecycle and the rig, and the event wiring ends it. Changes to received state go into the
// status model, which asks the frame pacer for a frame in which the panes are painted. The
// destructor undoes this in an order of its own, because some objects have no parent and others
// hold references to them.
THoofdForm* theMainWindow = nullptr;
} // namespace

// Gives null again once the registered window is destroyed, so a caller that can run during start
// or shutdown has to check the result.
THoofdForm* HoofdForm()
{
    return theMainWindow;
}

// The order of the calls below is a chain of preconditions: moving one up can dereference a
// pointer that is still null.
THoofdForm::THoofdForm(QWidget* parent)
    : QMainWindow(parent), m_settings(settings())
{
    // Registered before anything is built, so code that runs during construction already gets this
    // window from HoofdForm(), though many of its members are still null then.
    theMainWindow = this;
    setObjectName(QStringLiteral("HoofdForm"));
    // The window opens at a size that shows every button; the layout follows any other size.
    resize(800, 600);
    setMinimumSize(400, 300);
    BuildWidgets();
    m_menus.build(*this);
    ConnectMenus();
    // Stands after m_menus.build because it takes the mail drop entry made there, and before the
    // lifecycle and the Subsystems below, which dereference m_transmit.
    m_transmit = new TransmitPath(*m_linkControl, *m_link, m_receivePause, m_linkStatus, m_settings,
                                  *m_housekeeping, *m_status, *m_transmitWindow, *m_receiveWindow, *m_receivebar,
                                  *m_menus.menuMaildropCheck, *this, this);
    BuildSubsystems();
    ConnectSubsystems();
    // Dereferences m_mailbox, so the mailbox has to exist by now.
    m_tick = new HousekeepingTick(m_settings, *m_transmitbalk, *m_mailbox, *m_housekeeping, this);
    m_lifecycle = std::make_unique<Lifecycle>(Lifecycle::Parts{*this, *m_receiveWindow, *m_link, *m_linkControl, m_linkStatus,
                                                               m_receivePause, m_logWriter, *m_decoder,
                                                               *m_transmit, *m_modeCommands, *m_ownCall, *m_receiveLog,
                                                               *m_lineRecord, *m_fileCommands, *m_logBook, *m_status});
    ConnectLifecycle();
    // The rig: its pane, its menu entry, its frequency for the macros, opened once the PTC is started.
    m_rig = std::make_unique<RigControl>(m_linkStatus);
    m_transmit->setRig(m_rig.get());
    // The entry form outlives the rig at the window's end (it goes with the window's children).
    const QPointer<const RigControl> rig(m_rig.get());
    // Both functions look at the guarded pointer at each call. Once the rig is deleted the pointer
    // is null and they return an empty frequency instead of reaching into a dead object.
    m_logBook->setDialFrequency(DialFrequency{[rig] { return rig ? rig->frequencyAtLinkStart() : std::nullopt; },
                                              [rig] { return rig ? rig->frequencyHz() : std::nullopt; }});
    auto* rigPane = new RigPane(*m_statusPanes.rigPane, *m_rig, this);
    // When the rig pane appears or goes, the status panes are placed anew.
    connect(rigPane, &RigPane::shownOrHidden, m_layout, &WindowLayout::PlaceStatusPanes);
    auto* rigMenu = new RigMenu(*m_menus.menuRig, *m_rig, m_settings, *m_linkControl, *m_link, *this);
    connect(m_lifecycle.get(), &Lifecycle::linkStarted, rigMenu, &RigMenu::OpenAtStart);
    // A struct of references, so it can be filled only when each object named here exists.
    // subsystems() dereferences this pointer and must not be called earlier. The member is
    // declared last in the class and is therefore destroyed first.
    m_subsystems = std::make_unique<Subsystems>(Subsystems{
        *m_lifecycle, *m_linkControl, m_linkStatus, m_receivePause, m_logWriter, *m_housekeeping, *m_status, *m_modeCommands, *m_calling, *m_mailbox, *m_ownCall,
        *m_receiveLog, *m_lineRecord, *m_fileCommands, *m_menuHousekeeping, *m_logBook, *m_heardList, *m_transmit, *m_rig});
    AddKeysToToolTips(m_modeButtons, m_generalButtons, m_menus);
    // Comes this late because the wiring uses the tick, the logbook and the lifecycle made above.
    WireEvents();
    HookReceivePane();
    WireHostMode();
}

// Destruction runs in three steps: this body, then the members in reverse order of declaration,
// then the base class, which deletes the child widgets and child objects. Anything that must not
// outlive a member has to go in the body.
THoofdForm::~THoofdForm()
{
    // The subsystem objects end before the widgets do: a menu still on screen then must not report
    // its closing to them.
    for (QMenu* menu : m_menus.withOpenStep())
        disconnect(menu, nullptr, this, nullptr);
    // The decoder goes before the receive sink because it was constructed with a reference to it.
    // Both also hold references to members such as m_receivePause, which are still alive here.
    delete m_decoder;
    delete m_heardStations;
    delete m_receiveSink;
    // Cleared only if this window is still the registered one. If a second window was made after
    // this one, the pointer already names the second and stays.
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

// Makes the widgets first, then the link and the receive objects that are handed those widgets,
// and the layout last.
void THoofdForm::BuildWidgets()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);

    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    QFont tabFont(QStringLiteral("MS Sans Serif"));
    tabFont.setPointSize(9);
    m_pageControl->setFont(tabFont);
    m_pageControl->setCursor(Qt::PointingHandCursor);
    // Made without a parent; addTab below hands the page to the tab widget, which then owns it.
    m_pactorTab = new QWidget;
    m_pactorTab->setObjectName(QStringLiteral("PACTORTab"));
    // The first tab added gets index 0, the index HostModePanes::setActive selects when host mode
    // ends.
    m_pageControl->addTab(m_pactorTab, QStringLiteral("PACTOR"));
    m_modeButtons.build(*m_pactorTab, *this);

    m_generalButtons.build(*central);

    m_receivebar = new QLabel(QStringLiteral("Receive"), central);
    m_receivebar->setObjectName(QStringLiteral("Receivebar"));
    m_receivebar->setAlignment(Qt::AlignCenter);
    m_receivebar->setFrameShape(QFrame::Panel);
    m_receivebar->setFrameShadow(QFrame::Raised);
    m_receivebar->setAutoFillBackground(true);
    // Only the height is set here; the width is kept as it is.
    m_receivebar->resize(m_receivebar->width(), 23);
    m_receivebar->setMouseTracking(true);
    m_versie = new QLabel(m_receivebar);
    m_versie->setObjectName(QStringLiteral("Versie"));
    m_ptcTekst = new QLabel(m_receivebar);
    m_ptcTekst->setObjectName(QStringLiteral("PtcTekst"));

    // The key catcher lies under the receive pane with the same bounds; it only ever has the focus.
    m_tempMemo = new TKeyCatcher(central);
    m_tempMemo->setObjectName(QStringLiteral("TempMemo"));
    m_tempMemo->setFrameShape(QFrame::NoFrame);
    m_tempMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tempMemo->setMouseTracking(true);

    // Made after the key catcher on purpose: Qt stacks a later sibling above an earlier one, so
    // the receive pane covers it.
    m_receiveWindow = new TVkRichEdit(central);
    m_receiveWindow->setObjectName(QStringLiteral("ReceiveWindow"));
    // What was received is a record: keys typed there go to the transmit pane (the key handlers) and
    // never change the received text; selecting and copying still work.
    m_receiveWindow->setMouseTracking(true);
    // In a scroll area the viewport gets the mouse events, so tracking on the pane alone would
    // report no moves over the text while no button is down.
    m_receiveWindow->viewport()->setMouseTracking(true);

    m_transmitbalk = new QLabel(central);
    m_transmitbalk->setObjectName(QStringLiteral("Transmitbalk"));
    m_transmitbalk->setAlignment(Qt::AlignCenter);
    m_transmitbalk->setFrameShape(QFrame::Panel);
    m_transmitbalk->setFrameShadow(QFrame::Raised);
    m_transmitbalk->setAutoFillBackground(true);
    m_transmitbalk->setCursor(Qt::SplitVCursor);
    m_transmitbalk->resize(m_transmitbalk->width(), 24);
    m_statusPanes.buildLights(*m_transmitbalk);

    m_transmitWindow = new TTransmitWindow(central);
    QFont transmitFont(QStringLiteral("System"));
    transmitFont.setPixelSize(12);
    transmitFont.setBold(true);
    m_transmitWindow->setFont(transmitFont);
    // Blue on silver, and light text on dark grey under a dark desktop, as the receive pane.
    const bool darkDesktop = PaneColours::IsDarkPalette(QApplication::palette());
    m_receiveWindow->setDarkColours(darkDesktop);
    // Works on a copy of the pane's palette, so the roles other than Base and Text keep their
    // colours.
    QPalette transmitPalette = m_transmitWindow->palette();
    transmitPalette.setColor(QPalette::Base, darkDesktop ? PaneColours::DarkTransmitBackground : Colours::Silver);
    transmitPalette.setColor(QPalette::Text, darkDesktop ? PaneColours::DarkTransmitText : Colours::Blue);
    m_transmitWindow->setPalette(transmitPalette);
    m_transmitWindow->setMouseTracking(true);
    m_transmitWindow->viewport()->setMouseTracking(true);

    m_statusPanes.buildBar(*central);

    m_link = new PtcLink(this);
    m_link->setObjectName(QStringLiteral("Link"));
    // The dialogs come before LinkControl, which is handed a reference to them.
    m_linkDialogs = std::make_unique<WindowLinkDialogs>(*this);
    m_linkControl = new LinkControl(*m_link, m_receivePause, m_linkStatus, m_settings, *m_linkDialogs, this);
    ShowLinkInPanes(*m_linkControl, *m_receiveWindow, *m_transmitWindow);
    m_portPane = new PortPane(m_statusPanes, *m_linkControl, *m_link, this);

    // Neither the sink nor the decoder gets a parent, so the destructor has to delete both. The
    // sink is made first because the decoder is handed it.
    m_receiveSink = new ReceivePane(*m_receiveWindow, m_receivePause, m_logWriter, m_settings);
    m_decoder = new StreamDecoder(*m_receiveSink, m_receivePause, m_linkStatus, m_settings);
    connect(m_link, &PtcLink::lineBroken, this, [this] { m_decoder->noteSentLineBroken(); });
    CreateHeardList();

    // From here on the panes and lights that show received state are changed in the status model
    // and shown once a display frame, together with the receive pane.
    m_framePacer = new FramePacer(this);
    m_receiveWindow->setFramePacer(m_framePacer);
    m_status = new StatusModel(this);
    m_statusPanes.initialise(*m_status);
    // A change in the model requests a frame; the pacer's frame signal then runs
    // FramePainter::ShowFrame, which paints the panes from the model. Without this connection a
    // changed value would wait until something else asked for a frame.
    connect(m_status, &StatusModel::changed, m_framePacer, &FramePacer::request);
    m_statusBar =
        new StatusBar(*m_status, *m_linkControl, m_linkStatus, m_settings, *m_decoder, m_logWriter, *m_receivebar,
                      this);
    m_housekeeping = std::make_unique<Housekeeping>(*m_receiveWindow, *m_transmitWindow, *m_tempMemo, *m_status,
                                                    *m_linkControl, m_receivePause, m_linkStatus, m_settings);
    m_framePainter = new FramePainter(*this, m_statusPanes, *m_status, *m_framePacer);

    // Made last because it copies the widget pointers at this moment; a widget created later would
    // be passed as null. Until this line m_layout is null, and resizeEvent does no layout.
    m_layout = new WindowLayout({this, m_pageControl, &m_modeButtons, &m_generalButtons, m_receivebar, m_versie,
                                 m_ptcTekst, m_receiveWindow, m_tempMemo, m_transmitbalk, m_transmitWindow,
                                 &m_statusPanes},
                                m_settings, this);

    m_openfileDialogTitle = QStringLiteral("Pelgrin");
    m_openfileDialogFilter = QStringLiteral("All files(*.*)");
}

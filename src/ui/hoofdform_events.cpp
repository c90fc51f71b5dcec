// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/disklight.h"
#include "lifecycle/lifecycle.h"
#include "lifecycle/receiveresumption.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "receive/housekeeping.h"
#include "receive/receivepaneevents.h"
#include "receive/statusbar.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpaneevents.h"
#include "transmit/transmitpath.h"
#include "ui/framepainter.h"
#include "ui/linkenabling.h"
#include "ui/portpane.h"
#include "ui/receivepanepick.h"
#include "ui/windowlayout.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>

// Connects the panes, the link and the subsystem objects by signals, and handles the window's own
// focus, close and resize events. A block from the link travels through LinkControl::blockReceived
// to the decoder. A finished layout goes to ReceiveResumption, whose signals in turn show the port
// pane, set the PTC's name and enable or disable controls. WireEvents needs the constructor's
// objects in place, as it dereferences them while connecting; closing is left to the lifecycle to
// decide.
void THoofdForm::WireEvents()
{
    new TransmitPaneEvents(*m_transmitWindow, *m_transmit, *this);
    auto* receiveEvents = new ReceivePaneEvents(*m_receiveWindow, *m_tempMemo, *m_housekeeping, m_receivePause);
    auto* pick = new ReceivePanePick({m_settings, *m_tick, m_receivePause, *m_housekeeping, *m_logBook,
                                      *m_receiveWindow, *m_linkControl},
                                     this);
    connect(receiveEvents, &ReceivePaneEvents::pressed, pick, &ReceivePanePick::ReceiveWindowMouseDown);
    // Runs before the parts are placed. With MaildropOn set the transmit bar is left as it is,
    // while the scroll mark is reset in both cases.
    connect(m_layout, &WindowLayout::aboutToLayOut, this, [this] {
        if (!m_settings.MaildropOn)
            m_transmit->ZetTransmitbalkTerug();
        m_housekeeping->ResetScrollMark();
    });
    auto* enabling = new LinkEnabling(m_modeButtons, m_generalButtons, m_menus, this);
    auto* resumption = new ReceiveResumption(m_settings, *m_link, *m_linkControl, m_linkStatus, *m_decoder,
                                             *m_housekeeping, *m_receiveWindow, this);
    connect(m_layout, &WindowLayout::laidOut, resumption, &ReceiveResumption::ResumeReceiving);
    connect(resumption, &ReceiveResumption::portPaneDue, m_portPane, &PortPane::ShowPortPane);
    connect(resumption, &ReceiveResumption::modelKnown, enabling, &LinkEnabling::EnableSpeedsForModel);
    connect(resumption, &ReceiveResumption::firstLayoutRead, enabling, &LinkEnabling::EnableUnproMenu);
    // The label is the receiver as well as the captured pointer, so Qt drops the connection when
    // the label is deleted and the lambda cannot run on a dead widget.
    connect(resumption, &ReceiveResumption::modelNameDue, m_ptcTekst, [label = m_ptcTekst](const QString& name) {
        label->setText(name);
        // setText does not change the label's size, so without this a name longer than the last
        // one could be cut off.
        label->adjustSize();
    });
    connect(resumption, &ReceiveResumption::ptcNotReady, enabling, &LinkEnabling::DisableWithoutPtc);
    connect(m_lifecycle.get(), &Lifecycle::ptcResetting, m_layout, &WindowLayout::ForgetFirstLayout);

    // This only sets a flag and requests a frame: ten changes between two frames still move the
    // pointer once.
    connect(m_transmitWindow, &QPlainTextEdit::textChanged, m_framePainter, &FramePainter::RefreshPointer);
    connect(m_transmitWindow, &TTransmitWindow::characterRefused, m_transmit,
            &TransmitPath::TransmitWindowCharacterRefused);
    connect(m_transmitWindow, &TTransmitWindow::pasteRefused, m_transmit, &TransmitPath::TransmitWindowPasteRefused);

    // The one place where a block read from the PTC enters the window.
    connect(m_link, &PtcLink::waitingCounted, m_statusBar, &StatusBar::WaitingCounted);
    connect(m_link, &PtcLink::ticked, m_transmit, &TransmitPath::FileTransmissionPass);
    // The light is changed through the status model and not on the widget, so it shows with the
    // next painted frame.
    connect(m_transmit, &TransmitPath::diskLed, this, [this](quint8 state) { DiskLed(*m_status, state); });
    connect(m_linkControl, &LinkControl::blockReceived, this,
            [this](const QByteArray& block) { m_decoder->decode(block); });
    connect(m_linkControl, &LinkControl::portShown, m_portPane, &PortPane::ShowPortPane);
    connect(m_linkControl, &LinkControl::portLostChanged, m_statusBar, &StatusBar::ShowPortLost);
    connect(m_linkControl, &LinkControl::statusUnconfirmed, m_statusBar, &StatusBar::ShowUnconfirmed);
    connect(m_statusBar, &StatusBar::modeButtonPressed, this, [this](PactorButton b) { m_modeButtons.check(b); });
    connect(m_statusBar, &StatusBar::controlsFollowLink, enabling, &LinkEnabling::EnableForLink);
    // The signal's value goes straight into setEnabled, so the menu entry follows the port as it
    // opens and closes.
    connect(m_linkControl, &LinkControl::portOpenChanged, m_menus.menuReinitialisePtc, &QAction::setEnabled);
    connect(m_linkControl, &LinkControl::ptcStartupBegins, m_statusPanes.navtexLed, &QWidget::hide);
    connect(m_linkControl, &LinkControl::biosModeFound, enabling, &LinkEnabling::HideForBiosMode);
    connect(m_linkControl, &LinkControl::hostModeChanged, enabling, &LinkEnabling::SetHostMode);
    // The lambda supplies the argument true, which the signal does not carry. With m_transmit as
    // receiver the connection ends together with that object.
    connect(m_linkControl, &LinkControl::transmissionsMustStop, m_transmit, [this] { m_transmit->StopTransmissions(true); });

    // The title and the filter are read at the click, not when connecting, so a title changed by
    // then is the one used.
    connect(m_generalButtons.xmitFile, &QAbstractButton::clicked, this,
            [this] { m_transmit->MenuTransmitFileClick(m_openfileDialogTitle, m_openfileDialogFilter); });
    const GeneralButtons& b = m_generalButtons;
    connect(b.clearTransmitBuffer, &QAbstractButton::clicked, m_transmit, &TransmitPath::ClearTransmitBufferClick);
    connect(b.speedHiscall, &QAbstractButton::clicked, m_transmit, &TransmitPath::MenuSendHiscalldeMycallClick);
    connect(b.speedTxClear, &QAbstractButton::clicked, m_transmit, &TransmitPath::MenuClearTxScreenClick);
}

bool THoofdForm::event(QEvent* event)
{
    // When a dialog closes, the keyboard goes back to the main window, so its shortcuts work at once
    // also where no window manager hands the focus back (a bare X server).
    if (event->type() == QEvent::WindowUnblocked && isVisible())
        activateWindow();
    // Passed on in each case, also after activating: the base class dispatches events to
    // closeEvent and resizeEvent, which would not be called if this returned early.
    return QMainWindow::event(event);
}

// Ignoring the event keeps the window open, so a refusal by MayClose cancels the close.
void THoofdForm::closeEvent(QCloseEvent* event)
{
    if (m_lifecycle->MayClose())
        event->accept();
    else
        event->ignore();
}

void THoofdForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A resize can arrive before BuildWidgets has made the layout; it is then left to the base
    // class alone.
    if (m_layout)
        m_layout->FormResize();
}

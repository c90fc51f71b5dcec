// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/disklight.h"
#include "files/menuhousekeeping.h"
#include "lifecycle/lifecycle.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "logbook/logbookcontroller.h"
#include "modes/mailbox.h"
#include "receive/housekeeping.h"
#include "receive/receivepaneevents.h"
#include "receive/statusbar.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpaneevents.h"
#include "transmit/transmitpath.h"
#include "ui/windowlayout.h"
#include "widgets/menushortcuts.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include "ui/vktoolbar.h"

void THoofdForm::WireEvents()
{
    new TransmitPaneEvents(*m_transmitWindow, *m_transmit, *this);
    auto* receiveEvents = new ReceivePaneEvents(*m_receiveWindow, *m_tempMemo, *m_housekeeping, m_receivePause);
    connect(receiveEvents, &ReceivePaneEvents::pressed, this, &THoofdForm::ReceiveWindowMouseDown);
    for (QObject* watched : {static_cast<QObject*>(m_receivebar), static_cast<QObject*>(m_modeButtons.pactorToolBar),
                             static_cast<QObject*>(m_pageControl)})
        watched->installEventFilter(this);
    m_pageControl->setMouseTracking(true);
    m_modeButtons.pactorToolBar->setMouseTracking(true);
    connect(m_layout, &WindowLayout::aboutToLayOut, this, [this] {
        if (!m_settings.MaildropOn)
            m_transmit->ZetTransmitbalkTerug();
        m_housekeeping->ResetScrollMark();
    });
    connect(m_layout, &WindowLayout::laidOut, this, &THoofdForm::ResumeReceiving);
    connect(m_lifecycle.get(), &Lifecycle::ptcResetting, m_layout, &WindowLayout::ForgetFirstLayout);

    connect(m_transmitWindow, &QPlainTextEdit::textChanged, this, &THoofdForm::RefreshPointer);
    connect(m_transmitWindow, &TTransmitWindow::characterRefused, m_transmit,
            &TransmitPath::TransmitWindowCharacterRefused);
    connect(m_transmitWindow, &TTransmitWindow::pasteRefused, m_transmit, &TransmitPath::TransmitWindowPasteRefused);

    connect(m_error, &QTimer::timeout, this, &THoofdForm::ErrorTimer);
    // The one place where a block read from the PTC enters the window.
    connect(m_link, &PtcLink::waitingCounted, m_statusBar, &StatusBar::WaitingCounted);
    connect(m_link, &PtcLink::ticked, m_transmit, &TransmitPath::FileTransmissionPass);
    connect(m_transmit, &TransmitPath::diskLed, this, [this](quint8 state) { DiskLed(*m_status, state); });
    connect(m_linkControl, &LinkControl::blockReceived, this,
            [this](const QByteArray& block) { m_decoder->decode(block); });
    connect(m_linkControl, &LinkControl::portShown, this, &THoofdForm::ShowPortPane);
    connect(m_linkControl, &LinkControl::portLostChanged, m_statusBar, &StatusBar::ShowPortLost);
    connect(m_linkControl, &LinkControl::statusUnconfirmed, m_statusBar, &StatusBar::ShowUnconfirmed);
    connect(m_statusBar, &StatusBar::modeButtonPressed, this, [this](PactorButton button) {
        switch (button) {
        case PactorButton::Standby:
            m_modeButtons.pactorStandby->setChecked(true);
            break;
        case PactorButton::Listen:
            m_modeButtons.pactorListen->setChecked(true);
            break;
        case PactorButton::Unpro:
            m_modeButtons.pactorUnpro->setChecked(true);
            break;
        case PactorButton::None: break;
        }
    });
    connect(m_statusBar, &StatusBar::controlsFollowLink, this, &THoofdForm::EnableForLink);
    connect(m_linkControl, &LinkControl::portOpenChanged, m_menus.menuReinitialisePtc, &QAction::setEnabled);
    connect(m_linkControl, &LinkControl::ptcStartupBegins, m_statusPanes.navtexLed, &QWidget::hide);
    connect(m_linkControl, &LinkControl::biosModeFound, this, [this] {
        m_modeButtons.pactorToolBar->hide();
        m_generalButtons.knoppenBalk->hide();
        m_menus.mainMenuConfiguration->menuAction()->setVisible(false);
        m_menus.mainMenuAction->menuAction()->setVisible(false);
        m_menus.mainMenuMailbox->menuAction()->setVisible(false);
    });
    connect(m_linkControl, &LinkControl::transmissionsMustStop, m_transmit, [this] { m_transmit->StopTransmissions(true); });

    connect(m_generalButtons.xmitFile, &QAbstractButton::clicked, this, &THoofdForm::MenuTransmitFileClick);
    const GeneralButtons& b = m_generalButtons;
    connect(b.clearTransmitBuffer, &QAbstractButton::clicked, m_transmit, &TransmitPath::ClearTransmitBufferClick);
    connect(b.speedHiscall, &QAbstractButton::clicked, m_transmit, &TransmitPath::MenuSendHiscalldeMycallClick);
    connect(b.speedTxClear, &QAbstractButton::clicked, m_transmit, &TransmitPath::MenuClearTxScreenClick);
}

void THoofdForm::RunMenuOpenStepFor(QAction*)
{
    // Every marked menu above the entry runs the step; the step itself does the same each time,
    // so one run stands for the menu and its sub-menu. No menu is on screen, so no pause.
    m_menuHousekeeping->MenuOpenStep();
}

bool THoofdForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();

    if (auto* action = qobject_cast<QAction*>(watched)) {
        if (type == QEvent::Shortcut && ReachableInMenus(action)) {
            RunMenuOpenStepFor(action);
            // A shortcut that is also a menu mnemonic arrives flagged as ambiguous; it is still ours.
            if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
    if (watched == menuBar()) {
        if (type == QEvent::Shortcut) {
            auto* shortcut = static_cast<QShortcutEvent*>(event);
            for (QAction* action : findChildren<QAction*>()) {
                if (action->shortcut() == shortcut->key() && ReachableInMenus(action)) {
                    RunMenuOpenStepFor(action);
                    action->trigger();
                    return true;
                }
            }
        }
        return false;
    }

    if (watched == m_pageControl || watched == m_receivebar || watched == m_modeButtons.pactorToolBar) {
        if (type == QEvent::MouseMove || type == QEvent::Enter)
            m_receivePause.release(ReceivePause::Reason::Menu);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool THoofdForm::event(QEvent* event)
{
    // When a dialog closes, the keyboard goes back to the main window, so its shortcuts work at once
    // also where no window manager hands the focus back (a bare X server).
    if (event->type() == QEvent::WindowUnblocked && isVisible())
        activateWindow();
    return QMainWindow::event(event);
}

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
    if (m_layout)
        m_layout->FormResize();
}

void THoofdForm::ErrorTimer()
{
    m_transmitbalk->setCursor(m_settings.MaildropOn ? Qt::ArrowCursor : Qt::SplitVCursor);
    if (m_mailbox->mailWatch()) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && !clipboard->text().isEmpty() && m_mailbox->ClipboardMailStep())
            return;
    }
    m_housekeeping->Tick();
}

void THoofdForm::ReceiveWindowMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;

    // No housekeeping tick may run inside the logbook entry form opened from here.
    m_error->stop();
    if (m_settings.LogBookOn) {
        m_receivePause.hold(ReceivePause::Reason::Timers);
        m_housekeeping->setLogBookClick(true);
        m_logBook->SchryfinLogBook();
    } else {
        m_logBook->setPickedText(m_receiveWindow->selectedBytes());
        m_linkControl->StartTimers();
    }
    m_error->start();
    m_receivePause.release(ReceivePause::Reason::Menu);
}

void THoofdForm::EnableForLink(bool linked)
{
    if (!linked)
        m_modeButtons.pactorListen->setEnabled(true);
    m_modeButtons.pactorDisconnect->setEnabled(linked);
    m_modeButtons.pactorHardDisconnect->setEnabled(linked);
    m_modeButtons.pactor3Button->setEnabled(!linked);
    for (TVkSpeedButton* b : {m_modeButtons.pactorUnpro, m_modeButtons.pactorCQ, m_modeButtons.pactorConnect,
                              m_modeButtons.pactorListConnect})
        b->setEnabled(!linked);
    m_generalButtons.speedCho->setEnabled(linked);
    m_generalButtons.speedHiscall->setEnabled(linked);
    m_menus.mainMenuConfiguration->setEnabled(!linked);
    m_menus.mainMenuConfiguration->menuAction()->setEnabled(!linked);
    m_menus.mainMenuMailbox->setEnabled(!linked);
    m_menus.mainMenuMailbox->menuAction()->setEnabled(!linked);
    for (QAction* a : {m_menus.menuToggleListen, m_menus.menuUnpro->menuAction(), m_menus.menuCallAstation,
                       m_menus.menuCallAListStation, m_menus.menuCallCQ})
        a->setEnabled(!linked);
}

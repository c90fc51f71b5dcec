// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/menuhousekeeping.h"
#include "lifecycle/lifecycle.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "receive/housekeeping.h"
#include "receive/statusbar.h"
#include "transmit/transmitpath.h"
#include "transmit/keytable.h"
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
    const QList<QObject*> watchedObjects = {m_transmitWindow, m_transmitWindow->viewport(),
                                            m_receiveWindow,  m_receiveWindow->viewport(),
                                            m_tempMemo,       m_tempMemo->viewport(),
                                            m_transmitbalk,   m_receivebar,
                                            m_pactorToolBar,  m_pageControl};
    for (QObject* watched : watchedObjects)
        watched->installEventFilter(this);
    m_pageControl->setMouseTracking(true);
    m_pactorToolBar->setMouseTracking(true);
    m_transmitbalk->setMouseTracking(false);

    connect(m_transmitWindow, &QPlainTextEdit::textChanged, this, &THoofdForm::RefreshPointer);
    connect(m_transmitWindow, &TTransmitWindow::characterRefused, m_transmit,
            &TransmitPath::TransmitWindowCharacterRefused);
    connect(m_transmitWindow, &TTransmitWindow::pasteRefused, m_transmit, &TransmitPath::TransmitWindowPasteRefused);

    connect(m_error, &QTimer::timeout, this, &THoofdForm::ErrorTimer);
    // The one place where a block read from the PTC enters the window.
    connect(m_link, &PtcLink::waitingCounted, m_statusBar, &StatusBar::WaitingCounted);
    connect(m_link, &PtcLink::ticked, m_transmit, &TransmitPath::FileTransmissionPass);
    connect(m_transmit, &TransmitPath::diskLed, this, &THoofdForm::DiskLed);
    connect(m_linkControl, &LinkControl::blockReceived, this, &THoofdForm::V24Schryf);
    connect(m_linkControl, &LinkControl::portShown, this, &THoofdForm::ShowPortPane);
    connect(m_linkControl, &LinkControl::portLostChanged, m_statusBar, &StatusBar::ShowPortLost);
    connect(m_linkControl, &LinkControl::statusUnconfirmed, m_statusBar, &StatusBar::ShowUnconfirmed);
    connect(m_statusBar, &StatusBar::modeButtonPressed, this, [this](PactorButton button) {
        switch (button) {
        case PactorButton::Standby:
            m_pactorStandby->setChecked(true);
            break;
        case PactorButton::Listen:
            m_pactorListen->setChecked(true);
            break;
        case PactorButton::Unpro:
            m_pactorUnpro->setChecked(true);
            break;
        case PactorButton::None: break;
        }
    });
    connect(m_statusBar, &StatusBar::controlsFollowLink, this, &THoofdForm::EnableForLink);
    connect(m_linkControl, &LinkControl::portOpenChanged, m_menuReinitialisePtc, &QAction::setEnabled);
    connect(m_linkControl, &LinkControl::ptcStartupBegins, m_navtexLed, &QWidget::hide);
    connect(m_linkControl, &LinkControl::biosModeFound, this, [this] {
        m_pactorToolBar->hide();
        m_knoppenBalk->hide();
        m_mainMenuConfiguration->menuAction()->setVisible(false);
        m_mainMenuAction->menuAction()->setVisible(false);
        m_mainMenuMailbox->menuAction()->setVisible(false);
    });
    connect(m_linkControl, &LinkControl::transmissionsMustStop, m_transmit, [this] { m_transmit->StopTransmissions(true); });

    connect(m_xmitFile, &QAbstractButton::clicked, this, &THoofdForm::MenuTransmitFileClick);
    connect(m_clearTransmitBuffer, &QAbstractButton::clicked, m_transmit, &TransmitPath::ClearTransmitBufferClick);
    connect(m_speedHiscall, &QAbstractButton::clicked, m_transmit, &TransmitPath::MenuSendHiscalldeMycallClick);
    connect(m_speedTxClear, &QAbstractButton::clicked, m_transmit, &TransmitPath::MenuClearTxScreenClick);
}

namespace {
// An entry under a disabled menu cannot be chosen, so neither can its shortcut.
bool reachableInMenus(const QAction* action)
{
    if (!action->isEnabled())
        return false;
    for (const QObject* o : action->associatedObjects())
        if (const auto* menu = qobject_cast<const QMenu*>(o))
            if (!reachableInMenus(menu->menuAction()))
                return false;
    return true;
}
} // namespace

bool THoofdForm::ShortcutBelongsToMenu(const QKeySequence& sequence) const
{
    if (sequence == QKeySequence(Qt::CTRL | Qt::Key_N))
        return true;
    for (const QAction* action : findChildren<QAction*>())
        if (action->shortcut() == sequence && reachableInMenus(action))
            return true;
    return false;
}

void THoofdForm::RunMenuOpenStepFor(QAction*)
{
    // Every marked menu above the entry runs the step; the step itself does the same each time,
    // so one run stands for the menu and its sub-menu. No menu is on screen, so no pause.
    m_menuHousekeeping->MenuOpenStep();
}

bool THoofdForm::eventFilter(QObject* watched, QEvent* event)
{
    TerminalState& t = terminalState();
    const QEvent::Type type = event->type();

    if (auto* action = qobject_cast<QAction*>(watched)) {
        if (type == QEvent::Shortcut && reachableInMenus(action)) {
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
                if (action->shortcut() == shortcut->key() && reachableInMenus(action)) {
                    RunMenuOpenStepFor(action);
                    action->trigger();
                    return true;
                }
            }
        }
        return false;
    }

    if (watched == m_transmitWindow) {
        if (type == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The menu takes its shortcuts before the pane sees them (End, Ctrl+End, Alt+digits, ...).
            if (ShortcutBelongsToMenu(QKeySequence(key->keyCombination()))) {
                event->ignore();
                return true;
            }
        } else if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            m_transmit->TransmitWindowKeyDown(key->key(), key->modifiers());
            // Ctrl+Ins and Shift+Ins were handled above; the text box's own copy and paste would do
            // them a second time.
            if (key->key() == Qt::Key_Insert && (mods == Qt::ControlModifier || mods == Qt::ShiftModifier))
                return true;
            if (const auto code = TypedCode(*key)) {
                m_transmit->TransmitWindowKeyPress(*code);
                // A control key is a byte for the PTC, not an editing command of the pane; only the
                // text box's clipboard keys keep working.
                const int k = key->key();
                if (mods.testFlag(Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z && k != Qt::Key_C &&
                    k != Qt::Key_V && k != Qt::Key_X)
                    return true;
            }
            return false;
        }
        return false;
    }
    if (watched == m_transmitWindow->viewport()) {
        if (type == QEvent::MouseMove)
            m_transmit->TransmitWindowMouseMove();
        else if (type == QEvent::MouseButtonRelease)
            m_transmit->TransmitWindowClick();
        return false;
    }

    if (watched == m_receiveWindow) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            m_housekeeping->ReceiveWindowKeyDown();
            const bool types = TypedCode(*key).has_value();
            if (types)
                m_housekeeping->ReceiveWindowKeyPress();
            // The pane shows what was received: no key of the operator may edit that text.
            if (types || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
                key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                return true;
        }
        return false;
    }
    if (watched == m_receiveWindow->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            // The pane first makes its selection (a double click selects the word); the handler
            // then works on what is selected. The second press of a double click arrives as a press
            // and a double click at once: one press for the handler, or the logbook form would be
            // opened a second time from inside itself.
            auto* pending = findChild<QTimer*>(QStringLiteral("ReceivePressPending"), Qt::FindDirectChildrenOnly);
            if (!pending) {
                pending = new QTimer(this);
                pending->setObjectName(QStringLiteral("ReceivePressPending"));
                pending->setSingleShot(true);
                pending->setInterval(0);
                connect(pending, &QTimer::timeout, this, [this, pending] {
                    ReceiveWindowMouseDown(static_cast<Qt::MouseButton>(pending->property("button").toInt()));
                });
            }
            pending->setProperty("button", int(button));
            pending->start();
        } else if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
            t.MenuOpen = false;
        }
        return false;
    }
    if (watched == m_pageControl || watched == m_receivebar || watched == m_pactorToolBar) {
        if (type == QEvent::MouseMove || type == QEvent::Enter)
            t.MenuOpen = false;
        return false;
    }
    if (watched == m_tempMemo) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            m_housekeeping->tempMemoKeyDown(key->key(), key->modifiers());
            return true;
        }
        return false;
    }
    if (watched == m_tempMemo->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)
            t.MenuOpen = false;
        return false;
    }
    if (watched == m_transmitbalk) {
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            TransmitBalkMouseDown();
            return true;
        }
        if (type == QEvent::MouseMove) {
            TransmitbalkMouseMove(qRound(static_cast<QMouseEvent*>(event)->position().y()));
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            TransmitbalkMouseUp();
            return true;
        }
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
    FormResize();
}

void THoofdForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
}

void THoofdForm::ErrorTimer()
{
    m_transmitbalk->setCursor(settings().MaildropOn ? Qt::ArrowCursor : Qt::SplitVCursor);
    if (terminalState().MailWatch) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && !clipboard->text().isEmpty() && ClipboardMailStep())
            return;
    }
    m_housekeeping->Tick();
}

void THoofdForm::ReceiveWindowMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;
    TerminalState& t = terminalState();

    // No housekeeping tick may run inside the logbook entry form opened from here.
    m_error->stop();
    if (settings().LogBookOn) {
        t.TimersStopped = true;
        t.LogBookClick = true;
        SchryfinLogBook();
    } else {
        t.PickedText = m_receiveWindow->selectedBytes();
        StartTimers();
    }
    m_error->start();
    t.MenuOpen = false;
}

void THoofdForm::ScrollNaarEnd()
{
    m_housekeeping->ScrollNaarEnd();
}

void THoofdForm::HerstelReceiveWindow()
{
    m_housekeeping->HerstelReceiveWindow();
}

void THoofdForm::EnableForLink(bool linked)
{
    if (!linked)
        m_pactorListen->setEnabled(true);
    m_pactorDisconnect->setEnabled(linked);
    m_pactorHardDisconnect->setEnabled(linked);
    m_pactor3Button->setEnabled(!linked);
    for (TVkSpeedButton* b : {m_pactorUnpro, m_pactorCQ, m_pactorConnect, m_pactorListConnect})
        b->setEnabled(!linked);
    m_speedCho->setEnabled(linked);
    m_speedHiscall->setEnabled(linked);
    m_mainMenuConfiguration->setEnabled(!linked);
    m_mainMenuConfiguration->menuAction()->setEnabled(!linked);
    m_mainMenuMailbox->setEnabled(!linked);
    m_mainMenuMailbox->menuAction()->setEnabled(!linked);
    for (QAction* a :
         {m_menuToggleListen, m_menuUnpro->menuAction(), m_menuCallAstation, m_menuCallAListStation, m_menuCallCQ})
        a->setEnabled(!linked);
}

#include "ui/hoofdform.h"

#include "files/menuhousekeeping.h"

#include "app/terminalstate.h"
#include "link/ptclink.h"
#include "transmit/keytable.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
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
    const QList<QObject*> watchedObjects = {TransmitWindow, TransmitWindow->viewport(), ReceiveWindow,
                                            ReceiveWindow->viewport(), TempMemo, TempMemo->viewport(),
                                            Transmitbalk, Receivebar, PactorToolBar, PageControl};
    for (QObject* watched : watchedObjects)
        watched->installEventFilter(this);
    PageControl->setMouseTracking(true);
    PactorToolBar->setMouseTracking(true);
    Transmitbalk->setMouseTracking(false);

    connect(TransmitWindow, &QPlainTextEdit::textChanged, this, &THoofdForm::TransmitWindowChange);
    connect(TransmitWindow, &TTransmitWindow::characterRefused, this, &THoofdForm::TransmitWindowCharacterRefused);
    connect(ReceiveWindow, &QPlainTextEdit::textChanged, this, &THoofdForm::ReceiveWindowChange);

    connect(Error, &QTimer::timeout, this, &THoofdForm::ErrorTimer);
    // The one place where a block read from the PTC enters the window.
    connect(Link, &PtcLink::blockRead, this, &THoofdForm::BlockRead);
    connect(Link, &PtcLink::waitingCounted, this, &THoofdForm::WaitingCounted);
    connect(Link, &PtcLink::ptcFlowControl, this, &THoofdForm::PtcFlowControl);
    connect(Link, &PtcLink::lineBroken, this, &THoofdForm::TxLineBroken);
    connect(Link, &PtcLink::sendStalled, this, &THoofdForm::SendStalled);
    connect(Link, &PtcLink::portLost, this, &THoofdForm::DeviceLost);
    connect(Link, &PtcLink::ticked, this, &THoofdForm::FileTransmissionPass);

    connect(XmitFile, &QAbstractButton::clicked, this, &THoofdForm::MenuTransmitFileClick);
    connect(ClearTransmitBuffer, &QAbstractButton::clicked, this, &THoofdForm::ClearTransmitBufferClick);
    connect(SpeedHiscall, &QAbstractButton::clicked, this, &THoofdForm::MenuSendHiscalldeMycallClick);
    connect(SpeedTxClear, &QAbstractButton::clicked, this, &THoofdForm::MenuClearTxScreenClick);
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

    if (watched == TransmitWindow) {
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
            TransmitWindowKeyDown(key->key(), key->modifiers());
            // Ctrl+Ins and Shift+Ins were handled above; the text box's own copy and paste would do
            // them a second time.
            if (key->key() == Qt::Key_Insert && (mods == Qt::ControlModifier || mods == Qt::ShiftModifier))
                return true;
            if (const auto code = TypedCode(*key)) {
                TransmitWindowKeyPress(*code);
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
    if (watched == TransmitWindow->viewport()) {
        if (type == QEvent::MouseMove)
            TransmitWindowMouseMove();
        else if (type == QEvent::MouseButtonRelease)
            TransmitWindowClick();
        return false;
    }

    if (watched == ReceiveWindow) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            ReceiveWindowKeyDown();
            const bool types = TypedCode(*key).has_value();
            if (types)
                ReceiveWindowKeyPress();
            // The pane shows what was received: no key of the operator may edit that text.
            if (types || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
                key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                return true;
        }
        return false;
    }
    if (watched == ReceiveWindow->viewport()) {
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
    if (watched == PageControl || watched == Receivebar || watched == PactorToolBar) {
        if (type == QEvent::MouseMove || type == QEvent::Enter)
            t.MenuOpen = false;
        return false;
    }
    if (watched == TempMemo) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            tempMemoKeyDown(key->key(), key->modifiers());
            return true;
        }
        return false;
    }
    if (watched == TempMemo->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)
            t.MenuOpen = false;
        return false;
    }
    if (watched == Transmitbalk) {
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
    if (m_closeAllowed || FormCloseQuery())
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menupauseevents.h"

#include "link/receivepause.h"
#include "widgets/menushortcuts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcutEvent>

MenuPauseEvents::MenuPauseEvents(QMainWindow& window, ReceivePause& pause, const QList<QWidget*>& bars)
    : QObject(&window), m_window(window), m_menuBar(window.menuBar()), m_pause(pause), m_bars(bars)
{
    setObjectName(QStringLiteral("MenuPauseEvents"));
    // The filter sees the shortcut event on the action before the action triggers.
    for (QAction* action : window.findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            action->installEventFilter(this);
    // Alt+H is both "&Hard Disconnect" and the mnemonic of "&Help"; the shortcut wins, as a menu
    // shortcut always does over a mnemonic.
    m_menuBar->installEventFilter(this);
    for (QWidget* bar : m_bars) {
        bar->installEventFilter(this);
        bar->setMouseTracking(true);
    }
}

bool MenuPauseEvents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();

    // Every marked menu above the entry runs the step; the step itself does the same each time,
    // so one run stands for the menu and its sub-menu. No menu is on screen, so no pause.
    if (auto* action = qobject_cast<QAction*>(watched)) {
        if (type == QEvent::Shortcut && ReachableInMenus(action)) {
            emit menuOpenStepDue();
            // A shortcut that is also a menu mnemonic arrives flagged as ambiguous; it is still ours.
            if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
    if (watched == m_menuBar) {
        if (type == QEvent::Shortcut) {
            auto* shortcut = static_cast<QShortcutEvent*>(event);
            for (QAction* action : m_window.findChildren<QAction*>()) {
                if (action->shortcut() == shortcut->key() && ReachableInMenus(action)) {
                    emit menuOpenStepDue();
                    action->trigger();
                    return true;
                }
            }
        }
        return false;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter)
        for (QWidget* bar : m_bars)
            if (watched == bar)
                m_pause.release(ReceivePause::Reason::Menu);
    return false;
}

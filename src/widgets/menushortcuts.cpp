// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/menushortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

// Decides whether a key sequence is taken by the window or its menus. ReachableInMenus climbs from
// an action to the action of each menu holding it, and one disabled step gives false; an action in
// no menu is judged on its own state.
bool ReachableInMenus(const QAction* action)
{
    if (!action->isEnabled())
        return false;
    for (const QObject* o : action->associatedObjects())
        if (const auto* menu = qobject_cast<const QMenu*>(o))
            if (!ReachableInMenus(menu->menuAction()))
                return false;
    return true;
}

bool ShortcutBelongsToMenu(const QWidget& window, const QKeySequence& sequence)
{
    // The window's own shortcuts (those without a menu entry) are its direct children.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (shortcut->key() == sequence)
            return true;
    // Searches child objects at every depth; an unreachable match does not end the search.
    for (const QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == sequence && ReachableInMenus(action))
            return true;
    return false;
}

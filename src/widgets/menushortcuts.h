// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QKeySequence;
class QWidget;

// An entry under a disabled menu cannot be chosen, so neither can its shortcut.
bool ReachableInMenus(const QAction* action);
// Whether a key is a shortcut of the window's menus (or of the window itself), which takes it
// before a pane sees it.
bool ShortcutBelongsToMenu(const QWidget& window, const QKeySequence& sequence);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct GeneralButtons;
struct MainMenus;
struct ModeButtons;

// A button that does what a menu entry with a key does says which key: "Connect to a station (F5)";
// the operator learns it from the tool tip.
void AddKeysToToolTips(const ModeButtons& modeButtons, const GeneralButtons& generalButtons, const MainMenus& menus);

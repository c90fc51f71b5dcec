// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

struct GeneralButtons;
struct MainMenus;
struct ModeButtons;

// Which buttons and menus may be used: those that need a link or must not run during one, the
// unproto speeds the PTC's model offers, and the commands that need a PTC at all or one that has
// left its BIOS.
class LinkEnabling final : public QObject
{
    Q_OBJECT

public:
    LinkEnabling(const ModeButtons& modeButtons, const GeneralButtons& generalButtons, const MainMenus& menus,
                 QObject* parent = nullptr);

    void EnableForLink(bool linked);
    // The speeds above 200 Bd need a PTC-II or later (ptcType 3 to 5).
    void EnableSpeedsForModel(quint8 ptcType);
    void EnableUnproMenu();
    void DisableWithoutPtc();
    // The PTC answers from its BIOS: only the terminal's own commands are of use.
    void HideForBiosMode();

private:
    const ModeButtons& m_modeButtons;
    const GeneralButtons& m_generalButtons;
    const MainMenus& m_menus;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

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
    // While host mode runs the commands without a host-mode form are disabled and say why; the
    // host mode's own (break-in, packet connect) are there only then.
    void SetHostMode(bool running);
    static QString notInHostModeText() { return QStringLiteral("Not available in host mode"); }

private:
    void ApplyHostMode();
    void SetAvailable(QObject* control, bool available);

    const ModeButtons& m_modeButtons;
    const GeneralButtons& m_generalButtons;
    const MainMenus& m_menus;
    bool m_hostMode = false;
    bool m_linked = false;
    quint8 m_ptcType = 0;
    // The tooltips the disabled commands had before host mode said why.
    QHash<QObject*, QString> m_ownToolTips;
};

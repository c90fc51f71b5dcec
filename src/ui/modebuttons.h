// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/statustables.h"

class QButtonGroup;
class QObject;
class QWidget;
class TVkSpeedButton;
class TVkToolbar;

// The mode tool bar on the PACTOR page and its buttons, named as the window names them; Standby,
// Listen and Unpro are one exclusive group. The window connects the buttons to the mode commands.
struct ModeButtons
{
    // Builds the bar into its page; owner holds the button group.
    void build(QWidget& page, QObject& owner);
    // The mode the PTC reports, shown on the exclusive group (None leaves it as it is).
    void check(PactorButton button) const;

    TVkToolbar* pactorToolBar = nullptr;
    TVkSpeedButton* pactor3Button = nullptr;
    TVkSpeedButton* pactorStandby = nullptr;
    TVkSpeedButton* pactorListen = nullptr;
    TVkSpeedButton* pactorUnpro = nullptr;
    TVkSpeedButton* pactorCQ = nullptr;
    TVkSpeedButton* pactorConnect = nullptr;
    TVkSpeedButton* pactorListConnect = nullptr;
    TVkSpeedButton* pactorDuplex = nullptr;
    TVkSpeedButton* pactorDisconnect = nullptr;
    TVkSpeedButton* pactorHardDisconnect = nullptr;
    TVkSpeedButton* pactorHeard = nullptr;
    QButtonGroup* modeButtonGroup = nullptr;
};

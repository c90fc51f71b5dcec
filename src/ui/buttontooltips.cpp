// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/buttontooltips.h"

#include "ui/generalbuttons.h"
#include "ui/mainmenus.h"
#include "ui/modebuttons.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPair>

// Adds the shortcut of a menu entry to the tool tip of its matching button, through a fixed table
// of pairs. Tool tips and shortcuts must be set before the call, since a pair that lacks either is
// passed over. Call it once: it extends the text it finds, so a second call would add the key
// again.
void AddKeysToToolTips(const ModeButtons& modeButtons, const GeneralButtons& generalButtons, const MainMenus& menus)
{
    const QList<QPair<QWidget*, QAction*>> pairs = {
        {modeButtons.pactorStandby, menus.menuStandby},
        {modeButtons.pactorListen, menus.menuToggleListen},
        {modeButtons.pactorUnpro, menus.unproItems[1]},
        {modeButtons.pactorCQ, menus.menuCallCQ},
        {modeButtons.pactorConnect, menus.menuCallAstation},
        {modeButtons.pactorListConnect, menus.menuCallAListStation},
        {modeButtons.pactorDisconnect, menus.menuDisconnect},
        {modeButtons.pactorHardDisconnect, menus.menuHardDisconnect},
        {generalButtons.speedCho, menus.menuChangeOver},
        {generalButtons.speedHiscall, menus.menuSendHiscalldeMycall},
        {generalButtons.speedRxClear, menus.menuClearRxScreen},
        {generalButtons.speedTxClear, menus.menuClearTxScreen},
    };
    for (const auto& [button, action] : pairs) {
        if (!button || !action || action->shortcut().isEmpty() || button->toolTip().isEmpty())
            continue;
        // The two-argument arg() fills both places in one pass, so a "%2" inside a tool tip stays
        // as it is.
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(button->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
    }
}

// "Show Hints" On / Off: tool tips for the whole application.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/tooltipgate.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void THoofdForm::Sub_MenuHintsOnClick()
{
    ToolTipGate::instance().setEnabled(true);
    Sub_MenuHintsOn->setChecked(true);
    Sub_MenuHintsOff->setChecked(false);
    settings().Hints = "On";
}

void THoofdForm::Sub_MenuHintsOffClick()
{
    ToolTipGate::instance().setEnabled(false);
    Sub_MenuHintsOff->setChecked(true);
    Sub_MenuHintsOn->setChecked(false);
    settings().Hints = "Off";
}

// A button that does what a menu entry with a key does says which key: the operator learns it from
// the tool tip.
void THoofdForm::AddKeysToToolTips()
{
    const QList<QPair<QWidget*, QAction*>> pairs = {
        {PactorStandby, MenuStandby},
        {PactorListen, MenuToggleListen},
        {PactorUnpro, UnproItems[1]},
        {PactorCQ, MenuCallCQ},
        {PactorConnect, MenuCallAstation},
        {PactorListConnect, MenuCallAListStation},
        {PactorDisconnect, MenuDisconnect},
        {PactorHardDisconnect, MenuHardDisconnect},
        {SpeedCho, MenuChangeOver},
        {SpeedHiscall, MenuSendHiscalldeMycall},
        {SpeedRxClear, MenuClearRxScreen},
        {SpeedTxClear, MenuClearTxScreen},
    };
    for (const auto& [button, action] : pairs) {
        if (!button || !action || action->shortcut().isEmpty() || button->toolTip().isEmpty())
            continue;
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(),
                                                          action->shortcut().toString(QKeySequence::NativeText)));
    }
}

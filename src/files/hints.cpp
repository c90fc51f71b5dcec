// "Show Hints" On / Off: tool tips for the whole application.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "files/tooltipgate.h"

#include <QAction>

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

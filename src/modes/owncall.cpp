// The own call sign and the identification text, both edited in one small dialog.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "modes/yourcallform.h"

#include <QAction>
#include <QLabel>

void THoofdForm::MenuYourcallClick()
{
    StopTimers();
    terminalState().IdMode = false;
    YourcallForm->Label1->setText(MenuYourcall->text());
    if (YourcallForm->Execute() && !YourcallForm->Result.isEmpty())
        settings().MyCall = YourcallForm->Result;
}

void THoofdForm::MenuYourIDClick()
{
    StopTimers();
    terminalState().IdMode = true;
    YourcallForm->Label1->setText(MenuYourID->text());
    YourcallForm->Execute();
}

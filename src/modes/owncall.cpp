// The own call sign and the identification text, both edited in one small dialog.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "modes/capitalsvalidator.h"
#include "modes/owncallprompt.h"
#include "modes/yourcallform.h"
#include "platform/operatordialogs.h"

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

QString OwnCallMissingText()
{
    return QStringLiteral("Your call sign is not set: it is sent to the PTC at start");
}

// Only the setting changes: the start-up's own MYC line then carries the call.
void THoofdForm::AskOwnCallAtStart()
{
    const OperatorDialogs::InputResult answer =
        OperatorDialogs::input(this, QStringLiteral("Varnek"), OwnCallMissingText());
    if (!answer.ok)
        return;
    // As the own-call dialog takes it: capitals, and only what goes to the PTC as one byte.
    QString call = answer.text.trimmed();
    call.removeIf([](QChar c) { return c.unicode() > 0xFF || c.unicode() < 0x20; });
    call = CapitalsValidator::capitals(call);
    if (!call.isEmpty())
        settings().MyCall = call.toLatin1();
}

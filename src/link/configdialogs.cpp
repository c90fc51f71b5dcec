// The two configuration dialogs of the link: port and speed, word-wrap lengths.
#include "ui/hoofdform.h"

#include "app/terminalstate.h"
#include "link/comportdialog.h"
#include "link/wordwrapform.h"
#include "platform/operatordialogs.h"

void THoofdForm::MenuComPortClick()
{
    StopTimers();
    ComBaudConfig->exec();
    // The dialog opens no port; the error is the one left by the open at start-up.
    if (terminalState().PortError)
        OperatorDialogs::message(this, QStringLiteral("Warning"), QStringLiteral("Port ERROR"), QMessageBox::Warning);
    ShowPortPane();
}

void THoofdForm::MenuWordwraplengthClick()
{
    WordwrapForm->exec();
}

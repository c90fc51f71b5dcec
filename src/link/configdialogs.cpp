// SPDX-License-Identifier: GPL-3.0-or-later
// The port dialog's run: the receive side waits while it is open.
#include "link/linkcontrol.h"

#include "app/terminalstate.h"
#include "platform/operatordialogs.h"

#include <QDialog>

void LinkControl::MenuComPortClick(QDialog& portDialog)
{
    StopTimers();
    portDialog.exec();
    // The dialog opens no port; the error is the one left by the open at start-up.
    if (terminalState().PortError)
        OperatorDialogs::message(&m_dialogParent, QStringLiteral("Warning"), QStringLiteral("Port ERROR"),
                                 QMessageBox::Warning);
    emit portShown();
}

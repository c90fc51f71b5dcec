// SPDX-License-Identifier: GPL-3.0-or-later
// The port dialog's run: the receive side waits while it is open.
#include "link/linkcontrol.h"

#include "app/terminalstate.h"
#include "link/ptclink.h"
#include "platform/operatordialogs.h"

#include <QDialog>

void LinkControl::MenuComPortClick(QDialog& portDialog)
{
    StopTimers();
    portDialog.exec();
    // The dialog opens no port; the error is the one left by the open at start-up. A network port
    // still connecting has no error yet: its failure is reported when it comes.
    if (terminalState().PortError && !m_link.isConnecting())
        OperatorDialogs::message(&m_dialogParent, QStringLiteral("Warning"), QStringLiteral("Port ERROR"),
                                 QMessageBox::Warning);
    emit portShown();
}

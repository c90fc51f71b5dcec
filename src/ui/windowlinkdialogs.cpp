// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowlinkdialogs.h"

#include "platform/operatordialogs.h"

#include <QDialog>

// Passes the link's warnings and questions on with the main window as parent; the port dialog is
// skipped when none is set or it has been destroyed, because the QPointer is then null.
void WindowLinkDialogs::showPortDialog()
{
    if (m_portDialog)
        m_portDialog->exec();
}

void WindowLinkDialogs::warn(const QString& caption, const QString& text)
{
    OperatorDialogs::message(&m_parent, caption, text, QMessageBox::Warning);
}

bool WindowLinkDialogs::confirm(const QString& caption, const QString& text)
{
    return OperatorDialogs::confirm(&m_parent, caption, text);
}

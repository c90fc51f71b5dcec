// SPDX-License-Identifier: GPL-3.0-or-later
// "Help": the operator's guide Varnek.hlp of the current directory, shown in the program's own
// read-only help window.
#include "files/filecommands.h"

#include "app/settings.h"
#include "files/helpwindow.h"
#include "files/splashform.h"
#include "platform/filelookup.h"
#include "platform/operatordialogs.h"
#include "platform/textfilecheck.h"
#include "widgets/windowplacement.h"

#include <QDir>

void FileCommands::Help1Click()
{
    const QString path = findFileCaseBlind(QDir::currentPath(), QStringLiteral("Varnek.hlp"));
    // The guide may be of any size, but it must be a file: a FIFO would block the window.
    const TextFileCheck::Problem problem = TextFileCheck::check(path, TextFileCheck::NoSizeLimit);
    if (problem != TextFileCheck::Problem::None) {
        Warning(m_settings, TextFileCheck::warningText(problem, path, m_settings.FileNotFoundText));
        return;
    }
    auto* help = m_controls.window.findChild<THelpWindow*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new THelpWindow(&m_controls.window);
    QString error;
    if (!help->load(path, &error)) {
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Warning"),
                                 QStringLiteral("The help file could not be read:\n") + path + QStringLiteral("\n") +
                                     error);
        return;
    }
    // Over the main window, all of it on the screen, wherever the main window stands.
    const bool opening = !help->isVisible();
    if (opening)
        WindowPlacement::CentreOnOwner(help, &m_controls.window);
    help->show();
    // Once shown its frame is known where the platform tells it at once: placed again with it.
    if (opening)
        WindowPlacement::CentreOnOwner(help, &m_controls.window);
    help->raise();
    help->activateWindow();
}

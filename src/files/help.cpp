// "Help": the operator's guide Varnek.hlp of the current directory, shown in the program's own
// read-only help window.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/splashform.h"
#include "files/helpwindow.h"
#include "platform/filelookup.h"
#include "platform/operatordialogs.h"

#include <QDir>
#include <QFileInfo>

void THoofdForm::Help1Click()
{
    const QString path = findFileCaseBlind(QDir::currentPath(), QStringLiteral("Varnek.hlp"));
    if (!QFileInfo(path).isFile()) {
        Warning(settings().FileNotFoundText);
        return;
    }
    auto* help = findChild<THelpWindow*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new THelpWindow(this);
    QString error;
    if (!help->load(path, &error)) {
        OperatorDialogs::message(this, QStringLiteral("Warning"),
                                 QStringLiteral("The help file could not be read:\n") + path + QStringLiteral("\n") +
                                     error);
        return;
    }
    help->show();
    help->raise();
    help->activateWindow();
}

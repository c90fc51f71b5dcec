// The operator's own editor: starting it (which arms the clipboard mail watch) and choosing it.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/generalfiledialog.h"
#include "platform/operatordialogs.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

QString NoDefaultEditorText()
{
    return QStringLiteral("No program opens text files; choose one with Install Editor");
}

void THoofdForm::MenuEditaFileClick()
{
    // The setting is a command line split into program and arguments; no shell ever sees it, so
    // nothing in it is run but the one program.
    QStringList arguments = QProcess::splitCommand(QString::fromLocal8Bit(settings().Editor));
    if (arguments.isEmpty()) {
        EditWithDesktopDefault();
        return;
    }
    {
        const QString program = arguments.takeFirst();
        QProcess::startDetached(program, arguments);
    }
    // The outcome is not looked at: the operator may still copy a mail from anywhere.
    terminalState().MailWatch = true;
}

// Without an editor of its own the operator still gets one: a file of the station folder, opened
// by the desktop's default application for it.
void THoofdForm::EditWithDesktopDefault()
{
    TerminalState& t = terminalState();
    StopTimers();
    const QString path = OperatorDialogs::openFile(this, QStringLiteral("Edit a file"),
                                                   QString::fromLocal8Bit(settings().ProgramDir),
                                                   GeneralFileDialog::Filters(), &OpenfileDialogFilter);
    StartTimers();
    // Armed whatever comes of it, as with an editor: a mail may be copied from anywhere.
    t.MailWatch = true;
    if (path.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        OperatorDialogs::message(this, QStringLiteral("Warning"), NoDefaultEditorText());
}

void THoofdForm::MenuInstallEditorClick()
{
    Settings& s = settings();
    TerminalState& t = terminalState();
    t.TimersStopped = true;
    OpenfileDialogFilter = GeneralFileDialog::ExeFilter();
    const QString title = OpenfileDialogTitle + QStringLiteral("  ") + QString::fromLocal8Bit(s.Editor);
    const QString path = OperatorDialogs::openFile(this, title, InstallEditorFileName, GeneralFileDialog::Filters(),
                                                   &OpenfileDialogFilter);
    if (!path.isEmpty()) {
        s.Editor = QFile::encodeName(path);
        InstallEditorFileName = path;
    }
    StartTimers();
    OpenfileDialogTitle = QStringLiteral("Varnek");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's own editor: starting it (which arms the clipboard mail watch) and choosing it.
#include "files/filecommands.h"

#include "app/settings.h"
#include "files/generalfiledialog.h"
#include "link/receivepause.h"
#include "platform/operatordialogs.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace {
QString noDefaultEditorText()
{
    return QStringLiteral("No program opens text files; choose one with Install Editor");
}
} // namespace

void FileCommands::MenuEditaFileClick()
{
    // The setting is a command line split into program and arguments; no shell ever sees it, so
    // nothing in it is run but the one program.
    QStringList arguments = QProcess::splitCommand(QString::fromLocal8Bit(m_settings.Editor));
    if (arguments.isEmpty()) {
        EditWithDesktopDefault();
        return;
    }
    {
        const QString program = arguments.takeFirst();
        QProcess::startDetached(program, arguments);
    }
    // The outcome is not looked at: the operator may still copy a mail from anywhere.
    emit editorStarted();
}

// Without an editor of its own the operator still gets one: a file of the station folder, opened
// by the desktop's default application for it.
void FileCommands::EditWithDesktopDefault()
{
    m_pause.hold(ReceivePause::Reason::Timers);
    const QString path = OperatorDialogs::openFile(&m_controls.window, QStringLiteral("Edit a file"),
                                                   QString::fromLocal8Bit(m_settings.ProgramDir),
                                                   GeneralFileDialog::Filters(), &m_fileDialog.filter);
    m_pause.release(ReceivePause::Reason::Timers);
    // Armed whatever comes of it, as with an editor: a mail may be copied from anywhere.
    emit editorStarted();
    if (path.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Warning"), noDefaultEditorText());
}

void FileCommands::MenuInstallEditorClick()
{
    Settings& s = m_settings;
    m_pause.hold(ReceivePause::Reason::Timers);
    m_fileDialog.filter = GeneralFileDialog::ExeFilter();
    const QString title = m_fileDialog.title + QStringLiteral("  ") + QString::fromLocal8Bit(s.Editor);
    const QString path = OperatorDialogs::openFile(&m_controls.window, title, m_installEditorFileName, GeneralFileDialog::Filters(),
                                                   &m_fileDialog.filter);
    if (!path.isEmpty()) {
        s.Editor = QFile::encodeName(path);
        m_installEditorFileName = path;
    }
    m_pause.release(ReceivePause::Reason::Timers);
    m_fileDialog.title = QStringLiteral("Varnek");
}

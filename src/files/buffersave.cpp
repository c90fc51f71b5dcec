// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the receive pane's text to a file, and clearing the receive pane.
#include "files/filecommands.h"

#include "app/settings.h"
#include "files/fileexistsform.h"
#include "files/generalfiledialog.h"
#include "link/receivepause.h"
#include "platform/atomicfile.h"
#include "platform/operatordialogs.h"
#include "receive/housekeeping.h"
#include "widgets/vkrichedit.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>

// Saves or empties the receive pane. Saving holds the Timers reason of the receive pause while its
// dialogs are open, and every path through it reaches the release at the end. Clearing releases
// that same reason without taking it, and the speed button's variant returns the pane to its end
// before it clears.
void FileCommands::SaveBufferClick()
{
    m_pause.hold(ReceivePause::Reason::Timers);
    m_fileDialog.filter = GeneralFileDialog::BufferFilter();
    const QString path = OperatorDialogs::openFile(
        &m_controls.window, m_fileDialog.title, QString::fromLocal8Bit(m_settings.ProgramDir + "Varnek.buf"),
        GeneralFileDialog::Filters(), &m_fileDialog.filter, OperatorDialogs::FileChoice::ExistingOrNew);
    if (!path.isEmpty()) {
        bool save = true;
        if (QFileInfo::exists(path)) {
            // Made only if setDialog supplied none, then kept for later saves; the main window
            // owns it as its parent.
            if (!m_fileExists)
                m_fileExists = new TFileBestaatForm(&m_controls.window);
            // Append is disabled here, so only Delete lets the write go ahead; Cancel, Esc or the
            // close box leaves the file alone.
            save = m_fileExists->ask(path, QString(), QString(), false) == TFileBestaatForm::Answer::Delete;
        }
        // Written aside and renamed, so a full disk leaves the old file as it was.
        QString error;
        if (save && !AtomicFileWriter::writeFile(path, m_controls.receivePane.textBytes(), &error))
            OperatorDialogs::message(&m_controls.window, QStringLiteral("Warning"),
                                     QStringLiteral("The receive buffer could not be saved:\n") + path +
                                         QStringLiteral("\n") + error);
    }
    m_pause.release(ReceivePause::Reason::Timers);
}

void FileCommands::MenuClearRxScreenClick()
{
    m_controls.receivePane.clear();
    m_controls.keyCatcher.clear();
    m_pause.release(ReceivePause::Reason::Timers);
    m_controls.receivePane.verticalScrollBar()->setValue(0);
    m_controls.receivePane.viewport()->update();
    // The mark belongs to the text just removed, so it is reset after the pane is empty.
    m_housekeeping.ResetScrollMark();
}

void FileCommands::SpeedRxClearClick()
{
    m_housekeeping.ScrollNaarEnd();
    MenuClearRxScreenClick();
}

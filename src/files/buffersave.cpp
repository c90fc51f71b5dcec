// Saving the receive pane's text to a file, and clearing the receive pane.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/fileexistsform.h"
#include "files/generalfiledialog.h"
#include "platform/atomicfile.h"
#include "platform/operatordialogs.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QFileInfo>
#include <QScrollBar>

void THoofdForm::SaveBufferClick()
{
    StopTimers();
    OpenfileDialogFilter = GeneralFileDialog::BufferFilter();
    const QString path = OperatorDialogs::openFile(
        this, OpenfileDialogTitle, QString::fromLocal8Bit(settings().ProgramDir + "Varnek.buf"),
        GeneralFileDialog::Filters(), &OpenfileDialogFilter, OperatorDialogs::FileChoice::ExistingOrNew);
    if (!path.isEmpty()) {
        bool save = true;
        if (QFileInfo::exists(path)) {
            if (!FileBestaatForm)
                FileBestaatForm = new TFileBestaatForm(this);
            save = FileBestaatForm->ask(path, QString(), QString(), false) == TFileBestaatForm::Answer::Delete;
        }
        // Written aside and renamed, so a full disk leaves the old file as it was.
        QString error;
        if (save && !AtomicFileWriter::writeFile(path, ReceiveWindow->textBytes(), &error))
            OperatorDialogs::message(this, QStringLiteral("Warning"),
                                     QStringLiteral("The receive buffer could not be saved:\n") + path +
                                         QStringLiteral("\n") + error);
    }
    StartTimers();
}

void THoofdForm::MenuClearRxScreenClick()
{
    ReceiveWindow->clear();
    TempMemo->clear();
    StartTimers();
    ReceiveWindow->verticalScrollBar()->setValue(0);
    ReceiveWindow->viewport()->update();
    terminalState().ScrollMark = 0;
}

void THoofdForm::SpeedRxClearClick()
{
    ScrollNaarEnd();
    MenuClearRxScreenClick();
}

// Saving the receive pane's text to a file, and clearing the receive pane.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "files/fileexistsform.h"
#include "files/generalfiledialog.h"
#include "platform/operatordialogs.h"
#include "transmit/transmitwindow.h"
#include "ui/vkrichedit.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>

namespace {
// The pane's text with CR LF line ends; an existing file is replaced. False with the reason on failure.
bool writeBuffer(const QString& path, const QByteArray& text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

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
        QString error;
        if (save && !writeBuffer(path, ReceiveWindow->textBytes(), &error))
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

// Sending a text file line by line under the PTC's flow control, with the rest of the program live.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/splashform.h"
#include "app/terminalstate.h"
#include "files/generalfiledialog.h"
#include "platform/beep.h"
#include "platform/commportdriver.h"
#include "platform/esckey.h"
#include "platform/operatordialogs.h"
#include "platform/textfilecheck.h"
#include "transmit/textfilereader.h"
#include "transmit/transmitwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {
// A long file must not make the pane grow without limit.
constexpr int MaxEchoLength = 20000;
// A line longer than this goes out in pieces of this size.
constexpr qsizetype MaxPieceLength = 64 * 1024;
constexpr char CR = 0x0D;
constexpr char EndOfCq = 0x04;
constexpr char ESC = 0x1B;
} // namespace

bool THoofdForm::FileTransmitAllowed()
{
    const TerminalState& t = terminalState();
    if (t.Connected || MenuMaildropCheck->isChecked() || t.DirectionBit)
        return true;
    ShowSplash(QByteArray(), QByteArrayLiteral("You are not Connected"), QByteArray(), settings().NotAllowedtext, 3000);
    return false;
}

void THoofdForm::MenuTransmitFileClick()
{
    if (!FileTransmitAllowed())
        return;
    // The program's directory holds the file system's bytes of the name, not Latin-1 text.
    const QString programDir = QFile::decodeName(settings().ProgramDir);
    OpenfileDialogFileName = programDir + QStringLiteral("*.*");
    // The main window's one file dialog: the same filters as the buffer save and the editor pick,
    // so the filter chosen last in any of them is still there to be selected.
    const QString picked =
        OperatorDialogs::openFile(this, OpenfileDialogTitle, programDir, GeneralFileDialog::Filters(),
                                  &OpenfileDialogFilter);
    if (!picked.isEmpty())
        SendFile(picked);
}

void THoofdForm::SendFile(const QString& fileName)
{
    TerminalState& t = terminalState();
    QFile file;
    QString openError;
    const TextFileCheck::Problem problem = TextFileCheck::open(file, fileName, TextFileCheck::MaxTextFileSize, &openError);
    if (problem == TextFileCheck::Problem::Missing)
        return;
    if (problem == TextFileCheck::Problem::NotRegular || problem == TextFileCheck::Problem::TooLarge) {
        Warning(TextFileCheck::warningText(problem, fileName, settings().FileNotFoundText));
        return;
    }
    if (problem != TextFileCheck::Problem::None) {
        OperatorDialogs::message(this, QStringLiteral("Error"),
                                 QStringLiteral("Cannot open file %1.\n%2").arg(fileName, openError),
                                 QMessageBox::Critical);
        return;
    }
    // A press from before the transmission must not abort it.
    ResetEscQuery();
    SetLabelText(Pane5, QString::fromLatin1(settings().FileReadingText));

    // Between two lines the program runs one event; the 1 ms poll must keep ticking meanwhile, or a
    // quiet line would leave the pass waiting for an event that never comes.
    ++m_fileSendDepth;
    ScheduleReceivePoll();

    TextFileReader reader(&file);
    while (!reader.atEnd() && !t.FileSendAborted) {
        if (EscKeyHeld() || EscKeyTapped()) {
            Beep();
            t.FileSendAborted = true;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        // The PTC's XOFF is looked at before every piece, so a long line held back goes on where
        // it stopped; only a piece that ends its line gets the CR.
        if (!t.PtcXoff) {
            DiskLed(1);
            bool endsLine = true;
            QByteArray line = reader.readPiece(MaxPieceLength, &endsLine);
            if (line.contains("%%"))
                line = ExpandLine(line);
            ZendNaarPtc(endsLine ? line + CR : line);
            if (t.DirectionBit || MenuMaildropCheck->isChecked() || t.Connected || t.CqSending) {
                AppendTransmitLine(line);
                if (TransmitWindow->TextLength() > MaxEchoLength)
                    TransmitWindow->clear();
            }
        }
        // Read also during a pause, to see the PTC's XOFF and XON; the text waits for the pause's end.
        if (Poort->PortWaiting() > 0) {
            LeesV24Poort();
            DecodeOrHoldBlock();
        }
    }
    const bool readFailed = reader.hasError();
    const QString readError = file.errorString();
    file.close();
    --m_fileSendDepth;

    if (t.FileSendAborted)
        ClearTransmitBufferClick();
    if (t.CqSending)
        ZendNaarPtc(QByteArray(1, EndOfCq));
    if (MenuMaildropCheck->isChecked())
        ZendNaarPtc(QByteArray(1, ESC));
    t.CqSending = false;
    t.FileSendAborted = false;
    StartTimers();
    t.PtcXoff = false;

    // A read that fails halfway ends the file like its end would, and the operator learns why.
    if (readFailed)
        OperatorDialogs::message(this, QStringLiteral("Error"),
                                 QStringLiteral("Reading %1 failed.\n%2").arg(fileName, readError),
                                 QMessageBox::Critical);
}

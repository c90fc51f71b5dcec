// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a text file line by line under the PTC's flow control, with the rest of the program live.
#include "transmit/transmitpath.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/splashform.h"
#include "app/terminalstate.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "receive/housekeeping.h"
#include "receive/statusmodel.h"
#include "platform/beep.h"
#include "platform/esckey.h"
#include "platform/operatordialogs.h"
#include "platform/textfilecheck.h"
#include "transmit/filetransmissionrun.h"
#include "transmit/textfilereader.h"
#include "widgets/panelines.h"
#include "widgets/transmitwindow.h"

#include <QAction>
#include <QWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

namespace {
// A long file must not make the pane grow without limit.
constexpr int MaxEchoLength = 20000;
// A line longer than this goes out in pieces of this size.
constexpr qsizetype MaxPieceLength = 64 * 1024;
constexpr char CR = 0x0D;
constexpr char EndOfCq = 0x04;
constexpr char ESC = 0x1B;
} // namespace

TransmitPath::TransmitPath(LinkControl& linkControl, PtcLink& link, Housekeeping& housekeeping, StatusModel& status,
                           TTransmitWindow& transmitPane, TVkRichEdit& receivePane, QLabel& transmitBar,
                           const QLabel& receiveBar, const QAction& maildropCheck, QWidget& dialogParent,
                           QObject* parent)
    : QObject(parent), m_linkControl(linkControl), m_link(link), m_housekeeping(housekeeping), m_status(status),
      m_transmitPane(transmitPane), m_receivePane(receivePane), m_transmitBar(transmitBar), m_receiveBar(receiveBar),
      m_maildropCheck(maildropCheck), m_dialogParent(dialogParent)
{
}

TransmitPath::~TransmitPath() = default;

bool TransmitPath::FileTransmitAllowed()
{
    const TerminalState& t = terminalState();
    if (t.Connected || m_maildropCheck.isChecked() || t.DirectionBit)
        return true;
    ShowSplash(QByteArray(), QByteArrayLiteral("You are not Connected"), QByteArray(), settings().NotAllowedtext, 3000);
    return false;
}

int CountTextFileLines(QIODevice* device)
{
    TextFileReader reader(device);
    int lines = 0;
    while (!reader.atEnd()) {
        reader.readLine(0);
        ++lines;
    }
    return lines;
}

// A transmission is a sequence of passes, one on each tick of the link's poll (which runs every
// millisecond while a file goes out). A pass sends the next line unless the PTC holds the file back
// with XOFF or the port has not yet taken the last one, reads what waits, ends the file when it is
// through or aborted, and then looks at Esc for the next pass. A transmission started while another
// runs is put on top and has the passes until it has ended.
void TransmitPath::SendFile(const QString& fileName)
{
    auto run = std::make_unique<FileTransmissionRun>();
    run->fileName = fileName;
    QString openError;
    const TextFileCheck::Problem problem =
        TextFileCheck::open(run->file, fileName, TextFileCheck::MaxTextFileSize, &openError);
    if (problem == TextFileCheck::Problem::Missing)
        return;
    if (problem == TextFileCheck::Problem::NotRegular || problem == TextFileCheck::Problem::TooLarge) {
        Warning(TextFileCheck::warningText(problem, fileName, settings().FileNotFoundText));
        return;
    }
    if (problem != TextFileCheck::Problem::None) {
        OperatorDialogs::message(&m_dialogParent, QStringLiteral("Error"),
                                 QStringLiteral("Cannot open file %1.\n%2").arg(fileName, openError),
                                 QMessageBox::Critical);
        return;
    }
    // A press from before the transmission must not abort it.
    ResetEscQuery();
    m_status.setText(StatusModel::Pane5, QString::fromLatin1(settings().FileReadingText));
    run->lineCount = CountTextFileLines(&run->file);
    run->file.seek(0);
    run->reader = std::make_unique<TextFileReader>(&run->file);

    if (m_transmissions.empty())
        m_transmitBarText = m_transmitBar.text();
    m_transmissions.push_back(std::move(run));
    m_link.BeginFileSending();
    ShowTransmissionProgress(true);
    // The test of the first pass; an empty file ends here.
    FileTransmissionRun& started = *m_transmissions.back();
    if (started.reader->atEnd() || m_fileSendAborted) {
        FinishTransmission();
        return;
    }
    LookForEsc();
}

void TransmitPath::LookForEsc()
{
    if (EscKeyHeld() || EscKeyTapped()) {
        Beep();
        m_fileSendAborted = true;
    }
}

void TransmitPath::FileTransmissionPass()
{
    if (m_transmissions.empty() || m_inTransmissionPass)
        return;
    m_inTransmissionPass = true;
    TerminalState& t = terminalState();
    FileTransmissionRun* run = m_transmissions.back().get();
    // The PTC's XOFF is looked at before every piece, so a long line held back goes on where it
    // stopped; only the piece that ends its line gets the CR.
    if (!m_link.PtcXoff() && m_link.QueuedBytes() == 0) {
        emit diskLed(1);
        bool endsLine = true;
        QByteArray line = run->reader->readPiece(MaxPieceLength, &endsLine);
        if (line.contains("%%"))
            line = ExpandLine(line);
        if (endsLine)
            ++run->linesSent;
        m_linkControl.ZendNaarPtc(endsLine ? line + CR : line);
        if (t.DirectionBit || m_maildropCheck.isChecked() || t.Connected || t.CqSending) {
            AppendTransmitLine(line);
            if (m_transmitPane.TextLength() > MaxEchoLength)
                m_transmitPane.clear();
        }
        ShowTransmissionProgress(false);
    }
    if (!m_transmissions.empty() && m_transmissions.back().get() == run && m_link.PortWaiting() > 0)
        m_linkControl.LeesV24Poort();
    m_inTransmissionPass = false;
    m_stoppedTransmissions.clear();

    // The port went away or stopped taking data meanwhile: that ended every transmission.
    if (m_transmissions.empty() || m_transmissions.back().get() != run)
        return;
    if (run->reader->atEnd() || run->reader->hasError() || m_fileSendAborted) {
        FinishTransmission();
        return;
    }
    LookForEsc();
}

void TransmitPath::FinishTransmission()
{
    TerminalState& t = terminalState();
    std::unique_ptr<FileTransmissionRun> run = std::move(m_transmissions.back());
    m_transmissions.pop_back();
    const bool readFailed = run->reader->hasError();
    const QString readError = run->file.errorString();
    run->file.close();

    if (m_fileSendAborted)
        ClearTransmitBufferClick();
    if (t.CqSending)
        m_linkControl.ZendNaarPtc(QByteArray(1, EndOfCq));
    if (m_maildropCheck.isChecked())
        m_linkControl.ZendNaarPtc(QByteArray(1, ESC));
    t.CqSending = false;
    m_fileSendAborted = false;
    m_linkControl.StartTimers();
    m_link.ClearPtcXoff();
    m_link.EndFileSending();
    ShowTransmissionProgress(true);

    // A read that fails halfway ends the file like its end would, and the operator learns why
    // (after the pass, so no dialog runs inside it).
    if (readFailed) {
        const QString text = QStringLiteral("Reading %1 failed.\n%2").arg(run->fileName, readError);
        QTimer::singleShot(0, this, [this, text] {
            OperatorDialogs::message(&m_dialogParent, QStringLiteral("Error"), text, QMessageBox::Critical);
        });
    }
}

void TransmitPath::StopTransmissions(bool report)
{
    // Nothing more can go out: no end bytes, the operator told how far each file got.
    TerminalState& t = terminalState();
    while (!m_transmissions.empty()) {
        std::unique_ptr<FileTransmissionRun> run = std::move(m_transmissions.back());
        m_transmissions.pop_back();
        run->file.close();
        m_link.EndFileSending();
        const int linesSent = run->linesSent;
        const int lineCount = run->lineCount;
        if (m_inTransmissionPass)
            m_stoppedTransmissions.push_back(std::move(run));
        if (report)
            AddPaneLines(m_receivePane,
                         "File stopped after line " + QByteArray::number(linesSent) + " of " +
                             QByteArray::number(lineCount),
                         Colours::Red);
    }
    t.CqSending = false;
    m_fileSendAborted = false;
    m_link.ClearPtcXoff();
    ShowTransmissionProgress(true);
}

bool TransmitPath::FileTransmissionRunning() const
{
    return !m_transmissions.empty();
}

void TransmitPath::ShowTransmissionProgress(bool now)
{
    // A label's text is laid out anew on each change: a few times a second is enough to follow.
    constexpr int ProgressIntervalMs = 100;
    if (m_transmissions.empty()) {
        if (m_transmitBar.text().startsWith(QStringLiteral("Sending ")))
            m_transmitBar.setText(m_transmitBarText);
        return;
    }
    if (!now && m_progressShown.isValid() && m_progressShown.elapsed() < ProgressIntervalMs)
        return;
    m_progressShown.start();
    const FileTransmissionRun& run = *m_transmissions.back();
    m_transmitBar.setText(QStringLiteral("Sending %1: line %2 of %3 (Esc stops)")
                              .arg(QFileInfo(run.fileName).fileName())
                              .arg(run.linesSent)
                              .arg(run.lineCount));
}

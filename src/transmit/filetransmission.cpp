// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a text file line by line under the PTC's flow control, with the rest of the program live.
#include "transmit/transmitpath.h"

#include "app/colours.h"
#include "app/settings.h"
#include "files/generalfiledialog.h"
#include "files/splashform.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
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

#include <algorithm>

namespace {
// A long file must not make the pane grow without limit.
constexpr int MaxEchoLength = 20000;
// A line longer than this goes out in pieces of this size.
constexpr qsizetype MaxPieceLength = 64 * 1024;
constexpr char CR = 0x0D;
constexpr char EndOfCq = 0x04;
constexpr char ESC = 0x1B;
} // namespace

TransmitPath::TransmitPath(LinkControl& linkControl, PtcLink& link, ReceivePause& pause, LinkStatus& linkStatus,
                           Settings& settings, Housekeeping& housekeeping, StatusModel& status,
                           TTransmitWindow& transmitPane, TVkRichEdit& receivePane, const QLabel& receiveBar,
                           const QAction& maildropCheck, QWidget& dialogParent, QObject* parent)
    : QObject(parent), m_linkControl(linkControl), m_link(link), m_pause(pause), m_linkStatus(linkStatus),
      m_settings(settings), m_housekeeping(housekeeping), m_status(status),
      m_transmitPane(transmitPane), m_receivePane(receivePane), m_receiveBar(receiveBar),
      m_maildropCheck(maildropCheck), m_dialogParent(dialogParent)
{
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { ShowTransmissionProgress(true); });
}

TransmitPath::~TransmitPath() = default;

bool TransmitPath::FileTransmitAllowed()
{
    if (m_linkStatus.connected() || m_maildropCheck.isChecked() || m_linkStatus.directionBit())
        return true;
    ShowSplash(QByteArray(), QByteArrayLiteral("You are not Connected"), QByteArray(), m_settings.NotAllowedtext, 3000);
    return false;
}

void TransmitPath::MenuTransmitFileClick(const QString& dialogTitle, QString& dialogFilter)
{
    if (!FileTransmitAllowed())
        return;
    // The program's directory holds the file system's bytes of the name, not Latin-1 text.
    const QString programDir = QFile::decodeName(m_settings.ProgramDir);
    // The same filters as the buffer save and the editor pick, so the filter chosen last in any of
    // them is still there to be selected.
    const QString picked = OperatorDialogs::openFile(&m_dialogParent, dialogTitle, programDir,
                                                     GeneralFileDialog::Filters(), &dialogFilter);
    if (!picked.isEmpty())
        SendFile(picked);
}

namespace {
// What a pass counts of a file's lines: the count is done long before the lines are sent, and a
// pass stays far below a display frame.
constexpr qint64 CountSliceBytes = 1024 * 1024;
} // namespace

void TransmitPath::CountSomeLines(FileTransmissionRun& run)
{
    if (run.counted || !run.countFile.isOpen())
        return;
    run.counted = run.counter.countFrom(run.countFile, CountSliceBytes);
    run.lineCount = run.counter.lines();
    if (run.counted)
        run.countFile.close();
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
        Warning(m_settings, TextFileCheck::warningText(problem, fileName, m_settings.FileNotFoundText));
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
    m_status.setText(StatusModel::Pane5, QString::fromLatin1(m_settings.FileReadingText));
    run->shownName = QFileInfo(fileName).fileName();
    run->reader = std::make_unique<TextFileReader>(&run->file);
    // Counted through a handle of its own, a slice now and a slice each pass; without that handle
    // the progress goes without a total.
    TextFileCheck::open(run->countFile, fileName);
    CountSomeLines(*run);

    if (m_transmissions.empty())
        m_transmitBarText = m_status.text(StatusModel::TransmitBar);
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

void TransmitPath::SendText(const QByteArray& text, const QString& shownName)
{
    if (text.isEmpty())
        return;
    // Refused as one attempt (one beep, one notice) rather than line by line.
    if (m_linkControl.PortLost()) {
        m_linkControl.ZendNaarPtc(text);
        return;
    }
    auto run = std::make_unique<FileTransmissionRun>();
    run->shownName = shownName;
    run->text = text;
    run->lineCount = text.count(CR) + (text.endsWith(CR) ? 0 : 1);
    run->counted = true;
    ResetEscQuery();
    if (m_transmissions.empty())
        m_transmitBarText = m_status.text(StatusModel::TransmitBar);
    m_transmissions.push_back(std::move(run));
    m_link.BeginFileSending();
    ShowTransmissionProgress(true);
    // The first line goes out at once, as a typed line would; a short text is then already through
    // before the next key is handled.
    FileTransmissionPass();
}

void TransmitPath::LookForEsc()
{
    if (EscKeyHeld() || EscKeyTapped()) {
        Beep();
        m_fileSendAborted = true;
    }
}

bool TransmitPath::SendNextPiece(FileTransmissionRun& run)
{
    if (run.fromPane()) {
        // Up to and with the next CR, so every byte goes out as it stood in the pane.
        const qsizetype cr = run.text.indexOf(CR, run.textPos);
        const qsizetype end = std::min(cr < 0 ? run.text.size() : cr + 1, run.textPos + MaxPieceLength);
        const QByteArray piece = run.text.mid(run.textPos, end - run.textPos);
        run.textPos = end;
        if (piece.endsWith(CR) || run.textPos >= run.text.size())
            ++run.linesSent;
        m_linkControl.ZendNaarPtc(piece);
        return false;
    }
    emit diskLed(1);
    bool endsLine = true;
    QByteArray line = run.reader->readPiece(MaxPieceLength, &endsLine);
    if (line.contains("%%"))
        line = ExpandLine(line);
    if (endsLine)
        ++run.linesSent;
    m_linkControl.ZendNaarPtc(endsLine ? line + CR : line);
    if (!(m_linkStatus.directionBit() || m_maildropCheck.isChecked() || m_linkStatus.connected() || m_cqSending))
        return false;
    // A piece longer than the echo's limit would be laid out only to be emptied at once.
    if (line.size() > MaxEchoLength) {
        m_transmitPane.KeepOnlyUnsent();
        return false;
    }
    AppendTransmitLine(line);
    return true;
}

void TransmitPath::FileTransmissionPass()
{
    if (m_transmissions.empty() || m_inTransmissionPass)
        return;
    m_inTransmissionPass = true;
    FileTransmissionRun* run = m_transmissions.back().get();
    CountSomeLines(*run);
    // The PTC's XOFF is looked at before every piece, so a long line held back goes on where it
    // stopped; only the piece that ends its line gets the CR.
    if (!m_link.PtcXoff() && m_link.QueuedBytes() <= m_link.SendAhead()) {
        // A long file must not make the pane grow without limit; what the operator typed and has
        // not sent yet stays.
        if (SendNextPiece(*run) && m_transmitPane.TextLength() > MaxEchoLength)
            m_transmitPane.KeepOnlyUnsent();
        ShowTransmissionProgress(false);
    }
    if (!m_transmissions.empty() && m_transmissions.back().get() == run && m_link.PortWaiting() > 0)
        m_linkControl.LeesV24Poort();
    m_inTransmissionPass = false;
    m_stoppedTransmissions.clear();

    // The port went away or stopped taking data meanwhile: that ended every transmission.
    if (m_transmissions.empty() || m_transmissions.back().get() != run)
        return;
    const bool through =
        run->fromPane() ? run->textPos >= run->text.size() : run->reader->atEnd() || run->reader->hasError();
    if (through || m_fileSendAborted) {
        FinishTransmission();
        return;
    }
    LookForEsc();
}

void TransmitPath::FinishTransmission()
{
    std::unique_ptr<FileTransmissionRun> run = std::move(m_transmissions.back());
    m_transmissions.pop_back();
    const bool readFailed = run->reader && run->reader->hasError();
    const QString readError = run->file.errorString();
    run->file.close();

    if (m_fileSendAborted)
        ClearTransmitBufferClick();
    m_fileSendAborted = false;
    // Text from the pane has none of a file's end steps: a CQ or the mailbox under it keeps its own.
    if (!run->fromPane()) {
        if (m_cqSending)
            m_linkControl.ZendNaarPtc(QByteArray(1, EndOfCq));
        if (m_maildropCheck.isChecked())
            m_linkControl.ZendNaarPtc(QByteArray(1, ESC));
        m_cqSending = false;
        m_linkControl.StartTimers();
        m_link.ClearPtcXoff();
    }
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
    while (!m_transmissions.empty()) {
        std::unique_ptr<FileTransmissionRun> run = std::move(m_transmissions.back());
        m_transmissions.pop_back();
        run->file.close();
        m_link.EndFileSending();
        QByteArray said = QByteArray(run->fromPane() ? "Text" : "File") + " stopped after line " +
                          QByteArray::number(run->linesSent);
        if (run->counted)
            said += " of " + QByteArray::number(run->lineCount);
        if (m_inTransmissionPass)
            m_stoppedTransmissions.push_back(std::move(run));
        if (report)
            AddPaneLines(m_receivePane, said, Colours::Red);
    }
    m_cqSending = false;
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
    // A label's text is laid out anew on each change: a few times a second is enough to follow. The
    // last change of a burst is still shown, once the interval is over, so the bar never stands on
    // an old line while the PTC holds the rest back.
    constexpr int ProgressIntervalMs = 100;
    if (m_transmissions.empty()) {
        m_progressTimer.stop();
        if (m_status.text(StatusModel::TransmitBar).startsWith(QStringLiteral("Sending ")))
            m_status.setText(StatusModel::TransmitBar, m_transmitBarText);
        return;
    }
    if (!now && m_progressShown.isValid() && m_progressShown.elapsed() < ProgressIntervalMs) {
        if (!m_progressTimer.isActive())
            m_progressTimer.start(int(ProgressIntervalMs - m_progressShown.elapsed()));
        return;
    }
    m_progressTimer.stop();
    m_progressShown.start();
    const FileTransmissionRun& run = *m_transmissions.back();
    const QString total = run.counted ? QStringLiteral(" of %1").arg(run.lineCount) : QString();
    m_status.setText(
        StatusModel::TransmitBar, QStringLiteral("Sending %1: line %2%3 (Esc stops)").arg(run.shownName).arg(run.linesSent).arg(total));
}

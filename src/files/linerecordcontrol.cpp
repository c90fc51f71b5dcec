// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/linerecordcontrol.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/version.h"
#include "link/linerecordfile.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "link/receivepause.h"
#include "platform/atomicfile.h"
#include "platform/commportdriver.h"
#include "platform/filelookup.h"
#include "platform/operatordialogs.h"
#include "receive/terminalcontext.h"
#include "widgets/panelines.h"

#include <QAction>
#include <QDateTime>
#include <QFile>

namespace {
// Writes the line traffic to a running record file and saves a copy of the link's record on
// request. ApplyAtStartup and the menu item both go through SwitchFile, which gives the
// LineRecordFile its path and header before turning it on. The one-off save formats the link's
// record directly, so it does not depend on the running file being on. Both take their heading
// from Header().
const QString RecordFileName = QStringLiteral("Varnek.rec");
} // namespace

LineRecordControl::LineRecordControl(const TerminalContext& context, PtcLink& link, const Controls& controls)
    : m_settings(context.settings), m_linkStatus(context.linkStatus),
      m_pause(context.pause), m_link(link), m_linkControl(context.link),
      m_controls(controls), m_file(std::make_unique<LineRecordFile>(link.lineRecord()))
{
    TVkRichEdit* pane = &m_controls.receivePane;
    // The lambda holds only the pane's address, so the pane must outlive this connection. The
    // connection ends when m_file or the lineRecord action, its context object, is destroyed.
    QObject::connect(m_file.get(), &LineRecordFile::writeFailed, &m_controls.lineRecord,
                     [pane](const QString& message) { AddPaneLines(*pane, message.toLatin1(), Colours::Red); });
}

// Defined here because deleting through the unique_ptr needs the full LineRecordFile type, which
// the header only declares.
LineRecordControl::~LineRecordControl() = default;

void LineRecordControl::setFileLimit(qint64 bytes)
{
    m_file->setLimit(bytes);
}

LineRecordFormat::Header LineRecordControl::Header() const
{
    LineRecordFormat::Header header;
    header.program = QByteArrayLiteral("Varnek ") + VersionText;
    header.ptcModel = m_linkStatus.modelName();
    QByteArray port = m_linkControl.portName();
    const QByteArray device = QFile::encodeName(m_link.driver().devicePath());
    // The device path is added only when it says more than the name: "ttyS0" with "/dev/ttyS0" at
    // 9600 gives "ttyS0 (/dev/ttyS0) at 9600 baud".
    if (!device.isEmpty() && device != port)
        port += " (" + device + ')';
    header.port = port + " at " + QByteArray::number(m_linkControl.baudValue()) + " baud";
    header.settingsFile = QFile::encodeName(settingsFilePath());
    header.written = QDateTime::currentDateTimeUtc();
    return header;
}

void LineRecordControl::ApplyAtStartup()
{
    SwitchFile(m_settings.LineRecordOn);
}

void LineRecordControl::SwitchFile(bool on)
{
    m_controls.lineRecord.setChecked(on);
    if (on) {
        // Path and header are worked out afresh at each switch-on, so the header names the port
        // and speed of that moment. They are set before setOn so that the file has them when it
        // starts.
        m_file->setPath(findFileCaseBlind(QFile::decodeName(m_settings.ProgramDir), RecordFileName));
        m_file->setHeader(LineRecordFormat::headerLines(Header()));
    }
    m_file->setOn(on);
}

void LineRecordControl::MenuLineRecordClick()
{
    m_pause.release(ReceivePause::Reason::Menu);
    if (m_settings.LineRecordOn) {
        m_settings.LineRecordOn = false;
        SwitchFile(false);
        return;
    }
    // The Timers pause spans the question; it is released before the answer is looked at, so both
    // answers let reading go on.
    m_pause.hold(ReceivePause::Reason::Timers);
    const bool on = OperatorDialogs::confirm(
        &m_controls.window, QStringLiteral("Line Record"),
        QStringLiteral("The line record writes everything sent to the PTC and received from it to %1 in the "
                       "station folder, passwords typed to a mailbox included. Anyone who reads the file can read "
                       "them.\n\nSwitch the line record on?")
            .arg(RecordFileName));
    m_pause.release(ReceivePause::Reason::Timers);
    if (!on)
        return;
    m_settings.LineRecordOn = true;
    SwitchFile(true);
}

void LineRecordControl::MenuSaveLineRecordClick()
{
    m_pause.release(ReceivePause::Reason::Menu);
    m_pause.hold(ReceivePause::Reason::Timers);
    const QString proposed = QFile::decodeName(m_settings.ProgramDir) + QStringLiteral("Varnek-line.txt");
    const QString path =
        OperatorDialogs::openFile(&m_controls.window, QStringLiteral("Save Line Record"), proposed,
                                  {QStringLiteral("Line records (*.txt *.rec)"), QStringLiteral("All files (*)")},
                                  nullptr, OperatorDialogs::FileChoice::Save);
    if (!path.isEmpty()) {
        QString error;
        // The record and header are taken after the dialog closes, not when the menu was clicked.
        // The Timers pause is still held here and through the warning; cancel, failure and success
        // all reach the release below.
        if (!AtomicFileWriter::writeFile(path, LineRecordFormat::document(m_link.lineRecord(), Header()), &error))
            OperatorDialogs::message(
                &m_controls.window, QStringLiteral("Warning"),
                QStringLiteral("The line record could not be written to\n%1\n\n%2").arg(path, error));
    }
    m_pause.release(ReceivePause::Reason::Timers);
}

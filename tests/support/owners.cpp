// SPDX-License-Identifier: GPL-3.0-or-later
#include "owners.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "files/disklight.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/esckey.h"
#include "platform/uucplock.h"
#include "receive/housekeeping.h"
#include "receive/receivepane.h"
#include "receive/receivepaneevents.h"
#include "receive/statusbar.h"
#include "receive/statusmodel.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpaneevents.h"
#include "transmit/transmitpath.h"
#include "widgets/framepacer.h"
#include "widgets/panelines.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QWidget>

namespace TestSupport {

// The link's questions go to the operator through the dialog seam, which the tests answer.
class Owners::Dialogs final : public LinkDialogs
{
public:
    // Holds the parent by reference only. The destructor ends the link control, which asks through
    // this object, before it ends the host widget.
    explicit Dialogs(QWidget& parent) : m_parent(parent) {}
    void showPortDialog() override {}
    void warn(const QString& caption, const QString& text) override
    {
        OperatorDialogs::message(&m_parent, caption, text, QMessageBox::Warning);
    }
    bool confirm(const QString& caption, const QString& text) override
    {
        return OperatorDialogs::confirm(&m_parent, caption, text);
    }

private:
    QWidget& m_parent;
};

// Takes the defaults of Options: the Pro model and the default settings file.
Owners::Owners()
    : Owners(Options())
{
}

// Builds from the bottom up: lock folder, simulator, station, widgets, then the owners, where an
// object comes after those it is handed by reference. The signals are connected next, and start()
// comes last because opening the link can already produce output for the panes.
Owners::Owners(const Options& options)
{
    ResetGlobalState();
    m_lockDir = std::make_unique<QTemporaryDir>();
    // Port locks go to a temporary folder, so a test neither needs nor touches the system's lock
    // folder.
    UucpLock::setFolder(m_lockDir->path());
    ptcsim::Simulator::Options simOptions;
    simOptions.model = options.model;
    m_sim = std::make_unique<ptcsim::Simulator>(simOptions);
    // The name of the pseudo-terminal's slave side, which the terminal will open as its serial
    // port. Empty means failure, and qFatal then ends the whole test program.
    const std::string slave = m_sim->open(std::string());
    if (slave.empty())
        qFatal("the simulator did not start: %s", m_sim->error().c_str());
    QByteArray ini = options.settingsFile;
    // Tests for null, not for empty: a null settings file is passed on as it is, while an empty
    // one still gets the COM1 entry that points to the simulator.
    if (!ini.isNull())
        ini = withSetting(ini, "Devices", "COM1", QByteArray::fromStdString(slave));
    m_station = std::make_unique<Station>(ini);
    // The function lets the simulator catch up when a sleep is recorded, so that its answer can be
    // there when the sleeping code goes on.
    m_sleeps = std::make_unique<SleepRecorder>([this](int) { m_sim->settle(); });
    m_beeps = std::make_unique<BeepCounter>();
    m_dialogs = std::make_unique<OperatorDialogs::TestMode>();

    // The one owner of the widgets below: they are its children, kept as plain pointers, and are
    // deleted with it.
    m_host = std::make_unique<QWidget>();
    m_host->resize(800, 600);
    m_receiveBar = new QLabel(QStringLiteral("Receive"), m_host.get());
    // The key catcher as the window has it: no frame, its scroll bar always there.
    m_keyCatcher = new TKeyCatcher(m_host.get());
    m_keyCatcher->setFrameShape(QFrame::NoFrame);
    m_keyCatcher->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_keyCatcher->setMouseTracking(true);
    m_receivePane = new TVkRichEdit(m_host.get());
    // A pointer moving over a pane ends the menu pause: the panes follow the pointer as the window's do.
    m_receivePane->setMouseTracking(true);
    m_receivePane->viewport()->setMouseTracking(true);
    m_transmitPane = new TTransmitWindow(m_host.get());
    m_transmitPane->setMouseTracking(true);
    m_transmitPane->viewport()->setMouseTracking(true);
    m_maildropCheck = new QAction(QStringLiteral("Maildrop Check"), m_host.get());
    m_maildropCheck->setCheckable(true);

    m_linkDialogs = std::make_unique<Dialogs>(*m_host);
    m_link = std::make_unique<PtcLink>();
    m_linkControl = std::make_unique<LinkControl>(*m_link, m_pause, m_linkStatus, settings(), *m_linkDialogs);
    m_receiveSink = std::make_unique<ReceivePane>(*m_receivePane, m_pause, m_logWriter, settings());
    m_decoder = std::make_unique<StreamDecoder>(*m_receiveSink, m_pause, m_linkStatus, settings());
    m_framePacer = std::make_unique<FramePacer>();
    m_receivePane->setFramePacer(m_framePacer.get());
    m_status = std::make_unique<StatusModel>();
    // A changed status asks for a display frame, so its text may be pending until the pacer shows
    // one.
    QObject::connect(m_status.get(), &StatusModel::changed, m_framePacer.get(), &FramePacer::request);
    m_statusBar = std::make_unique<StatusBar>(*m_status, *m_linkControl, m_linkStatus, settings(), *m_decoder,
                                              m_logWriter, *m_receiveBar);
    m_housekeeping = std::make_unique<Housekeeping>(*m_receivePane, *m_transmitPane, *m_keyCatcher, *m_status,
                                                    *m_linkControl, m_pause, m_linkStatus, settings());
    m_transmit = std::make_unique<TransmitPath>(*m_linkControl, *m_link, m_pause, m_linkStatus, settings(),
                                                *m_housekeeping, *m_status, *m_transmitPane, *m_receivePane,
                                                *m_receiveBar, *m_maildropCheck, *m_host);
    // Has to wait for the transmit path, the last of the owners it is filled from.
    m_context = std::make_unique<TerminalContext>(
        TerminalContext{*m_linkControl, settings(), m_linkStatus, m_pause, *m_housekeeping, *m_transmit});

    // What the link tells goes into the panes and to the decoder.
    LinkControl& control = *m_linkControl;
    TVkRichEdit& pane = *m_receivePane;
    QObject::connect(&control, &LinkControl::paneLines, &pane,
                     [&pane](const QByteArray& text, LinkControl::LineColour colour) {
                         AddPaneLines(pane, text, colour == LinkControl::LineColour::Red ? Colours::Red : Colours::Blue);
                     });
    QObject::connect(&control, &LinkControl::paneCleared, &pane, &TVkRichEdit::clear);
    QObject::connect(&control, &LinkControl::transmitPaneLine, m_transmitPane, &TTransmitWindow::AppendLine);
    // The path of received data: the link control hands over a block, the decoder works through
    // it, and the results reach the pane through the receive sink.
    QObject::connect(&control, &LinkControl::blockReceived, m_receiveSink.get(),
                     [decoder = m_decoder.get()](const QByteArray& block) { decoder->decode(block); });
    QObject::connect(m_link.get(), &PtcLink::lineBroken, m_receiveSink.get(),
                     [decoder = m_decoder.get()] { decoder->noteSentLineBroken(); });
    QObject::connect(m_link.get(), &PtcLink::waitingCounted, m_statusBar.get(), &StatusBar::WaitingCounted);
    // A file goes out in passes driven by the link's ticks, so it only gets on while the event
    // loop runs.
    QObject::connect(m_link.get(), &PtcLink::ticked, m_transmit.get(), &TransmitPath::FileTransmissionPass);
    QObject::connect(&control, &LinkControl::portLostChanged, m_statusBar.get(), &StatusBar::ShowPortLost);
    QObject::connect(&control, &LinkControl::statusUnconfirmed, m_statusBar.get(), &StatusBar::ShowUnconfirmed);
    QObject::connect(&control, &LinkControl::transmissionsMustStop, m_transmit.get(),
                     [transmit = m_transmit.get()] { transmit->StopTransmissions(true); });

    // What a decoder pass causes beyond the pane.
    ReceivePane* sink = m_receiveSink.get();
    Housekeeping* housekeeping = m_housekeeping.get();
    StatusModel* status = m_status.get();
    QObject::connect(sink, &ReceivePane::characterTyped, sink, [housekeeping] { housekeeping->ReceiveWindowKeyPress(); });
    QObject::connect(sink, &ReceivePane::scrollMarkReset, sink, [housekeeping] { housekeeping->ResetScrollMark(); });
    QObject::connect(sink, &ReceivePane::diskLight, sink, [status](int state) { DiskLed(*status, quint8(state)); });
    QObject::connect(sink, &ReceivePane::statusBytesDecoded, m_statusBar.get(), &StatusBar::StatusByteReceived);
    // A length of 12 shows as "Rx.buf.: 12".
    QObject::connect(sink, &ReceivePane::receiveBufferLength, status, [status](int length) {
        status->setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: ") + QString::number(length));
    });
    QObject::connect(sink, &ReceivePane::statusLineDue, m_statusBar.get(), &StatusBar::StatusLine);
    QObject::connect(m_transmit.get(), &TransmitPath::diskLed, status, [status](quint8 state) { DiskLed(*status, state); });

    // The panes' own keys.
    new TransmitPaneEvents(*m_transmitPane, *m_transmit, *m_host);
    new ReceivePaneEvents(*m_receivePane, *m_keyCatcher, *m_housekeeping, m_pause);
    QObject::connect(m_transmitPane, &TTransmitWindow::characterRefused, m_transmit.get(),
                     &TransmitPath::TransmitWindowCharacterRefused);
    QObject::connect(m_transmitPane, &TTransmitWindow::pasteRefused, m_transmit.get(),
                     &TransmitPath::TransmitWindowPasteRefused);

    // Everything must be connected by now, or what the start-up reports would be lost to the
    // panes.
    start();
}

// A port that fails to open skips the PTC's start-up and the first read, but the timers, the poll
// and the transmit bar are still set up.
void Owners::start()
{
    // The start's steps that concern the link, in their order: the settings, the port, the PTC's
    // start-up, the receive side running on channel 1 and the first read with the PTC's messages.
    Settings& s = settings();
    // The folder is kept with a slash at its end: "/tmp/work" becomes "/tmp/work/", while "/"
    // stays as it is.
    s.ProgramDir = QFile::encodeName(QDir::currentPath());
    if (!s.ProgramDir.endsWith('/'))
        s.ProgramDir += '/';
    // The Esc key's state, which a running transmission asks whether to stop.
    EscKeyState::install();
    m_linkStatus.setModeName("PACTOR");
    LoadSettings();
    LinkControl& link = *m_linkControl;
    link.setPtcReady(true);
    // Needs LoadSettings() first, which is where the port number and speed come from.
    link.setPort(s.Portnumber, s.BaudRate);
    link.ConfigurePort();
    link.OpenPoort();
    if (!link.portError())
        link.PtcStartup();
    link.StartTimers();
    m_decoder->setReceiveChannel(1);
    link.ScheduleReceivePoll();

    m_linkStatus.nameModelFromType();
    // Messages are switched on for this one read and off again after it. If the settings already
    // have them on, the step is left out and the automatic flag is not set here.
    if (!link.portError() && !s.MessagesOnScreen) {
        s.MessagesOnScreen = true;
        m_linkStatus.setMessagesAutoOn(true);
        link.LeesV24Poort();
        s.MessagesOnScreen = false;
    }
    // The transmit bar as the first layout leaves it: its own text, or the maildrop's notice.
    if (s.MaildropOn)
        m_transmit->ShowTransmitBarNotice(QString::fromLatin1(s.Maildroptext));
    else
        m_transmit->ZetTransmitbalkTerug();
    m_housekeeping->NoteScrollPosition();
    m_housekeeping->ScrollNaarEnd();
    // Both counts start from zero after the start-up, so lines from before this point do not count
    // in a test.
    m_decoder->resetLineCount();
    m_link->ResetTxLineCount();
}

// Resets by hand, because the reverse order of declaration would not give this order: the status
// model, for one, is declared after the link but has to outlive the status bar and housekeeping
// that refer to it.
Owners::~Owners()
{
    // The users of an owner end before it does.
    m_transmit.reset();
    m_housekeeping.reset();
    m_statusBar.reset();
    m_status.reset();
    m_decoder.reset();
    m_receiveSink.reset();
    m_linkControl.reset();
    m_link.reset();
    m_framePacer.reset();
    // Deletes the panes, the bar and the action too; their plain pointers must not be used from
    // here on.
    m_host.reset();
    m_dialogs.reset();
    m_beeps.reset();
    m_sleeps.reset();
    // The simulator stops only after the link on the other side of the pseudo-terminal is gone,
    // and after the sleep recorder, whose function calls it.
    m_sim->stop();
    m_station.reset();
    ResetGlobalState();
    // The folder setting outlives this object, while the temporary folder is removed with
    // m_lockDir right after this body.
    UucpLock::setFolder(QStringLiteral("/run/lock"));
}

// Runs the event loop until the file transmission ends, then takes the simulator's record. A null
// transmit path skips the waiting.
QByteArray takeSentOnceSent(ptcsim::Simulator& ptc, const TransmitPath* transmit)
{
    QElapsedTimer waited;
    waited.start();
    // After 10 seconds the wait gives up, and the caller gets what was sent until then.
    while (transmit && transmit->FileTransmissionRunning() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Bytes may still be on their way through the pseudo-terminal; they must be in the record
    // before it is taken.
    ptc.settle();
    return QByteArray::fromStdString(ptc.takeReceived());
}

// Works in three steps: the simulator finishes its answer, the event loop reads it in, and the
// pending frame is shown.
void settleLink(ptcsim::Simulator& ptc, PtcLink& link, const ReceivePause& pause, FramePacer& pacer)
{
    ptc.settle();
    QElapsedTimer waited;
    waited.start();
    // The poll reads on the port's readiness.
    do {
        // The loop body runs at least once, so events already queued are handled even when no
        // bytes are waiting.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A paused receive side leaves its bytes in the port, and the loop would otherwise run its
        // full 5 seconds.
        if (pause.isPaused())
            break;
    } while (link.PortWaiting() > 0 && waited.elapsed() < 5000);
    // One more pass for what the last read has queued, so that the frame shown next includes it.
    QCoreApplication::processEvents();
    pacer.showNow();
    // Handles the events that showing the frame has caused, such as repaints.
    QCoreApplication::processEvents();
}

QByteArray Owners::takeSent()
{
    return takeSentOnceSent(*m_sim, m_transmit.get());
}

QByteArray Owners::takeSentSoFar()
{
    // Without a transmit path there is nothing to wait for, so a test can look at a transmission
    // halfway.
    return takeSentOnceSent(*m_sim, nullptr);
}

void Owners::settle()
{
    settleLink(*m_sim, *m_link, m_pause, *m_framePacer);
}

void Owners::receive(const QByteArray& bytes)
{
    // The conversion keeps the length, so zero bytes in the data reach the terminal as well.
    m_sim->inject(bytes.toStdString());
    settle();
}

// Unlike settle(), this neither reads from the port nor runs the event loop itself.
void Owners::showFrameNow()
{
    m_framePacer->showNow();
}

} // namespace TestSupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's owners without its window: the link on a pseudo-terminal with the simulated PTC on
// the other side, the link's status and the receive pause, the decoder feeding a receive pane, the
// status model, the receive pane's housekeeping and the transmit path, over real widgets standing
// alone on a host widget. A subsystem's test builds its subsystem on these, as the window does.

#include "receive/terminalcontext.h"
#include "link/linkdialogs.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "ptcsim/simulator.h"
#include "receive/receivelogwriter.h"
#include "station.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

class FramePacer;
class Housekeeping;
class LinkControl;
class PtcLink;
class QAction;
class QLabel;
class QWidget;
class ReceivePane;
class StatusBar;
class StatusModel;
class StreamDecoder;
class TKeyCatcher;
class TTransmitWindow;
class TVkRichEdit;
class TransmitPath;

namespace TestSupport {

// What the terminal sent to the PTC since the last call, once a running file transmission (if any)
// has ended: a file, stored text or CQ goes out on the poll's ticks.
QByteArray takeSentOnceSent(ptcsim::Simulator& ptc, const TransmitPath* transmit);
// Waits until the simulator answered, then lets the event loop run until the poll has read everything
// waiting (or the receive side is paused and nothing can be read); the display frame that follows
// is shown, as the operator would see it.
void settleLink(ptcsim::Simulator& ptc, PtcLink& link, const ReceivePause& pause, FramePacer& pacer);

class Owners
{
public:
    struct Options
    {
        ptcsim::Model model = ptcsim::Model::Pro;
        QByteArray settingsFile = defaultSettingsFile();
    };
    Owners();
    explicit Owners(const Options& options);
    ~Owners();
    Owners(const Owners&) = delete;
    Owners& operator=(const Owners&) = delete;

    // What every subsystem is handed.
    const TerminalContext& context() const { return *m_context; }

    ptcsim::Simulator& ptc() { return *m_sim; }
    Station& station() { return *m_station; }
    SleepRecorder& sleeps() { return *m_sleeps; }
    BeepCounter& beeps() { return *m_beeps; }

    PtcLink& link() { return *m_link; }
    LinkControl& linkControl() { return *m_linkControl; }
    LinkStatus& linkStatus() { return m_linkStatus; }
    ReceivePause& pause() { return m_pause; }
    ReceiveLogWriter& logWriter() { return m_logWriter; }
    StreamDecoder& decoder() { return *m_decoder; }
    ReceivePane& receiveSink() { return *m_receiveSink; }
    StatusModel& status() { return *m_status; }
    StatusBar& statusBar() { return *m_statusBar; }
    Housekeeping& housekeeping() { return *m_housekeeping; }
    TransmitPath& transmit() { return *m_transmit; }

    // The widgets, each standing alone on the host (the parent of the subsystems' dialogs too). The
    // status bar's labels and the transmit bar are the window's painter's: tests read them in status().
    QWidget& host() { return *m_host; }
    TVkRichEdit& receivePane() { return *m_receivePane; }
    TKeyCatcher& keyCatcher() { return *m_keyCatcher; }
    TTransmitWindow& transmitPane() { return *m_transmitPane; }
    QLabel& receiveBar() { return *m_receiveBar; }
    // The mailbox's "Maildrop Check" entry (checkable), which the transmit path reads.
    QAction& maildropCheck() { return *m_maildropCheck; }

    // Everything the terminal sent to the PTC since the last call, once a running file
    // transmission has ended.
    QByteArray takeSent();
    // The same without waiting for a running transmission.
    QByteArray takeSentSoFar();
    // Waits until the simulator answered, then lets the event loop run until the poll has read
    // everything waiting; the display frame that follows is shown.
    void settle();
    // Raw bytes from the PTC to the terminal, then settle().
    void receive(const QByteArray& bytes);
    // The pending display frame shown now.
    void showFrameNow();

private:
    class Dialogs;
    void start();

    std::unique_ptr<QTemporaryDir> m_lockDir;
    std::unique_ptr<Station> m_station;
    std::unique_ptr<ptcsim::Simulator> m_sim;
    std::unique_ptr<SleepRecorder> m_sleeps;
    std::unique_ptr<BeepCounter> m_beeps;
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;

    std::unique_ptr<QWidget> m_host;
    TVkRichEdit* m_receivePane = nullptr;
    TKeyCatcher* m_keyCatcher = nullptr;
    TTransmitWindow* m_transmitPane = nullptr;
    QLabel* m_receiveBar = nullptr;
    QAction* m_maildropCheck = nullptr;

    LinkStatus m_linkStatus;
    ReceivePause m_pause;
    ReceiveLogWriter m_logWriter;
    std::unique_ptr<Dialogs> m_linkDialogs;
    std::unique_ptr<PtcLink> m_link;
    std::unique_ptr<LinkControl> m_linkControl;
    std::unique_ptr<ReceivePane> m_receiveSink;
    std::unique_ptr<StreamDecoder> m_decoder;
    std::unique_ptr<FramePacer> m_framePacer;
    std::unique_ptr<StatusModel> m_status;
    std::unique_ptr<StatusBar> m_statusBar;
    std::unique_ptr<Housekeeping> m_housekeeping;
    std::unique_ptr<TransmitPath> m_transmit;
    std::unique_ptr<TerminalContext> m_context;
};

} // namespace TestSupport

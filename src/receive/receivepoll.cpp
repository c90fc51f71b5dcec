// The receive poll: flow control, the waiting-byte count, one block read and the decoder.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/terminalstate.h"
#include "platform/commportdriver.h"
#include "platform/operatordialogs.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "ui/counterpainter.h"
#include "transmit/transmitwindow.h"
#include "ui/vkrichedit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>

namespace {
// Passes run back to back while bytes wait, but never hold the event loop longer than this.
constexpr int PollSliceMs = 8;

QString IdleCountText()
{
    return QStringLiteral("Data buf. 0");
}

} // namespace

void THoofdForm::HookReceivePane()
{
    InstallCounterPainter(this, {Pane6, Pane7, V24DataLed});
    m_receiveSink->onTypedCharacter = [this] { ReceiveWindowKeyPress(); };
    m_receiveSink->onDiskLed = [this](int state) { DiskLed(static_cast<quint8>(state)); };
    m_receiveSink->onStatusByteDecoded = [this](const StatusByteEffects& effects) { StatusByteReceived(effects); };
    m_receiveSink->onResetPortPane = [this] { ShowPortPane(); };
    m_receiveSink->onReceiveBufferLength = [this](int length) {
        m_status->setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: ") + QString::number(length));
    };
    m_receiveSink->onStatusLine = [this] { StatusLine(); };
    m_receiveSink->onLogWriteFailed = [this](const QString& reason) { ReceiveLogWriteFailed(reason); };
}

void THoofdForm::ScheduleReceivePoll()
{
    if (!Poort || !Receive)
        return;
    if (!Poort->isOpen()) {
        ReleasePortNotifier();
        // A file transmission still runs its passes on the timer's ticks.
        if (m_fileSendDepth > 0)
            Receive->start();
        else
            Receive->stop();
        return;
    }
    if (!m_portNotifier) {
        m_portNotifier = new QSocketNotifier(Poort->fd(), QSocketNotifier::Read, this);
        connect(m_portNotifier, &QSocketNotifier::activated, this, [this] {
            m_portNotifier->setEnabled(false);
            ReceiveTimer();
        });
    }
    // The 1 ms poll runs only while bytes wait (also while the display is paused, so the flow
    // control keeps holding the PTC back) or a file is being sent; otherwise the port's own
    // readiness wakes it, so an idle terminal costs nothing.
    // Also while an XOFF is out or the count shown is not the empty one: the next tick must see the
    // queue read down (bytes read by a file transmission or the first layout wake nothing).
    if (m_fileSendDepth > 0 || Poort->PortWaiting() > 0 || terminalState().XoffSent ||
        (m_status && m_status->text(StatusModel::Pane7) != IdleCountText())) {
        m_portNotifier->setEnabled(false);
        if (!Receive->isActive())
            Receive->start();
    } else {
        Receive->stop();
        m_portNotifier->setEnabled(true);
    }
}

void THoofdForm::ReleasePortNotifier()
{
    // May run inside the notifier's own signal (the device vanished while it was read): let it go
    // later, but switched off now, before its descriptor is closed.
    if (m_portNotifier) {
        m_portNotifier->setEnabled(false);
        m_portNotifier->deleteLater();
        m_portNotifier = nullptr;
    }
}

void THoofdForm::ReceiveTimer()
{
    if (m_pollRunning)
        return;
    m_pollRunning = true;
    TerminalState& t = terminalState();
    QElapsedTimer slice;
    slice.start();
    // Each turn is one tick. After the last block has been read the head of one more tick runs:
    // that is the tick which finds the queue read down, so it sends the XON and shows the empty
    // count; no later tick would come, as the port's readiness wakes the poll only for new bytes.
    for (;;) {
        // One count serves the flow control and pane 7: both look at the queue at the tick's start.
        const int waiting = Poort->PortWaiting();
        FlowControlTowardsPtc(waiting);
        if (waiting <= 3) {
            SetLabelText(Pane7, IdleCountText());
            SetPaneColours(V24DataLed, Colours::Lime, Colours::Black);
        } else {
            SetLabelText(Pane7, QStringLiteral("Data buf.:") + QString::number(waiting));
            SetPaneColours(V24DataLed, Colours::Red, Colours::White);
        }
        if (t.ScrollBack || t.TimersStopped || t.MenuOpen || waiting == 0)
            break;
        V24Schryf(LeesV24Poort());
        // Out of time: the 1 ms timer comes back for what still waits.
        if (slice.elapsed() >= PollSliceMs && Poort->PortWaiting() > 0)
            break;
    }
    m_pollRunning = false;
    ScheduleReceivePoll();
}

void THoofdForm::V24Schryf(const QByteArray& block)
{
    m_decoder->decode(block);
}

void THoofdForm::ScrollNaarEnd()
{
    ReceiveWindow->CaretToEnd();
    terminalState().ScrollBack = false;
}

void THoofdForm::ReceiveWindowChange()
{
    // Received text changes the pane with every pass, and putting the pointer where it is never
    // moves it (the toolkit skips a move to the pointer's own position): all it would cost is two
    // round trips to the window system a frame. The pointer is refreshed for typed text only.
}

void THoofdForm::ReceiveLogWriteFailed(const QString& reason)
{
    // Inside the decoder pass: the log is closed at once, the operator told once it has ended.
    if (m_logWriteFailed)
        return;
    m_logWriteFailed = true;
    MenuCloseLogFileClick();
    QTimer::singleShot(0, this, [this, reason] {
        OperatorDialogs::message(this, QStringLiteral("Warning"),
                                 QStringLiteral("The receive log could not be written and has been closed.\n") + reason);
        m_logWriteFailed = false;
    });
}

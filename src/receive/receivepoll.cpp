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

#include <QCursor>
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
        Pane6->setText(QStringLiteral("Rx.buf.: ") + QString::number(length));
        RepaintNow(Pane6);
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
    if (m_fileSendDepth > 0 || Poort->PortWaiting() > 0 || !m_heldReceived.isEmpty() || terminalState().XoffSent ||
        (Pane7 && Pane7->text() != IdleCountText())) {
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
        // Bytes kept from a pause are still waiting to be shown, and count.
        const int waiting = Poort->PortWaiting() + int(m_heldReceived.size());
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
        DecodeHeldBlock();
        LeesV24Poort();
        V24Schryf();
        // Out of time: the 1 ms timer comes back for what still waits.
        if (slice.elapsed() >= PollSliceMs && Poort->PortWaiting() > 0)
            break;
    }
    m_pollRunning = false;
    ScheduleReceivePoll();
}

void THoofdForm::V24Schryf()
{
    m_decoder->V24Schryf();
}

void THoofdForm::DecodeOrHoldBlock()
{
    TerminalState& t = terminalState();
    if (t.TimersStopped) {
        m_heldReceived += t.RxData.left(qMin<qsizetype>(t.RxCount, t.RxData.size()));
        t.RxCount = 0;
        return;
    }
    DecodeHeldBlock();
    V24Schryf();
}

void THoofdForm::DecodeHeldBlock()
{
    TerminalState& t = terminalState();
    if (m_heldReceived.isEmpty() || t.TimersStopped)
        return;
    const QByteArray current = t.RxData;
    const quint16 count = t.RxCount;
    // Decoded in blocks of the usual size, so every per-block rule sees what it would have seen.
    while (!m_heldReceived.isEmpty() && !t.TimersStopped) {
        t.RxData = m_heldReceived.left(2048);
        m_heldReceived.remove(0, t.RxData.size());
        t.RxCount = quint16(t.RxData.size());
        V24Schryf();
    }
    t.RxData = current;
    t.RxCount = count;
}

void THoofdForm::ScrollNaarEnd()
{
    ReceiveWindow->CaretToEnd();
    terminalState().ScrollBack = false;
}

void THoofdForm::ReceiveWindowChange()
{
    // The pane hides the pointer on typed input; putting it where it is shows it again.
    RefreshPointer();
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

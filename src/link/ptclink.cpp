// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ptclink.h"

#include "link/hostmode/hostmodelink.h"
#include "link/linecounter.h"
#include "platform/commportdriver.h"
#include "platform/sleep.h"

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <termios.h>

namespace {
constexpr char CR = 0x0D;
constexpr char XON = 0x11;
constexpr char XOFF = 0x13;
// A queue written out this far is compacted, so it never keeps a long written head.
constexpr qsizetype CompactAt = 64 * 1024;
} // namespace

PtcLink::PtcLink(QObject* parent) : QObject(parent)
{
    m_driver = new TCommPortDriver(this);
    m_driver->setObjectName(QStringLiteral("Poort"));
    connect(m_driver, &TCommPortDriver::deviceLost, this, &PtcLink::DeviceLost);
    connect(m_driver, &TCommPortDriver::networkOpened, this, &PtcLink::NetworkOpened);
    connect(m_driver, &TCommPortDriver::networkOpenFailed, this, &PtcLink::connectFailed);
    connect(m_driver, &TCommPortDriver::portNotice, this, &PtcLink::portNotice);
    // Counted outside a tick (a wait of the start-up, a transmission's look): the poll must come
    // for them, as no readiness will. Queued, so the count that took them in finishes first.
    connect(m_driver, &TCommPortDriver::bytesTakenIn, this, [this] { Reschedule(); }, Qt::QueuedConnection);

    m_poll = new QTimer(this);
    m_poll->setObjectName(QStringLiteral("Receive"));
    m_poll->setInterval(PollIntervalMs);
    m_poll->setTimerType(Qt::PreciseTimer);
    connect(m_poll, &QTimer::timeout, this, &PtcLink::Tick);

    m_pace = new QTimer(this);
    m_pace->setSingleShot(true);
    m_pace->setTimerType(Qt::PreciseTimer);
    // The pace over: the port's readiness wakes the poll again, at once for what came meanwhile.
    connect(m_pace, &QTimer::timeout, this, [this] {
        if (m_readNotifier)
            m_readNotifier->setEnabled(true);
    });

    m_stall = new QTimer(this);
    m_stall->setSingleShot(true);
    connect(m_stall, &QTimer::timeout, this, &PtcLink::StallTimedOut);

    m_hostMode = new HostModeLink(*m_driver, {}, this);
    m_hostMode->setObjectName(QStringLiteral("HostMode"));
    connect(m_hostMode, &HostModeLink::left, this, &PtcLink::HostModeLeft);
    connect(m_hostMode, &HostModeLink::terminalBytes, this, &PtcLink::TerminalBytesAfterHostMode);
}

bool PtcLink::HostModeRunning() const
{
    return m_hostMode->isRunning();
}

void PtcLink::StandAside()
{
    // What is still queued for the terminal mode goes first: it was sent before the switch.
    Drain();
    DropQueue();
    ReleaseNotifiers();
    m_pace->stop();
    m_poll->stop();
    m_xoffSent = false;
    m_ptcXoff = false;
}

void PtcLink::EnterHostMode()
{
    if (!m_driver->isOpen() || HostModeRunning())
        return;
    StandAside();
    m_hostMode->enter();
    Reschedule();
}

void PtcLink::ResumeHostMode()
{
    if (!m_driver->isOpen() || HostModeRunning())
        return;
    StandAside();
    m_hostMode->resume();
    Reschedule();
}

void PtcLink::LeaveHostMode()
{
    m_hostMode->leave();
}

void PtcLink::HostModeLeft()
{
    if (!m_driver->isOpen())
        return;
    WatchPort();
    Reschedule();
}

void PtcLink::TerminalBytesAfterHostMode(const QByteArray& block)
{
    m_lineRecord.add(false, block.constData(), block.size());
    TrackPtcFlowControl(block);
    emit blockRead(block);
}

qsizetype PtcLink::QueuedBytes() const
{
    if (HostModeRunning())
        return m_hostMode->master().queuedInfo(m_hostMode->pactorChannel());
    return m_queue.size() - m_queueHead;
}

PtcLink::~PtcLink()
{
    ReleaseNotifiers();
}

bool PtcLink::isOpen() const
{
    return m_driver->isOpen();
}

bool PtcLink::PortConnect()
{
    ReleaseNotifiers();
    DropQueue();
    if (!m_driver->PortConnect())
        return false;
    m_lineRecord.portOpened();
    WatchPort();
    Reschedule();
    return true;
}

bool PtcLink::isConnecting() const
{
    return m_driver->isConnecting();
}

void PtcLink::NetworkOpened()
{
    m_lineRecord.portOpened();
    WatchPort();
    Reschedule();
    emit portConnected();
}

void PtcLink::PortDisconnect()
{
    Drain();
    ReleaseNotifiers();
    m_poll->stop();
    m_pace->stop();
    m_driver->PortDisconnect();
}

void PtcLink::WatchPort()
{
    m_readNotifier = new QSocketNotifier(m_driver->fd(), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] {
        m_readNotifier->setEnabled(false);
        Tick();
    });
    m_writeNotifier = new QSocketNotifier(m_driver->fd(), QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtcLink::WriteQueued);
}

void PtcLink::ReleaseNotifiers()
{
    // May run inside a notifier's own signal (the device vanished while it was read or written):
    // switched off now, before its descriptor is closed, and let go later.
    for (QSocketNotifier** notifier : {&m_readNotifier, &m_writeNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
}

void PtcLink::setLineLengths(quint8 wrapLineLength, quint8 maxLineLength)
{
    m_wrapLineLength = wrapLineLength;
    m_maxLineLength = maxLineLength;
}

void PtcLink::Send(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    // The counter looks at each byte; a break it asks for is a CR right behind that byte.
    QByteArray out;
    out.reserve(text.size() + 4);
    quint8 rxUnused = 0;
    bool rxWrapUnused = false;
    bool txWrapPending = false;
    for (const char c : text) {
        BepaalAantalKarakters(CountSent, c, m_wrapLineLength, m_maxLineLength,
                              {rxUnused, m_txLineCount, rxWrapUnused, txWrapPending});
        out += c;
        if (txWrapPending) {
            out += CR;
            txWrapPending = false;
            emit lineBroken();
        }
    }
    if (HostModeRunning()) {
        m_hostMode->sendData(out);
        return;
    }
    if (!m_driver->isOpen()) {
        // Nothing goes out on a port that failed to open or has gone; the driver marks the error.
        m_driver->PortWriteSome(out.constData(), out.size());
        return;
    }
    m_queue += out;
    if (QueuedBytes() == out.size())
        WriteQueued();
}

void PtcLink::WriteQueued()
{
    if (QueuedBytes() == 0)
        return;
    const qsizetype n = m_driver->PortWriteSome(m_queue.constData() + m_queueHead, QueuedBytes());
    if (n < 0) {
        DropQueue();
        return;
    }
    if (n > 0) {
        m_lineRecord.add(true, m_queue.constData() + m_queueHead, n);
        m_queueHead += n;
        m_stall->stop();
    }
    if (QueuedBytes() == 0) {
        DropQueue();
        emit allWritten();
        return;
    }
    if (m_queueHead >= CompactAt) {
        m_queue.remove(0, m_queueHead);
        m_queueHead = 0;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(true);
    // Held by the PTC's XOFF the port may rightly take nothing; the stall is timed from its XON.
    if (!m_stall->isActive() && !m_ptcXoff)
        m_stall->start(m_stallTimeoutMs);
}

void PtcLink::DropQueue()
{
    m_queue.clear();
    m_queueHead = 0;
    m_stall->stop();
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

void PtcLink::StallTimedOut()
{
    if (QueuedBytes() == 0 || m_ptcXoff)
        return;
    const qsizetype lost = QueuedBytes();
    DropQueue();
    emit sendStalled(lost);
}

bool PtcLink::Drain()
{
    // The host mode hands its frames over as the PTC asks for them; nothing here waits for that.
    if (HostModeRunning())
        return true;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (QueuedBytes() > 0 && m_driver->isOpen()) {
        const qsizetype before = QueuedBytes();
        WriteQueued();
        if (QueuedBytes() == 0)
            return true;
        if (QueuedBytes() < before)
            sinceProgress.restart();
        const qint64 left = m_stallTimeoutMs - sinceProgress.elapsed();
        if (left <= 0) {
            const qsizetype lost = QueuedBytes();
            DropQueue();
            emit sendStalled(lost);
            return false;
        }
        pollfd p{m_driver->fd(), POLLOUT, 0};
        ::poll(&p, 1, int(left));
    }
    return QueuedBytes() == 0;
}

int PtcLink::PortWaiting()
{
    if (HostModeRunning())
        return 0;
    return m_driver->PortWaiting();
}

void PtcLink::TrackPtcFlowControl(const QByteArray& block)
{
    const bool xoff = block.contains(XOFF);
    const bool xon = block.contains(XON);
    if (xoff) {
        m_ptcXoff = true;
        m_stall->stop();
        emit ptcFlowControl(true);
    }
    // Both in one read: XON wins, whatever their order.
    if (xon) {
        m_ptcXoff = false;
        if (QueuedBytes() > 0 && !m_stall->isActive())
            m_stall->start(m_stallTimeoutMs);
        emit ptcFlowControl(false);
    }
}

QByteArray PtcLink::LeesV24Poort()
{
    return ReadBlock(m_driver->PortWaiting());
}

QByteArray PtcLink::ReadBlock(int waiting)
{
    QByteArray block;
    if (HostModeRunning())
        return block;
    if (waiting > 0) {
        quint16 count = 0;
        block = m_driver->PortRead(count);
    }
    if (block.isEmpty())
        return block;
    m_lineRecord.add(false, block.constData(), block.size());
    if (!m_ticking)
        m_countStale = true;
    TrackPtcFlowControl(block);
    emit blockRead(block);
    return block;
}

QByteArray PtcLink::ReadReply()
{
    QByteArray reply;
    if (HostModeRunning())
        return reply;
    while (m_driver->PortWaiting() > 0) {
        quint16 count = 0;
        reply = m_driver->PortRead(count);
        m_lineRecord.add(false, reply.constData(), reply.size());
    }
    return reply;
}

int PtcLink::WaitForData()
{
    Drain();
    int waiting = m_driver->PortWaiting();
    if (waiting > 0)
        return waiting;
    for (int i = 0; i < 201; ++i) {
        Sleep(1);
        waiting = m_driver->PortWaiting();
        if (waiting > 0)
            return waiting;
    }
    return waiting;
}

void PtcLink::Purge()
{
    // The host mode's frames are never dropped halfway: the PTC would take the rest as a new frame.
    if (!HostModeRunning() && m_driver->fd() >= 0)
        ::tcflush(m_driver->fd(), TCOFLUSH);
}

void PtcLink::FlowControlTowardsPtc(int waiting)
{
    if (HostModeRunning())
        return;
    if (waiting > FlowControlThreshold) {
        if (!m_xoffSent)
            Send(QByteArray(1, XOFF));
        m_xoffSent = true;
    } else {
        if (m_xoffSent)
            Send(QByteArray(1, XON));
        m_xoffSent = false;
    }
}

void PtcLink::BeginFileSending()
{
    ++m_fileSending;
    Reschedule();
}

void PtcLink::EndFileSending()
{
    if (m_fileSending > 0)
        --m_fileSending;
    Reschedule();
}

void PtcLink::Tick()
{
    if (m_ticking)
        return;
    if (HostModeRunning()) {
        // Only a file on its way needs the ticks now.
        emit ticked();
        Reschedule();
        return;
    }
    m_ticking = true;
    QElapsedTimer slice;
    slice.start();
    // Each turn is one tick. After the last block has been read the head of one more tick runs:
    // that is the tick which finds the queue read down, so it sends the XON and tells the empty
    // count; no later tick would come, as the port's readiness wakes the poll only for new bytes.
    // The count of each turn is the one the schedule then goes by: a pass costs one count before
    // its read and one after it, no more.
    int waiting = 0;
    qsizetype readThisTick = 0;
    for (;;) {
        // One count serves the flow control and the count told: both look at the queue at the head.
        waiting = m_driver->PortWaiting();
        FlowControlTowardsPtc(waiting);
        m_countStale = false;
        emit waitingCounted(waiting);
        if (!m_driver->isOpen() || Paused() || waiting == 0)
            break;
        readThisTick += ReadBlock(waiting).size();
        // Out of time: the 1 ms timer comes back for what still waits.
        if (slice.elapsed() >= PollSliceMs) {
            waiting = m_driver->PortWaiting();
            if (waiting > 0)
                break;
        }
    }
    // A stream the port delivers faster than a frame's worth of blocks is read on as it comes: a
    // pause would only let the writer fill the input queue and wait.
    if (readThisTick > 0 && readThisTick < TCommPortDriver::ReadBlockSize)
        m_sinceRead.start();
    else if (readThisTick > 0)
        m_sinceRead.invalidate();
    m_ticking = false;
    emit ticked();
    // What the tick's signals did (a file's pass writing, a reader reading) may have changed the
    // count since: it is taken again only then.
    Reschedule(m_countStale || !m_driver->isOpen() ? m_driver->PortWaiting() : waiting);
}

void PtcLink::Reschedule()
{
    if (m_ticking)
        return;
    Reschedule(m_driver->PortWaiting());
}

void PtcLink::Reschedule(int waiting)
{
    if (!m_driver->isOpen() || HostModeRunning()) {
        ReleaseNotifiers();
        m_pace->stop();
        // A file transmission still takes its passes on the ticks, until it has ended.
        if (m_fileSending > 0)
            m_poll->start(PollIntervalMs);
        else
            m_poll->stop();
        return;
    }
    if (!m_driver->isOpen()) // the count found the device gone
        return;
    int interval = 0;
    if (m_fileSending > 0)
        interval = PollIntervalMs;
    else if (Paused())
        // Nothing is read: the slow ticks keep the flow control and the count going while bytes
        // pile up; an empty queue is left to the port's readiness.
        interval = (waiting > 0 || m_xoffSent || m_countStale) ? PausedPollIntervalMs : 0;
    else if (waiting > 0 || m_xoffSent || m_countStale)
        interval = PollIntervalMs;

    if (interval > 0) {
        m_pace->stop();
        m_readNotifier->setEnabled(false);
        if (!m_poll->isActive() || m_poll->interval() != interval)
            m_poll->start(interval);
        return;
    }
    m_poll->stop();
    const qint64 paceLeft = m_sinceRead.isValid() ? m_readPaceMs - m_sinceRead.elapsed() : 0;
    if (paceLeft > 0 && !Paused()) {
        m_readNotifier->setEnabled(false);
        if (!m_pace->isActive())
            m_pace->start(int(paceLeft));
    } else {
        m_pace->stop();
        m_readNotifier->setEnabled(true);
    }
}

bool PtcLink::PollActive() const
{
    return m_poll->isActive();
}

int PtcLink::PollInterval() const
{
    return m_poll->interval();
}

bool PtcLink::ReadPaced() const
{
    return m_pace->isActive();
}

bool PtcLink::ReadinessWatched() const
{
    return m_readNotifier && m_readNotifier->isEnabled();
}

void PtcLink::DeviceLost(const QString& reason)
{
    // The driver tells before it closes the descriptor: the notifiers go first.
    ReleaseNotifiers();
    DropQueue();
    m_pace->stop();
    if (m_fileSending == 0)
        m_poll->stop();
    emit portLost(reason);
}

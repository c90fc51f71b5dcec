// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/hostmodelink.h"

#include "platform/commportdriver.h"

#include <QSocketNotifier>

#include <algorithm>

// Moves bytes between the port and the master and keeps the master's time. The read notifier leads
// through readPort() and receive() into the master, whose signals come back and are sorted by
// channel; frames go through write() into m_unwritten and on to the port as it takes them. After
// each request schedule() sets the timer anew, and wakeUp() writes, reads and only then ticks. A
// run begins with the notifiers set up before the master starts, and however it ends, timer and
// notifiers are off before the owner is told.
HostModeLink::HostModeLink(TCommPortDriver& driver, Clock clock, QObject* parent)
    : QObject(parent), m_driver(driver), m_clock(std::move(clock)), m_master([this] { return now(); })
{
    // The master's clock looks m_clock up at each call, so filling it in here, after the master is
    // built, is early enough.
    if (!m_clock) {
        m_elapsed.start();
        m_clock = [this] { return m_elapsed.elapsed(); };
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &HostModeLink::wakeUp);

    connect(&m_master, &HostMaster::bytesToWrite, this, &HostModeLink::write);
    // The milliseconds in the signal are not used; schedule() asks the master for the absolute
    // time.
    connect(&m_master, &HostMaster::wakeUpRequested, this, &HostModeLink::schedule);
    connect(&m_master, &HostMaster::dataReceived, this, &HostModeLink::dataReceived);
    connect(&m_master, &HostMaster::linkMessage, this, &HostModeLink::linkMessage);
    connect(&m_master, &HostMaster::statusReceived, this, &HostModeLink::statusReceived);
    connect(&m_master, &HostMaster::monitorReceived, this, &HostModeLink::monitorReceived);
    connect(&m_master, &HostMaster::messageReceived, this, &HostModeLink::messageReceived);
    connect(&m_master, &HostMaster::commandAnswered, this, &HostModeLink::commandAnswered);
    connect(&m_master, &HostMaster::stoppedAnswering, this, [this] {
        // The port is let go before the signal, so a slot can already put another reader on it.
        m_timer.stop();
        release();
        emit stoppedAnswering();
    });
    connect(&m_master, &HostMaster::left, this, [this] {
        m_timer.stop();
        release();
        emit left();
    });
    connect(&m_driver, &TCommPortDriver::deviceLost, this, &HostModeLink::lost);
    // A telnet port may hold the PTC's bytes where the socket's readiness no longer shows them.
    connect(&m_driver, &TCommPortDriver::bytesTakenIn, this, &HostModeLink::readPort, Qt::QueuedConnection);
}

HostModeLink::~HostModeLink()
{
    release();
}

bool HostModeLink::isRunning() const
{
    // The master is not told of a lost port and may still say Running, so m_lost has to be asked
    // too.
    const HostMaster::State state = m_master.state();
    return !m_lost && (state == HostMaster::State::Running || state == HostMaster::State::Leaving);
}

void HostModeLink::enter()
{
    if (isRunning() || !m_driver.isOpen())
        return;
    m_unwritten.clear();
    write(QByteArrayLiteral("\x1bJHOST4\r"));
    start();
}

void HostModeLink::resume()
{
    if (isRunning() || !m_driver.isOpen())
        return;
    // The rest of an earlier run's frame must not run into the first new one.
    m_unwritten.clear();
    start();
}

void HostModeLink::start()
{
    // Cleared before the master starts, because write() drops everything while it is set.
    m_lost = false;
    // A frame's own time on a serial line is no silence; a network port or a pseudo-terminal has none.
    m_master.setBytesPerSecond(m_driver.isNetwork() ? 0 : m_driver.ComPortSpeed() / 10);
    // The first frame may not fit into the port at once, and its rest then needs the write
    // notifier.
    watch();
    m_master.start();
}

void HostModeLink::leave()
{
    if (isRunning())
        m_master.leave();
}

void HostModeLink::watch()
{
    release();
    m_readNotifier = new QSocketNotifier(m_driver.fd(), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &HostModeLink::readPort);
    m_writeNotifier = new QSocketNotifier(m_driver.fd(), QSocketNotifier::Write, this);
    // A port can nearly always be written to, so a notifier left on would fire without end;
    // writeUnwritten() switches it on only while bytes are left.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &HostModeLink::writeUnwritten);
}

void HostModeLink::release()
{
    // May run inside a notifier's own signal: switched off now, let go later.
    for (QSocketNotifier** notifier : {&m_readNotifier, &m_writeNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
}

void HostModeLink::readPort()
{
    // bytesTakenIn is queued and can arrive after the run has ended; the bytes then stay for the
    // port's next reader.
    if (!isRunning())
        return;
    // Everything waiting in one go: the master takes a frame in pieces of any size.
    while (isRunning() && m_driver.PortWaiting() > 0) {
        quint16 count = 0;
        const QByteArray block = m_driver.PortRead(count);
        // Without this, a port that reports bytes but gives none would keep the loop spinning.
        if (block.isEmpty())
            break;
        // This may end host mode, which is why the loop asks isRunning() each time round: what is
        // still in the port is then left unread.
        receive(block);
    }
}

void HostModeLink::receive(const QByteArray& block)
{
    if (m_master.state() != HostMaster::State::Leaving) {
        m_master.receive(block);
        return;
    }
    // JHOST0's reaction may share a read with the terminal mode's first bytes: byte by byte while
    // leaving, so that where host mode ended is known.
    for (qsizetype at = 0; at < block.size(); ++at) {
        m_master.receive(QByteArrayView(block).sliced(at, 1));
        if (m_master.state() != HostMaster::State::Leaving) {
            // If the reaction ends at byte 6 of 10, bytes 7 to 9 go out as terminal bytes. left()
            // was emitted inside the master's receive(), so it comes first. After any other end
            // the rest is dropped.
            if (m_master.state() == HostMaster::State::Left && at + 1 < block.size())
                emit terminalBytes(block.sliced(at + 1));
            return;
        }
    }
}

void HostModeLink::write(const QByteArray& bytes)
{
    if (m_lost)
        return;
    // New bytes queue behind those still waiting, so frames never overtake or cut into each other.
    m_unwritten.append(bytes);
    writeUnwritten();
}

void HostModeLink::writeUnwritten()
{
    while (!m_unwritten.isEmpty()) {
        const qsizetype written = m_driver.PortWriteSome(m_unwritten.constData(), m_unwritten.size());
        if (written < 0)
            return; // the port has gone: deviceLost tells
        // The port is full for now; the notifier calls again once it has room.
        if (written == 0)
            break;
        m_unwritten.remove(0, written);
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_unwritten.isEmpty());
}

void HostModeLink::schedule()
{
    const qint64 at = m_master.nextWakeUp();
    if (at < 0 || !isRunning()) {
        m_timer.stop();
        m_wakeUpAt = -1;
        return;
    }
    m_wakeUpAt = at;
    // A time already past fires at once. A wait cut short by the upper bound does no harm: the
    // tick finds nothing due and the timer is set again.
    m_timer.start(int(std::clamp<qint64>(at - now(), 0, HostMaster::SilenceLimitMs)));
}

void HostModeLink::wakeUp()
{
    if (!isRunning())
        return;
    // What the port has is read first: a reaction that waits is no missing one.
    writeUnwritten();
    readPort();
    // Reading may have ended the run; tick() then does nothing and schedule() stops the timer.
    m_master.tick();
    schedule();
}

void HostModeLink::dataReceived(int channel, const QByteArray& bytes)
{
    if (channel == m_pactorChannel)
        emit pactorDataReceived(bytes);
    else
        emit channelDataReceived(channel, bytes);
}

void HostModeLink::linkMessage(int channel, const QByteArray& text)
{
    if (channel == m_pactorChannel)
        emit pactorLinkMessage(text);
    else
        emit channelLinkMessage(channel, text);
}

void HostModeLink::lost(const QString& reason)
{
    // Asked before m_lost is set, which would make the answer false. A loss outside a run is not
    // reported.
    const bool wasRunning = isRunning();
    m_lost = true;
    m_timer.stop();
    m_wakeUpAt = -1;
    m_unwritten.clear();
    release();
    if (wasRunning)
        emit portLost(reason);
}

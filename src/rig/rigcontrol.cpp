// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/rigcontrol.h"

#include "link/linkstatus.h"
#include "logbook/frequency.h"
#include "rig/hamlibrig.h"
#include "rig/retrybackoff.h"

#include <QThread>

#include <clocale>

namespace {
// Longer than hamlib's wait for an answer of a call under way; after it the thread is left to end alone.
constexpr unsigned long ThreadEndWaitMs = 3000;
} // namespace

RigControl::RigControl(LinkStatus& linkStatus, QObject* parent) : QObject(parent), m_linkStatus(linkStatus)
{
    m_silenceTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &RigControl::poll);
    connect(&m_silenceTimer, &QTimer::timeout, this, &RigControl::onSilence);
    connect(&m_retryTimer, &QTimer::timeout, this, &RigControl::requestOpen);
    connect(&m_linkStatus, &LinkStatus::modeStatusChanged, this, &RigControl::onModeStatus);
    m_wasConnectMode = m_linkStatus.modeStatus() == "CONNECT";
}

RigControl::~RigControl()
{
    ++m_generation;
    if (!m_thread)
        return;
    HamlibRig* rig = m_rig;
    QThread* thread = m_thread;
    QMetaObject::invokeMethod(
        rig, [rig] {
            rig->close();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread->wait(ThreadEndWaitMs)) {
        delete rig;
        delete thread;
    }
    // Otherwise hamlib is still inside a call; the thread ends with it, and the process may be ending.
}

void RigControl::setTiming(Timing timing)
{
    m_timing = std::move(timing);
}

void RigControl::configure(const RigConfig& config)
{
    ++m_generation;
    m_pollTimer.stop();
    m_silenceTimer.stop();
    m_retryTimer.stop();
    m_open = false;
    m_readPending = false;
    m_answering = false;
    m_silent = false;
    m_failures = 0;
    m_hz.reset();
    m_lastProblem.clear();
    m_config = config;
    if (config.model == 0) {
        stopThread();
    } else {
        ensureThread();
        requestOpen();
        m_silenceTimer.start(m_timing.silenceMs);
    }
    emit changed();
}

std::optional<qint64> RigControl::frequencyHz() const
{
    return m_answering ? m_hz : std::nullopt;
}

QString RigControl::paneText() const
{
    if (!configured())
        return QString();
    if (const std::optional<qint64> hz = frequencyHz()) {
        QString text = ::khzText(*hz) + QStringLiteral(" kHz");
        if (const QByteArray band = adifBandForHz(*hz); !band.isEmpty())
            text += QLatin1Char(' ') + QString::fromLatin1(band);
        return text;
    }
    return m_silent ? QStringLiteral("rig: no answer") : QString();
}

QByteArray RigControl::khzText() const
{
    const std::optional<qint64> hz = frequencyHz();
    return hz ? ::khzText(*hz).toLatin1() : QByteArray();
}

QByteArray RigControl::bandText() const
{
    const std::optional<qint64> hz = frequencyHz();
    return hz ? adifBandForHz(*hz) : QByteArray();
}

void RigControl::ensureThread()
{
    if (m_thread)
        return;
    // hamlib sets LC_NUMERIC to "C" around its number parsing and then back to the name setlocale
    // gave it, which that very switch frees unless the category is "C" already: a read of freed
    // memory, from the rig's thread. Nothing of Varnek reads the C library's numeric locale (Qt
    // formats and parses numbers itself, and QLocale::system() reads the environment), so it is
    // "C" from here on and hamlib's switch changes nothing.
    std::setlocale(LC_NUMERIC, "C");
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("rig"));
    m_rig = new HamlibRig();
    m_rig->moveToThread(m_thread);
    connect(m_rig, &HamlibRig::opened, this, [this](quint64 round) {
        if (round == m_generation)
            onOpened();
    });
    connect(m_rig, &HamlibRig::openFailed, this, [this](quint64 round, const QString& reason) {
        if (round == m_generation)
            onOpenFailed(reason);
    });
    connect(m_rig, &HamlibRig::frequencyRead, this, [this](quint64 round, qint64 hz) {
        if (round == m_generation)
            onFrequencyRead(hz);
    });
    connect(m_rig, &HamlibRig::readFailed, this, [this](quint64 round, const QString& reason) {
        if (round == m_generation)
            onReadFailed(reason);
    });
    m_thread->start();
}

void RigControl::stopThread()
{
    if (!m_thread)
        return;
    HamlibRig* rig = m_rig;
    QThread* thread = m_thread;
    m_rig = nullptr;
    m_thread = nullptr;
    disconnect(rig, nullptr, this, nullptr);
    // The window does not wait for a rig that is still inside a call: the thread closes the rig,
    // ends, and is deleted when it has.
    connect(thread, &QThread::finished, thread, [rig, thread] {
        delete rig;
        thread->deleteLater();
    });
    QMetaObject::invokeMethod(
        rig, [rig] {
            rig->close();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}

void RigControl::requestOpen()
{
    const RigConfig config = m_config;
    const quint64 round = m_generation;
    const int timeoutMs = m_timing.answerTimeoutMs;
    HamlibRig* rig = m_rig;
    QMetaObject::invokeMethod(
        rig, [rig, config, round, timeoutMs] { rig->open(config, round, timeoutMs); }, Qt::QueuedConnection);
}

void RigControl::poll()
{
    if (!m_open || m_readPending)
        return;
    m_readPending = true;
    const quint64 round = m_generation;
    HamlibRig* rig = m_rig;
    QMetaObject::invokeMethod(rig, [rig, round] { rig->readFrequency(round); }, Qt::QueuedConnection);
}

void RigControl::onOpened()
{
    m_open = true;
    poll();
    m_pollTimer.start(m_timing.pollMs);
}

void RigControl::onOpenFailed(const QString& reason)
{
    scheduleRetry(reason);
}

void RigControl::onFrequencyRead(qint64 hz)
{
    m_readPending = false;
    m_failures = 0;
    m_silenceTimer.start(m_timing.silenceMs);
    const bool same = m_answering && m_hz == hz && m_lastProblem.isEmpty();
    m_hz = hz;
    m_answering = true;
    m_silent = false;
    m_lastProblem.clear();
    if (!same)
        emit changed();
}

void RigControl::onReadFailed(const QString& reason)
{
    m_readPending = false;
    m_open = false;
    m_pollTimer.stop();
    scheduleRetry(reason);
}

void RigControl::scheduleRetry(const QString& reason)
{
    ++m_failures;
    const int backoff = RigRetryDelayMs(m_failures);
    m_retryTimer.start(m_timing.retryWait ? m_timing.retryWait(backoff) : backoff);
    if (m_lastProblem != reason) {
        m_lastProblem = reason;
        emit changed();
    }
}

void RigControl::onSilence()
{
    if (!m_answering && m_silent)
        return;
    m_answering = false;
    m_silent = true;
    emit changed();
}

void RigControl::onModeStatus()
{
    const bool connectMode = m_linkStatus.modeStatus() == "CONNECT";
    if (connectMode && !m_wasConnectMode) {
        m_atLinkStart = frequencyHz();
        emit linkStartFrequencyChanged();
    }
    m_wasConnectMode = connectMode;
}

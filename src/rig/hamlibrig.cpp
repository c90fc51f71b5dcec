// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/hamlibrig.h"

#include "platform/commportdriver.h"
#include "rig/hamliblibrary.h"
#include "rig/hamlibmodels.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// hamlib's own texts can carry its debug buffer behind the first line.
QString hamlibError(int code)
{
    const QString text = QString::fromUtf8(Hamlib()->error(code));
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool isHostAndPort(const QByteArray& device)
{
    const qsizetype colon = device.lastIndexOf(':');
    return colon > 0 && !device.startsWith('/') && colon + 1 < device.size() &&
           std::all_of(device.cbegin() + colon + 1, device.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

bool setConf(const HamlibLibrary& hamlib, RIG* rig, const char* name, const QByteArray& value)
{
    const token_t token = hamlib.tokenLookup(rig, name);
    return token != RIG_CONF_END && hamlib.setConf(rig, token, value.constData()) == RIG_OK;
}
} // namespace

HamlibRig::HamlibRig(QObject* parent) : QObject(parent) {}

HamlibRig::~HamlibRig()
{
    close();
}

void HamlibRig::open(const RigConfig& config, quint64 round, int timeoutMs)
{
    close();
    QString missing;
    const HamlibLibrary* hamlib = Hamlib(&missing);
    if (!hamlib) {
        emit openFailed(round, missing);
        return;
    }
    PrepareHamlib();
    const std::optional<RigModelEntry> model = HamlibRigModel(config.model);
    if (!model) {
        emit openFailed(round, QStringLiteral("hamlib knows no rig model %1").arg(config.model));
        return;
    }
    // hamlib takes a host:port for a serial rig as a serial port server on the network: no line here
    // to lock then.
    const bool lineHere = model->serial && !isHostAndPort(config.device);
    if (lineHere) {
        if (const QString refused = takeSerialLine(QFile::decodeName(config.device)); !refused.isEmpty()) {
            emit openFailed(round, refused);
            return;
        }
    }
    m_rig = hamlib->init(static_cast<rig_model_t>(config.model));
    if (!m_rig) {
        releaseSerialLine();
        emit openFailed(round, QStringLiteral("hamlib could not set up rig model %1").arg(config.model));
        return;
    }
    // A model without a port is given none: hamlib would read a host:port as a network rig.
    if (model->hasPort && !config.device.isEmpty())
        setConf(*hamlib, m_rig, "rig_pathname", config.device);
    if (model->serial && config.speed > 0)
        setConf(*hamlib, m_rig, "serial_speed", QByteArray::number(config.speed));
    // A rig that does not answer is asked again at the next read, not by hamlib in a loop.
    setConf(*hamlib, m_rig, "timeout", QByteArray::number(timeoutMs));
    setConf(*hamlib, m_rig, "retry", QByteArrayLiteral("0"));

    if (const int rc = hamlib->open(m_rig); rc != RIG_OK) {
        hamlib->cleanup(m_rig);
        m_rig = nullptr;
        releaseSerialLine();
        emit openFailed(round, hamlibError(rc));
        return;
    }
    if (lineHere) {
        const int fd = m_rig->state.rigport.fd;
        if (fd >= 0 && ::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
            const QString reason = portOpenFailureText(errno, QFile::decodeName(config.device), QString());
            close();
            emit openFailed(round, reason);
            return;
        }
    }
    emit opened(round);
}

void HamlibRig::readFrequency(quint64 round)
{
    if (!m_rig) {
        emit readFailed(round, QStringLiteral("the rig is not open"));
        return;
    }
    freq_t hz = 0;
    const int rc = Hamlib()->getFreq(m_rig, RIG_VFO_CURR, &hz);
    // A read that brings no frequency a dial can show is no answer either.
    if (rc == RIG_OK && std::isfinite(hz) && hz > 0 && hz < 1e12) {
        emit frequencyRead(round, static_cast<qint64>(std::llround(hz)));
        return;
    }
    close();
    emit readFailed(round, rc == RIG_OK ? QStringLiteral("the rig gave no frequency") : hamlibError(rc));
}

void HamlibRig::close()
{
    // A rig was opened, so the library is there.
    if (m_rig) {
        Hamlib()->close(m_rig);
        Hamlib()->cleanup(m_rig);
        m_rig = nullptr;
    }
    releaseSerialLine();
}

QString HamlibRig::takeSerialLine(const QString& device)
{
    if (device.isEmpty())
        return QStringLiteral("no serial device is set for the rig");
    // Checked before anything opens it: a FIFO or a terminal as a rig's line would hang or
    // scribble into it.
    if (const int err = serialDeviceError(device); err != 0)
        return portOpenFailureText(err, device, QString());
    switch (m_uucpLock.acquire(device)) {
    case UucpLock::Result::Taken:
    case UucpLock::Result::NotWritable:
        break;
    case UucpLock::Result::HeldByUs:
        return QStringLiteral("%1 is the PTC's port").arg(m_uucpLock.device());
    case UucpLock::Result::HeldByOther:
        return QStringLiteral("%1 is locked by %2 (process %3)")
            .arg(m_uucpLock.device(), m_uucpLock.holderProgram())
            .arg(m_uucpLock.holderPid());
    }
    // O_NONBLOCK: no wait for carrier. The flock on this descriptor holds as long as it is open.
    m_lockFd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_lockFd < 0) {
        const int err = errno;
        releaseSerialLine();
        return portOpenFailureText(err, device, QString());
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        releaseSerialLine();
        return portOpenFailureText(err, device, QString());
    }
    return QString();
}

void HamlibRig::releaseSerialLine()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    m_uucpLock.release();
}

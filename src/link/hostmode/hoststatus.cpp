// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/hoststatus.h"

#include <QStringList>

namespace {

// The highest speed level of each PACTOR level, 1 to 4.
constexpr int HighestSpeedLevel[] = {1, 3, 5, 10};
// The PTC sends this offset until its frequency detector has a stable estimate.
constexpr qint8 NoOffset = -128;

} // namespace

QString HostStatusText(const QByteArray& status)
{
    QStringList parts;
    const int level = status.size() > 1 ? quint8(status.at(1)) : 0;
    const bool linked = level >= 1 && level <= 4;
    if (linked)
        parts.append(QStringLiteral("PACTOR %1").arg(level));
    if (linked && status.size() > 2) {
        const int speedLevel = quint8(status.at(2));
        if (speedLevel <= HighestSpeedLevel[level - 1])
            parts.append(QStringLiteral("SL %1").arg(speedLevel));
    }
    if (status.size() > 3) {
        const qint8 offset = qint8(status.at(3));
        if (offset != NoOffset)
            parts.append(offset > 0 ? QStringLiteral("+%1 Hz").arg(offset) : QStringLiteral("%1 Hz").arg(offset));
    }
    return parts.join(QStringLiteral("  "));
}

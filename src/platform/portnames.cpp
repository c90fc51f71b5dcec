// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portnames.h"

int portNumberFromName(const QString& portName)
{
    const QString name = portName.trimmed();
    if (name.size() != 4 || !name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
        return -1;
    const QChar digit = name.at(3);
    // COM0 would map to /dev/ttyS-1; it is left to be taken as a path and fail clearly.
    if (digit < QLatin1Char('1') || digit > QLatin1Char('9'))
        return -1;
    return digit.unicode() - '0';
}

QString devicePathForPort(const QString& portName, const QHash<QString, QString>& devicesSection)
{
    const QString name = portName.trimmed();
    for (auto it = devicesSection.cbegin(); it != devicesSection.cend(); ++it) {
        if (it.key().trimmed().compare(name, Qt::CaseInsensitive) == 0 && !it.value().trimmed().isEmpty())
            return it.value().trimmed();
    }
    const int number = portNumberFromName(name);
    if (number > 0)
        return QStringLiteral("/dev/ttyS%1").arg(number - 1);
    return name;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

// The port number a port name gives by its fourth character ("COM3" gives 3), or -1 when the name is
// not "COM" (any case) followed by one digit 1 to 9.
int portNumberFromName(const QString& portName);

// The device a port name stands for. A key of the [Devices] section that equals the name (letter case
// ignored) gives the device; otherwise COMn is /dev/ttyS(n-1), and any other name is itself the
// device path (for example /dev/ttyUSB0).
QString devicePathForPort(const QString& portName, const QHash<QString, QString>& devicesSection);

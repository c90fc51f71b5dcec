// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One serial device the port dialog offers.
struct SerialPortEntry
{
    QString path;   // what is opened and written to the settings: a by-id link or the device itself
    QString device; // the device behind it (/dev/ttyUSB0)
    QString label;  // what the list shows

    bool operator==(const SerialPortEntry&) const = default;
};

// The serial devices present, found by reading folders only: no device is ever opened, so making
// the list raises no DTR line and disturbs no program that holds a port. First the stable
// /dev/serial/by-id names with their adapter's name and the device each points to, then
// /dev/ttyUSB*, /dev/ttyACM* and the /dev/ttyS* that the kernel says have a UART behind them
// (/sys/class/tty/ttySN/type not 0; the others are empty slots that every PC has).
//
// root is the folder that holds dev/ and sys/: "/" on a real system, a fake tree in the tests.
QList<SerialPortEntry> ScanSerialPorts(const QString& root = QStringLiteral("/"));

// The name that survives re-plugging: the by-id link (under root) that leads to the same device as
// path, or path itself when there is none.
QString PreferredPortPath(const QString& path, const QString& root = QStringLiteral("/"));

// The adapter's name in a by-id entry: "usb-FTDI_FT232R_USB_UART_A1B2-if00-port0" gives
// "FTDI FT232R USB UART A1B2".
QString AdapterNameFromById(const QString& entryName);

// The device a path stands for, after /dev/ and with symbolic links followed: "ttyUSB0", "pts/7".
QString ShortDeviceName(const QString& path);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The line speeds a port can be asked for, and setting one through the kernel's termios2 interface,
// which also takes the speeds that have no B-constant (829440, the fastest PTCs' line).
namespace LineSpeed {

// Every speed the port and its dialog offer, slowest first.
inline constexpr int Offered[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 829440, 921600};

bool isOffered(int baud);

// Sets both directions of the open terminal fd to baud and reads the speed back. Returns an empty
// string when the line runs at baud, otherwise the reason: the system's error, or the speed the
// driver chose instead (a driver may round an arbitrary speed to what its clock can make).
QString set(int fd, int baud);

// The output speed the terminal runs at, from termios2 (tcgetattr shows an arbitrary speed only as
// BOTHER); -1 when it cannot be read.
int read(int fd);

} // namespace LineSpeed

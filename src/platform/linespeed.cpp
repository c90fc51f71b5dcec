// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linespeed.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

// termios2 lives in the kernel's headers, whose struct termios clashes with the C library's: this
// file includes no <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace {

// The speeds with a constant of their own go in as that constant, so that a driver that knows no
// BOTHER still takes them; only the rest need the arbitrary-speed flag.
tcflag_t speedCode(int baud)
{
    switch (baud) {
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return BOTHER;
    }
}

int ioctlRetrying(int fd, unsigned long request, termios2* t)
{
    int r;
    do {
        r = ::ioctl(fd, request, t);
    } while (r != 0 && errno == EINTR);
    return r;
}

} // namespace

namespace LineSpeed {

bool isOffered(int baud)
{
    return std::find(std::begin(Offered), std::end(Offered), baud) != std::end(Offered);
}

QString set(int fd, int baud)
{
    termios2 t{};
    if (ioctlRetrying(fd, TCGETS2, &t) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const tcflag_t code = speedCode(baud);
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= code | (code << IBSHIFT);
    t.c_ispeed = speed_t(baud);
    t.c_ospeed = speed_t(baud);
    if (ioctlRetrying(fd, TCSETS2, &t) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int actual = read(fd);
    if (actual < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (actual != baud)
        return QStringLiteral("it runs at %1 baud instead").arg(actual);
    return {};
}

int read(int fd)
{
    termios2 t{};
    if (ioctlRetrying(fd, TCGETS2, &t) != 0)
        return -1;
    return int(t.c_ospeed);
}

} // namespace LineSpeed

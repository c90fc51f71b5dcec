// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's end of the simulator's line: the slave of its pseudo-terminal, raw, as a port
// driver would set it, for the tests that speak to the simulator byte by byte on its manual clock.

#include "ptcsim/simulator.h"

#include <QByteArray>

#include <cstdint>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace TestSupport {

struct SimulatorLine
{
    ptcsim::Simulator sim;
    QByteArray path;
    int fd = -1;

    explicit SimulatorLine(ptcsim::Simulator::Options options = {}) : sim(std::move(options))
    {
        const std::string opened = sim.open();
        path = QByteArray(opened.data(), qsizetype(opened.size()));
        openPort();
    }
    ~SimulatorLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
    SimulatorLine(const SimulatorLine&) = delete;
    SimulatorLine& operator=(const SimulatorLine&) = delete;

    void openPort()
    {
        fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        if (fd >= 0 && ::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
    }

    void send(const QByteArray& data)
    {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
            if (n > 0) {
                done += n;
            } else {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 1000);
            }
        }
    }

    // What is readable right now. After settle() or advance() the simulator's answer is complete.
    QByteArray readNow()
    {
        QByteArray data;
        char buffer[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            data.append(buffer, n);
        }
        return data;
    }

    QByteArray exchange(const QByteArray& data)
    {
        send(data);
        sim.settle();
        return readNow();
    }

    QByteArray advance(std::int64_t ms)
    {
        sim.advance(ms);
        return readNow();
    }
};

} // namespace TestSupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

// A pseudo-terminal whose master end plays the modem. The slave stays open in the test as well, so
// the line exists before and after the code under test opens it. Header only: the link's tests link
// no window code.
struct TestPty
{
    int master = -1;
    int slave = -1;
    QString path;

    TestPty()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
            ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~TestPty()
    {
        closeMaster();
        if (slave >= 0)
            ::close(slave);
    }
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;

    // The modem goes away: the code under test sees its line hang up.
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    bool write(const QByteArray& bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            pollfd p{master, POLLOUT, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return false;
        }
        return true;
    }
    // Reads until `want` bytes came or nothing arrives for timeoutMs.
    QByteArray read(qsizetype want, int timeoutMs = 5000) const
    {
        QByteArray got;
        char buf[4096];
        while (got.size() < want) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                break;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
        }
        return got;
    }
    // Everything up to and including the marker byte.
    QByteArray readThrough(char marker) const
    {
        QByteArray got;
        while (!got.contains(marker)) {
            const QByteArray more = read(1);
            if (more.isEmpty())
                break;
            got += more;
        }
        return got;
    }
    // What waits now, without waiting.
    QByteArray readNow() const
    {
        QByteArray got;
        char buf[65536];
        ssize_t n;
        while ((n = ::read(master, buf, sizeof buf)) > 0)
            got.append(buf, n);
        return got;
    }
    // What was written so far: waits up to timeoutMs for the first byte and a little for more, with
    // the event loop running, so the code under test keeps working meanwhile.
    QByteArray readAll(int timeoutMs = 2000) const
    {
        QByteArray got;
        QElapsedTimer since;
        since.start();
        for (;;) {
            const QByteArray more = readNow();
            if (!more.isEmpty()) {
                got += more;
                since.restart();
            }
            if (since.elapsed() >= (got.isEmpty() ? timeoutMs : 50))
                return got;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            pollfd p{master, POLLIN, 0};
            ::poll(&p, 1, 1);
        }
    }
};

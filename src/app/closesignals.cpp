// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closesignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only what is safe in a signal handler: a lock-free counter and a write().
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> signalsSeen{0};
int socketPair[2] = {-1, -1};

extern "C" void onCloseSignal(int signalNumber)
{
    if (signalsSeen.fetch_add(1) > 0)
        ::_exit(128 + signalNumber);
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(socketPair[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QList<int> CloseSignals::handledSignals()
{
    return {SIGTERM, SIGHUP, SIGINT};
}

bool CloseSignals::install()
{
    if (socketPair[0] >= 0)
        return true;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return false;
    socketPair[0] = fds[0];
    socketPair[1] = fds[1];
    struct sigaction action = {};
    action.sa_handler = &onCloseSignal;
    sigemptyset(&action.sa_mask);
    // The close's own waits and writes go on where the signal found them.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals())
        ::sigaction(signalNumber, &action, nullptr);
    return true;
}

CloseSignals::CloseSignals(QObject* parent) : QObject(parent)
{
    if (socketPair[0] < 0)
        return;
    m_notifier = new QSocketNotifier(socketPair[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseSignals::readSocket);
}

CloseSignals::~CloseSignals() = default;

void CloseSignals::readSocket()
{
    char byte = 0;
    // One close is enough: the handler lets only the first signal through.
    while (::read(socketPair[0], &byte, 1) == 1)
        emit received(int(byte));
}

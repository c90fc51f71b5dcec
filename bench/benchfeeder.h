// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The far side of the port for the receive benchmarks: a forked process that owns the master of a
// pseudo-terminal and writes PTC streams into it on command, so none of its work is counted in the
// figures of the program under test. It reads (and counts) everything the program sends back, the
// XON/XOFF of the flow control included, but does not obey it: the stream goes in as fast as the
// port takes it, the way the benchmarks are defined.
//
// Start it before QApplication exists (fork with one thread only).

#include "benchstream.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <stdlib.h>
#include <string>
#include <time.h>

namespace Bench {

inline std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct FeedCommand
{
    enum Kind : std::int32_t { Quit, Paced, Full, Text };
    std::int32_t kind = Quit;
    std::int32_t stream = 0;      // BenchStream::Kind
    std::int64_t bytes = 0;       // Paced, Full: stream bytes to write
    std::int64_t rate = 0;        // Paced: bytes per second
    std::int32_t paceUs = 1000;   // Paced: one write this often
    std::int32_t markerId = -1;   // Paced, Full: >= 0 closes the feed with BenchStream::endMarker
    std::int32_t textLength = 0;  // Text
    char text[64] = {};
};

struct FeedReply
{
    std::int64_t written = 0;
    std::int64_t firstWriteNs = 0; // Text: taken just before the write
    std::int64_t lastWriteNs = 0;
    std::int64_t writes = 0;
    std::int64_t fromProgram = 0;  // bytes the program sent since the last reply
    std::int64_t xoffs = 0;
    std::int64_t xons = 0;
};

class Feeder
{
public:
    // Opens the pseudo-terminal and forks the writer. Returns false with a reason on stderr.
    bool start()
    {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128];
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
            std::perror("pseudo-terminal");
            return false;
        }
        m_slavePath = name;
        // Held open by the benchmark so the master never sees a hang-up while the program has the
        // port closed (before it opens it, or between runs).
        m_slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        int pair[2];
        if (m_slaveHold < 0 || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
            std::perror("feeder set-up");
            return false;
        }
        std::fflush(nullptr);
        m_child = fork();
        if (m_child < 0) {
            std::perror("fork");
            return false;
        }
        if (m_child == 0) {
            ::close(pair[0]);
            ::close(m_slaveHold);
            ::_exit(run(master, pair[1]));
        }
        ::close(pair[1]);
        ::close(master);
        m_control = pair[0];
        return true;
    }

    ~Feeder() { stop(); }

    void stop()
    {
        if (m_child <= 0)
            return;
        FeedCommand quit;
        send(quit);
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
        ::close(m_control);
        ::close(m_slaveHold);
    }

    const std::string& slavePath() const { return m_slavePath; }
    int controlFd() const { return m_control; }

    bool send(const FeedCommand& command)
    {
        return ::send(m_control, &command, sizeof command, MSG_NOSIGNAL) == ssize_t(sizeof command);
    }
    // Blocks until the reply to the last command is there.
    FeedReply reply()
    {
        FeedReply r;
        ssize_t n;
        do {
            n = ::recv(m_control, &r, sizeof r, 0);
        } while (n < 0 && errno == EINTR);
        if (n != ssize_t(sizeof r)) {
            std::fprintf(stderr, "the feeder is gone\n");
            std::exit(2);
        }
        return r;
    }

private:
    // ---- the child ----

    struct Child
    {
        int master = -1;
        FeedReply counts;
        std::map<int, std::string> streams;
        std::map<int, std::size_t> offsets;

        void drain()
        {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n <= 0)
                    return;
                counts.fromProgram += n;
                for (ssize_t i = 0; i < n; ++i) {
                    counts.xoffs += buffer[i] == 0x13;
                    counts.xons += buffer[i] == 0x11;
                }
            }
        }

        // Waits up to timeoutNs (-1: until writable) for room, reading what comes back meanwhile.
        void waitRoom(std::int64_t timeoutNs, bool wantWrite)
        {
            pollfd p{master, short(POLLIN | (wantWrite ? POLLOUT : 0)), 0};
            timespec ts{time_t(timeoutNs / 1000000000), long(timeoutNs % 1000000000)};
            if (::ppoll(&p, 1, timeoutNs < 0 ? nullptr : &ts, nullptr) > 0 && (p.revents & POLLIN))
                drain();
        }

        // Writes all of bytes (blocking on a full port), one write per call as large as it takes.
        void writeAll(const char* data, std::size_t size)
        {
            std::size_t done = 0;
            while (done < size) {
                const std::int64_t before = nowNs();
                const ssize_t n = ::write(master, data + done, size - done);
                if (n > 0) {
                    if (counts.writes++ == 0)
                        counts.firstWriteNs = before;
                    done += std::size_t(n);
                    counts.written += n;
                    continue;
                }
                if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    std::perror("feeder write");
                    ::_exit(3);
                }
                waitRoom(-1, true);
            }
            counts.lastWriteNs = nowNs();
        }

        // The next size bytes of a stream, cycling through a long pre-made one.
        std::string take(int kind, std::size_t size)
        {
            std::string& s = streams[kind];
            if (s.empty())
                s = BenchStream::make(BenchStream::Kind(kind), kind == int(BenchStream::Kind::LogExact) ? 64u << 20 : 16u << 20);
            std::size_t& at = offsets[kind];
            std::string out;
            out.reserve(size);
            while (out.size() < size) {
                if (at >= s.size())
                    at = 0;
                const std::size_t n = std::min(size - out.size(), s.size() - at);
                out.append(s, at, n);
                at += n;
            }
            return out;
        }

        void paced(const FeedCommand& c)
        {
            const std::string bytes = take(c.stream, std::size_t(c.bytes));
            const std::int64_t start = nowNs();
            std::size_t done = 0;
            for (std::int64_t tick = 1; done < bytes.size(); ++tick) {
                const std::int64_t due = start + tick * c.paceUs * 1000;
                for (std::int64_t now = nowNs(); now < due; now = nowNs())
                    waitRoom(due - now, false);
                const std::size_t wanted =
                    std::min<std::size_t>(bytes.size(), std::size_t((nowNs() - start) * c.rate / 1000000000));
                if (wanted > done) {
                    writeAll(bytes.data() + done, wanted - done);
                    done = wanted;
                }
            }
        }

        void full(const FeedCommand& c)
        {
            const std::string bytes = take(c.stream, std::size_t(c.bytes));
            constexpr std::size_t Chunk = 64 * 1024;
            for (std::size_t at = 0; at < bytes.size(); at += Chunk)
                writeAll(bytes.data() + at, std::min(Chunk, bytes.size() - at));
        }
    };

    static int run(int master, int control)
    {
        signal(SIGPIPE, SIG_IGN);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        Child child;
        child.master = master;
        for (;;) {
            pollfd p[2] = {{control, POLLIN, 0}, {master, POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 && errno != EINTR)
                return 1;
            if (p[1].revents & POLLIN)
                child.drain();
            if (p[1].revents & (POLLHUP | POLLERR))
                ::poll(nullptr, 0, 5); // the program has the port closed: do not spin on it
            if (!(p[0].revents & (POLLIN | POLLHUP)))
                continue;
            FeedCommand c;
            if (::recv(control, &c, sizeof c, 0) != ssize_t(sizeof c) || c.kind == FeedCommand::Quit)
                return 0;
            child.counts = FeedReply();
            switch (c.kind) {
            case FeedCommand::Paced:
                child.paced(c);
                break;
            case FeedCommand::Full:
                child.full(c);
                break;
            case FeedCommand::Text:
                child.writeAll(c.text, std::size_t(c.textLength));
                break;
            }
            if (c.markerId >= 0) {
                const std::string end = BenchStream::endMarker(c.markerId);
                child.writeAll(end.data(), end.size());
            }
            child.drain();
            if (::send(control, &child.counts, sizeof child.counts, MSG_NOSIGNAL) != ssize_t(sizeof child.counts))
                return 1;
        }
    }

    std::string m_slavePath;
    int m_slaveHold = -1;
    int m_control = -1;
    pid_t m_child = -1;
};

} // namespace Bench

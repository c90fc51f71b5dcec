// SPDX-License-Identifier: GPL-3.0-or-later
// ptcsim: a PTC on a pseudo-terminal, for trying the terminal without a modem.
#include "ptcsim/replay.h"
#include "ptcsim/simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs a simulated PTC, or replays a line record, on a pseudo-terminal until a signal ends it.
// main turns the arguments into options, blocks five signals, and then either hands over to replay
// or opens a Simulator and enters a loop that waits for signals and for the vanish and return
// deadlines. Standard output carries the terminal's path and the stream counts, while errors go to
// standard error. The exit status is 2 for bad arguments or an unreadable record, and 1 when the
// terminal cannot be opened or a replay does not match.
void usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: ptcsim --link PATH [options]\n"
                 "or:    ptcsim --link PATH --replay FILE\n"
                 "Plays a PTC on a pseudo-terminal reachable at PATH and prints the terminal's path (again\n"
                 "each time the line comes back). Runs until SIGINT, SIGTERM or SIGHUP.\n"
                 "\n"
                 "  --link PATH        make a symbolic link to the pseudo-terminal at PATH\n"
                 "  --model NAME       pro, iie, ii, plus, z80, bios or silent (default pro)\n"
                 "  --demo             play another station that answers calls and calls CQ\n"
                 "  --cps N            characters a second over the air, 1 to 100000 (default 20)\n"
                 "  --host-faults N,M  in host mode damage one frame in N and drop one in M (0: never)\n"
                 "  --stream RATE      a station that calls in after every RESET (the end of a terminal's\n"
                 "                     start-up) or as host mode starts, and sends a fixed text at RATE\n"
                 "                     bytes a second, 1 to 100000, until it is disconnected\n"
                 "  --stream-chunk N   the streaming station's bytes per piece, 1 to 4096 (default 16)\n"
                 "  --log FILE         append a trace of every byte on the line to FILE\n"
                 "  --vanish-after S   make the line vanish S seconds after start, as a pulled adapter\n"
                 "  --back-after S     bring the line back S seconds after it vanished (new terminal,\n"
                 "                     same link, the PTC's state and any link kept)\n"
                 "  --replay FILE      play the PTC's side of a line record instead of a PTC, compare what\n"
                 "                     the terminal sends with the record, and end at the first difference\n"
                 "                     (exit status 0: none, 1: a difference, 2: the record is unreadable)\n"
                 "  -h, --help         show this help\n"
                 "SIGUSR1 makes the line vanish, or brings it back when it has vanished. SIGUSR2, and the\n"
                 "end, print the streaming station's count:\n"
                 "  stream: M bytes made, U not yet read, terminal|host mode\n");
}

// A whole number from low to high.
bool parseNumber(const std::string& text, long low, long high, int& number)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test because strtol then leaves end at the terminating zero, as
    // if all had been read. For "12x" end stops at the x. A number too big for long comes back as
    // the largest or smallest long, which the range check refuses.
    if (text.empty() || *end != '\0' || value < low || value > high)
        return false;
    // The caller's variable is written only on success. The cast is exact as long as low and high
    // fit an int.
    number = static_cast<int>(value);
    return true;
}

void printStreamCounts(ptcsim::Simulator& simulator)
{
    const ptcsim::Simulator::StreamCounts counts = simulator.streamCounts();
    std::printf("stream: %llu bytes made, %llu not yet read, %s mode\n", static_cast<unsigned long long>(counts.made),
                static_cast<unsigned long long>(counts.unread), counts.hostMode ? "host" : "terminal");
    // Standard output is fully buffered when it goes to a pipe or file, so without the flush a
    // reader would not see the line in time.
    std::fflush(stdout);
}

// Seconds as a whole or decimal number, from 0 to a day.
bool parseSeconds(const std::string& text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // The range test also refuses what strtod accepts beyond plain numbers: "inf" is above 86400,
    // and "nan" fails every comparison. Unlike parseNumber, this writes to seconds even when it
    // returns false.
    return !text.empty() && *end == '\0' && seconds >= 0 && seconds <= 86400;
}

// Plays a line record until it ends or a signal comes; the outcome on standard error and in the exit
// status.
int replay(const std::string& path, const std::string& link, const sigset_t& signals)
{
    std::vector<ptcsim::RecordRun> runs;
    std::string error;
    // The record is loaded before the terminal is opened, so an unreadable one ends with status 2
    // and without a path being printed.
    if (!ptcsim::loadRecord(path, runs, error)) {
        std::fprintf(stderr, "ptcsim: %s\n", error.c_str());
        return 2;
    }
    ptcsim::Replay replay(std::move(runs));
    const std::string slave = replay.open(link);
    if (slave.empty()) {
        std::fprintf(stderr, "ptcsim: %s\n", replay.error().c_str());
        return 1;
    }
    std::printf("%s\n", slave.c_str());
    std::fflush(stdout);
    while (!replay.finished()) {
        // The wait lasts at most 100 ms, so the loop notices soon after the replay finishes by
        // itself. A timeout returns -1, which goes round the loop again.
        timespec timeout{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&signals, nullptr, &timeout);
        // SIGUSR1 and SIGUSR2 are blocked as well and so arrive here, but they mean nothing to a
        // replay and are passed over.
        if (signal > 0 && signal != SIGUSR1 && signal != SIGUSR2)
            break;
    }
    replay.stop();
    const ptcsim::Replay::Result result = replay.result();
    std::fprintf(result.outcome == ptcsim::Replay::Result::Outcome::Matched ? stdout : stderr, "ptcsim: %s\n",
                 result.text().c_str());
    // Ending the replay with a signal gives 0 only if the result already counts as matched.
    return result.outcome == ptcsim::Replay::Result::Outcome::Matched ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    ptcsim::Simulator::Options options;
    options.realTimeClock = true;
    std::string link;
    // A negative value means that the option was not given. Zero cannot serve for that, because it
    // is a valid delay.
    double vanishAfter = -1;
    double backAfter = -1;
    std::string replayPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Taking a value also advances i, so the outer loop does not read it as an option. Each
        // branch must therefore call this just once. When the arguments run out, the program exits
        // with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ptcsim: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--link") {
            link = value();
        } else if (arg == "--model") {
            std::string name = value();
            auto model = ptcsim::modelFromName(name);
            if (!model) {
                std::fprintf(stderr, "ptcsim: unknown model '%s'\n", name.c_str());
                return 2;
            }
            options.model = *model;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--cps") {
            std::string text = value();
            char* end = nullptr;
            long cps = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || cps < 1 || cps > 100000) {
                std::fprintf(stderr, "ptcsim: --cps wants a number from 1 to 100000\n");
                return 2;
            }
            options.cps = static_cast<int>(cps);
        } else if (arg == "--host-faults") {
            // N,M: in host mode one frame in N damaged and one in M dropped, either way on the line.
            std::string text = value();
            char* end = nullptr;
            long damage = std::strtol(text.c_str(), &end, 10);
            // The -1 makes a missing second number fail the check below. "50,100" gives 50 and
            // 100, with end at the closing zero; "50" never reaches the second strtol, so drop
            // stays -1 and is refused.
            long drop = -1;
            if (end != text.c_str() && *end == ',')
                drop = std::strtol(end + 1, &end, 10);
            if (*end != '\0' || damage < 0 || drop < 0 || damage > 1000000 || drop > 1000000) {
                std::fprintf(stderr, "ptcsim: --host-faults wants N,M (0 for none), from 0 to 1000000\n");
                return 2;
            }
            options.hostFaults.damageOneIn = static_cast<unsigned>(damage);
            options.hostFaults.dropOneIn = static_cast<unsigned>(drop);
        } else if (arg == "--stream") {
            // The number goes straight into the options; on failure the program ends, so a
            // half-set value is never used.
            if (!parseNumber(value(), 1, ptcsim::Stream::kMaxRate, options.streamRate)) {
                std::fprintf(stderr, "ptcsim: --stream wants bytes a second from 1 to %d\n", ptcsim::Stream::kMaxRate);
                return 2;
            }
        } else if (arg == "--stream-chunk") {
            if (!parseNumber(value(), 1, ptcsim::Stream::kMaxChunk, options.streamChunk)) {
                std::fprintf(stderr, "ptcsim: --stream-chunk wants bytes from 1 to %d\n", ptcsim::Stream::kMaxChunk);
                return 2;
            }
        } else if (arg == "--log") {
            options.logPath = value();
        } else if (arg == "--vanish-after" || arg == "--back-after") {
            double seconds = 0;
            if (!parseSeconds(value(), seconds)) {
                std::fprintf(stderr, "ptcsim: %s wants seconds from 0 to 86400\n", arg.c_str());
                return 2;
            }
            (arg == "--vanish-after" ? vanishAfter : backAfter) = seconds;
        } else if (arg == "--replay") {
            replayPath = value();
        } else if (arg == "--help" || arg == "-h") {
            // Help ends the program at once, so any later arguments are not checked. It was asked
            // for, so it goes to standard output; after an unknown argument the same text goes to
            // standard error.
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "ptcsim: unknown argument '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    // Block the signals before the simulator's thread exists, so that it inherits the mask and only
    // sigwait below ever sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    // A blocked signal stays pending, so one that arrives before the loop starts is picked up by
    // the first wait. Unblocked, any of these five would end the process by default.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // A replay takes only the record, the link and the signal set; the other options have no
    // effect on it.
    if (!replayPath.empty())
        return replay(replayPath, link, signals);

    ptcsim::Simulator simulator(options);
    std::string path = simulator.open(link);
    if (path.empty()) {
        std::fprintf(stderr, "ptcsim: %s\n", simulator.error().c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the delays right when the system time is changed. The cast turns
    // fractional seconds into the clock's own ticks.
    auto after = [](double seconds) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    // At most one of the two deadlines is set at a time: vanishAt is set only once, below, and
    // vanish clears it before it sets backAt.
    std::optional<Clock::time_point> vanishAt;
    std::optional<Clock::time_point> backAt;
    if (vanishAfter >= 0)
        vanishAt = after(vanishAfter);

    // The timer and SIGUSR1 both come through here. Vanishing by signal thus cancels a pending
    // --vanish-after, and --back-after counts from the moment the line really vanished.
    auto vanish = [&] {
        simulator.vanish();
        vanishAt.reset();
        if (backAfter >= 0)
            backAt = after(backAfter);
    };
    auto comeBack = [&] {
        // The deadline is cleared before the attempt, so a failed return is not tried again by the
        // timer in an endless loop; SIGUSR1 can still ask for another.
        backAt.reset();
        std::string back = simulator.comeBack();
        if (back.empty()) {
            std::fprintf(stderr, "ptcsim: the line could not come back\n");
            return;
        }
        std::printf("%s\n", back.c_str());
        std::fflush(stdout);
    };

    for (;;) {
        std::optional<Clock::time_point> next = vanishAt ? vanishAt : backAt;
        int signal = 0;
        if (next) {
            // A deadline already past would give a negative wait, which sigtimedwait refuses as
            // invalid. Clamped to zero, it just polls and times out at once.
            const auto wait = std::max(Clock::duration::zero(), *next - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            // The wait is split into whole seconds and the rest: 2.5 s is 2500000000 ns, which
            // gives 2 and 500000000. The nanosecond part must stay below one second.
            timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            signal = sigtimedwait(&signals, nullptr, &timeout);
            if (signal < 0) {
                // EAGAIN means that the time ran out with no signal, so the pending deadline is
                // due. After any other error the loop goes round and works out the remaining wait
                // afresh.
                if (errno == EAGAIN) {
                    if (vanishAt)
                        vanish();
                    else
                        comeBack();
                }
                continue;
            }
        } else if (sigwait(&signals, &signal) != 0) {
            continue;
        }
        if (signal == SIGUSR2) {
            printStreamCounts(simulator);
            continue;
        }
        if (signal == SIGUSR1) {
            if (simulator.isLineUp())
                vanish();
            else
                comeBack();
            continue;
        }
        // Only SIGINT, SIGTERM and SIGHUP get this far, and all three end the run in the same
        // orderly way.
        break;
    }
    // The final count is taken while the simulator is still running, before stop.
    if (options.streamRate > 0)
        printStreamCounts(simulator);
    simulator.stop();
    return 0;
}

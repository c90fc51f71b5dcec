// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ptcsim {

// One run of a line record: the bytes of one read or one write, their direction and time.
struct RecordRun
{
    std::int64_t timeUs = 0;
    bool toPtc = false; // '>': sent by the terminal; '<': sent by the PTC
    std::string bytes;
};

// Reads a line record: '#' lines and empty lines are skipped; every other line is
// "<microseconds> <'<' or '>'> <hex>" (the hex may hold blanks). False with a reason naming the line.
bool parseRecord(std::istream& in, std::vector<RecordRun>& runs, std::string& error);
bool loadRecord(const std::string& path, std::vector<RecordRun>& runs, std::string& error);

// Plays the PTC's side of a line record on a pseudo-terminal and checks the terminal's side against
// it. Each '<' run goes out with the delay the record shows after the run before it, and not before
// the terminal has sent every '>' byte recorded ahead of it, so a terminal that is slower or faster
// than on the day still gets its answers in the recorded order. A record that begins with the PTC's
// bytes starts its clock when the terminal opens the line.
//
// Every byte the terminal sends is compared with the record's '>' bytes in order; the first byte
// that differs, or that does not come, ends the replay with its offset and time.
class Replay final
{
public:
    struct Options
    {
        // How long a byte the record says comes next is waited for, beyond its recorded delay.
        std::int64_t waitMs = 10000;
        // After the last run, how long the terminal is watched for bytes the record does not have.
        std::int64_t tailMs = 1000;
        // A record that begins with the PTC's bytes starts this long after the terminal opened the
        // line, once the terminal has set its port up (an open flushes what waits).
        std::int64_t leadMs = 100;
    };

    struct Result
    {
        enum class Outcome { Running, Matched, Differs, Stopped };
        Outcome outcome = Outcome::Running;
        std::uint64_t offset = 0;       // of the first difference among the '>' bytes, from 0
        std::int64_t recordTimeUs = 0;  // the record's time of the run that byte belongs to (or the last)
        std::int64_t replayTimeUs = 0;  // since the replay's clock started
        int expected = -1;              // the record's byte; -1: the record has no more
        int got = -1;                   // the terminal's byte; -1: none came
        std::uint64_t toPtcBytes = 0;   // '>' bytes that matched
        std::uint64_t fromPtcBytes = 0; // '<' bytes played
        // One line for a person.
        std::string text() const;
    };

    Replay(std::vector<RecordRun> runs, Options options);
    explicit Replay(std::vector<RecordRun> runs);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Opens the pseudo-terminal (with a symbolic link at linkPath when given) and starts playing.
    // Returns the slave's path; empty on failure, with the reason in error().
    std::string open(const std::string& linkPath = {});
    void stop();
    std::string error() const { return error_; }

    bool finished() const;
    // Waits until the replay has finished, at most ms; true when it has.
    bool waitFinished(std::int64_t ms);
    Result result() const;

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void takeBytes(const char* data, std::size_t size, Clock::time_point now);
    // Plays what is due; returns when the loop must look again (or max when only bytes can move it).
    Clock::time_point advance(Clock::time_point now);
    void finish(Result::Outcome outcome, int expected, int got, Clock::time_point now);
    void writePending();
    std::int64_t sinceStartUs(Clock::time_point now) const;
    std::int64_t runTimeOfByte(std::uint64_t offset) const;

    std::vector<RecordRun> runs_;
    Options options_;
    std::string expected_;                // every '>' byte, in order
    std::vector<std::uint64_t> cumEnd_;   // per run: '>' bytes up to its end
    std::vector<Clock::time_point> done_; // per run: when it was played or arrived in full

    int master_ = -1;
    int slave_ = -1;
    int notify_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string slavePath_;
    std::string linkPath_;
    std::string error_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};

    // loop thread only
    std::size_t next_ = 0;
    std::uint64_t received_ = 0;
    bool started_ = false;
    Clock::time_point start_{};
    Clock::time_point lastByte_{};
    std::string pendingOut_;

    mutable std::mutex mutex_;
    std::condition_variable finishedCv_;
    Result result_;
};

} // namespace ptcsim

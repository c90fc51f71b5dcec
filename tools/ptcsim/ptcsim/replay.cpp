// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <istream>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace ptcsim {

namespace {

// Replays a recorded serial session against a live terminal program and reports the first byte
// that deviates. parseRecord() turns text lines into runs, and the constructor joins the
// terminal's runs into one expected byte string. open() sets up a pseudo-terminal and starts a
// thread in run(), where advance() decides what is due, writePending() sends it and takeBytes()
// compares what comes back. The playing position belongs to that thread alone; the outcome is
// shared through result_ under mutex_, and finish() wakes those who wait for it. stop() must join
// the thread before the descriptors are closed.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string errorText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::string byteText(int byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Prints whole seconds and a six-digit fraction: 1000005 gives "1.000005 s". The zero padding
// matters, since without it the same value would read as 1.5 s. Meant for times that are not
// negative.
std::string secondsText(std::int64_t us)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld s", static_cast<long long>(us / 1000000),
                  static_cast<long long>(us % 1000000));
    return text;
}

} // namespace

// Parses line by line and stops at the first bad one. "1500 > 1B 40" becomes a run with timeUs
// 1500, toPtc true and the two bytes 0x1B and 0x40. On failure runs still holds the lines read
// before the bad one, so callers must look at the return value.
bool parseRecord(std::istream& in, std::vector<RecordRun>& runs, std::string& error)
{
    runs.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // loadRecord() opens the file in binary mode, so a CR LF line end leaves its CR here,
        // where it would fail as a hex digit.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        auto bad = [&](const char* why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        std::size_t pos = first;
        // Checked before the loop, which would otherwise accept zero digits and read a missing
        // time as 0. A sign is refused here as well.
        if (!std::isdigit(static_cast<unsigned char>(line[pos])))
            return bad("no time in microseconds");
        RecordRun run;
        while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
            // Tested before multiplying, because signed overflow is undefined. Up to this bound,
            // times ten plus nine still fits in 64 bits.
            if (run.timeUs > (INT64_MAX - 9) / 10)
                return bad("the time is too large");
            run.timeUs = run.timeUs * 10 + (line[pos++] - '0');
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size() || (line[pos] != '<' && line[pos] != '>'))
            return bad("no direction ('<' or '>')");
        run.toPtc = line[pos++] == '>';
        // Holds the first digit of a byte until its second arrives; -1 means none is waiting. For
        // "41", high becomes 4 and then 4 << 4 | 1 gives 0x41. Blanks are skipped even between the
        // two digits, so "4 1" is the same byte.
        int high = -1;
        for (; pos < line.size(); ++pos) {
            const char c = line[pos];
            if (c == ' ' || c == '\t')
                continue;
            const int value = hexValue(c);
            if (value < 0)
                return bad("not a hex digit among the bytes");
            if (high < 0) {
                high = value;
            } else {
                run.bytes += static_cast<char>(high << 4 | value);
                high = -1;
            }
        }
        if (high >= 0)
            return bad("an odd number of hex digits");
        if (run.bytes.empty())
            return bad("a run without bytes");
        runs.push_back(std::move(run));
    }
    if (runs.empty()) {
        error = "the record holds no runs";
        return false;
    }
    return true;
}

bool loadRecord(const std::string& path, std::vector<RecordRun>& runs, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!parseRecord(in, runs, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Three outcomes need just the byte counts; Differs leaves the switch and gets the detailed
// sentence below.
std::string Replay::Result::text() const
{
    const std::string counts = std::to_string(toPtcBytes) + " bytes to the PTC as recorded, " +
                               std::to_string(fromPtcBytes) + " bytes from it played";
    switch (outcome) {
    case Outcome::Running:
        return "replay running: " + counts;
    case Outcome::Stopped:
        return "replay stopped before its end: " + counts;
    case Outcome::Matched:
        return "no difference: " + counts;
    case Outcome::Differs:
        break;
    }
    std::string text = "first difference at offset " + std::to_string(offset) +
                       " of the bytes to the PTC (record time " + secondsText(recordTimeUs) + ", replay time " +
                       secondsText(replayTimeUs) + "): ";
    // A difference has -1 on at most one side: takeBytes() passes expected -1 for a surplus byte,
    // and advance() passes got -1 for one that did not come.
    if (expected < 0)
        text += "the record has no more, got " + byteText(got);
    else if (got < 0)
        text += "expected " + byteText(expected) + ", nothing came";
    else
        text += "expected " + byteText(expected) + ", got " + byteText(got);
    return text;
}

Replay::Replay(std::vector<RecordRun> runs) : Replay(std::move(runs), Options{}) {}

// cumEnd_ gets one entry per run, also for the PTC's runs, so it shares its index with runs_ and
// done_. Runs of 3 bytes to the PTC, 5 from it and 2 to it give 3, 3, 5, and expected_ holds 5
// bytes.
Replay::Replay(std::vector<RecordRun> runs, Options options) : runs_(std::move(runs)), options_(options)
{
    std::uint64_t cum = 0;
    for (const RecordRun& run : runs_) {
        if (run.toPtc) {
            expected_ += run.bytes;
            cum += run.bytes.size();
        }
        cumEnd_.push_back(cum);
    }
    done_.resize(runs_.size());
}

// A std::thread destroyed while still joinable ends the program, so the loop is stopped and joined
// first.
Replay::~Replay()
{
    stop();
}

std::string Replay::open(const std::string& linkPath)
{
    if (thread_.joinable()) {
        error_ = "already open";
        return {};
    }
    // The reason is built before stop() runs, so the close calls in stop() cannot change the errno
    // it reports.
    auto fail = [&](const std::string& why) {
        error_ = why;
        stop();
        return std::string();
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master_ < 0)
        return fail(errorText("posix_openpt"));
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
        return fail(errorText("pseudo-terminal"));
    // run() reads until nothing is left and writePending() writes until the line is full; on a
    // blocking descriptor either would hang the loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = name;
    // Our own descriptor keeps the line up while the terminal closes and opens its port, and the
    // line is raw before the terminal comes: nothing played is echoed back as if it were sent.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0)
        return fail(errorText("open slave"));
    termios tio{};
    if (tcgetattr(slave_, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tcsetattr(slave_, TCSANOW, &tio);
    }
    // The terminal's open of the line starts the clock of a record that begins with the PTC's bytes.
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch is added after our own open of the slave above, so that open is not taken for the
    // terminal's. Without a watch the clock starts at the terminal's first byte instead.
    if (notify_ >= 0)
        inotify_add_watch(notify_, name, IN_OPEN);
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return fail(errorText("pipe"));
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    if (!linkPath.empty()) {
        struct stat info
        {
        };
        // lstat looks at the link itself, so a link whose target is gone is found and replaced
        // too, while a real file at that path is left alone.
        if (lstat(linkPath.c_str(), &info) == 0) {
            if (!S_ISLNK(info.st_mode))
                return fail(linkPath + " exists and is not a symbolic link");
            ::unlink(linkPath.c_str());
        }
        if (symlink(name, linkPath.c_str()) != 0)
            return fail(errorText("symlink"));
        linkPath_ = linkPath;
    }
    stopping_ = false;
    // Started last, since the loop uses the descriptors from its first pass on.
    thread_ = std::thread([this] { run(); });
    return slavePath_;
}

// Can be called repeatedly and after a failed open(): each step checks whether there is anything
// to undo.
void Replay::stop()
{
    stopping_ = true;
    // stopping_ is set before this byte is written, so the loop, which may sleep in poll without a
    // timeout, finds the flag set when it wakes.
    if (wakeWrite_ >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
    }
    if (thread_.joinable())
        thread_.join();
    {
        std::lock_guard lock(mutex_);
        // An outcome the loop has already reached is kept. A replay that has no master open stays
        // Running.
        if (result_.outcome == Result::Outcome::Running && master_ >= 0) {
            result_.outcome = Result::Outcome::Stopped;
            finishedCv_.notify_all();
        }
    }
    for (int* fd : {&master_, &slave_, &notify_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (!linkPath_.empty()) {
        char target[256];
        const ssize_t n = readlink(linkPath_.c_str(), target, sizeof target - 1);
        // The link is removed only while it still points to our slave; another program may have
        // replaced it since.
        if (n > 0 && std::string(target, size_t(n)) == slavePath_)
            ::unlink(linkPath_.c_str());
        linkPath_.clear();
    }
}

bool Replay::finished() const
{
    std::lock_guard lock(mutex_);
    return result_.outcome != Result::Outcome::Running;
}

// The predicate covers a replay that finished before the call as well as spurious wakeups.
bool Replay::waitFinished(std::int64_t ms)
{
    std::unique_lock lock(mutex_);
    return finishedCv_.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return result_.outcome != Result::Outcome::Running; });
}

Replay::Result Replay::result() const
{
    std::lock_guard lock(mutex_);
    return result_;
}

std::int64_t Replay::sinceStartUs(Clock::time_point now) const
{
    if (!started_)
        return 0;
    return std::chrono::duration_cast<std::chrono::microseconds>(now - start_).count();
}

// Finds the first run towards the PTC whose end lies beyond offset. With 3 bytes at time 1000 and
// 2 more at 5000, offset 2 gives 1000 and offset 3 gives 5000. Without such runs the result is 0.
std::int64_t Replay::runTimeOfByte(std::uint64_t offset) const
{
    // A byte beyond the record's bytes goes with the record's last run towards the PTC.
    std::int64_t last = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (!runs_[i].toPtc)
            continue;
        if (offset < cumEnd_[i])
            return runs_[i].timeUs;
        last = runs_[i].timeUs;
    }
    return last;
}

// The first outcome wins; later calls change nothing. Takes mutex_ itself, so callers must not
// hold it. received_ counts the matched bytes and is therefore also the offset of the first one
// that failed.
void Replay::finish(Result::Outcome outcome, int expected, int got, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    if (result_.outcome != Result::Outcome::Running)
        return;
    result_.outcome = outcome;
    result_.offset = received_;
    result_.recordTimeUs = runTimeOfByte(received_);
    result_.replayTimeUs = sinceStartUs(now);
    result_.expected = expected;
    result_.got = got;
    finishedCv_.notify_all();
}

void Replay::takeBytes(const char* data, std::size_t size, Clock::time_point now)
{
    // Covers a terminal whose open was not noticed: its first byte starts the clock.
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    lastByte_ = now;
    for (std::size_t i = 0; i < size; ++i) {
        // Through unsigned char a byte 0xFF becomes 255; as a negative char it could be mistaken
        // for the -1 that means no byte.
        const int got = static_cast<unsigned char>(data[i]);
        if (received_ >= expected_.size()) {
            finish(Result::Outcome::Differs, -1, got, now);
            return;
        }
        const int expected = static_cast<unsigned char>(expected_[received_]);
        if (got != expected) {
            finish(Result::Outcome::Differs, expected, got, now);
            return;
        }
        ++received_;
    }
    std::lock_guard lock(mutex_);
    result_.toPtcBytes = received_;
}

// Walks the runs from next_ as far as time and received bytes allow, and returns when it wants to
// be called again. max() means there is no deadline: only a byte, the terminal's open or stop()
// moves things on.
Replay::Clock::time_point Replay::advance(Clock::time_point now)
{
    auto delayAfter = [this](std::size_t i) {
        // Only the distance between neighbouring runs counts, so a record may start at any time
        // value. Times that go backwards give a delay of 0.
        const std::int64_t us = i == 0 ? 0 : runs_[i].timeUs - runs_[i - 1].timeUs;
        return std::chrono::microseconds(std::max<std::int64_t>(0, us));
    };
    while (next_ < runs_.size()) {
        const RecordRun& run = runs_[next_];
        if (run.toPtc) {
            if (received_ < cumEnd_[next_]) {
                // Waiting for the terminal; a byte that does not come is a difference too.
                if (!started_)
                    return Clock::time_point::max();
                // Each byte that arrives moves the anchor, so a slow but steady terminal does not
                // time out. With a recorded delay of 50 ms and waitMs 10000, the deadline is 10.05
                // s after the anchor.
                const Clock::time_point anchor = std::max(next_ == 0 ? start_ : done_[next_ - 1], lastByte_);
                const Clock::time_point deadline =
                    anchor + delayAfter(next_) + std::chrono::milliseconds(options_.waitMs);
                if (now >= deadline) {
                    finish(Result::Outcome::Differs, static_cast<unsigned char>(expected_[received_]), -1, now);
                    return Clock::time_point::max();
                }
                return deadline;
            }
            done_[next_++] = now;
            continue;
        }
        if (next_ == 0 && !started_)
            return Clock::time_point::max();
        const Clock::time_point due =
            (next_ == 0 ? start_ + std::chrono::milliseconds(options_.leadMs) : done_[next_ - 1]) + delayAfter(next_);
        if (now < due)
            return due;
        pendingOut_ += run.bytes;
        // Stores the planned time, not now, so late wakeups do not add up. If a run due at 100 ms
        // goes out at 103, one recorded 20 ms later is still due at 120.
        done_[next_++] = due;
        std::lock_guard lock(mutex_);
        result_.fromPtcBytes += run.bytes.size();
    }
    // Every run done: a byte more from the terminal within the tail is a difference.
    const Clock::time_point end =
        std::max(runs_.empty() ? now : done_.back(), lastByte_) + std::chrono::milliseconds(options_.tailMs);
    // Bytes still queued for the terminal keep the replay open, so a match is not reported before
    // the last of them has been written.
    if (now >= end && pendingOut_.empty()) {
        finish(Result::Outcome::Matched, -1, -1, now);
        return Clock::time_point::max();
    }
    return end;
}

// Writes as much as the line takes and keeps the rest at the front, so the order holds across
// partial writes.
void Replay::writePending()
{
    while (!pendingOut_.empty()) {
        const ssize_t n = ::write(master_, pendingOut_.data(), pendingOut_.size());
        if (n > 0) {
            pendingOut_.erase(0, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // full: the loop waits for room
    }
}

// Each pass plays what is due, sleeps until the next deadline or event, then takes in what
// arrived. The wake pipe is not drained, because stop() is its only writer and the loop ends on
// that byte.
void Replay::run()
{
    char buffer[4096];
    while (!stopping_ && !finished()) {
        Clock::time_point now = Clock::now();
        const Clock::time_point wakeAt = advance(now);
        writePending();
        if (finished())
            break;
        int timeout = -1;
        if (wakeAt != Clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(wakeAt - now).count();
            // Rounded up to whole milliseconds: 1500 us waits 2 ms. Rounding down would wake too
            // early and spin with a timeout of 0. The cap of 60000 keeps the value within an int;
            // an early wake just computes the deadline again.
            timeout = left <= 0 ? 0 : int(std::min<std::int64_t>((left + 999) / 1000, 60000));
        }
        // POLLOUT is asked for only with bytes waiting; a line with room is always writable, and
        // poll would return at once.
        pollfd fds[3] = {{master_, short(POLLIN | (pendingOut_.empty() ? 0 : POLLOUT)), 0},
                         {wakeRead_, POLLIN, 0},
                         {notify_, POLLIN, 0}};
        const int ready = ::poll(fds, notify_ >= 0 ? 3 : 2, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        now = Clock::now();
        if (notify_ >= 0 && (fds[2].revents & POLLIN)) {
            alignas(inotify_event) char events[1024];
            // Drained completely so that old events do not wake the next poll. Only the first open
            // starts the clock.
            while (::read(notify_, events, sizeof events) > 0) {
            }
            if (!started_) {
                started_ = true;
                start_ = now;
            }
        }
        if (fds[0].revents & POLLIN) {
            for (;;) {
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                takeBytes(buffer, size_t(n), now);
                if (finished())
                    break;
            }
        }
    }
}

} // namespace ptcsim

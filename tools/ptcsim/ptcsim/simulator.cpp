// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace ptcsim {

namespace {

// settle() sends this through the simulator's own slave descriptor; bytes on a pseudo-terminal keep
// their order, so when the marker arrives at the master everything written before it has arrived too.
// Its first byte occurs only once in it, which keeps the matching simple.
constexpr std::string_view kMarker("\xFF\x01\x02ptcsim-settle\x03\x04", 18);

// Uses the steady clock, so a change of the system time cannot make the PTC's time jump in run().
std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setCloseOnExec(int fd)
{
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::string errorText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

Simulator::Simulator() : Simulator(Options{}) {}

// Members are initialised in the order of their declaration, so options_ must be declared before
// ptc_, which is built from it. The values for Ptc::Config go by position.
Simulator::Simulator(Options options)
    : options_(std::move(options)), ptc_(Ptc::Config{options_.model, options_.demo, options_.cps, options_.hostFaults,
                                                     options_.hostChatter, options_.streamRate, options_.streamChunk})
{
}

Simulator::~Simulator()
{
    stop();
}

// Sets up the line, the wake pipe and the log before the thread starts, since the loop uses them
// without further checks. While the thread exists a second call is refused, even if the line has
// been closed; comeBack() is the way to reopen that.
std::string Simulator::open(const std::string& linkPath)
{
    if (thread_.joinable()) {
        error_ = "already open";
        return {};
    }
    error_.clear();
    if (!openLine(linkPath))
        return {};

    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        error_ = errorText("pipe");
        stop();
        return {};
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];

    if (!options_.logPath.empty()) {
        if (log_.open(options_.logPath))
            log_.note("simulator on " + slavePath_ + ", model " + modelName(options_.model));
    }

    stopping_ = false;
    lineClosed_ = false;
    // Set just before the loop starts, so its first tick passes on only the time since this moment
    // and not the whole value of the clock.
    lastTickMs_ = nowMs();
    thread_ = std::thread(&Simulator::run, this);
    return slavePath_;
}

// The thread is joined before its descriptors are closed. The link goes after that, while
// linkPath_ still names it. A second call finds nothing left to undo.
void Simulator::stop()
{
    if (thread_.joinable()) {
        stopping_ = true;
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
        thread_.join();
    }
    closeLine();
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0)
        ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    removeOwnLink();
    linkPath_.clear();
}

// Used by open() and, on the loop thread, by comeBack(). A failure leaves the reason in error_ and
// closes what was opened so far.
bool Simulator::openLine(const std::string& linkPath)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error_ = errorText("posix_openpt");
        return false;
    }
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        error_ = errorText("pseudo-terminal");
        closeLine();
        return false;
    }
    setCloseOnExec(master_);
    // readMaster() and flushOutput() both run until the kernel has no more bytes or no more room,
    // which would block the loop on an ordinary descriptor.
    setNonBlocking(master_);
    slavePath_ = name;

    // Our own slave descriptor keeps the line up while the computer closes and reopens its port.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        error_ = errorText("open slave");
        closeLine();
        return false;
    }
    termios tio{};
    if (tcgetattr(slave_, &tio) == 0) {
        // Raw mode keeps the line from echoing the PTC's output back to the master, where it would
        // count as input from the computer. A pseudo-terminal does not pace bytes by the speed set
        // here.
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&tio, B57600);
        cfsetospeed(&tio, B57600);
        tcsetattr(slave_, TCSANOW, &tio);
    }

    if (!linkPath.empty()) {
        struct stat info
        {
        };
        // lstat sees the link itself, so one left pointing to a slave that is gone is replaced, as
        // happens when comeBack() follows closeMaster().
        if (lstat(linkPath.c_str(), &info) == 0) {
            if (!S_ISLNK(info.st_mode)) {
                error_ = linkPath + " exists and is not a symbolic link";
                closeLine();
                return false;
            }
            ::unlink(linkPath.c_str());
        }
        if (symlink(name, linkPath.c_str()) != 0) {
            error_ = errorText("symlink");
            closeLine();
            return false;
        }
        linkPath_ = linkPath;
    }

    {
        std::lock_guard lock(mutex_);
        lineClosed_ = false;
    }
    return true;
}

// Takes slaveWriteMutex_ before mutex_, the same order as settle(); the reverse could deadlock.
// Holding the first means no marker is being written while the descriptor closes. Setting settled_
// and lineClosed_ releases callers that wait for a marker which can no longer arrive.
void Simulator::closeLine()
{
    std::lock_guard writeLock(slaveWriteMutex_);
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
    std::lock_guard lock(mutex_);
    lineClosed_ = true;
    settled_ = settleRequested_;
    done_.notify_all();
}

// ---- the computer's side of the API ------------------------------------------------------------

std::string Simulator::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

// Swaps under one lock, so no byte arriving between the copy and the clearing is lost or returned
// twice.
std::string Simulator::takeReceived()
{
    std::lock_guard lock(mutex_);
    std::string bytes;
    bytes.swap(received_);
    return bytes;
}

void Simulator::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

// Blocks until the loop has handled what was written to the line before the call and has put the
// PTC's answers on the line as far as it accepts them. Returns at once when no loop runs or the
// line is closed. Must not be called on the loop thread, which would wait for itself.
void Simulator::settle()
{
    if (!thread_.joinable())
        return;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        if (lineClosed_)
            return;
        ticket = ++settleRequested_;
    }
    // Counted before the first marker byte is written. feed() looks for markers only while some
    // are outstanding, and would otherwise pass a quick one to the PTC as data.
    markersOutstanding_++;
    {
        std::lock_guard writeLock(slaveWriteMutex_);
        std::size_t done = 0;
        // The slave is non-blocking, so a full line gives EAGAIN. The poll waits up to 10 ms for
        // the loop to make room, and the write goes on from the byte where it stopped.
        while (slave_ >= 0 && done < kMarker.size()) {
            ssize_t n = ::write(slave_, kMarker.data() + done, kMarker.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p{slave_, POLLOUT, 0};
                poll(&p, 1, 10);
            } else {
                break;
            }
        }
        if (done < kMarker.size()) {
            markersOutstanding_--;
            std::lock_guard lock(mutex_);
            // Gives the ticket up, so that nobody waits for a marker that was not sent in full.
            settled_ = std::max(settled_, ticket);
            return;
        }
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return settled_ >= ticket || lineClosed_; });
}

// Moves the PTC's clock on the loop thread and returns once the output this caused has been
// flushed. Without options_.realTimeClock the loop passes no time to the PTC by itself.
void Simulator::advance(std::int64_t ms)
{
    runInLoop([&] { ptc_.advance(ms); });
}

void Simulator::inject(std::string_view bytes)
{
    std::string copy(bytes);
    // Marked urgent, so flushOutput() sends it even while the computer holds the output, ahead of
    // ordinary pieces that have to wait.
    runInLoop([&] { pending_.push_back(OutPiece{copy, true}); });
}

// Closes the line but leaves the symbolic link in place, unlike vanish(). Queued output is dropped
// so that it does not turn up on a line opened later.
void Simulator::closeMaster()
{
    runInLoop([&] {
        pending_.clear();
        closeLine();
        log_.note("master closed");
    });
    if (!thread_.joinable())
        closeLine();
}

// linkPath_ keeps its value when the link is removed, so comeBack() can create the link again
// under the same name.
void Simulator::vanish()
{
    runInLoop([&] {
        if (master_ < 0 && slave_ < 0)
            return;
        pending_.clear();
        closeLine();
        // A pulled adapter takes its by-id name along.
        removeOwnLink();
        log_.note("line vanished");
    });
}

// Returns the present path if the line is still up, otherwise opens a new pseudo-terminal, whose
// path may differ from the old one. An empty result means that opening failed.
std::string Simulator::comeBack()
{
    std::string path;
    runInLoop([&] {
        if (master_ >= 0) {
            path = slavePath_;
            return;
        }
        if (openLine(linkPath_)) {
            path = slavePath_;
            log_.note("line back on " + slavePath_);
        }
    });
    return path;
}

bool Simulator::isLineUp() const
{
    std::lock_guard lock(mutex_);
    return !lineClosed_;
}

void Simulator::removeOwnLink()
{
    if (linkPath_.empty())
        return;
    // Only our own link: another simulator may have taken the name meanwhile.
    char target[256];
    // readlink does not terminate the text, so the comparison uses the returned length.
    ssize_t n = readlink(linkPath_.c_str(), target, sizeof target - 1);
    if (n >= 0 && std::string_view(target, static_cast<std::size_t>(n)) == slavePath_)
        ::unlink(linkPath_.c_str());
}

void Simulator::setHoldXoff(bool hold)
{
    runInLoop([&] { ptc_.holdComputer(hold); });
}

void Simulator::setModel(Model model)
{
    runInLoop([&] { ptc_.setModel(model); });
}

Model Simulator::model()
{
    Model result = Model::Pro;
    runInLoop([&] { result = ptc_.model(); });
    return result;
}

std::uint8_t Simulator::statusByte()
{
    std::uint8_t result = 0;
    runInLoop([&] { result = ptc_.statusByte(); });
    return result;
}

std::size_t Simulator::transmitBuffered()
{
    std::size_t result = 0;
    runInLoop([&] { result = ptc_.transmitBuffered(); });
    return result;
}

// Adds up the three places where a byte can wait on its way to the computer: in the PTC, in
// pending_ and in the slave's input queue. With 100, 40 and 60 bytes there, unread is 200. Taken
// in one task, so the loop moves nothing between the readings.
Simulator::StreamCounts Simulator::streamCounts()
{
    StreamCounts counts;
    runInLoop([&] {
        counts.made = ptc_.streamMade();
        counts.unread = ptc_.hostDataWaiting();
        counts.hostMode = ptc_.inHostMode();
        for (const OutPiece& piece : pending_)
            counts.unread += piece.bytes.size();
        int waiting = 0;
        if (slave_ >= 0 && ioctl(slave_, FIONREAD, &waiting) == 0 && waiting > 0)
            counts.unread += static_cast<std::uint64_t>(waiting);
    });
    return counts;
}

bool Simulator::inHostMode()
{
    bool result = false;
    runInLoop([&] { result = ptc_.inHostMode(); });
    return result;
}

// Does nothing when hostSide() gives no host. The other host calls check this too and then return
// their initial value, such as -1 from packetStationCalls().
void Simulator::hostStationSays(std::string_view bytes)
{
    const std::string text(bytes);
    runInLoop([&] {
        if (HostSide* host = ptc_.hostSide())
            host->stationSays(text);
    });
}

std::string Simulator::hostOnAir()
{
    std::string result;
    runInLoop([&] {
        if (HostSide* host = ptc_.hostSide())
            result = host->onAir();
    });
    return result;
}

void Simulator::setHostFaults(HostSide::Faults faults)
{
    runInLoop([&] {
        if (HostSide* host = ptc_.hostSide())
            host->setFaults(faults);
    });
}

int Simulator::packetStationCalls()
{
    int channel = -1;
    runInLoop([&] {
        if (HostSide* host = ptc_.hostSide())
            channel = host->packetStationCalls();
    });
    return channel;
}

std::string Simulator::packetReceived(int channel)
{
    std::string received;
    runInLoop([&] {
        if (HostSide* host = ptc_.hostSide())
            received = host->packetReceived(channel);
    });
    return received;
}

// Runs the task on the loop thread and waits for it, so ptc_ and pending_ are touched by one
// thread only. The wait is also what lets callers capture their locals by reference. Without a
// thread the task runs directly. A task must not call this again: the loop would wait for itself.
void Simulator::runInLoop(const std::function<void()>& task)
{
    if (!thread_.joinable()) {
        task();
        return;
    }
    std::unique_lock lock(mutex_);
    tasks_.push_back(task);
    // Tasks run in queue order, so a count is enough: the fifth task queued is done once
    // tasksDone_ reaches 5. Pushing and counting under one lock keeps the two in step.
    std::uint64_t ticket = ++tasksQueued_;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
    done_.wait(lock, [&] { return tasksDone_ >= ticket; });
}

// ---- the loop ----------------------------------------------------------------------------------

void Simulator::run()
{
    while (!stopping_) {
        pollfd fds[2]{};
        fds[0] = {wakeRead_, POLLIN, 0};
        nfds_t count = 1;
        if (master_ >= 0) {
            bool writable = false;
            for (const OutPiece& piece : pending_)
                writable = writable || piece.urgent || !ptc_.outputHeld();
            fds[1] = {master_, static_cast<short>(POLLIN | (writable ? POLLOUT : 0)), 0};
            count = 2;
        }
        int timeout = options_.realTimeClock ? 20 : -1;
        // On the wall clock the streaming station's pieces go out each at its own time, not in bursts.
        if (options_.realTimeClock && options_.streamRate > 0)
            timeout = std::clamp(options_.streamChunk * 1000 / options_.streamRate, 1, timeout);
        int ready = poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (count == 2 && (fds[1].revents & POLLIN))
            readMaster();
        if (options_.realTimeClock) {
            std::int64_t now = nowMs();
            if (now > lastTickMs_) {
                ptc_.advance(now - lastTickMs_);
                lastTickMs_ = now;
            }
        }
        collectOutput();
        // What the PTC says while its line is gone reaches nobody.
        if (master_ < 0)
            pending_.clear();
        flushOutput();

        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty())
                    break;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // Runs without mutex_, since tasks such as vanish() reach closeLine(), which locks it.
            task();
            collectOutput();
            flushOutput();
            // The count goes up only after the task's output has landed, so a caller that returns
            // from runInLoop() can read it from the slave straight away, as far as there was room.
            waitLanded();
            std::lock_guard lock(mutex_);
            ++tasksDone_;
            done_.notify_all();
        }
    }
    // Nobody may stay blocked on a loop that is gone.
    std::lock_guard lock(mutex_);
    // Raises both counters to their last ticket, so callers in runInLoop() and settle() stop
    // waiting, even though tasks still queued are dropped without running.
    tasksDone_ = tasksQueued_;
    tasks_.clear();
    settled_ = settleRequested_;
    done_.notify_all();
}

void Simulator::readMaster()
{
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
}

// Takes settle() markers out of the computer's bytes and hands the rest to the PTC. A marker can
// be split over two reads, so its beginning stays in held_ until the next call.
void Simulator::feed(std::string_view data)
{
    std::string clean;
    std::uint64_t seen = 0;
    // The usual case: with no marker on its way the data is passed on whole, even if it happens to
    // contain marker bytes.
    if (markersOutstanding_ == 0 && held_.empty()) {
        clean.assign(data);
    } else {
        for (char c : data) {
            if (held_.empty() && c != kMarker[0]) {
                clean += c;
                continue;
            }
            held_ += c;
            // held_ grows as long as it is a prefix of the marker. FF 01 41 fails at the third
            // byte, and all three go on as data.
            if (kMarker.substr(0, held_.size()) == held_) {
                if (held_.size() == kMarker.size()) {
                    ++seen;
                    held_.clear();
                    markersOutstanding_--;
                }
                continue;
            }
            // The failing byte may itself begin a marker. After FF FF the first FF is data and the
            // second starts a new match; dropping it would miss a marker that follows a plain FF.
            if (held_.back() == kMarker[0]) {
                clean.append(held_, 0, held_.size() - 1);
                held_.assign(1, kMarker[0]);
            } else {
                clean += held_;
                held_.clear();
            }
        }
        // With no marker outstanding, a held beginning cannot be completed by one, so it is
        // released as data and does not wait for more input.
        if (markersOutstanding_ == 0 && !held_.empty()) {
            clean += held_;
            held_.clear();
        }
    }
    if (!clean.empty()) {
        {
            std::lock_guard lock(mutex_);
            received_ += clean;
        }
        log_.write("PC  -> PTC", clean);
        ptc_.input(clean);
    }
    // settle() is released last: the PTC has taken the bytes by now, and its answers must be
    // flushed and landed before the caller looks for them.
    if (seen) {
        markersSeen_ += seen;
        collectOutput();
        flushOutput();
        waitLanded();
        publishSettled();
    }
}

void Simulator::publishSettled()
{
    std::lock_guard lock(mutex_);
    // max keeps settled_ from going back when settle() or closeLine() has already moved it ahead
    // of the markers seen.
    settled_ = std::max(settled_, markersSeen_);
    done_.notify_all();
}

void Simulator::collectOutput()
{
    for (OutPiece& piece : ptc_.takeOutput())
        pending_.push_back(std::move(piece));
}

// Sends pieces from the front until the line is full or the queue is empty. A piece written in
// part stays in its place with the rest of its bytes.
void Simulator::flushOutput()
{
    while (master_ >= 0 && !pending_.empty()) {
        // While the computer holds us, only urgent bytes may pass; the rest keeps its order.
        auto it = pending_.begin();
        // Asked again for every piece, and the search starts at the front each time, so urgent
        // pieces keep their order among themselves.
        if (ptc_.outputHeld()) {
            while (it != pending_.end() && !it->urgent)
                ++it;
            if (it == pending_.end())
                return;
        }
        ssize_t n = ::write(master_, it->bytes.data(), it->bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: the computer's input is full; poll tells us when it has room
        }
        std::size_t written = static_cast<std::size_t>(n);
        log_.write("PTC -> PC ", std::string_view(it->bytes).substr(0, written));
        // Remembers that bytes are on their way, so waitLanded() returns at once when nothing was
        // written since its last wait.
        wroteSinceLanded_ = wroteSinceLanded_ || written > 0;
        if (written == it->bytes.size())
            pending_.erase(it);
        else
            it->bytes.erase(0, written);
    }
}

void Simulator::waitLanded()
{
    // Bytes written to the master reach the slave's input a moment later, through the kernel's
    // work queue. A poll on the slave with nothing readable makes the kernel finish that work; when
    // something is readable already, we wait until its count stops growing.
    if (!wroteSinceLanded_ || slave_ < 0)
        return;
    wroteSinceLanded_ = false;
    int last = -1;
    int stable = 0;
    // Needs three repeats of the same count: 0, 5, 5, 5, 5 ends after the fifth reading. The limit
    // of 400 rounds, about 120 ms of sleep, keeps a count that goes on changing from holding up
    // the loop.
    for (int round = 0; round < 400 && stable < 3; ++round) {
        pollfd p{slave_, POLLIN, 0};
        poll(&p, 1, 0);
        int waiting = 0;
        if (ioctl(slave_, FIONREAD, &waiting) != 0)
            return;
        stable = waiting == last ? stable + 1 : 0;
        last = waiting;
        if (stable < 3)
            usleep(300);
    }
}

} // namespace ptcsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ptcsim/model.h"
#include "ptcsim/ptc.h"
#include "ptcsim/tracelog.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace ptcsim {

// A simulated PTC on a pseudo-terminal. The computer side opens slavePath() like a serial port; the
// simulator answers from its own thread, so it keeps talking while the computer's thread blocks.
//
// The simulator keeps a descriptor of its own on the slave, so the computer may close the port and
// open it again without hanging up the line.
//
// With the manual clock (the default) simulated time moves only through advance(); settle() waits
// until everything the computer wrote so far has been read and answered and the answer is readable on
// the slave, which lets a test replace a timed wait by an exact one.
class Simulator final
{
public:
    struct Options
    {
        Model model = Model::Pro;
        bool demo = false;
        int cps = 20;
        std::string logPath;         // readable trace of the line; empty: none
        bool realTimeClock = false;  // true: time runs by the wall clock (the program)
        HostSide::Faults hostFaults; // the line's faults while in host mode
        bool hostChatter = true;     // host mode's monitor lines and packet stations calling in
        int streamRate = 0;          // the streaming station's bytes a second (see Ptc::Config); 0: none
        int streamChunk = 16;        // and the bytes of each of its pieces
    };

    // The streaming station's bytes so far, and how many of them the computer has not read yet: in
    // the PTC's queue for the line or for host mode's polls, or in the line's own buffer.
    struct StreamCounts
    {
        std::uint64_t made = 0;
        std::uint64_t unread = 0;
        bool hostMode = false;
    };

    Simulator();
    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal and starts answering. With a link path a symbolic link to the slave
    // is made there (an old symbolic link is replaced; any other file is left alone and fails).
    // Returns the slave's path; empty on failure, with the reason in error().
    std::string open(const std::string& linkPath = {});
    // Ends the thread, closes the line and removes the symbolic link. Also done by the destructor.
    void stop();

    std::string slavePath() const { return slavePath_; }
    std::string error() const { return error_; }
    bool isRunning() const { return thread_.joinable(); }

    // Every byte the computer sent, exactly as sent.
    std::string received() const;
    std::string takeReceived();
    void clearReceived();

    void settle();
    void advance(std::int64_t ms);
    // Raw bytes for the computer, past the simulated PTC and past an XOFF of the computer.
    void inject(std::string_view bytes);
    // The device vanishes: the master side closes and the computer's port sees a hang-up.
    void closeMaster();
    // The line vanishes as a pulled USB adapter does: the pseudo-terminal goes away with its
    // symbolic link, and the computer's port sees a hang-up. The PTC keeps its state (a link stays
    // up, the other station goes on) but what it says meanwhile is lost.
    void vanish();
    // The line comes back on a new pseudo-terminal (its number may differ) and the symbolic link is
    // made again. Returns the new slave's path; empty on failure.
    std::string comeBack();
    bool isLineUp() const;
    // Stop the computer with XOFF as if the transmit buffer were full; false sends the XON.
    void setHoldXoff(bool hold);

    void setModel(Model model);
    Model model();
    std::uint8_t statusByte();
    std::size_t transmitBuffered();
    StreamCounts streamCounts();
    // Between ESC JHOST4 CR and JHOST0.
    bool inHostMode();
    // In host mode: the station on the PACTOR channel says this; its link is up with the call given
    // (nothing happens in terminal mode).
    void hostStationSays(std::string_view bytes);
    // In host mode: what the station got on air; the line's faults from now on.
    std::string hostOnAir();
    void setHostFaults(HostSide::Faults faults);
    // In host mode a packet station connects on the first free packet channel at once, as if its
    // time had come: the channel, or -1 when none is free or the PTC is not in host mode.
    int packetStationCalls();
    // What a packet channel's station got from the computer in host mode, in order.
    std::string packetReceived(int channel);

private:
    void run();
    void runInLoop(const std::function<void()>& task);
    void readMaster();
    void feed(std::string_view data);
    void collectOutput();
    void flushOutput();
    void waitLanded();
    void publishSettled();
    bool openLine(const std::string& linkPath);
    void closeLine();
    void removeOwnLink();

    Options options_;
    Ptc ptc_;
    TraceLog log_;

    int master_ = -1;
    int slave_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string slavePath_;
    std::string linkPath_;
    std::string error_;

    std::thread thread_;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::function<void()>> tasks_;
    std::uint64_t tasksQueued_ = 0;
    std::uint64_t tasksDone_ = 0;
    std::uint64_t settleRequested_ = 0;
    std::uint64_t settled_ = 0;
    bool lineClosed_ = false;
    std::string received_;

    std::mutex slaveWriteMutex_;
    std::atomic<int> markersOutstanding_{0};

    // loop thread only
    std::deque<OutPiece> pending_;
    std::string held_;
    std::uint64_t markersSeen_ = 0;
    bool wroteSinceLanded_ = false;
    std::int64_t lastTickMs_ = 0;
};

} // namespace ptcsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ptcsim/stream.h"

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <string_view>

namespace ptcsim {

// The PTC's side of CRC host mode (after ESC JHOST4 CR), without any I/O: the computer's frames go
// in, the PTC's reactions come out, one for each frame, and simulated time moves only through
// advance(). It answers the channel list (255), the status channel (254), a station on the PACTOR
// channel that echoes what it gets and may talk on its own, packet stations on the other channels
// (connected with C, echoing what they get, calling in on their own now and then), and monitor lines
// on channel 0. JHOST0 ends it: finished() then says the terminal mode is back.
class HostSide final
{
public:
    // A fault on the line, each frame either way by chance: 0 is never.
    struct Faults
    {
        unsigned damageOneIn = 0;
        unsigned dropOneIn = 0;
        std::uint32_t seed = 1;
    };

    struct Config
    {
        int pactorChannel = 4;
        int cps = 0;               // characters per second on air; 0: sent at once
        int connectMs = 1500;      // from C to CONNECTED
        bool echo = true;          // the station sends back what it got
        int talkEveryMs = 0;       // the station says a line this often while connected; 0: never
        bool listen = true;        // PACTOR listen mode, as the terminal mode left it
        int monitorEveryMs = 0;    // a monitored packet this often on channel 0; 0: never
        int packetCallEveryMs = 0; // a packet station connects on a free channel this often; 0: never
        int packetConnectMs = 800; // from C on a packet channel to CONNECTED
        Faults faults;
        // The PACTOR channel's station streams this text and is connected from the start; it
        // announces itself unless the link was up before host mode began. Not owned.
        Stream* stream = nullptr;
        bool streamLinkUp = false;
    };

    struct Counts
    {
        unsigned framesIn = 0;
        unsigned damagedIn = 0;
        unsigned droppedIn = 0;
        unsigned requests = 0; // request packets sent for a damaged frame
        unsigned repeats = 0;  // reactions sent again for a repeated frame
        unsigned framesOut = 0;
        unsigned damagedOut = 0;
        unsigned droppedOut = 0;
        std::size_t mostUnsent = 0; // info frames of the PACTOR channel waiting to go on air, at most
    };

    explicit HostSide(Config config);

    // The bytes it took: after JHOST0 the rest is the terminal mode's.
    std::size_t input(std::string_view bytes);
    void advance(std::int64_t ms);
    std::string takeOutput();
    bool finished() const { return finished_; }

    // What the station got on air on the PACTOR channel, in order.
    const std::string& onAir() const { return onAir_; }
    bool connected() const { return connected_; }
    // The PACTOR channel's link is the streaming station's.
    bool streamConnected() const { return connected_ && streaming_; }
    // The PACTOR channel's data not yet fetched by the computer.
    std::size_t dataWaiting() const;
    const Counts& counts() const { return counts_; }
    void setFaults(Faults faults);
    // The station says something (for a test or the demo).
    void stationSays(std::string_view bytes);

    // A packet channel's station: connected, and what it got from the computer in order.
    bool packetConnected(int channel) const;
    std::string packetReceived(int channel) const;
    // A packet station connects on the first free channel as if its time had come: the channel, or
    // -1 when none is free.
    int packetStationCalls();

private:
    struct Item
    {
        std::uint8_t code;
        std::string bytes;
    };
    struct Reaction
    {
        std::uint8_t channel = 0;
        std::uint8_t code = 0;
        std::string info;
    };

    void frameByte(std::uint8_t byte);
    void frameDone();
    void startFrame();
    Reaction react(std::uint8_t channel, bool command, const std::string& info);
    Reaction command(std::uint8_t channel, const std::string& text);
    Reaction poll(std::uint8_t channel, const std::string& argument);
    void sendReaction(const Reaction& reaction);
    void queue(int channel, std::uint8_t code, std::string_view bytes);
    void connect(const std::string& call);
    void disconnect();
    bool packetChannel(int channel) const;
    Reaction packetCommand(std::uint8_t channel, const std::string& line, const std::string& argument);
    void packetConnects(int channel, const std::string& call, const std::string& via);
    void stepPackets(std::int64_t ms);
    void stepMonitor(std::int64_t ms);
    std::string statusBytes() const;
    bool chance(unsigned oneIn);

    Config config_;
    Counts counts_;
    std::mt19937 random_;
    std::string out_;
    bool finished_ = false;

    // reading the computer's frames
    enum class Read { Hunt, Channel, Code, Count, Info, CrcLow, CrcHigh };
    Read read_ = Read::Hunt;
    bool afterFlag_ = false;
    std::string frame_; // channel, code, count, info, CRC: as sent, without stuffing
    std::size_t left_ = 0;

    // the packet counter
    bool haveCounter_ = false;
    bool counter_ = false;
    Reaction last_;

    // channels
    std::map<int, std::deque<Item>> waiting_;
    std::string lastStatus_;
    bool statusNews_ = false;

    // the PACTOR station
    bool connected_ = false;
    bool streaming_ = false;
    std::string call_;
    std::string myCall_ = "SIMPTC";
    int connectLeftMs_ = -1;
    bool disconnectDue_ = false;
    int talkLeftMs_ = 0;
    unsigned talked_ = 0;
    std::deque<std::string> unsent_;
    std::string onAir_;
    std::int64_t credit_ = 0;
    std::uint64_t bytesSent_ = 0;
    int listen_ = 1;

    // the packet stations, by channel
    struct Packet
    {
        std::string call;
        std::string via;
        int connectLeftMs = -1;
        bool connected = false;
        std::string received;
    };
    std::map<int, Packet> packets_;
    int packetCallLeftMs_ = 0;
    unsigned packetCalls_ = 0;

    // the monitor
    int monitorLeftMs_ = 0;
    unsigned monitored_ = 0;
};

} // namespace ptcsim

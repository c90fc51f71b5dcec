// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ptcsim/demostation.h"
#include "ptcsim/hostside.h"
#include "ptcsim/mailbox.h"
#include "ptcsim/model.h"
#include "ptcsim/stream.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ptcsim {

// A run of bytes for the computer. Urgent bytes (status reports, flow control, injected bytes) still go
// out while the computer holds the PTC's output with XOFF.
struct OutPiece
{
    std::string bytes;
    bool urgent = false;
};

// The behaviour of the modem, without any I/O: bytes from the computer go in, bytes for the computer
// come out, and simulated time moves only when advance() is called. One thread at a time.
class Ptc final
{
public:
    struct Config
    {
        Model model = Model::Pro;
        bool demo = false;
        int cps = 20; // characters per second on air
        HostSide::Faults hostFaults;
        // In host mode, monitor lines and packet stations that call in now and then.
        bool hostChatter = true;
        // Bytes a second of the streaming station (0: none), which calls in after every RESET (the
        // terminal's start-up ends with one) or as host mode starts, and sends its text until the
        // operator disconnects; in pieces of this many bytes.
        int streamRate = 0;
        int streamChunk = 16;
    };

    static constexpr int kCycleMs = 1250;           // one PACTOR cycle
    static constexpr std::size_t kXoffAbove = 2000; // transmit buffer level that stops the computer
    static constexpr std::size_t kXonAtMost = 500;  // level at which the computer may go on

    explicit Ptc(Config config);

    void input(std::string_view bytes);
    void advance(std::int64_t ms);
    std::vector<OutPiece> takeOutput();

    bool outputHeld() const { return heldByComputer_; }
    void setModel(Model model) { config_.model = model; }
    Model model() const { return config_.model; }
    std::uint8_t statusByte() const;
    std::size_t transmitBuffered() const { return tx_.size(); }
    // A test may stop the computer as if the buffer were full; the XON follows on release.
    void holdComputer(bool hold);
    // Between ESC JHOST4 CR and JHOST0: every byte either way is a host-mode frame.
    bool inHostMode() const { return host_ != nullptr; }
    HostSide* hostSide() { return host_.get(); }
    // The streaming station's bytes so far, in either mode, and those host mode holds for the computer.
    std::uint64_t streamMade() const { return stream_ ? stream_->made() : 0; }
    std::size_t hostDataWaiting() const;

private:
    enum class Link { Standby, Calling, Connected, Disconnecting, Unproto };

    // input side
    void inputByte(char c);
    void biosByte(char c);
    void commandByte(char c);
    void converseByte(char c);
    void mailByte(char c);
    void queueText(char c);

    // commands (ptccommands.cpp)
    void executeLine(const std::string& line);
    bool enterHostMode(const std::string& line);
    void hostInput(std::string_view bytes);
    bool runCommand(const std::string& line); // true when it opened a link
    void finishCommand(bool startedLink);
    void cmdConnect(const std::vector<std::string>& args);
    void cmdDisconnect(bool immediate);
    void cmdUnproto(const std::vector<std::string>& args);
    void cmdWrite(const std::vector<std::string>& args);
    void cmdRead(const std::vector<std::string>& args);
    void setNumber(const std::vector<std::string>& args, int& value, int low, int high, const std::string& label);
    void answerBios(const std::string& line);

    // output side
    void put(std::string_view bytes, bool urgent = false);
    void emitChannel(char channel);
    void emitLines(const std::vector<std::string>& lines);
    void emitPrompt();
    void closeInterpreter();
    void emitStreamed(char channel, char c);
    void emitStatusIfChanged();
    void checkFlow();

    // time
    void step(int dt);
    void stepConnected(int dt);
    void stepUnproto(int dt);
    void stepStandby(int dt);
    void startChangeover();
    void finishChangeover();
    void beginRemoteTurn();
    bool drainTx(int dt);
    void drainRx(int dt);
    void connectNow();
    void connectFrom(const Station& station);
    void endLink(const std::string& message);
    void leaveUnproto();
    void streamCallsIn();
    void streamLinkUp();
    void stepStream(int dt);
    void takeLinkFromHostMode();

    bool channelBytes() const { return term_ >= 4 && config_.model != Model::Bios; }
    bool statusReports() const { return statusLevel_ >= 2 && config_.model != Model::Bios; }

    Config config_;
    std::vector<OutPiece> out_;
    bool heldByComputer_ = false;
    bool lastOutEndsLine_ = true;
    char currentChannel_ = 0;

    // terminal settings
    int term_ = 0;
    int statusLevel_ = 0;
    int listen_ = 0;
    int duplex_ = 0;
    int myLevel_ = 2;
    int remote_ = 0;
    int cmsg_ = 0;
    int box_ = 0;
    int escChar_ = 27;
    std::string myCall_;
    std::map<std::string, std::string> otherParams_;

    // command interpreter
    bool commandMode_ = true;
    bool oneShot_ = false;
    bool promptDone_ = false;
    std::string line_;
    bool writingMail_ = false;
    Message draft_;
    std::string draftLine_;
    Mailbox mailbox_;

    // link
    Link link_ = Link::Standby;
    Station partner_;
    std::string hisCall_;
    bool weSend_ = false;
    int phaseMs_ = 0; // time left in a timed phase (calling, changeover, idle, disconnect)
    bool changeover_ = false;
    bool remoteWantsTurn_ = false;
    bool greetingDue_ = false;
    bool disconnectPending_ = false;
    bool unprotoEndPending_ = false;
    std::deque<char> tx_; // untransmitted text, changeover marks included
    std::deque<char> rx_; // what the other station still has to say
    std::int64_t txCredit_ = 0;
    std::int64_t rxCredit_ = 0;
    std::string sentThisTurn_;
    unsigned turns_ = 0;

    // listening
    int cqTimerMs_ = 0;
    unsigned cqCount_ = 0;
    bool incoming_ = false; // the demo station called us and signs off after its text

    // flow control
    bool xoffSent_ = false;
    bool testHold_ = false;
    int lastStatus_ = -1;

    std::unique_ptr<HostSide> host_;

    // the streaming station
    std::unique_ptr<Stream> stream_;
    bool streaming_ = false; // the link is the streaming station's
};

} // namespace ptcsim

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/ptc.h"

#include <algorithm>

namespace ptcsim {

namespace {

// Simulates the modem as a state machine without I/O: input() takes bytes in, advance() moves
// simulated time, and both add to out_, which takeOutput() hands over. Outside host mode, input
// goes by state to the BIOS, mail, command or converse handler. Typed text waits in tx_ and the
// other station's text in rx_; step() drains them at the configured rate. link_ selects the phase,
// phaseMs_ times it, and weSend_ with changeover_ tells whose turn it is. While host_ exists,
// bytes and time go to it instead, until it reports that it has finished.
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr char kEndOfLink = 0x04;
constexpr char kChangeover = 0x19;
constexpr char kStatusMarker = 0x1E;
constexpr char kBell = 0x07;

// This wait is set when a link ends. The LISTEN command sets the same 30 seconds with a literal of
// its own.
constexpr int kFirstCqMs = 30000;
constexpr int kCqEveryMs = 45000;
// Every fourth time a demo station is heard while listening, it calls us instead of calling CQ.
constexpr unsigned kIncomingEvery = 4;
// Bytes beyond this length are dropped, for command and BIOS lines alike. A CR still runs what was
// collected.
constexpr std::size_t kMaxLine = 256;

} // namespace

Ptc::Ptc(Config config) : config_(config)
{
    // The drains earn airtime as milliseconds times cps. With zero or less, tx_ and rx_ would
    // never empty, and the phases that wait for them would never end.
    if (config_.cps < 1)
        config_.cps = 1;
    if (config_.streamRate > 0)
        stream_ = std::make_unique<Stream>(config_.streamRate, config_.streamChunk);
}

// ---- input -------------------------------------------------------------------------------------

void Ptc::input(std::string_view bytes)
{
    // The mode is checked again before each byte, because a CR can switch to host mode in the
    // middle of this input. The bytes behind that CR are then host frames already.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (host_) {
            hostInput(bytes.substr(i));
            return;
        }
        inputByte(bytes[i]);
        emitStatusIfChanged();
    }
}

void Ptc::hostInput(std::string_view bytes)
{
    // The count matters when host mode ends inside this input: the bytes behind that point are fed
    // back to input() below as terminal text.
    const std::size_t taken = host_->input(bytes);
    // Host mode knows no XOFF: its frames go out whatever the computer said before.
    put(host_->takeOutput(), true);
    if (host_->finished()) {
        // This has to come before the reset, since it asks host_ whether the stream is still
        // connected.
        takeLinkFromHostMode();
        host_.reset();
        commandMode_ = true;
        oneShot_ = false;
        line_.clear();
        emitPrompt();
        input(bytes.substr(taken));
    }
}

void Ptc::inputByte(char c)
{
    if (config_.model == Model::Silent)
        return;
    // Flow control from the computer is honoured in every state and never becomes text.
    if (c == kXon) {
        heldByComputer_ = false;
        return;
    }
    if (c == kXoff) {
        heldByComputer_ = true;
        return;
    }
    if (config_.model == Model::Bios) {
        biosByte(c);
        return;
    }
    if (c == kStatusMarker) {
        if (statusLevel_ >= 1) {
            std::uint8_t status = statusByte();
            put(std::string{kStatusMarker, static_cast<char>(status)}, true);
            // Remembering the polled status keeps emitStatusIfChanged(), which runs right after
            // this byte, from sending the same one again at level 2.
            lastStatus_ = status;
        }
        return;
    }
    if (writingMail_)
        mailByte(c);
    else if (commandMode_)
        commandByte(c);
    else
        converseByte(c);
}

void Ptc::biosByte(char c)
{
    if (c == kCr) {
        std::string line = line_;
        line_.clear();
        answerBios(line);
    } else if (c == kBackspace || c == kDelete) {
        if (!line_.empty())
            line_.pop_back();
    } else if (static_cast<unsigned char>(c) >= 0x20 && line_.size() < kMaxLine) {
        line_ += c;
    }
}

void Ptc::commandByte(char c)
{
    if (c == kCr) {
        // The line is copied and cleared before it runs. A command can reach endLink() or
        // enterHostMode(), which clear line_ while the callers still read their argument.
        std::string line = line_;
        line_.clear();
        executeLine(line);
    } else if (c == kBackspace || c == kDelete) {
        if (!line_.empty())
            line_.pop_back();
    } else if (static_cast<unsigned char>(c) >= 0x20 && line_.size() < kMaxLine) {
        // Control bytes, the escape character among them, mean nothing on a command line.
        line_ += c;
    }
}

void Ptc::converseByte(char c)
{
    // The escape character is tested before the switch, so it wins over a control code of the same
    // value: set to 4, it opens the prompt instead of disconnecting. The cast lets settings above
    // 127 match where char is signed.
    if (c == static_cast<char>(escChar_)) {
        // One command, then back to converse.
        commandMode_ = true;
        oneShot_ = true;
        line_.clear();
        emitPrompt();
        return;
    }
    switch (c) {
    case kLf:
        return;
    case kEndOfLink:
        cmdDisconnect(false);
        return;
    case kChangeover:
        if (link_ == Link::Connected) {
            if (weSend_) {
                // With nothing waiting, the turn changes at once. Otherwise the mark queues behind
                // the text, and drainTx() starts the changeover on reaching it, so what was typed
                // before the mark still goes out in this turn.
                if (tx_.empty() && !changeover_)
                    startChangeover();
                else
                    tx_.push_back(kChangeover);
            } else if (!changeover_) {
                // Break in: the other side stops and hands over.
                rx_.clear();
                startChangeover();
            }
        }
        return;
    case kBackspace:
    case kDelete:
        // Correction works on characters that have not been sent yet, and it stops at a queued
        // changeover mark. A shorter buffer may also reach the XON level, hence the flow check.
        if (!tx_.empty() && tx_.back() != kChangeover) {
            tx_.pop_back();
            checkFlow();
        }
        return;
    default:
        queueText(c);
    }
}

void Ptc::mailByte(char c)
{
    if (c == static_cast<char>(escChar_)) {
        if (!draftLine_.empty()) {
            // The CR is put in front of a line when there is text before it, not behind the line.
            // "A", CR, "B", escape therefore stores "A\rB", with no CR at the end.
            if (!draft_.text.empty())
                draft_.text += kCr;
            draft_.text += draftLine_;
        }
        draftLine_.clear();
        // This must be false before finishCommand() runs, which returns without a prompt as long
        // as mail is being written.
        writingMail_ = false;
        int number = mailbox_.store(draft_);
        draft_ = Message{};
        emitLines({"*** MESSAGE " + std::to_string(number) + " STORED"});
        finishCommand(false);
    } else if (c == kCr) {
        if (!draft_.text.empty())
            draft_.text += kCr;
        draft_.text += draftLine_;
        draftLine_.clear();
    } else if (c == kBackspace || c == kDelete) {
        if (!draftLine_.empty())
            draftLine_.pop_back();
    } else if (c != kLf) {
        draftLine_ += c;
    }
}

void Ptc::queueText(char c)
{
    // In these two states there is no turn to wait for, so the text is dropped. Text typed while
    // calling or while the other station sends stays in tx_ until our turn.
    if (link_ == Link::Standby || link_ == Link::Disconnecting)
        return;
    tx_.push_back(c);
    checkFlow();
}

void Ptc::holdComputer(bool hold)
{
    testHold_ = hold;
    checkFlow();
}

// ---- output ------------------------------------------------------------------------------------

std::vector<OutPiece> Ptc::takeOutput()
{
    std::vector<OutPiece> pieces;
    pieces.swap(out_);
    return pieces;
}

void Ptc::put(std::string_view bytes, bool urgent)
{
    if (bytes.empty())
        return;
    // Neighbouring bytes of the same urgency share one piece, and a change of urgency opens a new
    // one. The pieces thus keep the order in which the bytes were produced.
    if (!out_.empty() && out_.back().urgent == urgent)
        out_.back().bytes.append(bytes);
    else
        out_.push_back(OutPiece{std::string(bytes), urgent});
    if (urgent)
        return;
    // Scanning from the end, the last line ending or printable byte decides. Channel bytes and the
    // bell are passed over, so CR LF followed by a channel byte still counts as a finished line.
    // Urgent bytes have returned above and leave the flag alone.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        unsigned char c = static_cast<unsigned char>(*it);
        if (c == kCr || c == kLf) {
            lastOutEndsLine_ = true;
            break;
        }
        if (c >= 0x20) {
            lastOutEndsLine_ = false;
            break;
        }
    }
}

void Ptc::emitChannel(char channel)
{
    if (!channelBytes())
        return;
    put(std::string_view(&channel, 1));
    currentChannel_ = channel;
}

void Ptc::emitLines(const std::vector<std::string>& lines)
{
    // The channel byte goes out ahead of the line break, so the break already belongs to the
    // answer's channel.
    emitChannel(0x01);
    // Answers start on a line of their own, also right behind a prompt or half a line of echo.
    if (!lastOutEndsLine_)
        put("\r\n");
    for (const std::string& line : lines) {
        put(line);
        put("\r\n");
    }
}

void Ptc::emitPrompt()
{
    if (channelBytes()) {
        emitChannel(0x04);
    } else if (!lastOutEndsLine_) {
        put("\r\n");
    }
    put("cmd: ");
    // Tells finishCommand() that a prompt is already out, as when endLink() ran inside a command,
    // so that a second one does not follow.
    promptDone_ = true;
}

void Ptc::closeInterpreter()
{
    // The prompt closes with its channel byte and a bare CR: the line is over, nothing follows on it.
    if (channelBytes()) {
        emitChannel(0x04);
        put("\r");
    } else {
        put("\r\n");
    }
    commandMode_ = false;
    oneShot_ = false;
}

void Ptc::emitStreamed(char channel, char c)
{
    // The drains pass one character at a time, so the channel byte is sent on a change of channel
    // and not in front of every character.
    if (channelBytes() && currentChannel_ != channel)
        emitChannel(channel);
    if (c == kCr)
        put("\r\n");
    else
        put(std::string_view(&c, 1));
}

std::uint8_t Ptc::statusByte() const
{
    int mode = 0;
    int sending = 0;
    int traffic = 7;
    switch (link_) {
    case Link::Standby:
        mode = listen_ ? 6 : 0;
        traffic = rx_.empty() ? 7 : 2;
        break;
    case Link::Calling:
        mode = 0;
        sending = 1;
        traffic = 1;
        break;
    case Link::Connected:
        mode = 2;
        sending = weSend_ ? 1 : 0;
        // A running changeover takes precedence over the state of either buffer.
        if (changeover_)
            traffic = 4;
        else if (weSend_)
            traffic = tx_.empty() ? 3 : 2;
        else
            traffic = rx_.empty() && !streaming_ ? 3 : 2;
        break;
    case Link::Disconnecting:
        mode = 2;
        traffic = rx_.empty() ? 3 : 2;
        break;
    case Link::Unproto:
        mode = 4;
        sending = 1;
        traffic = tx_.empty() ? 3 : 2;
        break;
    }
    // The top bit is set, the mode sits in bits 4 to 6, the sending flag in bit 3 and traffic in
    // bits 0 to 2. Connected with our turn and an empty buffer gives 0x80 + 0x20 + 0x08 + 3 =
    // 0xAB.
    return static_cast<std::uint8_t>(0x80 | (mode << 4) | (sending << 3) | traffic);
}

void Ptc::emitStatusIfChanged()
{
    if (!statusReports())
        return;
    std::uint8_t status = statusByte();
    // A status has its top bit set and so differs from the initial -1, which makes the first
    // comparison report.
    if (status == lastStatus_)
        return;
    lastStatus_ = status;
    put(std::string{kStatusMarker, static_cast<char>(status)}, true);
}

void Ptc::checkFlow()
{
    // The two levels lie apart so that XOFF and XON do not alternate around one value. XOFF goes
    // out at 2001 characters and XON when the buffer is down to 500; in between nothing is sent. A
    // test's hold forces the first and blocks the second.
    if (!xoffSent_ && (tx_.size() > kXoffAbove || testHold_)) {
        put(std::string(1, kXoff), true);
        xoffSent_ = true;
    } else if (xoffSent_ && tx_.size() <= kXonAtMost && !testHold_) {
        put(std::string(1, kXon), true);
        xoffSent_ = false;
    }
}

// ---- time --------------------------------------------------------------------------------------

void Ptc::advance(std::int64_t ms)
{
    if (host_) {
        host_->advance(ms);
        return;
    }
    // Small steps, so that a long jump of the clock still runs every phase in its order.
    while (ms > 0) {
        // A jump of 25 ms runs as steps of 10, 10 and 5, with a status check after each, so that
        // short phases are reported too.
        int dt = static_cast<int>(std::min<std::int64_t>(ms, 10));
        step(dt);
        emitStatusIfChanged();
        ms -= dt;
    }
}

void Ptc::step(int dt)
{
    if (config_.model == Model::Silent || config_.model == Model::Bios)
        return;
    switch (link_) {
    case Link::Standby:
        stepStandby(dt);
        break;
    case Link::Calling:
        phaseMs_ -= dt;
        if (phaseMs_ <= 0)
            connectNow();
        break;
    case Link::Connected:
        stepConnected(dt);
        break;
    case Link::Disconnecting:
        // phaseMs_ stands still while a goodbye drains, so the full closing cycle follows its last
        // character.
        if (!rx_.empty()) {
            drainRx(dt);
        } else {
            phaseMs_ -= dt;
            if (phaseMs_ <= 0)
                endLink("*** DISCONNECTED: " + hisCall_);
        }
        break;
    case Link::Unproto:
        stepUnproto(dt);
        break;
    }
}

void Ptc::stepStandby(int dt)
{
    if (!rx_.empty())
        drainRx(dt);
    if (config_.demo && listen_) {
        cqTimerMs_ -= dt;
        if (cqTimerMs_ <= 0) {
            // Counting starts at 0, so n = 3, 7 and 11 are the turns for a call. If the operator
            // is busy then, that turn becomes a CQ and the next chance is four stations later.
            const unsigned n = cqCount_++;
            cqTimerMs_ = kCqEveryMs;
            // Not into a command line being typed or a mail being written: then it is a CQ.
            const bool idle = rx_.empty() && line_.empty() && !oneShot_ && !writingMail_;
            if (n % kIncomingEvery == kIncomingEvery - 1 && idle) {
                connectFrom(stationAt(n));
                return;
            }
            std::string cq = cqText(stationAt(n));
            rx_.insert(rx_.end(), cq.begin(), cq.end());
        }
    }
}

void Ptc::stepConnected(int dt)
{
    // No text moves in either direction during a changeover.
    if (changeover_) {
        phaseMs_ -= dt;
        if (phaseMs_ <= 0)
            finishChangeover();
        return;
    }
    // The stream has no end, so its turn is not closed by the idle timer further down. A break-in
    // or a pending disconnect takes the turn away.
    if (streaming_ && !weSend_ && !disconnectPending_) {
        stepStream(dt);
        return;
    }
    if (weSend_) {
        drainTx(dt);
        // drainTx() may have met a changeover mark, with text left behind it. A pending disconnect
        // therefore waits until all queued text is sent, over several turns if needed.
        if (changeover_ || !tx_.empty())
            return;
        if (disconnectPending_) {
            link_ = Link::Disconnecting;
            weSend_ = false;
            rx_.clear();
            if (config_.demo) {
                std::string bye = goodbyeText(partner_, myCall_);
                rx_.insert(rx_.end(), bye.begin(), bye.end());
            }
            rxCredit_ = 0;
            phaseMs_ = kCycleMs;
        } else if (remoteWantsTurn_ || streaming_) {
            // The streaming station takes its turn back as soon as ours has nothing more to send.
            remoteWantsTurn_ = false;
            startChangeover();
        }
        return;
    }
    // Disconnecting starts from our own turn. The rest of the other station's text is dropped, the
    // turn changes, and the branch above then sends what is queued and closes the link.
    if (disconnectPending_) {
        rx_.clear();
        startChangeover();
        return;
    }
    if (!rx_.empty()) {
        drainRx(dt);
        // The idle cycle is counted from the last character, so the turn comes back one cycle
        // after the text ends.
        if (rx_.empty())
            phaseMs_ = kCycleMs;
        return;
    }
    if (incoming_) {
        // The station that called us has said its piece and disconnects.
        link_ = Link::Disconnecting;
        phaseMs_ = kCycleMs;
        return;
    }
    phaseMs_ -= dt;
    if (phaseMs_ <= 0)
        startChangeover();
}

void Ptc::stepUnproto(int dt)
{
    drainTx(dt);
    if (tx_.empty() && unprotoEndPending_)
        leaveUnproto();
}

void Ptc::startChangeover()
{
    changeover_ = true;
    phaseMs_ = kCycleMs;
    // Airtime left over from one turn must not become a burst in the next.
    txCredit_ = 0;
    rxCredit_ = 0;
}

void Ptc::finishChangeover()
{
    changeover_ = false;
    weSend_ = !weSend_;
    put(std::string(1, kBell));
    // An operator who takes the turn of a station that called makes it a contact like any other.
    if (weSend_) {
        incoming_ = false;
        sentThisTurn_.clear();
    }
    else
        beginRemoteTurn();
}

void Ptc::beginRemoteTurn()
{
    rx_.clear();
    rxCredit_ = 0;
    phaseMs_ = kCycleMs;
    // Without the demo rx_ stays empty, and stepConnected() returns the turn after one idle cycle.
    // The stream's text comes from stepStream() and does not pass through rx_.
    if (!config_.demo || streaming_)
        return;
    // sentThisTurn_ still holds what we just sent, as it is cleared when our turn begins. The turn
    // counter moves for replies and not for the greeting, so the first reply gets 0.
    std::string text =
        greetingDue_ ? greetingText(partner_, myCall_) : replyText(partner_, myCall_, sentThisTurn_, turns_++);
    greetingDue_ = false;
    rx_.insert(rx_.end(), text.begin(), text.end());
}

bool Ptc::drainTx(int dt)
{
    bool sent = false;
    // Credit counts thousandths of a character. At 20 characters a second a 10 ms step adds 200,
    // so one character leaves every fifth step.
    txCredit_ += static_cast<std::int64_t>(dt) * config_.cps;
    while (!tx_.empty()) {
        char c = tx_.front();
        // A mark costs no airtime, and the break leaves the text behind it for our next turn.
        if (c == kChangeover) {
            tx_.pop_front();
            if (link_ == Link::Connected) {
                startChangeover();
                break;
            }
            continue;
        }
        if (txCredit_ < 1000)
            break;
        tx_.pop_front();
        txCredit_ -= 1000;
        sentThisTurn_ += c;
        // Text is echoed as it goes out on air, not as it is typed.
        emitStreamed(0x03, c);
        sent = true;
    }
    // Without this, idle time would pile up as credit and the next typed text would leave all at
    // once.
    if (tx_.empty())
        txCredit_ = 0;
    checkFlow();
    return sent;
}

void Ptc::drainRx(int dt)
{
    rxCredit_ += static_cast<std::int64_t>(dt) * config_.cps;
    while (!rx_.empty() && rxCredit_ >= 1000) {
        char c = rx_.front();
        rx_.pop_front();
        rxCredit_ -= 1000;
        emitStreamed(0x02, c);
    }
    if (rx_.empty())
        rxCredit_ = 0;
}

void Ptc::connectNow()
{
    link_ = Link::Connected;
    weSend_ = true;
    changeover_ = false;
    txCredit_ = 0;
    sentThisTurn_.clear();
    turns_ = 0;
    emitLines({"*** CONNECTED TO " + hisCall_});
    // The demo station takes the first turn for its greeting once what was typed meanwhile is out.
    remoteWantsTurn_ = config_.demo;
    greetingDue_ = config_.demo;
}

void Ptc::connectFrom(const Station& station)
{
    // As a real PTC in standby takes a call: out of the command interpreter, the connect line, then
    // the other station's text.
    closeInterpreter();
    partner_ = station;
    hisCall_ = station.call;
    link_ = Link::Connected;
    weSend_ = false;
    changeover_ = false;
    incoming_ = true;
    txCredit_ = 0;
    rxCredit_ = 0;
    sentThisTurn_.clear();
    turns_ = 0;
    emitLines({"*** CONNECTED TO " + hisCall_});
    std::string text = incomingCallText(station, myCall_);
    rx_.assign(text.begin(), text.end());
    phaseMs_ = kCycleMs;
}

void Ptc::endLink(const std::string& message)
{
    link_ = Link::Standby;
    incoming_ = false;
    streaming_ = false;
    tx_.clear();
    rx_.clear();
    changeover_ = false;
    weSend_ = false;
    disconnectPending_ = false;
    unprotoEndPending_ = false;
    remoteWantsTurn_ = false;
    greetingDue_ = false;
    commandMode_ = true;
    oneShot_ = false;
    line_.clear();
    std::vector<std::string> lines;
    if (!message.empty())
        lines.push_back(message);
    lines.push_back("");
    emitLines(lines);
    // The standby line always carries an XON, so a computer that was held is released.
    put(std::string(1, kXon));
    // tx_ is empty by now, so only a test's hold can still count as a sent XOFF; its XON follows
    // on release.
    xoffSent_ = testHold_;
    put("*** STBY >> \r\n");
    emitPrompt();
    cqTimerMs_ = kFirstCqMs;
}

void Ptc::leaveUnproto()
{
    endLink("*** END OF UNPROTO");
}

// ---- the streaming station ---------------------------------------------------------------------

void Ptc::streamCallsIn()
{
    // As a station that calls a PTC in standby: out of the command interpreter, the connect line, and
    // the other station has the turn.
    closeInterpreter();
    streamLinkUp();
    emitLines({"*** CONNECTED TO " + hisCall_});
}

// Sets the state without any output, because takeLinkFromHostMode() also uses it for a link that
// came up during host mode. streamCallsIn() adds the connect line.
void Ptc::streamLinkUp()
{
    partner_ = Station{Stream::kCall, "Sim", "Nowhere"};
    hisCall_ = Stream::kCall;
    link_ = Link::Connected;
    streaming_ = true;
    weSend_ = false;
    changeover_ = false;
    incoming_ = false;
    disconnectPending_ = false;
    remoteWantsTurn_ = false;
    greetingDue_ = false;
    txCredit_ = 0;
    rxCredit_ = 0;
    sentThisTurn_.clear();
    turns_ = 0;
}

void Ptc::stepStream(int dt)
{
    // Called while the stream has the turn, so its text pauses during ours. The piece goes out
    // whole, without the cps limit and without turning CR into CR LF.
    const std::string text = stream_->advance(dt);
    if (text.empty())
        return;
    if (channelBytes() && currentChannel_ != 0x02)
        emitChannel(0x02);
    put(text);
}

void Ptc::takeLinkFromHostMode()
{
    // The link belongs to the PTC, not to the mode: the streaming station is still there, or gone,
    // as host mode leaves it.
    if (!stream_)
        return;
    const bool up = host_->streamConnected();
    // Nothing happens when both sides agree. A link that went up or down in host mode is adopted
    // without a message; hostInput() then writes the prompt.
    if (up && !streaming_) {
        streamLinkUp();
    } else if (!up && streaming_) {
        link_ = Link::Standby;
        streaming_ = false;
        tx_.clear();
        rx_.clear();
        changeover_ = false;
        disconnectPending_ = false;
    }
}

std::size_t Ptc::hostDataWaiting() const
{
    return host_ ? host_->dataWaiting() : 0;
}

} // namespace ptcsim

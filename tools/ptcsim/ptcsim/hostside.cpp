// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/hostside.h"

#include <algorithm>
#include <cctype>

namespace ptcsim {

namespace {

// Plays the PTC's end of a host mode line on plain byte strings. input() runs the computer's bytes
// through a small state machine; a complete frame goes to frameDone(), which checks the CRC, has
// react() carry the frame out and leaves the reaction in out_ for takeOutput(). What the simulated
// stations say is not put in out_ directly: it queues by channel in waiting_ until the computer
// polls for it with G. advance() is the clock: it runs the countdowns, sends unsent_ on air and
// looks for a changed status, and does nothing once JHOST0 has set finished_.
constexpr std::uint8_t kFlag = 0xAA;
// Bits of the code byte in the computer's frames, next to bit 0, which marks a command. A frame
// with kForce is carried out whatever its counter bit says.
constexpr std::uint8_t kForce = 0x40;
constexpr std::uint8_t kCounter = 0x80;
constexpr std::uint8_t kStatusChannel = 254;
constexpr std::uint8_t kListChannel = 255;
constexpr std::size_t kMaxInfo = 256;
constexpr int kHighestChannel = 31;

// The code also fixes the layout that sendReaction() gives a reaction: 0 ends after the code byte,
// 1 to 5 carry text closed by a zero byte, 6 and 7 carry a count byte and that many bytes plus
// one. A new code has to fit one of these groups or textCode() must change.
enum Code : std::uint8_t {
    Success = 0,
    Message = 1,
    Failure = 2,
    LinkStatus = 3,
    MonitorHeader = 4,
    MonitorHeaderWithInfo = 5,
    MonitorInfo = 6,
    Data = 7
};

constexpr int kMonitorChannel = 0;

// Who is heard on the monitor and who calls in on packet, in turn.
constexpr const char* kPacketCallers[] = {"DL2SIM", "G4SIM", "OE3SIM"};

// Bit by bit, so that it shares nothing with a table-driven CRC on the other side of the line.
std::uint16_t crcOf(std::string_view bytes)
{
    // The CRC of X.25: start value 0xFFFF, lowest bit first with the reversed polynomial 0x8408,
    // complemented at the end. "123456789" gives 0x906E, which goes over the line low byte first,
    // as 6E 90.
    std::uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

std::string upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// The CR that may end a command is cut here, so that command() can compare whole lines: "L\r"
// becomes "L".
std::string trimmed(std::string_view text)
{
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \r");
    return std::string(text.substr(begin, end - begin + 1));
}

bool textCode(std::uint8_t code)
{
    return code >= 1 && code <= 5;
}

} // namespace

HostSide::HostSide(Config config) : config_(config), random_(config.faults.seed), listen_(config.listen ? 1 : 0)
{
    packetCallLeftMs_ = config_.packetCallEveryMs;
    monitorLeftMs_ = config_.monitorEveryMs;
    if (config_.stream) {
        connected_ = true;
        streaming_ = true;
        call_ = Stream::kCall;
        talkLeftMs_ = config_.talkEveryMs;
        if (!config_.streamLinkUp)
            queue(config_.pactorChannel, LinkStatus, "CONNECTED to " + call_);
        // The link's level, speed and offset are news to a computer that comes from terminal mode.
        statusNews_ = true;
    }
    // Taken last, when connected_ and listen_ have their first values, so that the first advance()
    // does not take the starting state for a change.
    lastStatus_ = statusBytes();
}

void HostSide::setFaults(Faults faults)
{
    config_.faults = faults;
    // Seeding anew makes the run of faults repeatable: the same seed and the same frames after
    // this call give the same drops and damage.
    random_.seed(faults.seed);
}

// True once in oneIn calls on average: 4 draws from 0 to 3 and hits on 0, 1 hits every time. With
// 0 no random number is used up, so a fault that is switched off does not shift the sequence for
// the others.
bool HostSide::chance(unsigned oneIn)
{
    if (oneIn == 0)
        return false;
    return std::uniform_int_distribution<unsigned>(0, oneIn - 1)(random_) == 0;
}

std::string HostSide::takeOutput()
{
    std::string out;
    out.swap(out_);
    return out;
}

// ---- the computer's frames ------------------------------------------------------------------------

std::size_t HostSide::input(std::string_view bytes)
{
    // The state lives in members, so a frame, or even a flag and the byte after it, may be split
    // over several calls. finished_ is tested before each byte because the frame just completed
    // may have been JHOST0; the bytes behind it are then left to the caller.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (finished_)
            return i;
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        // The byte after 0xAA decides what the flag meant: a second 0xAA starts a frame, even in
        // the middle of another one, and 0x00 makes it an ordinary 0xAA of the frame's contents.
        if (afterFlag_) {
            afterFlag_ = false;
            if (byte == kFlag)
                startFrame();
            else if (byte == 0 && read_ != Read::Hunt)
                frameByte(kFlag);
            else if (read_ != Read::Hunt) {
                // A stuffing error inside a frame: it is as damaged as a wrong CRC.
                read_ = Read::Hunt;
                ++counts_.damagedIn;
                ++counts_.requests;
                // The request to send again. Its AA 55 is neither a frame start nor a stuffed
                // byte, so it cannot be mistaken for a reaction.
                out_.append("\xAA\xAA\xAA\x55", 4);
            }
            continue;
        }
        if (byte == kFlag) {
            afterFlag_ = true;
            continue;
        }
        if (read_ != Read::Hunt)
            frameByte(byte);
    }
    return bytes.size();
}

void HostSide::startFrame()
{
    read_ = Read::Channel;
    frame_.clear();
    left_ = 0;
}

// Takes one byte with the stuffing already removed and moves read_ to the next field. The two CRC
// bytes are kept in frame_ as well, since frameDone() compares them there.
void HostSide::frameByte(std::uint8_t byte)
{
    frame_.push_back(static_cast<char>(byte));
    switch (read_) {
    case Read::Hunt:
        break;
    case Read::Channel:
        read_ = Read::Code;
        break;
    case Read::Code:
        read_ = Read::Count;
        break;
    case Read::Count:
        // The count on the line is one less than the length: 0 means one byte, 255 means 256. Info
        // is therefore never empty, which the --left_ below relies on.
        left_ = std::size_t(byte) + 1;
        read_ = Read::Info;
        break;
    case Read::Info:
        if (--left_ == 0)
            read_ = Read::CrcLow;
        break;
    case Read::CrcLow:
        read_ = Read::CrcHigh;
        break;
    case Read::CrcHigh:
        // Set before frameDone(), so that the bytes after this frame are skipped until the next
        // pair of flags.
        read_ = Read::Hunt;
        frameDone();
        break;
    }
}

void HostSide::frameDone()
{
    ++counts_.framesIn;
    // A dropped frame gets no answer at all, not even a request, as if it had never arrived; the
    // computer has to notice by its own timeout.
    if (chance(config_.faults.dropOneIn)) {
        ++counts_.droppedIn;
        return;
    }
    std::string_view body(frame_.data(), frame_.size() - 2);
    const std::uint16_t crc = crcOf(body);
    const auto low = static_cast<std::uint8_t>(frame_[frame_.size() - 2]);
    const auto high = static_cast<std::uint8_t>(frame_[frame_.size() - 1]);
    bool whole = low == (crc & 0xFF) && high == (crc >> 8);
    if (whole && chance(config_.faults.damageOneIn)) {
        ++counts_.damagedIn;
        whole = false;
    } else if (!whole) {
        ++counts_.damagedIn;
    }
    if (!whole) {
        ++counts_.requests;
        out_.append("\xAA\xAA\xAA\x55", 4);
        return;
    }
    const auto channel = static_cast<std::uint8_t>(frame_[0]);
    const auto code = static_cast<std::uint8_t>(frame_[1]);
    const bool counter = (code & kCounter) != 0;
    // The computer flips the counter bit with each new frame, so the same bit again means a
    // repeat. last_ is then sent once more instead of calling react(), which matters for G: the
    // data it fetched has already left waiting_ and exists only in last_. The first frame has
    // nothing to compare with and is always accepted.
    if (!(code & kForce) && haveCounter_ && counter == counter_) {
        // The computer did not get our reaction: the same again, and its frame is not acted on twice.
        ++counts_.repeats;
        sendReaction(last_);
        return;
    }
    haveCounter_ = true;
    counter_ = counter;
    // Channel, code and count stand before the info and two CRC bytes behind it, hence the offset
    // of 3 and the 5 bytes less. last_ is stored before sending, so a reaction lost to a fault can
    // still be repeated.
    last_ = react(channel, (code & 0x01) != 0, std::string(frame_.substr(3, frame_.size() - 5)));
    sendReaction(last_);
}

void HostSide::sendReaction(const Reaction& reaction)
{
    ++counts_.framesOut;
    if (chance(config_.faults.dropOneIn)) {
        ++counts_.droppedOut;
        return;
    }
    std::string plain;
    plain.push_back(static_cast<char>(reaction.channel));
    plain.push_back(static_cast<char>(reaction.code));
    if (textCode(reaction.code)) {
        plain.append(reaction.info);
        plain.push_back('\0');
    } else if (reaction.code != Success) {
        // Codes 6 and 7 need at least one byte of info, as the count is the length less one; an
        // empty info would wrap round to 255. The callers of queue() keep to this for data.
        plain.push_back(static_cast<char>(reaction.info.size() - 1));
        plain.append(reaction.info);
    }
    const std::uint16_t crc = crcOf(plain);
    plain.push_back(static_cast<char>(crc & 0xFF));
    plain.push_back(static_cast<char>(crc >> 8));
    // The bit is flipped after the CRC is made and before the stuffing, so the frame keeps its
    // shape and only its CRC fails. An 0xAB turned into 0xAA still gets its zero byte below.
    if (chance(config_.faults.damageOneIn)) {
        ++counts_.damagedOut;
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, plain.size() - 1)(random_);
        plain[at] = static_cast<char>(plain[at] ^ 0x01);
    }
    out_.append("\xAA\xAA", 2);
    for (char c : plain) {
        out_.push_back(c);
        if (static_cast<std::uint8_t>(c) == kFlag)
            out_.push_back('\0');
    }
}

// ---- what a frame does ----------------------------------------------------------------------------

HostSide::Reaction HostSide::react(std::uint8_t channel, bool isCommand, const std::string& info)
{
    if (isCommand)
        return command(channel, info);
    if (channel > kHighestChannel)
        return {channel, Failure, "INVALID CHANNEL NUMBER"};
    if (packetChannel(channel)) {
        auto it = packets_.find(channel);
        if (it == packets_.end() || !it->second.connected)
            return {channel, Failure, "CHANNEL NOT CONNECTED"};
        // The packet station answers at once: what it got, back on its own channel.
        it->second.received += info;
        queue(channel, Data, info);
        return {channel, Success, {}};
    }
    if (channel == config_.pactorChannel) {
        // Frames wait in unsent_ even when there is no link yet, and go out after the connect. The
        // peak is taken before advance(0), so that it counts frames which leave at once because
        // cps is 0.
        for (std::size_t at = 0; at < info.size(); at += kMaxInfo)
            unsent_.push_back(info.substr(at, kMaxInfo));
        counts_.mostUnsent = std::max(counts_.mostUnsent, unsent_.size());
        if (config_.cps <= 0)
            advance(0);
    }
    return {channel, Success, {}};
}

// Works on the text in capitals and from the top down, so a special case must stand before the
// general ones: any line that begins with G is a poll, and the accepted letters at the end catch
// only what nothing above has handled.
HostSide::Reaction HostSide::command(std::uint8_t channel, const std::string& text)
{
    const std::string line = upper(trimmed(text));
    const std::string argument = trimmed(line.size() > 1 ? std::string_view(line).substr(1) : std::string_view());
    if (!line.empty() && line[0] == 'G')
        return poll(channel, argument);
    if (line.rfind("JHOST", 0) == 0) {
        // Only 0 ends host mode; other JHOST commands are just acknowledged. The reaction to
        // JHOST0 itself still goes out, because frameDone() sends it after this returns.
        if (trimmed(line.substr(5)) == "0")
            finished_ = true;
        return {channel, Success, {}};
    }
    const bool pactor = channel == config_.pactorChannel;
    if (packetChannel(channel) && (line.rfind("C ", 0) == 0 || line == "D" || line == "DD"))
        return packetCommand(channel, line, argument);
    // Six figures: link messages waiting, other items waiting, frames not yet sent, two zeros and
    // the state. A connected PACTOR channel with one link message, one block of data and nothing
    // unsent gives "1 1 0 0 0 4". Blocks are counted as queued, not as the polls they will take.
    if (line == "L") {
        auto it = waiting_.find(channel);
        std::size_t links = 0;
        std::size_t data = 0;
        if (it != waiting_.end()) {
            for (const Item& item : it->second)
                (item.code == LinkStatus ? links : data) += 1;
        }
        const std::size_t unsent = pactor ? unsent_.size() : 0;
        const int state = (pactor && connected_) || packetConnected(channel) ? 4 : 0;
        return {channel, Message,
                std::to_string(links) + ' ' + std::to_string(data) + ' ' + std::to_string(unsent) + " 0 0 " +
                    std::to_string(state)};
    }
    if (line.rfind("C ", 0) == 0 && pactor) {
        if (connected_ || connectLeftMs_ >= 0)
            return {channel, Failure, "CHANNEL ALREADY CONNECTED"};
        connect(argument);
        return {channel, Success, {}};
    }
    if ((line == "D" || line == "DD") && pactor) {
        if (!connected_)
            return {channel, Failure, "CHANNEL NOT CONNECTED"};
        // D lets unsent_ go out first, DD throws it away. Either way advance(0) ends the link at
        // once if nothing is left to send; otherwise a later advance() does.
        if (line == "DD")
            unsent_.clear();
        disconnectDue_ = true;
        advance(0);
        return {channel, Success, {}};
    }
    if (line.rfind("I ", 0) == 0) {
        myCall_ = argument;
        return {channel, Success, {}};
    }
    if (line == "I")
        return {channel, Message, myCall_};
    if (line == "%L0" || line == "%L1") {
        listen_ = line[2] - '0';
        return {channel, Success, {}};
    }
    if (line == "%O" || line == "%I")
        return {channel, Success, {}};
    if (line.rfind("%T", 0) == 0)
        return {channel, Message, std::to_string(bytesSent_)};
    if (line == "@B")
        return {channel, Message, "5000"};
    static const std::string kAccepted = "KMNOPTUWYFV";
    if (!line.empty() && kAccepted.find(line[0]) != std::string::npos)
        return {channel, Success, {}};
    return {channel, Failure, "INVALID COMMAND: " + line.substr(0, 1)};
}

HostSide::Reaction HostSide::poll(std::uint8_t channel, const std::string& argument)
{
    if (channel == kListChannel) {
        std::string list;
        // Each channel is listed as its number plus one, because a zero byte closes the text:
        // channel 0 is sent as 1, channel 4 as 5. Emptied queues stay in the map and have to be
        // passed over.
        for (const auto& [number, items] : waiting_) {
            if (!items.empty())
                list.push_back(static_cast<char>(number + 1));
        }
        if (statusNews_)
            list.push_back(static_cast<char>(kStatusChannel + 1));
        return {channel, Message, list};
    }
    if (channel == kStatusChannel) {
        int count = 1;
        // The argument asks for bytes beyond the first: "3" gives all four, anything other than a
        // single digit from 0 to 3 gives one. Reading the status also clears the news, so channel
        // 254 leaves the list until the next change.
        if (argument.size() == 1 && argument[0] >= '0' && argument[0] <= '3')
            count = argument[0] - '0' + 1;
        statusNews_ = false;
        return {channel, Data, statusBytes().substr(0, std::size_t(count))};
    }
    auto it = waiting_.find(channel);
    if (it == waiting_.end() || it->second.empty())
        return {channel, Success, {}};
    Item& item = it->second.front();
    Reaction reaction{channel, item.code, {}};
    // A reaction holds at most 256 bytes, so longer data is handed out in pieces and the rest
    // stays at the front: 600 bytes take three polls of 256, 256 and 88.
    if (item.code == Data && item.bytes.size() > kMaxInfo) {
        reaction.info = item.bytes.substr(0, kMaxInfo);
        item.bytes.erase(0, kMaxInfo);
    } else {
        reaction.info = std::move(item.bytes);
        it->second.pop_front();
    }
    return reaction;
}

// Data is joined to data directly before it, but not across a link message, so the computer reads
// both in the order in which they happened.
void HostSide::queue(int channel, std::uint8_t code, std::string_view bytes)
{
    std::deque<Item>& items = waiting_[channel];
    if (code == Data && !items.empty() && items.back().code == Data)
        items.back().bytes.append(bytes);
    else
        items.push_back(Item{code, std::string(bytes)});
}

std::size_t HostSide::dataWaiting() const
{
    std::size_t bytes = 0;
    if (auto it = waiting_.find(config_.pactorChannel); it != waiting_.end()) {
        for (const Item& item : it->second)
            bytes += item.code == Data ? item.bytes.size() : 0;
    }
    return bytes;
}

void HostSide::stationSays(std::string_view bytes)
{
    if (!bytes.empty())
        queue(config_.pactorChannel, Data, bytes);
}

// ---- the station on the PACTOR channel ------------------------------------------------------------

std::string HostSide::statusBytes() const
{
    std::string bytes;
    if (connected_) {
        const bool sending = !unsent_.empty();
        // While data is being sent this is 0x80 + 0x20 + 0x08 + 2 = 0xAA, the flag value itself,
        // which sendReaction() then stuffs. An idle link gives 0xA3, or 0xA2 with the streaming
        // station.
        bytes.push_back(static_cast<char>(0x80 | (2 << 4) | (sending ? 0x08 : 0) | (sending || streaming_ ? 2 : 3)));
        bytes.push_back(3);                      // PACTOR-3
        bytes.push_back(4);                      // its speed level
        bytes.push_back(static_cast<char>(-12)); // Hz off
    } else {
        bytes.push_back(static_cast<char>(0x80 | (listen_ ? 6 << 4 : 0) | 7));
        bytes.push_back(0);
        bytes.push_back(0);
        bytes.push_back(static_cast<char>(0x80)); // no offset known
    }
    return bytes;
}

void HostSide::connect(const std::string& call)
{
    call_ = call;
    // -1 stands for no connect under way, so a negative setting is raised to 0, which connects
    // within this call.
    connectLeftMs_ = std::max(0, config_.connectMs);
    if (connectLeftMs_ == 0)
        advance(0);
}

void HostSide::disconnect()
{
    connected_ = false;
    // Only the constructor sets this, so a later connect on the channel reaches the ordinary
    // station and not the stream.
    streaming_ = false;
    disconnectDue_ = false;
    unsent_.clear();
    queue(config_.pactorChannel, LinkStatus, "DISCONNECTED fm " + call_);
}

// ---- the packet stations and the monitor --------------------------------------------------------

bool HostSide::packetChannel(int channel) const
{
    return channel >= 1 && channel <= kHighestChannel && channel != config_.pactorChannel;
}

bool HostSide::packetConnected(int channel) const
{
    auto it = packets_.find(channel);
    return it != packets_.end() && it->second.connected;
}

std::string HostSide::packetReceived(int channel) const
{
    auto it = packets_.find(channel);
    return it == packets_.end() ? std::string() : it->second.received;
}

// Expects a line beginning with C or D. D also calls off a connect that is still counting down.
HostSide::Reaction HostSide::packetCommand(std::uint8_t channel, const std::string& line, const std::string& argument)
{
    Packet& packet = packets_[channel];
    if (line[0] == 'C') {
        if (packet.connected || packet.connectLeftMs >= 0)
            return {channel, Failure, "CHANNEL ALREADY CONNECTED"};
        // [port:]call [digi ...]
        std::string target = argument;
        const std::size_t colon = target.find(':');
        // A colon counts as the end of a port only in the first word. "2:G4SIM DB0SIM" becomes the
        // call G4SIM via DB0SIM; "2:" alone leaves no call and is refused.
        if (colon != std::string::npos && colon < target.find(' '))
            target.erase(0, colon + 1);
        const std::size_t space = target.find(' ');
        packet.call = trimmed(target.substr(0, space));
        packet.via = space == std::string::npos ? std::string() : trimmed(target.substr(space + 1));
        if (packet.call.empty())
            return {channel, Failure, "INVALID CALLSIGN"};
        packet.received.clear();
        packet.connectLeftMs = std::max(0, config_.packetConnectMs);
        if (packet.connectLeftMs == 0)
            stepPackets(0);
        return {channel, Success, {}};
    }
    if (!packet.connected && packet.connectLeftMs < 0)
        return {channel, Failure, "CHANNEL NOT CONNECTED"};
    packet.connected = false;
    packet.connectLeftMs = -1;
    queue(channel, LinkStatus, "DISCONNECTED fm " + packet.call);
    return {channel, Success, {}};
}

void HostSide::packetConnects(int channel, const std::string& call, const std::string& via)
{
    Packet& packet = packets_[channel];
    packet.call = call;
    packet.via = via;
    packet.connectLeftMs = -1;
    packet.connected = true;
    queue(channel, LinkStatus, "CONNECTED to " + call + (via.empty() ? std::string() : " via " + via));
}

int HostSide::packetStationCalls()
{
    for (int channel = 1; channel <= kHighestChannel; ++channel) {
        if (!packetChannel(channel))
            continue;
        auto it = packets_.find(channel);
        if (it != packets_.end() && (it->second.connected || it->second.connectLeftMs >= 0))
            continue;
        // The number moves on only when a channel was free, so the callers take turns without
        // gaps.
        const std::string call = kPacketCallers[packetCalls_++ % std::size(kPacketCallers)];
        packetConnects(channel, call, {});
        queue(channel, Data, "Hello from " + call + ", packet station of the simulator\r");
        return channel;
    }
    return -1;
}

void HostSide::stepPackets(std::int64_t ms)
{
    for (auto& [channel, packet] : packets_) {
        if (packet.connectLeftMs < 0)
            continue;
        // Taking off no more than what is left makes the countdown stop at exactly 0 and keeps a
        // large ms within an int.
        packet.connectLeftMs -= static_cast<int>(std::min<std::int64_t>(ms, packet.connectLeftMs));
        if (packet.connectLeftMs == 0)
            packetConnects(channel, packet.call, packet.via);
    }
    if (config_.packetCallEveryMs > 0) {
        packetCallLeftMs_ -= static_cast<int>(std::min<std::int64_t>(ms, packetCallLeftMs_));
        if (packetCallLeftMs_ == 0) {
            packetCallLeftMs_ = config_.packetCallEveryMs;
            packetStationCalls();
        }
    }
}

void HostSide::stepMonitor(std::int64_t ms)
{
    if (config_.monitorEveryMs <= 0)
        return;
    // One call gives at most one monitored packet, however large ms is; time beyond the interval
    // is not carried over.
    monitorLeftMs_ -= static_cast<int>(std::min<std::int64_t>(ms, monitorLeftMs_));
    if (monitorLeftMs_ > 0)
        return;
    monitorLeftMs_ = config_.monitorEveryMs;
    const std::string from = kPacketCallers[monitored_ % std::size(kPacketCallers)];
    // In turn a packet with information (a header, then its text) and one without.
    if (monitored_++ % 2 == 0) {
        queue(kMonitorChannel, MonitorHeaderWithInfo, "fm " + from + " to CQ via DB0SIM ctl UI^ pid F0");
        queue(kMonitorChannel, MonitorInfo, "Beacon " + std::to_string(monitored_) + " of " + from + "\r");
    } else {
        queue(kMonitorChannel, MonitorHeader, "fm " + from + " to DB0SIM ctl RR3-");
    }
}

// Also called with 0 to let something due take effect at once without moving the timers.
void HostSide::advance(std::int64_t ms)
{
    if (finished_)
        return;
    stepPackets(ms);
    stepMonitor(ms);
    if (connectLeftMs_ >= 0) {
        connectLeftMs_ -= static_cast<int>(std::min<std::int64_t>(ms, connectLeftMs_));
        if (connectLeftMs_ == 0) {
            connectLeftMs_ = -1;
            connected_ = true;
            talkLeftMs_ = config_.talkEveryMs;
            queue(config_.pactorChannel, LinkStatus, "CONNECTED to " + call_);
        }
    }
    if (streamConnected()) {
        const std::string text = config_.stream->advance(ms);
        if (!text.empty())
            queue(config_.pactorChannel, Data, text);
    }
    if (connected_) {
        // Credit is in thousandths of a character: at 100 characters per second, 25 ms add 2500,
        // which sends two characters and keeps 500. The loop needs at least 1000, so each round
        // sends something and comes to an end.
        credit_ = config_.cps <= 0 ? INT64_MAX : credit_ + ms * config_.cps;
        while (!unsent_.empty() && credit_ >= 1000) {
            std::string& frame = unsent_.front();
            const std::size_t now =
                config_.cps <= 0 ? frame.size() : std::min<std::size_t>(frame.size(), std::size_t(credit_ / 1000));
            if (config_.cps > 0)
                credit_ -= std::int64_t(now) * 1000;
            onAir_.append(frame, 0, now);
            bytesSent_ += now;
            if (config_.echo)
                queue(config_.pactorChannel, Data, std::string_view(frame).substr(0, now));
            frame.erase(0, now);
            if (frame.empty())
                unsent_.pop_front();
        }
        // An idle link saves up no more than one character, otherwise a long pause would be
        // followed by a burst faster than cps.
        if (unsent_.empty())
            credit_ = std::min<std::int64_t>(credit_, 1000);
        if (config_.talkEveryMs > 0) {
            talkLeftMs_ -= static_cast<int>(std::min<std::int64_t>(ms, talkLeftMs_));
            if (talkLeftMs_ == 0) {
                talkLeftMs_ = config_.talkEveryMs;
                stationSays("This is " + call_ + ", line " + std::to_string(++talked_) + "\r");
            }
        }
        // Comes after the sending, so the last echo is queued ahead of the DISCONNECTED message.
        if (disconnectDue_ && unsent_.empty())
            disconnect();
    }
    // Compared once at the end, so data that came and went within this call is no news.
    const std::string status = statusBytes();
    if (status != lastStatus_) {
        lastStatus_ = status;
        statusNews_ = true;
    }
}

} // namespace ptcsim

// SPDX-License-Identifier: GPL-3.0-or-later
// The command interpreter of the simulated PTC: the command table, abbreviations and answers.
#include "ptcsim/ptc.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ptcsim {

namespace {

// Turns a finished command line into a change of the modem's state and an answer. executeLine()
// first tries the switch to host mode; otherwise runCommand() splits the line into words, finds
// the command in kCommands by its abbreviation and carries it out, and finishCommand() decides
// whether a prompt follows or the interpreter closes. Settings, link state and mail draft are
// members shared with the timing code, which later completes what a command only starts, such as a
// call or a pending disconnect. The BIOS model bypasses all this and answers through answerBios().
enum class Cmd {
    Box,
    Clr,
    Cmsg,
    Connect,
    DD,
    Dir,
    Disconnect,
    Esc,
    Help,
    List,
    Listen,
    MyCall,
    MyLevel,
    Pactor,
    PDuplex,
    PtcParam,
    Quit,
    Read,
    Remote,
    Reset,
    Status,
    Term,
    Unproto,
    Version,
    Write
};

// A word selects the first entry whose name it begins with and whose minimum length it reaches, so
// the order decides between names that share a beginning ("LI" is the list, "L" is listen).
struct Entry
{
    // Must be in capitals, because matches() compares it with a word that has been converted to
    // capitals.
    const char* name;
    // HELP also uses this length: it leaves that many letters in capitals and writes the rest
    // small.
    std::size_t minLength;
    Cmd cmd;
};

// "DI" is too short for DIR and longer than DD, so it falls through to DISCONNECT. "LISTE" is
// longer than LIST and reaches LISTEN. A new entry has to be placed with such shared beginnings in
// mind.
constexpr Entry kCommands[] = {
    {"BOX", 3, Cmd::Box},
    {"CLR", 2, Cmd::Clr},
    {"CMSG", 2, Cmd::Cmsg},
    {"CONNECT", 1, Cmd::Connect},
    {"DD", 2, Cmd::DD},
    {"DIR", 3, Cmd::Dir},
    {"DISCONNECT", 1, Cmd::Disconnect},
    {"ESCCHR", 2, Cmd::Esc},
    {"HELP", 2, Cmd::Help},
    {"LIST", 2, Cmd::List},
    {"LISTEN", 1, Cmd::Listen},
    {"MYCALL", 3, Cmd::MyCall},
    {"MYLEVEL", 3, Cmd::MyLevel},
    {"PACTOR", 3, Cmd::Pactor},
    {"PDUPLEX", 2, Cmd::PDuplex},
    {"PTC", 3, Cmd::PtcParam},
    {"QUIT", 1, Cmd::Quit},
    {"READ", 3, Cmd::Read},
    {"REMOTE", 3, Cmd::Remote},
    {"RESET", 5, Cmd::Reset},
    {"STATUS", 2, Cmd::Status},
    {"TERM", 2, Cmd::Term},
    {"UNPROTO", 1, Cmd::Unproto},
    {"VERSION", 1, Cmd::Version},
    {"WRITE", 1, Cmd::Write},
};

const char* const kUnknown = "*** ERROR: PSE TYPE HELP";
const char* const kOutOfRange = "*** ERROR: VALUE OUT OF RANGE";

std::string upper(std::string_view text)
{
    std::string result(text);
    // The lambda takes unsigned char because toupper() is undefined for negative values, which
    // plain char can hold.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        // Trailing blanks leave start at the end of the line, so no empty word is added.
        if (i > start)
            result.emplace_back(line.substr(start, i - start));
    }
    return result;
}

// The text behind the first `count` words, for titles with blanks in them.
std::string restAfterWords(std::string_view line, int count)
{
    // Works on the original line because words() loses the spacing. "W X hi  all" with a count of
    // 2 gives "hi  all"; with fewer words the result is empty.
    std::size_t i = 0;
    for (int n = 0; n < count; ++n) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        while (i < line.size() && line[i] != ' ')
            ++i;
    }
    while (i < line.size() && line[i] == ' ')
        ++i;
    return std::string(line.substr(i));
}

bool parseInt(const std::string& text, int& value)
{
    // The whole text must be a number: "5x" fails on the end check, and an overflow or an empty
    // text fails on the error code. "5x" still writes 5 to value, which is why callers parse into
    // a local variable first.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool matches(const std::string& word, const Entry& entry)
{
    std::string_view name(entry.name);
    return word.size() >= entry.minLength && word.size() <= name.size() && name.substr(0, word.size()) == word;
}

} // namespace

void Ptc::executeLine(const std::string& line)
{
    // Returns without finishCommand(), so no prompt gets in between the host-mode frames.
    if (enterHostMode(line))
        return;
    // Cleared before the command runs, so that finishCommand() sees whether this command has
    // already written a prompt.
    promptDone_ = false;
    bool startedLink = runCommand(line);
    finishCommand(startedLink);
}

bool Ptc::enterHostMode(const std::string& line)
{
    std::vector<std::string> args = words(line);
    // The switch is not in the table: it has to be spelled in full and stand alone on the line,
    // though small letters are accepted.
    if (args.size() != 1 || upper(args[0]) != "JHOST4" || config_.model == Model::Bios)
        return false;
    HostSide::Config host;
    auto it = otherParams_.find("PTC");
    int channel = 0;
    // The PTC parameter is stored as free text, so it is parsed and range-checked here. If it is
    // missing, not a number or outside 1 to 31, the default channel of HostSide::Config stays.
    if (it != otherParams_.end() && parseInt(it->second, channel) && channel >= 1 && channel <= 31)
        host.pactorChannel = channel;
    host.cps = config_.cps;
    host.talkEveryMs = config_.demo ? 20000 : 0;
    host.faults = config_.hostFaults;
    // Host mode borrows the stream while this object keeps ownership, so streamMade() goes on
    // counting the same stream in both modes.
    host.stream = stream_.get();
    host.streamLinkUp = streaming_;
    host.listen = listen_ != 0;
    if (config_.hostChatter) {
        host.monitorEveryMs = 30000;
        host.packetCallEveryMs = 180000;
    }
    host_ = std::make_unique<HostSide>(host);
    commandMode_ = true;
    line_.clear();
    return true;
}

void Ptc::finishCommand(bool startedLink)
{
    // WRITE is not finished until the escape character ends the text; mailByte() then calls this
    // method again.
    if (writingMail_)
        return;
    // Standby stays in the interpreter. On a link, a command that opened it or a one-shot command
    // returns to converse. After a RESET that lets the stream call in, neither applies, because
    // streamCallsIn() has closed the interpreter already.
    if (link_ == Link::Standby) {
        commandMode_ = true;
        oneShot_ = false;
        if (!promptDone_)
            emitPrompt();
    } else if (startedLink || oneShot_) {
        closeInterpreter();
    }
}

bool Ptc::runCommand(const std::string& line)
{
    std::vector<std::string> args = words(line);
    // An empty line is no error: in standby it brings a new prompt, and after the escape character
    // it returns to converse.
    if (args.empty())
        return false;
    std::string word = upper(args.front());
    args.erase(args.begin());

    const Entry* found = nullptr;
    for (const Entry& entry : kCommands) {
        if (matches(word, entry)) {
            found = &entry;
            break;
        }
    }
    // The Z80 PTC lists its mailbox with DIR only.
    if (found && found->cmd == Cmd::List && config_.model == Model::Z80)
        found = nullptr;
    if (!found) {
        emitLines({kUnknown});
        return false;
    }

    switch (found->cmd) {
    case Cmd::Box:
        setNumber(args, box_, 0, 1, "BOX");
        break;
    case Cmd::Cmsg:
        setNumber(args, cmsg_, 0, 1, "CMSG");
        break;
    case Cmd::Remote:
        setNumber(args, remote_, 0, 1, "REMOTE");
        break;
    case Cmd::PDuplex:
        setNumber(args, duplex_, 0, 1, "PACTOR DUPLEX");
        break;
    case Cmd::Listen: {
        int before = listen_;
        setNumber(args, listen_, 0, 1, "LISTEN-MODE");
        // The wait starts on the change from off to on, so repeating the command does not put off
        // the next station.
        if (listen_ && !before)
            cqTimerMs_ = 30000;
        // Switching off in standby drops a half-heard CQ. On a link rx_ holds the partner's text
        // and has to stay.
        if (!listen_ && link_ == Link::Standby)
            rx_.clear();
        break;
    }
    case Cmd::Status:
        setNumber(args, statusLevel_, 0, 2, "STATUS-LEVEL");
        // Forgetting the last status makes a later change to level 2 report at once, unless a poll
        // has sent the same status in the meantime.
        if (statusLevel_ < 2)
            lastStatus_ = -1;
        break;
    case Cmd::Esc:
        setNumber(args, escChar_, 1, 255, "ESCAPE-CHARACTER");
        break;
    case Cmd::Term:
        setNumber(args, term_, 0, 5, "TERMINAL-MODE");
        break;
    case Cmd::MyCall:
        if (!args.empty())
            myCall_ = upper(args.front()).substr(0, 8);
        emitLines({"Mycall: >" + myCall_ + "<"});
        break;
    case Cmd::MyLevel:
        if (!args.empty()) {
            int level = 0;
            if (!parseInt(args.front(), level) || level < 1 || level > 3) {
                emitLines({kOutOfRange});
                break;
            }
            myLevel_ = level;
        }
        emitLines({"*** MYLEVEL: " + std::to_string(myLevel_),
                   "*** PACTOR LEVELS 1-" + std::to_string(myLevel_) + " ENABLED"});
        break;
    case Cmd::Pactor: {
        if (args.empty()) {
            emitLines({kUnknown});
            break;
        }
        // The prefix keeps these entries apart from the plain "PTC" key in the same map. Values
        // are stored as typed, and one that was not set reads as 0.
        std::string key = "PAC " + upper(args[0]);
        if (args.size() > 1)
            otherParams_[key] = args[1];
        auto it = otherParams_.find(key);
        emitLines({"*** " + key + ": " + (it == otherParams_.end() ? std::string("0") : it->second)});
        break;
    }
    case Cmd::PtcParam: {
        // enterHostMode() reads this entry when it chooses the channel.
        if (!args.empty())
            otherParams_["PTC"] = args[0];
        auto it = otherParams_.find("PTC");
        emitLines({"*** PTC: " + (it == otherParams_.end() ? std::string("0") : it->second)});
        break;
    }
    case Cmd::Version:
        emitLines(versionBanner(config_.model));
        break;
    case Cmd::Reset: {
        // The link is cut directly rather than through endLink(), so no disconnect or standby
        // lines appear ahead of the restart line.
        if (link_ != Link::Standby) {
            link_ = Link::Standby;
            tx_.clear();
            rx_.clear();
            changeover_ = false;
            disconnectPending_ = false;
            unprotoEndPending_ = false;
        }
        std::vector<std::string> lines{"*** RESTART"};
        std::vector<std::string> banner = versionBanner(config_.model);
        if (!banner.empty())
            lines.push_back(banner.front());
        emitLines(lines);
        // The stream calls in after the restart lines are out, so its connect line follows them.
        if (stream_)
            streamCallsIn();
        break;
    }
    case Cmd::Quit:
        // Leaving the terminal program: plain text again, no status reports.
        term_ = 0;
        statusLevel_ = 0;
        lastStatus_ = -1;
        emitLines({"*** TERMINAL-MODE: 0"});
        break;
    case Cmd::Clr:
        tx_.clear();
        // The empty buffer may release a stopped computer, and this sends the XON now instead of
        // at the next drain.
        checkFlow();
        emitLines({"*** TRANSMIT BUFFER CLEARED"});
        break;
    case Cmd::Connect:
        cmdConnect(args);
        // cmdConnect() returns nothing, so the link state tells whether a call is under way. If
        // the callsign is missing in standby, the state stays Standby and a prompt follows.
        return link_ == Link::Calling;
    case Cmd::Disconnect:
        cmdDisconnect(false);
        break;
    case Cmd::DD:
        cmdDisconnect(true);
        break;
    case Cmd::Unproto:
        cmdUnproto(args);
        return link_ == Link::Unproto;
    case Cmd::List:
    case Cmd::Dir:
        emitLines(mailbox_.listing());
        break;
    case Cmd::Read:
        cmdRead(args);
        break;
    case Cmd::Write:
        if (args.empty()) {
            emitLines({"*** ERROR: CALL MISSING"});
            break;
        }
        draft_ = Message{};
        draft_.to = upper(args.front()).substr(0, 8);
        draft_.from = myCall_.empty() ? std::string("NOCALL") : myCall_;
        // Skips the command word and the callsign; taking the title from the line keeps the blanks
        // inside it.
        draft_.title = restAfterWords(line, 2);
        draftLine_.clear();
        writingMail_ = true;
        emitLines({"*** ENTER TEXT FOR " + draft_.to + ", END WITH ESC"});
        break;
    case Cmd::Help: {
        std::vector<std::string> lines{"Commands (short forms in capitals):"};
        std::string row;
        for (const Entry& entry : kCommands) {
            if (entry.cmd == Cmd::List && config_.model == Model::Z80)
                continue;
            std::string name(entry.name);
            // CONNECT with a minimum of 1 becomes "Connect", and ESCCHR with 2 becomes "ESCchr".
            for (std::size_t i = entry.minLength; i < name.size(); ++i)
                name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
            row += name;
            // Names are padded to 12 columns, so a row is full at 60, which is five names.
            row.append(name.size() < 12 ? 12 - name.size() : 1, ' ');
            if (row.size() >= 60) {
                lines.push_back(row);
                row.clear();
            }
        }
        if (!row.empty())
            lines.push_back(row);
        emitLines(lines);
        break;
    }
    }
    return false;
}

void Ptc::setNumber(const std::vector<std::string>& args, int& value, int low, int high, const std::string& label)
{
    // Without an argument the current value is shown. A bad one leaves it unchanged: 3 for a range
    // of 0 to 2 gets the range error and not the confirmation.
    if (!args.empty()) {
        int parsed = 0;
        if (!parseInt(args.front(), parsed) || parsed < low || parsed > high) {
            emitLines({kOutOfRange});
            return;
        }
        value = parsed;
    }
    emitLines({"*** " + label + ": " + std::to_string(value)});
}

void Ptc::cmdConnect(const std::vector<std::string>& args)
{
    if (args.empty()) {
        emitLines({"*** ERROR: CALL MISSING"});
        return;
    }
    if (link_ != Link::Standby) {
        emitLines({"*** ERROR: LINK ALREADY ACTIVE"});
        return;
    }
    hisCall_ = upper(args.front()).substr(0, 10);
    partner_ = stationForCall(hisCall_);
    link_ = Link::Calling;
    // The call takes 3 x 1250 = 3750 ms, after which step() connects.
    phaseMs_ = 3 * kCycleMs;
    // Drops a CQ that was still being received, so it does not run on into the new link.
    rx_.clear();
    tx_.clear();
    emitLines({"*** NOW CALLING " + hisCall_});
}

void Ptc::cmdDisconnect(bool immediate)
{
    switch (link_) {
    case Link::Standby:
        emitLines({"*** NOT CONNECTED"});
        break;
    case Link::Calling:
        // Nothing has been sent yet, so there is nothing to wait for and both forms end the call
        // at once.
        endLink("*** DISCONNECTED: " + hisCall_);
        break;
    case Link::Connected:
        if (immediate) {
            endLink("*** DISCONNECTED: " + hisCall_);
        } else {
            // stepConnected() does the rest: it takes the turn if needed, sends the queued text
            // and then closes the link. Repeating the command changes nothing.
            disconnectPending_ = true;
        }
        break;
    case Link::Disconnecting:
        if (immediate)
            endLink("*** DISCONNECTED: " + hisCall_);
        break;
    case Link::Unproto:
        if (immediate)
            leaveUnproto();
        else
            unprotoEndPending_ = true;
        break;
    }
}

void Ptc::cmdUnproto(const std::vector<std::string>& args)
{
    int speed = 1;
    // The number is checked before the link state, so a bad value gets the range error even while
    // a link is active.
    if (!args.empty() && (!parseInt(args.front(), speed) || speed < 1 || speed > 10)) {
        emitLines({kOutOfRange});
        return;
    }
    if (link_ != Link::Standby) {
        emitLines({"*** ERROR: LINK ALREADY ACTIVE"});
        return;
    }
    // There is no calling phase here: the next step already sends what is typed.
    link_ = Link::Unproto;
    rx_.clear();
    tx_.clear();
    txCredit_ = 0;
    emitLines({"*** UNPROTO: " + std::to_string(speed)});
}

void Ptc::cmdRead(const std::vector<std::string>& args)
{
    int number = 0;
    const Message* message = nullptr;
    // A missing argument, one that is not a number and an unknown number all leave the pointer
    // null and get the same answer.
    if (!args.empty() && parseInt(args.front(), number))
        message = mailbox_.find(number);
    if (!message) {
        emitLines({"*** ERROR: NO SUCH MESSAGE"});
        return;
    }
    std::vector<std::string> lines{"From: " + message->from + "  To: " + message->to + "  Date: " + message->date,
                                   "Title: " + message->title};
    std::string current;
    for (char c : message->text) {
        if (c == '\r') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The stored text has no CR behind its last line, so that line is added after the loop. An
    // empty text gives one blank line.
    lines.push_back(current);
    emitLines(lines);
}

void Ptc::answerBios(const std::string& line)
{
    std::vector<std::string> args = words(line);
    std::string word = args.empty() ? std::string() : upper(args.front());
    // Accepts "HE", "HEL" and "HELP"; a single "H" is too short, and "HELPX" differs from the
    // name.
    if (word.size() >= 2 && std::string_view("HELP").substr(0, word.size()) == word && word.size() <= 4) {
        emitLines({"Systemtest BIOS, commands available:", "He      this help",
                   "Switch dipswitch 8 off and restart for the normal firmware."});
    } else {
        emitLines({"*** Systemtest: BIOS active, command not available"});
    }
}

} // namespace ptcsim

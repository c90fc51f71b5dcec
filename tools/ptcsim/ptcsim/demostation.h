// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace ptcsim {

// One made-up station of the demo: enough for an operator to fill in a logbook entry.
struct Station
{
    std::string call;
    std::string name;
    std::string qth;
};

// The station that answers a call to `call`: the table entry with that call, or a table entry's
// name and QTH under the called call, so that any call gets a plausible partner.
Station stationForCall(std::string_view call);

// The n-th station of the table (wrapping), for CQ calls heard while listening.
Station stationAt(unsigned index);

// What the other station says. Every text starts and ends with CR; `myCall` may be empty.
std::string greetingText(const Station& station, std::string_view myCall);
std::string replyText(const Station& station, std::string_view myCall, std::string_view heard, unsigned turn);
std::string goodbyeText(const Station& station, std::string_view myCall);
std::string cqText(const Station& station);
// What a station that calls us says before it disconnects again.
std::string incomingCallText(const Station& station, std::string_view myCall);

// The last line of text that holds more than blanks, trimmed and cut to a length that fits a reply.
std::string lastLineOf(std::string_view sent);

} // namespace ptcsim

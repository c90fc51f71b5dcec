// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/demostation.h"

#include <array>

namespace ptcsim {

namespace {

// Invented calls (digit 9 or 0 and an unusual suffix) and invented places.
const std::array<Station, 7> kStations = {{
    {"G9XSM", "Harold", "Lowmoor"},
    {"DL9QSM", "Hans", "Kleinfeld"},
    {"F9ZSM", "Marcel", "Saint-Aubin-des-Landes"},
    {"OH9SIM", "Mikko", "Jarvela"},
    {"EA9DMO", "Pilar", "Villanueva del Campo"},
    {"PA9SIM", "Joost", "Veendorp"},
    {"VK9SIM", "Bruce", "Wattle Creek"},
}};

// Supplies the demo's invented stations and composes what they say. A caller picks a Station by
// call or by index and passes it to the text functions, which keep no state and return a new
// string with CR between lines. The operator's call is addressed through this helper, which falls
// back to "OM" when the call is empty. replyText also quotes what the operator sent, reduced by
// lastLineOf to one short line.
std::string peer(std::string_view myCall)
{
    return myCall.empty() ? std::string("OM") : std::string(myCall);
}

} // namespace

Station stationForCall(std::string_view call)
{
    for (const Station& station : kStations) {
        if (station.call == call)
            return station;
    }
    // The hash makes an unknown call get the same name and place every time. "AB" gives 65 * 31 +
    // 66 = 2081, and 2081 % 7 is 2, the third entry. Unsigned overflow simply wraps.
    unsigned hash = 0;
    for (unsigned char c : call)
        hash = hash * 31 + c;
    Station station = kStations[hash % kStations.size()];
    // station is a copy, so putting in the called call leaves the table unchanged.
    station.call = std::string(call);
    return station;
}

Station stationAt(unsigned index)
{
    return kStations[index % kStations.size()];
}

std::string greetingText(const Station& station, std::string_view myCall)
{
    return "\r" + peer(myCall) + " de " + station.call + "\rGood day and thanks for the call. My call is " +
           station.call + ", my name is " + station.name + " and my QTH is " + station.qth + ".\rHow do you copy me? " +
           peer(myCall) + " de " + station.call + " k\r";
}

std::string replyText(const Station& station, std::string_view myCall, std::string_view heard, unsigned turn)
{
    std::string line = lastLineOf(heard);
    std::string body;
    if (line.empty()) {
        body = "Nothing came through from you this time, please repeat.";
    } else {
        // The turn number rotates three wordings, so turns 0, 3 and 6 sound alike.
        switch (turn % 3) {
        case 0:
            body = "Thanks, I copied \"" + line + "\". All fine here in " + station.qth + ".";
            break;
        case 1:
            body = "Roger on \"" + line + "\". Conditions are good today.";
            break;
        default:
            body = "You wrote \"" + line + "\" - nice to hear, " + station.name + " agrees.";
            break;
        }
    }
    return "\r" + peer(myCall) + " de " + station.call + "\r" + body + "\r" + peer(myCall) + " de " + station.call +
           " k\r";
}

std::string goodbyeText(const Station& station, std::string_view myCall)
{
    return "\rThanks for the contact, 73 and goodbye from " + station.name + " in " + station.qth + ".\r" +
           peer(myCall) + " de " + station.call + " sk\r";
}

std::string cqText(const Station& station)
{
    return "\rCQ CQ CQ de " + station.call + " " + station.call + " " + station.call + "\rName " + station.name +
           ", QTH " + station.qth + ". pse k\r";
}

std::string incomingCallText(const Station& station, std::string_view myCall)
{
    return "\r" + peer(myCall) + " de " + station.call + "\rHello, I heard you on the band and gave you a call. My name is " +
           station.name + " and my QTH is " + station.qth + ".\rJust a quick hello for your logbook, 73 and good DX!\r" +
           peer(myCall) + " de " + station.call + " sk\r";
}

std::string lastLineOf(std::string_view sent)
{
    std::string best;
    std::string current;
    auto take = [&] {
        std::size_t first = current.find_first_not_of(' ');
        // A line of blanks or nothing leaves best alone, so the last line with text survives. It
        // also makes CR LF harmless, since the LF only ends an empty line. For "  hello  " first
        // is 2 and last is 6, which keeps 5 characters.
        if (first != std::string::npos) {
            std::size_t last = current.find_last_not_of(' ');
            best = current.substr(first, last - first + 1);
        }
        current.clear();
    };
    for (char c : sent) {
        // Other control characters are dropped. The unsigned cast keeps bytes from 0x80 up, which
        // would be negative where char is signed.
        if (c == '\r' || c == '\n')
            take();
        else if (static_cast<unsigned char>(c) >= 0x20)
            current += c;
    }
    // The text may stop without a line end, so what is left in current is taken as a line too.
    take();
    if (best.size() > 40)
        best = best.substr(0, 40);
    return best;
}

} // namespace ptcsim

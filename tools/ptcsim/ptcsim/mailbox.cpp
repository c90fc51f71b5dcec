// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/mailbox.h"

#include <cstdio>
#include <ctime>

namespace ptcsim {

namespace {

// Keeps messages in memory in the order they came, with numbers counted up from 1. store() numbers
// a message and fills in today's local date where none is given; find() and listing() read the
// same vector.
std::string today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%d.%m.%y", &local);
    return buffer;
}

} // namespace

Mailbox::Mailbox()
{
    store({0, "ALL", "G9XSM", "02.03.24", "Antenna test tonight", "Testing the new dipole on 40 m.\rPse report."});
    store({0, "ALL", "DL9QSM", "11.03.24", "Club meeting", "Next club meeting on Friday at 8 pm."});
    store({0, "SYSOP", "PA9SIM", "20.03.24", "Thanks", "Thanks for the fine contact yesterday.\r73 Joost"});
}

int Mailbox::store(Message message)
{
    // Replaces whatever number the caller put in, so numbers stay unique.
    message.number = nextNumber_++;
    if (message.date.empty())
        message.date = today();
    messages_.push_back(std::move(message));
    return messages_.back().number;
}

// The pointer leads into messages_, so the next store() may make it invalid.
const Message* Mailbox::find(int number) const
{
    for (const Message& message : messages_) {
        if (message.number == number)
            return &message;
    }
    return nullptr;
}

std::vector<std::string> Mailbox::listing() const
{
    std::vector<std::string> lines;
    lines.push_back("Nr  To       From     Date     Bytes Title");
    for (const Message& message : messages_) {
        char line[160];
        // Long fields are cut to keep the columns straight; a usual line has at most 97
        // characters.
        std::snprintf(line, sizeof line, "%-3d %-8.8s %-8.8s %-8.8s %5zu %.60s", message.number, message.to.c_str(),
                      message.from.c_str(), message.date.c_str(), message.text.size(), message.title.c_str());
        lines.push_back(line);
    }
    return lines;
}

} // namespace ptcsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace ptcsim {

struct Message
{
    int number = 0;
    std::string to;
    std::string from;
    std::string date;
    std::string title;
    std::string text; // lines separated by CR
};

// The PTC's message store: a few messages at power-on, and what "Write" adds.
class Mailbox final
{
public:
    Mailbox();

    int store(Message message); // returns the number given to it
    const Message* find(int number) const;
    std::vector<std::string> listing() const;

private:
    std::vector<Message> messages_;
    int nextNumber_ = 1;
};

} // namespace ptcsim

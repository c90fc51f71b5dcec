// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/beep.h"

#include <utility>

namespace {

// Beep() calls the replaceable handler if one is set, else the system beep, and stays silent when
// both are empty. Both live in function statics, so they exist from first use.
BeepHandler& handler()
{
    static BeepHandler h;
    return h;
}

BeepHandler& systemBeep()
{
    static BeepHandler h;
    return h;
}

} // namespace

void Beep()
{
    if (const BeepHandler& h = handler()) {
        h();
        return;
    }
    if (const BeepHandler& beep = systemBeep())
        beep();
}

void setSystemBeep(BeepHandler beep)
{
    systemBeep() = std::move(beep);
}

BeepHandler setBeepHandler(BeepHandler newHandler)
{
    BeepHandler previous = std::move(handler());
    handler() = std::move(newHandler);
    return previous;
}

BeepCounter::BeepCounter()
{
    m_previous = setBeepHandler([this] { ++m_count; });
}

// Puts back the handler found at construction, so nested counters must end in reverse order.
BeepCounter::~BeepCounter()
{
    setBeepHandler(std::move(m_previous));
}

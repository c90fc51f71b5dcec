// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/beep.h"

#include <QApplication>

namespace {

BeepHandler& handler()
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
    // Without a widget application (a command-line tool, a widget-free test) there is nothing to beep.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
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

BeepCounter::~BeepCounter()
{
    setBeepHandler(std::move(m_previous));
}

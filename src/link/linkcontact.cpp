// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linkcontact.h"

// Keeps the facts of the latest link, storing each change before changed() goes out, so directly
// connected slots read the new state.
void LinkContact::linkUp(const QByteArray& call, const QByteArray& mode, const QByteArray& submode)
{
    m_facts = ContactFacts{call, clock().toUTC(), {}, mode, submode};
    m_up = true;
    emit changed();
}

void LinkContact::callKnown(const QByteArray& call)
{
    if (!m_up || call.isEmpty() || call == m_facts.call)
        return;
    m_facts.call = call;
    emit changed();
}

void LinkContact::linkDown()
{
    // A repeated call must not move the end time.
    if (!m_up)
        return;
    m_up = false;
    m_facts.end = clock().toUTC();
    emit changed();
}

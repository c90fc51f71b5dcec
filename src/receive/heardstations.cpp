// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/heardstations.h"

// Gathers the spotter's finds in m_found over a block's stretches until passEnded notes them with
// one clock reading.
void HeardStations::receivedText(quint8 channel, const char* text, qsizetype length)
{
    if (ownCall) {
        const QByteArray call = ownCall();
        // The flag lets even an empty first own call reach the spotter.
        if (!m_ownCallSet || call != m_ownCall) {
            m_ownCall = call;
            m_ownCallSet = true;
            m_spotter.setOwnCall(call);
        }
    }
    m_spotter.feed(channel, text, length, m_found);
}

void HeardStations::passEnded()
{
    m_spotter.blockEnded();
    if (m_found.isEmpty())
        return;
    m_list.note(m_found, clock());
    m_found.clear();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/heardlist.h"

// Moves each call heard to the front of the list, or adds it there, so the end holds the station
// to drop beyond Limit. A call given twice in one block counts twice, and the block's last call
// ends up first.
void HeardList::note(const QByteArrayList& calls, const QDateTime& now)
{
    if (calls.isEmpty())
        return;
    const QDateTime utc = now.toUTC();
    for (const QByteArray& call : calls) {
        qsizetype at = 0;
        while (at < m_stations.size() && m_stations.at(at).call != call)
            ++at;
        Station station;
        if (at < m_stations.size()) {
            station = m_stations.takeAt(at);
        } else {
            station.call = call;
            station.firstHeard = utc;
        }
        station.lastHeard = utc;
        ++station.count;
        m_stations.prepend(station);
        if (m_stations.size() > Limit)
            m_stations.removeLast();
    }
    emit changed();
}

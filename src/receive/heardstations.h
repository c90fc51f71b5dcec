// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/callsignspotter.h"
#include "receive/heardlist.h"
#include "receive/receivedtexttap.h"

#include <QDateTime>

#include <functional>

// Feeds the heard list from the decoder: the calls the spotter finds in one block are noted together
// at the block's end, so the list and its window change at most once per block.
class HeardStations final : public ReceivedTextTap
{
public:
    explicit HeardStations(HeardList& list) : m_list(list) {}

    // The own call, which the list never holds; read when a block brings text.
    std::function<QByteArray()> ownCall;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

    void receivedText(quint8 channel, const char* text, qsizetype length) override;
    void passEnded() override;

private:
    HeardList& m_list;
    CallSignSpotter m_spotter;
    QByteArray m_ownCall;
    bool m_ownCallSet = false;
    QByteArrayList m_found;
};

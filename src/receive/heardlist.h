// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>

// The stations heard since Varnek started: call, first and last heard (UTC) and how often, the one
// heard last first. It holds at most Limit calls; a new one beyond that drops the one heard longest
// ago.
class HeardList final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Limit = 200;

    struct Station
    {
        QByteArray call;
        QDateTime firstHeard; // UTC
        QDateTime lastHeard;  // UTC
        int count = 0;
    };

    explicit HeardList(QObject* parent = nullptr) : QObject(parent) {}

    // Notes the calls of one received block at `now`; `changed` is emitted once when there were any.
    void note(const QByteArrayList& calls, const QDateTime& now);
    const QList<Station>& stations() const { return m_stations; }

signals:
    void changed();

private:
    QList<Station> m_stations; // newest first
};

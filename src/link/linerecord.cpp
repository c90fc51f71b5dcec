// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linerecord.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>

// Records the bytes of both directions as timed runs in a ring of MaxBytes. add drops runs that
// are too old or in the way, copies the new bytes in and tells the sink; bytes reads a run back.
// m_written only grows, and its remainder by MaxBytes is the place in the ring.
LineRecord::LineRecord()
{
    m_clock = [] {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.nsecsElapsed() / 1000;
    };
}

void LineRecord::portOpened()
{
    // A port opened again keeps the first origin, so times run on.
    if (m_started)
        return;
    m_origin = m_clock();
    m_started = true;
}

qint64 LineRecord::now() const
{
    return m_started ? m_clock() - m_origin : 0;
}

void LineRecord::add(bool toPtc, const char* data, qsizetype size)
{
    if (size <= 0)
        return;
    const qint64 time = now();
    dropOld(time);
    // A run larger than the whole ring keeps only its end.
    const qsizetype room = MaxBytes - qsizetype(sizeof(Run));
    const char* kept = data;
    qsizetype keptSize = size;
    if (keptSize > room) {
        kept += keptSize - room;
        keptSize = room;
    }
    // The new run's own entry counts towards the limit along with its bytes.
    while (!m_runs.empty() && memoryUsed() + keptSize + qsizetype(sizeof(Run)) > MaxBytes) {
        m_runs.pop_front();
        ++m_dropped;
    }
    if (!m_buffer)
        m_buffer.reset(new char[MaxBytes]); // left uninitialised: untouched pages cost nothing
    // The bytes kept are fewer than the buffer holds, so the new ones never overwrite them.
    const qsizetype at = qsizetype(m_written % MaxBytes);
    // Split at the ring's end: with a ring of 1000 and at 990, 30 bytes go as 10 there and 20 at
    // the start.
    const qsizetype first = std::min(keptSize, MaxBytes - at);
    std::memcpy(m_buffer.get() + at, kept, size_t(first));
    if (first < keptSize)
        std::memcpy(m_buffer.get(), kept + first, size_t(keptSize - first));
    m_runs.push_back(Run{time, m_written, qint32(keptSize), toPtc});
    m_written += keptSize;
    // The sink gets the whole run, even where the ring kept only its end.
    if (m_sink)
        m_sink->runAdded(time, toPtc, data, size);
}

QByteArray LineRecord::bytes(const Run& run) const
{
    QByteArray out(run.size, Qt::Uninitialized);
    const qsizetype at = qsizetype(run.start % MaxBytes);
    const qsizetype first = std::min<qsizetype>(run.size, MaxBytes - at);
    std::memcpy(out.data(), m_buffer.get() + at, size_t(first));
    if (first < run.size)
        std::memcpy(out.data() + first, m_buffer.get(), size_t(run.size - first));
    return out;
}

void LineRecord::dropOld(qint64 now)
{
    // Runs are in order of time, so the first one young enough ends the search.
    while (!m_runs.empty() && now - m_runs.front().timeUs > MaxAgeUs) {
        m_runs.pop_front();
        ++m_dropped;
    }
}

void LineRecord::clear()
{
    m_dropped += qint64(m_runs.size());
    m_runs.clear();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linerecord.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
// The dropped head of the buffer is given back once it is this large and larger than what is kept,
// so that moving the kept bytes down costs at most as much as adding them did.
constexpr qsizetype CompactAt = 256 * 1024;
} // namespace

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
    while (!m_runs.empty() && memoryUsed() + keptSize + qsizetype(sizeof(Run)) > MaxBytes) {
        m_head += m_runs.front().size;
        m_runs.pop_front();
        ++m_dropped;
    }
    if (m_runs.empty()) {
        m_bytes.resize(0);
        m_head = 0;
    } else if (m_head > 0 && ((m_head >= CompactAt && m_head > byteCount()) || m_bytes.size() + keptSize > MaxBytes)) {
        m_bytes.remove(0, m_head);
        for (Run& r : m_runs)
            r.offset -= m_head;
        m_head = 0;
    }
    // The whole bound at once: the system gives pages only as they are written, and no buffer of a
    // smaller step is left behind in the heap when the record grows.
    if (m_bytes.capacity() < MaxBytes)
        m_bytes.reserve(MaxBytes);
    m_runs.push_back(Run{time, m_bytes.size(), qint32(keptSize), toPtc});
    m_bytes.append(kept, keptSize);
    if (m_sink)
        m_sink->runAdded(time, toPtc, data, size);
}

void LineRecord::dropOld(qint64 now)
{
    while (!m_runs.empty() && now - m_runs.front().timeUs > MaxAgeUs) {
        m_head += m_runs.front().size;
        m_runs.pop_front();
        ++m_dropped;
    }
}

void LineRecord::clear()
{
    m_dropped += qint64(m_runs.size());
    m_runs.clear();
    m_bytes.resize(0);
    m_head = 0;
}

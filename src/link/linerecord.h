// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <deque>
#include <functional>
#include <memory>

// Where runs go besides the ring (the record file); called once for each run, as it is added.
class LineRecordSink
{
public:
    virtual ~LineRecordSink() = default;
    virtual void runAdded(qint64 timeUs, bool toPtc, const char* data, qsizetype size) = 0;
};

// The last minutes of the serial line in memory: every byte both ways, kept as runs (the bytes of
// one read or one write, with their direction and time), the oldest dropped first once the runs
// are older than MaxAgeUs or take more than MaxBytes. Adding a run copies its bytes once into a
// circular buffer of the whole bound, taken at the first run; nothing is allocated per byte, and the
// system gives the buffer's pages only as they are written.
class LineRecord final
{
public:
    static constexpr qint64 MaxAgeUs = 10LL * 60 * 1000 * 1000;
    static constexpr qsizetype MaxBytes = 8 * 1024 * 1024;

    struct Run
    {
        qint64 timeUs = 0; // since the port first opened
        qint64 start = 0;  // the position of its first byte among all bytes added
        qint32 size = 0;
        bool toPtc = false;
    };

    // Microseconds of a monotonic clock; a test gives a clock of its own.
    using Clock = std::function<qint64()>;

    LineRecord();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The time base: the first opening starts it; a port that comes back keeps it, so the runs
    // before and after a loss stay in order.
    void portOpened();
    bool started() const { return m_started; }
    // Microseconds since the first opening; 0 before it.
    qint64 now() const;

    void add(bool toPtc, const char* data, qsizetype size);

    void setSink(LineRecordSink* sink) { m_sink = sink; }

    qsizetype runCount() const { return qsizetype(m_runs.size()); }
    const Run& run(qsizetype i) const { return m_runs[size_t(i)]; }
    QByteArray bytes(const Run& run) const;
    // Bytes held, and the memory the ring counts against MaxBytes (bytes and the runs' entries).
    qsizetype byteCount() const { return m_runs.empty() ? 0 : qsizetype(m_written - m_runs.front().start); }
    qsizetype memoryUsed() const { return byteCount() + runCount() * qsizetype(sizeof(Run)); }
    // Runs added since the start, dropped ones included: a run's number is dropped + its index.
    qint64 droppedRuns() const { return m_dropped; }
    void clear();

private:
    void dropOld(qint64 now);

    Clock m_clock;
    qint64 m_origin = 0;
    bool m_started = false;
    std::deque<Run> m_runs;
    std::unique_ptr<char[]> m_buffer; // MaxBytes, circular
    qint64 m_written = 0;             // bytes added since the start
    qint64 m_dropped = 0;
    LineRecordSink* m_sink = nullptr;
};

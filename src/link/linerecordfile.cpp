// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linerecordfile.h"

#include "link/linerecordformat.h"

#include <QFileInfo>
#include <QTimer>

// Turns runs into text lines gathered in m_pending and appends them to the file in batches.
// runAdded and setOn queue text and start a zero-interval timer; when the event loop fires it,
// flush opens the file if needed, rolls it over when due and writes. m_nextRun keeps its value
// while the record is off, so switching on again starts at the first run not queued yet. The
// LineRecord must outlive this object, whose destructor still calls it.
LineRecordFile::LineRecordFile(LineRecord& record, QObject* parent) : QObject(parent), m_record(record)
{
    m_pass = new QTimer(this);
    m_pass->setSingleShot(true);
    m_pass->setInterval(0);
    connect(m_pass, &QTimer::timeout, this, &LineRecordFile::flush);
    m_record.setSink(this);
}

LineRecordFile::~LineRecordFile()
{
    flush();
    m_record.setSink(nullptr);
}

void LineRecordFile::setOn(bool on)
{
    if (on == m_on && !(on && m_failed))
        return;
    if (!on) {
        // Must come before m_on is cleared: flush discards the pending text when the record is
        // off.
        flush();
        m_file.close();
        m_on = false;
        return;
    }
    m_on = true;
    m_failed = false;
    m_pending += m_header;
    // What the ring still holds of the time before: from the port's opening when that is no longer
    // ago than the ring keeps.
    const qint64 first = m_record.droppedRuns();
    // Turns a run number into an index: with 5 runs dropped and m_nextRun 8 it starts at index 3;
    // with m_nextRun 2 the difference is negative and it starts at 0.
    for (qsizetype i = std::max<qint64>(0, m_nextRun - first); i < m_record.runCount(); ++i) {
        const LineRecord::Run& run = m_record.run(i);
        const QByteArray bytes = m_record.bytes(run);
        m_pending += LineRecordFormat::runLine(run.timeUs, run.toPtc, bytes.constData(), bytes.size());
    }
    m_nextRun = first + m_record.runCount();
    m_pass->start();
}

void LineRecordFile::runAdded(qint64 timeUs, bool toPtc, const char* data, qsizetype size)
{
    if (!m_on || m_failed)
        return;
    ++m_nextRun;
    m_pending += LineRecordFormat::runLine(timeUs, toPtc, data, size);
    if (!m_pass->isActive())
        m_pass->start();
}

void LineRecordFile::flush()
{
    m_pass->stop();
    if (m_pending.isEmpty() || !m_on || m_failed) {
        m_pending.clear();
        return;
    }
    if (!m_file.isOpen() && !openFile())
        return;
    // An empty file takes a batch of any size, even one above the limit.
    if (m_file.size() > 0 && m_file.size() + m_pending.size() > m_limit && !rollOver())
        return;
    // QFile buffers what it is given, so a full disk may show only at the flush.
    if (m_file.write(m_pending) != m_pending.size() || !m_file.flush()) {
        fail(m_file.errorString());
        return;
    }
    ++m_writes;
    m_pending.clear();
}

bool LineRecordFile::openFile()
{
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

bool LineRecordFile::rollOver()
{
    m_file.close();
    const QString older = m_path + QStringLiteral(".1");
    // QFile::rename does not overwrite an existing file, so the older one has to go first.
    if ((QFileInfo::exists(older) && !QFile::remove(older)) || !QFile::rename(m_path, older)) {
        fail(QStringLiteral("it could not be renamed to %1").arg(QFileInfo(older).fileName()));
        return false;
    }
    if (!openFile())
        return false;
    // The new file says what it is, as the first one did.
    if (!m_pending.startsWith(m_header))
        m_pending.prepend(m_header);
    return true;
}

void LineRecordFile::fail(const QString& reason)
{
    m_failed = true;
    m_pending.clear();
    m_file.close();
    emit writeFailed(QStringLiteral("Line Record: %1 could not be written (%2); the record is no longer written")
                         .arg(QFileInfo(m_path).fileName(), reason));
}

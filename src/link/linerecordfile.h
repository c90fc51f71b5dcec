// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linerecord.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

class QTimer;

// The line record on the disk: every run of the ring, appended to one file once a pass of the event
// loop (the runs of a pass are gathered and written with one write), the file rolled over to
// "<name>.1" once it would grow past the limit. A write that fails is told once and ends the record
// on the disk; nothing else waits for it.
class LineRecordFile final : public QObject, public LineRecordSink
{
    Q_OBJECT

public:
    static constexpr qint64 DefaultLimit = 64LL * 1024 * 1024;

    LineRecordFile(LineRecord& record, QObject* parent = nullptr);
    ~LineRecordFile() override;

    void setPath(const QString& path) { m_path = path; }
    QString path() const { return m_path; }
    void setLimit(qint64 bytes) { m_limit = bytes; }
    // The lines that begin the file and every session's part of it.
    void setHeader(const QByteArray& header) { m_header = header; }

    // Switched on, the file gets the header and what the ring holds that it has not had yet, then
    // every run as it comes. Off writes out what the pass gathered and closes the file.
    void setOn(bool on);
    bool isOn() const { return m_on; }
    // A write failed: nothing more is written until the record is switched on again.
    bool failed() const { return m_failed; }
    // The passes written so far.
    qint64 writes() const { return m_writes; }

    void runAdded(qint64 timeUs, bool toPtc, const char* data, qsizetype size) override;
    // Writes what the pass gathered (normally at the end of the pass).
    void flush();

signals:
    // Said once: the file could not be written, so the record on the disk has stopped.
    void writeFailed(const QString& message);

private:
    bool openFile();
    bool rollOver();
    void fail(const QString& reason);

    LineRecord& m_record;
    QString m_path;
    qint64 m_limit = DefaultLimit;
    QByteArray m_header;
    QByteArray m_pending;
    QFile m_file;
    QTimer* m_pass = nullptr;
    // The number of the next run the file has not had (runs are numbered from the first one added).
    qint64 m_nextRun = 0;
    qint64 m_writes = 0;
    bool m_on = false;
    bool m_failed = false;
};

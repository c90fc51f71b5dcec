// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/logrecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// The logbook file "VkLbook.log": a plain sequence of 124-byte records, no header. Every operation
// is checked; a failing one returns false and leaves its reason in errorString(), which the caller
// shows in the error box. The file is unbuffered, so each write is on disk when it returns.
class LogBookFile final
{
public:
    static QString defaultFileName() { return QStringLiteral("VkLbook.log"); }

    // Opens the logbook in `directory` (the current directory when empty), the name matched without
    // regard to case; a missing file is created empty. A file that cannot be written is opened
    // read-only, and every write then fails.
    bool open(const QString& directory = QString());
    // The logbook file at that path, as it is named; for a second handle on the open logbook.
    bool openFile(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool isReadOnly() const { return m_readOnly; }
    QString filePath() const { return m_file.fileName(); }

    // Whole records in the file. Bytes after the last whole record are a damaged tail: they are not
    // counted, never read, and the next record appended writes over them.
    qint32 recordCount() const;
    bool partialRecordIgnored() const { return m_partialTail; }
    QString partialRecordMessage() const;
    // The bytes of the damaged tail, so that a change that writes over it can be taken back.
    bool readDamagedTail(QByteArray& into);
    // The file cut back to `records` whole records followed by `tail`, as it was before a change.
    bool restore(qint32 records, const QByteArray& tail);
    // The file was written through another handle: what this one knows of it is read anew.
    void refresh();

    qint32 position() const { return m_position; }
    bool seek(qint32 record);
    bool read(LogRecord& into);          // the record at the position; the position advances
    bool write(const LogRecord& from);   // at the position (at recordCount() it appends); advances
    bool atEnd() const { return m_position >= recordCount(); }
    bool reopenAtZero();
    bool truncateAt(qint32 record);      // everything from `record` on is removed

    // Several records at once for the listing, the search and the compaction; same checks.
    bool readRecords(qint32 first, qint32 count, QByteArray& into);
    bool writeRecords(qint32 first, const QByteArray& records);

    QString errorString() const { return m_error; }

private:
    bool fail(const QString& what);
    bool openPath(const QString& path);

    QFile m_file;
    qint32 m_position = 0;
    bool m_readOnly = false;
    bool m_partialTail = false;
    QString m_error;
};

// The process-wide logbook file, shared by the three logbook windows.
LogBookFile& logBookFile();

// Called once per record moved by a deletion, before it is moved (the editor beeps there).
using RecordMovedCallback = std::function<void()>;

// Record operations on the file with the shared count; each returns false on the first failure and
// leaves everything done before it in place. An append goes to the file's end as it is now and sets
// the count to the file's records; a failed append leaves the file as it was.
bool appendLogRecord(LogBookFile& file, const LogRecord& record, qint32& recordCount);
bool changeLogRecord(LogBookFile& file, const LogRecord& record, qint32 number);
// Moves records number+1 .. recordCount-1 down by one, in increasing order; the file keeps its size.
bool moveLogRecordsDown(LogBookFile& file, qint32 number, qint32 recordCount, const RecordMovedCallback& moved);
// Compaction in place: the moves above, then the file is cut after the new last record.
bool deleteLogRecord(LogBookFile& file, qint32 number, qint32& recordCount, const RecordMovedCallback& moved);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookfile.h"

#include "logbook/logrecordio.h"
#include "platform/filelookup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Records moved per read/write pair when compacting; the beeps still come one per record.
constexpr qint32 CompactionChunk = 4096;

} // namespace

// Reads and writes the logbook as a row of equal-sized records, record n starting at byte n *
// LogRecordSize. Single reads and writes go through readRecords() and writeRecords(), which seek
// first, check the range or the write permission, and move the position on after success. Bytes
// after the last whole record are tracked by a flag set at opening and brought up to date by the
// calls that change the file's end. The free functions at the end build append, change and delete
// from these calls, and the count they are given changes only on success.
LogBookFile& logBookFile()
{
    static LogBookFile instance;
    return instance;
}

// Takes the reason from m_file, so it must run before another file operation can replace that
// error. Returns false so that callers can return its result directly.
bool LogBookFile::fail(const QString& what)
{
    m_error = QStringLiteral("%1 %2: %3").arg(what, QFileInfo(m_file.fileName()).fileName(), m_file.errorString());
    return false;
}

bool LogBookFile::open(const QString& directory)
{
    close();
    return openPath(findFileCaseBlind(directory.isEmpty() ? QDir::currentPath() : directory, defaultFileName()));
}

bool LogBookFile::openFile(const QString& path)
{
    close();
    return openPath(path);
}

// Expects the file to be closed, since it sets a new name; its callers close it first.
bool LogBookFile::openPath(const QString& path)
{
    m_error.clear();
    m_position = 0;
    m_readOnly = false;
    m_file.setFileName(path);
    // Unbuffered: a record is on disk as soon as write() returns, as the operator expects.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        // ReadWrite creates a missing file, so a file that still does not exist could not be
        // created, and a read-only attempt would be pointless.
        const bool exists = QFileInfo::exists(path);
        if (!exists || !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return fail(QStringLiteral("Cannot open"));
        m_readOnly = true;
    }
    m_partialTail = m_file.size() % LogRecordSize != 0;
    return true;
}

// The file name is kept, which lets reopenAtZero() open the same file again after a close.
void LogBookFile::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_position = 0;
    m_readOnly = false;
    m_partialTail = false;
}

qint32 LogBookFile::recordCount() const
{
    // Worked out from the size at each call, so records added by another process are counted. With
    // records of 124 bytes, 300 bytes give 2 records and a tail of 52 bytes.
    return m_file.isOpen() ? qint32(m_file.size() / LogRecordSize) : 0;
}

QString LogBookFile::partialRecordMessage() const
{
    return QStringLiteral("The logbook file %1 ends in a partial record of %2 bytes; it is ignored, "
                          "and the %3 whole records before it are kept.")
        .arg(QFileInfo(m_file.fileName()).fileName())
        .arg(m_file.size() % LogRecordSize)
        .arg(recordCount());
}

// Moves the file's own offset but not m_position; that does no harm, as reads and writes of
// records seek anew.
bool LogBookFile::readDamagedTail(QByteArray& into)
{
    into.clear();
    const qint64 whole = qint64(recordCount()) * LogRecordSize;
    if (!m_file.seek(whole))
        return fail(QStringLiteral("Cannot position in"));
    into = m_file.read(m_file.size() - whole);
    // An empty result from read() does not tell a failure from an empty tail, so the error state
    // is asked.
    if (m_file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot read"));
    return true;
}

bool LogBookFile::restore(qint32 records, const QByteArray& tail)
{
    const qint64 whole = qint64(records) * LogRecordSize;
    // Cuts first, so that nothing written after the kept records survives beyond the tail put back
    // below.
    if (!m_file.resize(whole))
        return fail(QStringLiteral("Cannot shorten"));
    if (!tail.isEmpty() && (!m_file.seek(whole) || m_file.write(tail) != tail.size()))
        return fail(QStringLiteral("Cannot write"));
    m_partialTail = !tail.isEmpty();
    m_position = records;
    return true;
}

void LogBookFile::refresh()
{
    // The flag is the one thing kept from the file's size; the record count is worked out afresh
    // anyway.
    m_partialTail = m_file.isOpen() && m_file.size() % LogRecordSize != 0;
}

bool LogBookFile::seek(qint32 record)
{
    if (!m_file.isOpen()) {
        m_error = QStringLiteral("The logbook file is not open.");
        return false;
    }
    if (record < 0) {
        m_error = QStringLiteral("Record %1 does not exist.").arg(record);
        return false;
    }
    // A number past the end is not refused here: the position equal to recordCount() is where an
    // append goes, and readRecords() does its own check. The product is taken in 64 bits because a
    // 32-bit offset could overflow.
    if (!m_file.seek(qint64(record) * LogRecordSize))
        return fail(QStringLiteral("Cannot position in"));
    m_position = record;
    return true;
}

bool LogBookFile::read(LogRecord& into)
{
    QByteArray bytes;
    // On failure the caller's record is untouched, which the editor counts on when it keeps its
    // buffer.
    if (!readRecords(m_position, 1, bytes))
        return false;
    into = logRecordFromBytes(bytes.constData());
    return true;
}

bool LogBookFile::write(const LogRecord& from)
{
    return writeRecords(m_position, logRecordToBytes(from));
}

bool LogBookFile::readRecords(qint32 first, qint32 count, QByteArray& into)
{
    if (!seek(first))
        return false;
    // The sum is 64-bit so that it cannot overflow. With 5 records, first 3 and count 2 give 5 and
    // pass; count 3 gives 6 and is refused.
    if (count < 0 || first + qint64(count) > recordCount()) {
        m_error = QStringLiteral("Read past the end of %1 (record %2 of %3).")
                      .arg(QFileInfo(m_file.fileName()).fileName())
                      .arg(first + qint64(count) - 1)
                      .arg(recordCount());
        return false;
    }
    const qint64 wanted = qint64(count) * LogRecordSize;
    into.resize(wanted);
    qint64 done = 0;
    // One read may return fewer bytes than asked for, so it goes on until all have come.
    while (done < wanted) {
        const qint64 got = m_file.read(into.data() + done, wanted - done);
        // A negative result is an error with a reason from the file; 0 means that the file ended
        // early. In both cases the partly filled buffer is emptied.
        if (got <= 0) {
            into.clear();
            return got < 0 ? fail(QStringLiteral("Cannot read"))
                           : (m_error = QStringLiteral("Unexpected end of the logbook file."), false);
        }
        done += got;
    }
    m_position = first + count;
    return true;
}

bool LogBookFile::writeRecords(qint32 first, const QByteArray& records)
{
    if (!seek(first))
        return false;
    if (m_readOnly) {
        m_error = QStringLiteral("The logbook file %1 is read-only; nothing was written.")
                      .arg(QFileInfo(m_file.fileName()).fileName());
        return false;
    }
    // A part of a record would shift every record appended after it off its boundary.
    if (records.size() % LogRecordSize != 0) {
        m_error = QStringLiteral("Only whole records are written to the logbook.");
        return false;
    }
    const qint64 sizeBefore = m_file.size();
    qint64 done = 0;
    while (done < records.size()) {
        const qint64 put = m_file.write(records.constData() + done, records.size() - done);
        if (put <= 0) {
            // Called before the size is cut back, while m_file still holds the error of the write.
            fail(QStringLiteral("Cannot write"));
            // A disk that filled up in the middle of a record must not leave that part behind.
            if (m_file.size() > sizeBefore)
                m_file.resize(sizeBefore);
            return false;
        }
        done += put;
    }
    m_position = first + qint32(records.size() / LogRecordSize);
    // A record written over a damaged tail makes the file whole again.
    m_partialTail = m_partialTail && m_file.size() % LogRecordSize != 0;
    return true;
}

bool LogBookFile::reopenAtZero()
{
    if (m_file.fileName().isEmpty()) {
        m_error = QStringLiteral("The logbook file is not open.");
        return false;
    }
    const QString path = m_file.fileName();
    // openPath() works the flag out again from the size, so the earlier value is saved first.
    const bool tail = m_partialTail;
    m_file.close();
    if (!openPath(path))
        return false;
    // The damaged tail was reported when the logbook was opened; reopening does not report it anew.
    m_partialTail = tail && m_partialTail;
    return seek(0);
}

bool LogBookFile::truncateAt(qint32 record)
{
    if (!seek(record))
        return false;
    if (m_readOnly) {
        m_error = QStringLiteral("The logbook file %1 is read-only; nothing was removed.")
                      .arg(QFileInfo(m_file.fileName()).fileName());
        return false;
    }
    // With record equal to recordCount() this removes just the damaged tail. The position is then
    // at the new end.
    if (!m_file.resize(qint64(record) * LogRecordSize))
        return fail(QStringLiteral("Cannot shorten"));
    m_partialTail = false;
    return true;
}

bool appendLogRecord(LogBookFile& file, const LogRecord& record, qint32& recordCount)
{
    // At the file's real end, which is past the count read at opening when another process appended.
    if (!file.seek(file.recordCount()) || !file.write(record))
        return false;
    // With a count of 5 on entry and 7 records in the file, the new one becomes number 7 and the
    // count 8.
    recordCount = file.recordCount();
    return true;
}

// The number must be that of an existing record; one equal to the file's count would append.
bool changeLogRecord(LogBookFile& file, const LogRecord& record, qint32 number)
{
    return file.seek(number) && file.write(record);
}

bool moveLogRecordsDown(LogBookFile& file, qint32 number, qint32 recordCount, const RecordMovedCallback& moved)
{
    QByteArray chunk;
    // Deleting number 0 of 10000 moves 4096, 4096 and 1807 records. For the last record the loop
    // does not run at all.
    for (qint32 i = number; i < recordCount - 1;) {
        const qint32 n = std::min(CompactionChunk, recordCount - 1 - i);
        if (moved) {
            for (qint32 k = 0; k < n; ++k)
                moved();
        }
        // Each chunk is read whole before it is written one place lower, and chunks go upwards, so
        // no record is overwritten before it has been read.
        if (!file.readRecords(i + 1, n, chunk) || !file.writeRecords(i, chunk))
            return false;
        i += n;
    }
    return true;
}

bool deleteLogRecord(LogBookFile& file, qint32 number, qint32& recordCount, const RecordMovedCallback& moved)
{
    // Nothing to delete counts as success; the unchanged count is the only sign of it.
    if (recordCount <= 0 || number < 0 || number >= recordCount)
        return true;
    // The cut comes only after all moves have succeeded. Until then the last record stands in the
    // file twice, and cutting earlier would lose it.
    if (!moveLogRecordsDown(file, number, recordCount, moved) || !file.truncateAt(recordCount - 1))
        return false;
    --recordCount;
    return true;
}

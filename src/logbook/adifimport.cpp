// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adifimport.h"

#include "logbook/adif.h"
#include "logbook/adiflogbook.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/textfilecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

// 256 KiB, that is 262144 bytes. The byte count for the progress display and the piece hook move
// on once per piece, while a cancel is also noticed at each record inside a piece.
constexpr qint64 PieceSize = 256 * 1024;
// Records read or appended at once: half a megabyte each way.
constexpr qint32 RecordBatch = 4096;

// The error for a ContactIndex::insert() that returns false, both while the logbook's own contacts
// are indexed and while new ones are added.
QString noMemory()
{
    return QStringLiteral("There is not enough memory left for the check for duplicates.");
}

std::function<void(const AdifImportJob&)>& pieceHook()
{
    // Shared by all jobs and not locked, though the importing thread reads it after each piece.
    // Set the hook while no import runs.
    static std::function<void(const AdifImportJob&)> hook;
    return hook;
}

} // namespace

void AdifImportJob::setPieceHook(std::function<void(const AdifImportJob&)> hook)
{
    pieceHook() = std::move(hook);
}

AdifImportJob::AdifImportJob(Options options) : m_options(std::move(options)) {}

// Works in a fixed order: index the contacts already in the logbook, open the ADIF file, parse and
// append in batches, then either write the last batch or undo everything. The returns before the
// index is built come before any write, so they need no undoing. Later errors go through
// failWith() and reach the common ending, where the cutting back is done.
AdifImportJob::Summary AdifImportJob::run()
{
    Summary s;
    const QTimeZone& zone = m_options.localZone;
    LogBookFile log;
    if (!log.openFile(m_options.logBookPath)) {
        s.error = log.errorString();
        m_stage = Stage::Done;
        return s;
    }
    if (log.isReadOnly()) {
        s.error = QStringLiteral("The logbook file %1 is read-only.").arg(m_options.logBookPath);
        m_stage = Stage::Done;
        return s;
    }
    // Serves twice: as the number of the first new record and as the length to which restore()
    // cuts the logbook back.
    const qint32 before = log.recordCount();
    m_logBookRecords = before;
    QByteArray tail;
    // Must be read before the first append, because restore() gets these bytes back at the end of
    // a failed or cancelled import.
    if (!log.readDamagedTail(tail)) {
        s.error = log.errorString();
        m_stage = Stage::Done;
        return s;
    }

    bool failed = false;
    // Only the first error is kept. That lets a caller report log.errorString() after flush() has
    // already reported a companion error: the second call changes nothing.
    auto failWith = [&](const QString& error) {
        if (!failed)
            s.error = error;
        failed = true;
    };

    // The companion's full calls, for the check for duplicates, and where new lines go.
    const QString companionPath = logBookCompanionPath(m_options.logBookPath);
    QHash<qint32, QByteArray> fullCalls;
    QFile companion(companionPath);
    qint64 companionBefore = 0;
    qint32 companionLineCount = 0;
    bool companionEndsLine = true;
    bool writeCompanion = m_options.writeCompanion;
    const bool companionExisted = companion.exists();
    if (companionExisted) {
        // If the companion cannot be opened, the import still goes on. Existing records are then
        // compared by the call in the record itself, and values that need the companion are
        // counted in notKept.
        if (!companion.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            writeCompanion = false;
        } else {
            const QByteArray bytes = companion.readAll();
            companionBefore = bytes.size();
            // An empty file counts as ending its line, so no stray line break is put in front of
            // the first line.
            companionEndsLine = bytes.isEmpty() || bytes.endsWith('\n');
            const QList<QByteArray> lines = companionLines(bytes);
            companionLineCount = qint32(lines.size());
            for (qint32 i = 0; i < companionLineCount; ++i) {
                // Line i belongs to record i. A line that yields no record is passed over for its
                // call but still takes up its number, so the lines after it stay matched.
                const std::optional<AdifRecord> extra = parseCompanionLine(lines[i]);
                if (extra && extra->has("CALL"))
                    fullCalls.insert(i, extra->value("CALL"));
            }
            // More lines than records: none can be trusted to be its record's, and new lines would
            // not be their records' either.
            if (companionLineCount > before) {
                writeCompanion = false;
                fullCalls.clear();
            }
        }
    }
    QByteArray pendingLines; // companion lines of the records in `pending`, padding included
    bool companionTouched = false;

    ContactIndex index(m_options.fingerprint);
    m_stage = Stage::CheckingLogBook;
    QByteArray batch;
    for (qint32 first = 0; first < before && !failed && !cancelled();) {
        // With 10000 records the batches are 4096, 4096 and 1808. A cancel is noticed between
        // batches here, not between records.
        const qint32 n = std::min(RecordBatch, before - first);
        if (!log.readRecords(first, n, batch)) {
            failWith(log.errorString());
            break;
        }
        for (qint32 k = 0; k < n && !failed; ++k) {
            const LogRecord record = logRecordFromBytes(batch.constData() + k * LogRecordSize);
            // An absent entry gives an empty array, and logRecordContactKey() then uses the call
            // in the record.
            const QByteArray call = fullCalls.value(first + k);
            if (!index.insert(index.fingerprint(logRecordContactKey(record, zone, call)), first + k))
                failWith(noMemory());
        }
        first += n;
        m_recordsChecked = first;
    }
    batch.clear();

    QFile adif;
    if (!failed && !cancelled()) {
        QString openError;
        const TextFileCheck::Problem problem =
            TextFileCheck::open(adif, m_options.adifPath, TextFileCheck::NoSizeLimit, &openError);
        if (problem == TextFileCheck::Problem::Unreadable)
            failWith(QStringLiteral("Cannot open %1: %2").arg(m_options.adifPath, openError));
        else if (problem != TextFileCheck::Problem::None)
            failWith(QString::fromLatin1(TextFileCheck::warningText(
                problem, m_options.adifPath,
                QFile::encodeName(QStringLiteral("Cannot open %1: no such file").arg(m_options.adifPath)))));
        else
            m_bytesTotal = adif.size();
    }

    // The new records wait in `pending` until a batch is full; record numbers from `written` on are
    // there and not yet on disk.
    QByteArray pending;
    // `next` runs ahead of `written` by the number of waiting records. With 100 records before and
    // three new ones waiting, `written` is 100, `next` is 103 and `pending` holds records 100 to
    // 102.
    qint32 written = before;
    qint32 next = before;
    bool touched = false; // something was written, or tried: the file may differ from what it was
    // Companion lines go out before their records, so a companion that cannot be written stops the
    // batch before its records are appended. `touched` is set ahead of the writes, since a write
    // that fails halfway must be undone too.
    auto flush = [&] {
        if (pending.isEmpty())
            return true;
        touched = true;
        if (!pendingLines.isEmpty()) {
            // Only reached unopened when there was no companion at the start, as a failed opening
            // there turns writeCompanion off. ReadWrite creates the file.
            if (!companion.isOpen() && !companion.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
                failWith(QStringLiteral("Cannot open %1: %2").arg(companionPath, companion.errorString()));
                return false;
            }
            companionTouched = true;
            if (!companion.seek(companion.size()) || companion.write(pendingLines) != pendingLines.size()) {
                failWith(QStringLiteral("Cannot write %1: %2")
                             .arg(QFileInfo(companionPath).fileName(), companion.errorString()));
                return false;
            }
            pendingLines.clear();
        }
        if (!log.writeRecords(written, pending))
            return false;
        written += qint32(pending.size() / LogRecordSize);
        pending.clear();
        return true;
    };
    // Fetches a record by number from where it is now. With `written` at 100, record 102 is read
    // from `pending` at an offset of two records, and record 99 from disk.
    auto recordAt = [&](qint32 number, LogRecord& into) {
        if (number >= written) {
            into = logRecordFromBytes(pending.constData() + qsizetype(number - written) * LogRecordSize);
            return true;
        }
        QByteArray bytes;
        if (!log.readRecords(number, 1, bytes))
            return false;
        into = logRecordFromBytes(bytes.constData());
        return true;
    };

    // Called for each record from within feed() and finish(). The check at the top passes over the
    // records left in a piece once the import has failed or been cancelled.
    AdifStreamParser parser([&](const AdifRecord& adifRecord) {
        if (failed || cancelled())
            return;
        m_recordsChecked.fetch_add(1, std::memory_order_relaxed);
        const AdifRecord contact = importedContact(adifRecord);
        if (contact.value("CALL").isEmpty()) {
            ++s.withoutCall;
            return;
        }
        const StoredContact stored = storeContact(contact, m_options.timesInUtc, zone);
        const LogRecord* record = &stored.record;
        // Built with the whole call from the file, not the one in the record, to match the keys
        // made from fullCalls.
        const QByteArray key = logRecordContactKey(*record, zone, contact.value("CALL"));
        const quint64 fingerprint = index.fingerprint(key);
        bool readFailed = false;
        // A fingerprint shared by two contacts must not drop the second: the record is read back.
        const qint32 same = index.find(fingerprint, [&](qint32 number) {
            LogRecord other;
            if (!recordAt(number, other)) {
                readFailed = true;
                // Claiming a match ends the search. readFailed must therefore be looked at before
                // `same`, or an unreadable record would pass for a duplicate.
                return true;
            }
            return logRecordContactKey(other, zone, fullCalls.value(number)) == key;
        });
        if (readFailed)
            return failWith(log.errorString());
        if (same >= 0) {
            ++s.duplicates;
            return;
        }
        const qint32 number = next;
        if (!index.insert(fingerprint, next++))
            return failWith(noMemory());
        int values = 0;
        for (const auto& field : stored.extra.fields)
            values += field.second.isEmpty() ? 0 : 1;
        const QByteArray line = companionLine(stored.extra);
        if (!line.isEmpty() && writeCompanion) {
            // If the last line of the old companion has no line break, the first new line would
            // otherwise be joined to it.
            if (!companionEndsLine) {
                pendingLines += '\n';
                companionEndsLine = true;
            }
            // Records without extra values get empty lines, to keep line and record numbers equal.
            // With 3 lines present and record 5 to store, two line breaks stand for records 3 and
            // 4, and the count becomes 6. The difference cannot be negative: writing is off when
            // the companion began with more lines than records.
            pendingLines += QByteArray(number - companionLineCount, '\n') + line + '\n';
            companionLineCount = number + 1;
            s.keptInCompanion += values;
        } else if (!line.isEmpty()) {
            s.notKept += values;
        }
        // Remembered even when the companion is not written, so that later contacts of the same
        // file are still compared by the full call.
        if (stored.extra.has("CALL"))
            fullCalls.insert(number, stored.extra.value("CALL"));
        pending += logRecordToBytes(*record);
        ++s.imported;
        if (pending.size() >= qsizetype(RecordBatch) * LogRecordSize && !flush())
            failWith(log.errorString());
    });

    if (!failed && !cancelled()) {
        m_stage = Stage::ReadingFile;
        // The counter held logbook records until now; from here it counts records of the ADIF
        // file, including duplicates and those without a call.
        m_recordsChecked = 0;
        QByteArray piece(PieceSize, Qt::Uninitialized);
        while (!failed && !cancelled()) {
            const qint64 got = adif.read(piece.data(), PieceSize);
            if (got < 0) {
                failWith(QStringLiteral("Cannot read %1: %2").arg(m_options.adifPath, adif.errorString()));
                break;
            }
            if (got == 0) {
                parser.finish();
                break;
            }
            m_bytesRead.fetch_add(got, std::memory_order_relaxed);
            const bool whole = parser.feed(QByteArrayView(piece.constData(), got));
            if (pieceHook())
                pieceHook()(*this);
            if (!whole)
                break; // damaged from here on: the records before the damage are taken
        }
    }

    m_stage = Stage::Finishing;
    // Writes the last, partly filled batch. A damaged file comes here as well, since damage does
    // not set `failed`.
    if (!failed && !cancelled() && !flush())
        failWith(log.errorString());
    if ((failed || cancelled()) && touched) {
        if (!log.restore(before, tail))
            s.error += QStringLiteral("\nThe logbook could not be cut back to its %1 records: %2")
                           .arg(before)
                           .arg(log.errorString());
        // A companion made by this import is removed; one that was there is cut to its old length
        // in bytes.
        if (companionTouched && !companionExisted) {
            companion.close();
            companion.remove();
        } else if (companionTouched && !companion.resize(companionBefore))
            s.error += QStringLiteral("\n%1 could not be cut back: %2")
                           .arg(QFileInfo(companionPath).fileName(), companion.errorString());
    }
    s.cancelled = !failed && cancelled();
    s.complete = parser.complete();
    s.faultOffset = parser.faultOffset();
    s.faultLine = parser.faultLine();
    s.fault = parser.fault();
    // Taken from the logbook and not from s.imported, which also counts records that were taken
    // back.
    s.appended = log.recordCount() - before;
    m_stage = Stage::Done;
    return s;
}

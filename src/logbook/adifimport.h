// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/contactindex.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include <atomic>
#include <functional>

// An ADIF file appended to the logbook as a stream, on whatever thread runs it: the file is read in
// pieces and parsed as it comes, each new contact is checked against the logbook's contacts through
// their fingerprints (every match confirmed against the record on disk) and the new records are
// appended behind the logbook's last record in batches, through a handle of its own. Nothing is
// held whole but the fingerprints and the full calls of the companion. What a record cannot hold goes
// to the companion beside the logbook, appended in step with the records. A cancelled or failed
// import cuts the logbook and its companion back to what they were, byte for byte, so the logbook
// either gains every new contact of the file or none.
class AdifImportJob final
{
public:
    struct Options
    {
        QString adifPath;
        QString logBookPath;
        bool timesInUtc = true;
        QTimeZone localZone = QTimeZone::systemTimeZone();
        ContactIndex::Fingerprint fingerprint = ContactIndex::defaultFingerprint;
        // The companion gets what the records cannot hold; false when it must not be written (it is
        // damaged and the operator did not allow it), and then those values are not kept.
        bool writeCompanion = true;
    };

    struct Summary
    {
        int imported = 0;
        int withoutCall = 0;
        int duplicates = 0;
        bool complete = true; // false: the file is damaged from faultOffset on; what came before was taken
        qint64 faultOffset = 0;
        int faultLine = 0;
        QByteArray fault;
        bool cancelled = false;
        QString error;       // the import failed there, and the logbook was cut back
        qint32 appended = 0; // records in the logbook now that were not there before
        int keptInCompanion = 0; // values kept only in the companion: the records could not hold them
        int notKept = 0;         // values lost because the companion could not be written
    };

    enum class Stage { Starting, CheckingLogBook, ReadingFile, Finishing, Done };

    explicit AdifImportJob(Options options);

    // The whole import, once.
    Summary run();
    // From any thread: the import stops at the next record and takes back what it appended.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // For a progress display, from any thread.
    Stage stage() const { return m_stage.load(std::memory_order_relaxed); }
    qint64 bytesRead() const { return m_bytesRead.load(std::memory_order_relaxed); }
    qint64 bytesTotal() const { return m_bytesTotal.load(std::memory_order_relaxed); }
    qint64 recordsChecked() const { return m_recordsChecked.load(std::memory_order_relaxed); }
    qint64 logBookRecords() const { return m_logBookRecords.load(std::memory_order_relaxed); }

    // Called on the importing thread after each piece of the file; tests hold the import there.
    static void setPieceHook(std::function<void(const AdifImportJob&)> hook);

private:
    Options m_options;
    std::atomic<bool> m_cancelled{false};
    std::atomic<Stage> m_stage{Stage::Starting};
    std::atomic<qint64> m_bytesRead{0};
    std::atomic<qint64> m_bytesTotal{0};
    std::atomic<qint64> m_recordsChecked{0};
    std::atomic<qint64> m_logBookRecords{0};
};

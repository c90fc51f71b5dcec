// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the logbook to an ADIF file and importing one into it.
#include "logbook/logbookcontroller.h"

#include "app/settings.h"
#include "link/receivepause.h"
#include "logbook/adifimportrun.h"
#include "logbook/adiflogbook.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/atomicfile.h"
#include "platform/operatordialogs.h"
#include "platform/textfilecheck.h"

#include <QAction>
#include <QDateTime>
#include <QFile>

namespace {

QStringList adifFilters()
{
    // The pattern is given in both cases because file names may be matched with regard to case.
    return {QStringLiteral("ADIF files (*.adi *.ADI)"), QStringLiteral("All files (*)")};
}

// Reads the whole logbook in one call and cuts it into records. False means the read failed, and
// the reason is then in file.errorString().
bool readAllRecords(LogBookFile& file, QList<LogRecord>& records)
{
    QByteArray bytes;
    if (!file.readRecords(0, file.recordCount(), bytes))
        return false;
    records.reserve(bytes.size() / LogRecordSize);
    // The bound takes whole records only: fewer than LogRecordSize bytes left at the end are not
    // converted, which would read past the buffer.
    for (qsizetype at = 0; at + LogRecordSize <= bytes.size(); at += LogRecordSize)
        records.append(logRecordFromBytes(bytes.constData() + at));
    return true;
}

// Written aside and renamed over the old file, so a failure leaves a file that was there as it was.
bool writeReplacing(const QString& path, const QByteArray& bytes, QString& error)
{
    QString reason;
    if (AtomicFileWriter::writeFile(path, bytes, &reason))
        return true;
    error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}

QString recordsText(int n)
{
    return n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n);
}

} // namespace

// Reads all records and their companion fields, builds the ADIF text in memory and writes it in
// one go. The Menu hold is released before anything can return. The Timers hold spans the dialogs
// and the writing, so a return added between hold and release would leave it in place.
void LogBookController::MenuExportLogbookAdifClick()
{
    m_pause.release(ReceivePause::Reason::Menu);
    LogBookFile& file = logBookFile();
    // A closed logbook is passed over silently; a running import is explained to the operator by
    // refusedWhileImporting().
    if (!file.isOpen() || refusedWhileImporting())
        return;
    m_pause.hold(ReceivePause::Reason::Timers);
    // The name is joined on without a separator, so ProgramDir has to end with one.
    const QString proposed = QFile::decodeName(m_settings.ProgramDir) + QStringLiteral("VkLbook.adi");
    const QString path = OperatorDialogs::openFile(&m_controls.window, QStringLiteral("Export Logbook (ADIF)"), proposed,
                                                   adifFilters(), nullptr, OperatorDialogs::FileChoice::Save);
    if (!path.isEmpty()) {
        QList<LogRecord> records;
        QString error;
        if (!readAllRecords(file, records)) {
            error = file.errorString();
        } else {
            QList<AdifRecord> extras;
            extras.reserve(records.size());
            // Looked up by record number, so that extras[i] belongs to records[i], as
            // logBookToAdif() expects.
            for (qint32 i = 0; i < qint32(records.size()); ++i)
                extras.append(logBookContacts().extraFields(i));
            const AdifExport out = logBookToAdif(records, m_settings.MyCall, QDateTime::currentDateTimeUtc(),
                                                 QTimeZone::systemTimeZone(), extras);
            if (writeReplacing(path, out.bytes, error)) {
                QString text = QStringLiteral("%1 written to\n%2").arg(recordsText(out.written), path);
                text += out.withoutDateTime == 0
                            ? QStringLiteral("\n\nEvery record had a readable date and time.")
                            : QStringLiteral("\n\n%1 without a readable date or time: written without QSO_DATE "
                                             "and TIME_ON.")
                                  .arg(recordsText(out.withoutDateTime));
                OperatorDialogs::message(&m_controls.window, QStringLiteral("Export Logbook (ADIF)"), text,
                                         QMessageBox::Information);
            }
        }
        // Failures to read the logbook and to write the file both end here; in either case the
        // success message has not been shown.
        if (!error.isEmpty())
            OperatorDialogs::message(&m_controls.window, QStringLiteral("Export Logbook (ADIF)"),
                                     QStringLiteral("The logbook was not exported.\n%1\nA file that was there "
                                                    "already is left as it was.")
                                         .arg(error),
                                     QMessageBox::Critical);
    }
    m_pause.release(ReceivePause::Reason::Timers);
}

// Asks for the file, checks that it can be opened and hands the work to an AdifImportRun. The
// function returns while the import is still going; its result arrives in the lambda connected to
// finished().
void LogBookController::MenuImportAdifClick()
{
    m_pause.release(ReceivePause::Reason::Menu);
    LogBookFile& file = logBookFile();
    if (!file.isOpen() || importRunning())
        return;
    m_pause.hold(ReceivePause::Reason::Timers);
    const QString caption = QStringLiteral("Import ADIF");
    const QString path =
        OperatorDialogs::openFile(&m_controls.window, caption, QFile::decodeName(m_settings.ProgramDir), adifFilters());
    QString error;
    if (!path.isEmpty()) {
        // A FIFO or a link to a device would block the window or never end: only regular files, of
        // any size (a large log is still a file). The worker opens it again the same way.
        QFile adif(path);
        // Opened here only so that a bad choice is reported at once. The QFile is local and closes
        // at the end of this block, before the worker opens the path itself.
        QString openError;
        const TextFileCheck::Problem problem = TextFileCheck::open(adif, path, TextFileCheck::NoSizeLimit, &openError);
        if (problem == TextFileCheck::Problem::Unreadable)
            error = QStringLiteral("Cannot open %1: %2").arg(path, openError);
        else if (problem != TextFileCheck::Problem::None)
            error = QString::fromLatin1(TextFileCheck::warningText(
                problem, path, QFile::encodeName(QStringLiteral("Cannot open %1: no such file").arg(path))));
    }
    if (!error.isEmpty())
        OperatorDialogs::message(&m_controls.window, caption, QStringLiteral("The import failed.\n") + error,
                                 QMessageBox::Critical);
    // Released before the import starts, so the hold covers only the dialogs and not the whole
    // time the worker runs.
    m_pause.release(ReceivePause::Reason::Timers);
    if (path.isEmpty() || !error.isEmpty())
        return;

    AdifImportJob::Options options;
    options.adifPath = path;
    options.logBookPath = file.filePath();
    options.timesInUtc = m_settings.TimesInUTC;
    // When false, values that the records cannot hold are not stored but counted, and the closing
    // message reports them as not kept.
    options.writeCompanion = logBookContacts().companionWritable();
    m_import = std::make_unique<AdifImportRun>(options, &m_controls.window);
    // The run is both sender and context, so the connection ends with it. The caption is captured
    // by value because this function has long returned when the lambda runs.
    QObject::connect(m_import.get(), &AdifImportRun::finished, m_import.get(),
                     [this, caption](const AdifImportJob::Summary& in) {
                         // The import wrote through a handle of its own: the shared file and the
                         // windows' count learn of it here.
                         logBookContacts().reload();
                         // Both move by the number of records really added. With 100 records, the
                         // current one at 40 and 25 appended, they become 125 and 65. After an
                         // import that was cut back, `appended` is 0 and they stay put.
                         m_position.LogRecordCount += in.appended;
                         m_position.LogCurrentRecord += in.appended;
                         setImportBusy(false);
                         // The run is still emitting its signal, so it cannot be deleted here
                         // directly. Giving up the pointer first makes importRunning() false and
                         // leaves room for another import. `in` refers to the summary inside the
                         // run; the deferred delete waits until control is back in the event loop
                         // that delivered the signal, so the messages below can still use it.
                         m_import.release()->deleteLater();

                         // Someone else may hold the Timers pause when the import ends. It is
                         // taken here only if it was free, and released below only if it was taken
                         // here, so another holder's pause is not ended early.
                         const bool paused = m_pause.holds(ReceivePause::Reason::Timers);
                         if (!paused)
                             m_pause.hold(ReceivePause::Reason::Timers);
                         // The cases are tested in this order: cancelled, failed, then done. run()
                         // does not set `cancelled` when an error came first, so a failure is not
                         // reported as a cancel.
                         if (in.cancelled) {
                             OperatorDialogs::message(&m_controls.window, caption,
                                                      QStringLiteral("The import was cancelled. Nothing was "
                                                                     "imported: the logbook is as it was."),
                                                      QMessageBox::Information);
                         } else if (!in.error.isEmpty()) {
                             OperatorDialogs::message(&m_controls.window, caption,
                                                      QStringLiteral("The import failed.\n%1\nNothing was imported: "
                                                                     "the logbook is as it was.")
                                                          .arg(in.error),
                                                      QMessageBox::Critical);
                         } else {
                             QString text = QStringLiteral("Imported: %1\nSkipped, without CALL: %2\nSkipped, "
                                                           "already in the logbook: %3")
                                                .arg(recordsText(in.imported))
                                                .arg(in.withoutCall)
                                                .arg(in.duplicates);
                             if (in.keptInCompanion > 0)
                                 text += QStringLiteral("\nKept only in %1, as the records cannot hold them: %2")
                                             .arg(logBookCompanionFileName(),
                                                  in.keptInCompanion == 1 ? QStringLiteral("1 value")
                                                                          : QStringLiteral("%1 values")
                                                                                .arg(in.keptInCompanion));
                             if (in.notKept > 0)
                                 text += QStringLiteral("\nNot kept, as %1 could not be written: %2 values")
                                             .arg(logBookCompanionFileName())
                                             .arg(in.notKept);
                             // Damage is not a failure: the contacts before it stay in the
                             // logbook, so the counts above still hold and the message becomes a
                             // warning.
                             if (!in.complete)
                                 text += QStringLiteral("\n\nThe file is damaged at line %1 (byte %2): %3. Reading "
                                                        "stopped there; the records before it were taken.")
                                             .arg(in.faultLine)
                                             .arg(in.faultOffset)
                                             .arg(QString::fromLatin1(in.fault));
                             OperatorDialogs::message(&m_controls.window, caption, text,
                                                      in.complete ? QMessageBox::Information : QMessageBox::Warning);
                         }
                         if (!paused)
                             m_pause.release(ReceivePause::Reason::Timers);
                     });
    // Done before the start, so that the menu is already blocked when the worker opens the
    // logbook. The lambda above lifts it again.
    setImportBusy(true);
    m_import->start();
}

bool LogBookController::importRunning() const
{
    // False both when there is no run and when the run has ended but is still held, since
    // running() turns false before finished() is emitted.
    return m_import && m_import->running();
}

void LogBookController::setImportBusy(bool busy)
{
    // The four logbook items need the logbook switched on and no import running. The On and Off
    // items depend on the import alone: otherwise a logbook that is off could not be switched on
    // again.
    const bool on = m_controls.logBookOn.isChecked();
    m_controls.logBookOn.setEnabled(!busy);
    m_controls.logBookOff.setEnabled(!busy);
    for (QAction* item :
         {&m_controls.showLogBook, &m_controls.editLogBook, &m_controls.exportAdif, &m_controls.importAdif})
        item->setEnabled(on && !busy);
}

// True means the caller must leave at once, and the operator has already been told why. With no
// import running it returns false and shows nothing.
bool LogBookController::refusedWhileImporting()
{
    if (!importRunning())
        return false;
    OperatorDialogs::message(&m_controls.window, QStringLiteral("Varnek"),
                             QStringLiteral("The logbook is busy with an ADIF import. It can be used again when the "
                                            "import has ended or is cancelled."),
                             QMessageBox::Information);
    return true;
}

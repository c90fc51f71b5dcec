// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the logbook to an ADIF file and importing one into it.
#include "logbook/logbookcontroller.h"

#include "app/settings.h"
#include "app/terminalservices.h"
#include "app/terminalstate.h"
#include "logbook/adiflogbook.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "platform/operatordialogs.h"
#include "platform/atomicfile.h"
#include "platform/textfilecheck.h"

#include <QDateTime>
#include <QFile>

namespace {

QStringList adifFilters()
{
    return {QStringLiteral("ADIF files (*.adi *.ADI)"), QStringLiteral("All files (*)")};
}

bool readAllRecords(LogBookFile& file, QList<LogRecord>& records)
{
    QByteArray bytes;
    if (!file.readRecords(0, file.recordCount(), bytes))
        return false;
    records.reserve(bytes.size() / LogRecordSize);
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

void LogBookController::MenuExportLogbookAdifClick()
{
    m_state.MenuOpen = false;
    LogBookFile& file = logBookFile();
    if (!file.isOpen())
        return;
    m_terminal.StopTimers();
    const QString proposed = QFile::decodeName(m_settings.ProgramDir) + QStringLiteral("VkLbook.adi");
    const QString path = OperatorDialogs::openFile(&m_controls.window, QStringLiteral("Export Logbook (ADIF)"), proposed,
                                                   adifFilters(), nullptr, OperatorDialogs::FileChoice::Save);
    if (!path.isEmpty()) {
        QList<LogRecord> records;
        QString error;
        if (!readAllRecords(file, records)) {
            error = file.errorString();
        } else {
            const AdifExport out = logBookToAdif(records, m_settings.MyCall, QDateTime::currentDateTimeUtc());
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
        if (!error.isEmpty())
            OperatorDialogs::message(&m_controls.window, QStringLiteral("Export Logbook (ADIF)"),
                                     QStringLiteral("The logbook was not exported.\n%1\nA file that was there "
                                                    "already is left as it was.")
                                         .arg(error),
                                     QMessageBox::Critical);
    }
    m_terminal.StartTimers();
}

void LogBookController::MenuImportAdifClick()
{
    TerminalState& t = m_state;
    t.MenuOpen = false;
    LogBookFile& file = logBookFile();
    if (!file.isOpen())
        return;
    m_terminal.StopTimers();
    const QString path = OperatorDialogs::openFile(&m_controls.window, QStringLiteral("Import ADIF"),
                                                   QFile::decodeName(m_settings.ProgramDir), adifFilters());
    if (!path.isEmpty()) {
        const QString caption = QStringLiteral("Import ADIF");
        QFile adif(path);
        QList<LogRecord> existing;
        QString error;
        QByteArray bytes;
        // A FIFO or a link to a device would block the window or never end: only regular files, of
        // any size (a large log is still a file).
        QString openError;
        const TextFileCheck::Problem problem = TextFileCheck::open(adif, path, TextFileCheck::NoSizeLimit, &openError);
        if (problem == TextFileCheck::Problem::Unreadable) {
            error = QStringLiteral("Cannot open %1: %2").arg(path, openError);
        } else if (problem != TextFileCheck::Problem::None) {
            error = QString::fromLatin1(TextFileCheck::warningText(problem, path, QFile::encodeName(QStringLiteral("Cannot open %1: no such file").arg(path))));
        } else {
            bytes = adif.readAll();
            if (adif.error() != QFileDevice::NoError)
                error = QStringLiteral("Cannot read %1: %2").arg(path, adif.errorString());
        }
        if (error.isEmpty() && !readAllRecords(file, existing))
            error = file.errorString();
        if (error.isEmpty()) {
            const AdifImport in = adifToLogBook(bytes, existing, m_settings.TimesInUTC);
            QByteArray appended;
            for (const LogRecord& record : in.records)
                appended += logRecordToBytes(record);
            // Only appended: the records already in the logbook are never touched.
            const qint32 count = file.recordCount();
            const bool written = appended.isEmpty() || file.writeRecords(count, appended);
            const qint32 added = file.recordCount() - count;
            m_position.LogRecordCount += added;
            m_position.LogCurrentRecord += added;
            if (!written) {
                error = file.errorString();
                if (added > 0)
                    error += QStringLiteral("\n%1 were appended before the failure.").arg(recordsText(added));
            } else {
                QString text = QStringLiteral("Imported: %1\nSkipped, without CALL: %2\nSkipped, already in the "
                                              "logbook: %3")
                                   .arg(recordsText(int(in.records.size())))
                                   .arg(in.withoutCall)
                                   .arg(in.duplicates);
                if (!in.parse.complete)
                    text += QStringLiteral("\n\nThe file is damaged at line %1 (byte %2): %3. Reading stopped "
                                           "there; the records before it were taken.")
                                .arg(in.parse.faultLine)
                                .arg(in.parse.faultOffset)
                                .arg(QString::fromLatin1(in.parse.fault));
                OperatorDialogs::message(&m_controls.window, caption, text,
                                         in.parse.complete ? QMessageBox::Information : QMessageBox::Warning);
            }
        }
        if (!error.isEmpty())
            OperatorDialogs::message(&m_controls.window, caption, QStringLiteral("The import failed.\n") + error,
                                     QMessageBox::Critical);
    }
    m_terminal.StartTimers();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts with their companion on a logbook of 100,000 records, every tenth with a companion
// line (a long call, FREQ and BAND): reading the companion when the logbook is switched on, the first
// look-up of the last contact after a change (one pass over the file), a heard list's 200 look-ups
// after it, appending contacts with companion lines, and the ADIF export of the whole logbook.

#include "logbook/adiflogbook.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Times the contact look-ups, appends and export on a made-up logbook, written straight to disk as
// two parallel files before the first measurement. One LogBookFile with one LogBookContacts over
// it then serves all the steps, so their order counts: the companion is attached, the first
// look-up bears the pass, the heard calls follow it, and the export comes after the appends. The
// timer starts afresh for each step, and a step that fails ends the program with 1.
constexpr int Records = 100000;
constexpr int Appends = 200;
constexpr int HeardCalls = 200;

QByteArray callFor(int i)
{
    // 500 gives F0DW: 500 % 8 picks F, 500 % 10 is 0, and 500 in base 36 is DW. From 46,656 on
    // right(3) drops a leading digit, yet a call would come back only after 233,280 numbers, so
    // the records all have different calls.
    static const char* prefixes[] = {"PA", "DL", "ON", "G", "F", "OH", "SM", "I"};
    return prefixes[i % 8] + QByteArray::number(i % 10) + QByteArray::number(i, 36).toUpper().right(3);
}

void report(const char* what, qint64 ns)
{
    std::printf("%-52s %10.3f ms\n", what, double(ns) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    {
        QByteArray log;
        QByteArray companion;
        log.reserve(qsizetype(Records) * LogRecordSize);
        for (int i = 0; i < Records; ++i) {
            const QDateTime at = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(i) * 60);
            log += logRecordToBytes(makeLogRecord({callFor(i), "Op", "Town",
                                                   at.toString(QStringLiteral("yyyy-MM-dd ")).toLatin1(),
                                                   at.toString(QStringLiteral("HH:mm:ss 'UTC'")).toLatin1(), ""}));
            if (i % 10 == 0)
                companion += adifField("CALL", "HB9/" + callFor(i) + "/P") + adifField("FREQ", "14.078500") +
                             adifField("BAND", "20m");
            // The other nine records get an empty line, which keeps companion line i beside log
            // record i.
            companion += '\n';
        }
        // Both files close at the end of this block, which flushes what QFile still buffers before
        // LogBookFile opens the folder.
        QFile logFile(dir.filePath(QStringLiteral("VkLbook.log")));
        QFile companionFile(dir.filePath(QStringLiteral("VkLbook.adx")));
        if (!logFile.open(QIODevice::WriteOnly) || logFile.write(log) != log.size() ||
            !companionFile.open(QIODevice::WriteOnly) || companionFile.write(companion) != companion.size())
            return 1;
    }
    LogBookFile file;
    if (!file.open(dir.path()))
        return 1;
    LogBookContacts contacts(file);
    QElapsedTimer t;

    t.start();
    const QString damage = contacts.attach();
    report("companion read when switched on", t.nsecsElapsed());
    if (!damage.isEmpty())
        return 1;

    t.start();
    // 500 is a multiple of ten, so this long call, HB9/F0DW/P, is one that the companion holds.
    const std::optional<QDateTime> first = contacts.lastContactWith("HB9/" + callFor(500) + "/P");
    report("first last-contact look-up (one pass)", t.nsecsElapsed());
    if (!first)
        return 1;

    t.start();
    int found = 0;
    // The numbers run 1, 38, 75 up to 7364, so they stay within the calls written above.
    for (int i = 0; i < HeardCalls; ++i)
        found += contacts.lastContactWith(callFor(i * 37 + 1)).has_value() ? 1 : 0;
    report("200 heard calls looked up after it", t.nsecsElapsed());

    AdifRecord contact;
    contact.fields = {{"CALL", "VP2V/W1ABCD/MM"}, {"QSO_DATE", "20240115"}, {"TIME_ON", "145954"},
                      {"MODE", "PAC"},            {"SUBMODE", "PAC3"},     {"FREQ", "14.078500"},
                      {"BAND", "20m"},            {"TIME_OFF", "151220"}};
    t.start();
    for (int i = 0; i < Appends; ++i) {
        if (!contacts.appendContact(contact))
            return 1;
    }
    report("one append with a companion line (mean of 200)", t.nsecsElapsed() / Appends);

    t.start();
    QByteArray bytes;
    // The count comes from the file and not from Records, because contacts have been appended
    // since.
    if (!file.readRecords(0, file.recordCount(), bytes))
        return 1;
    QList<LogRecord> records;
    QList<AdifRecord> extras;
    for (qint32 n = 0; n < file.recordCount(); ++n) {
        records.append(logRecordFromBytes(bytes.constData() + qsizetype(n) * LogRecordSize));
        // extras[n] belongs to records[n], so an entry is added for each record, with or without
        // extra fields.
        extras.append(contacts.extraFields(n));
    }
    const AdifExport out = logBookToAdif(records, "PA0XYZ", QDateTime::currentDateTimeUtc(),
                                         QTimeZone::systemTimeZone(), extras);
    report("ADIF export of the whole logbook", t.nsecsElapsed());
    std::printf("%d of %d heard calls worked before; export %d records, %lld bytes\n", found, HeardCalls,
                out.written, static_cast<long long>(out.bytes.size()));
    return 0;
}

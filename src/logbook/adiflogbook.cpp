// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adiflogbook.h"

#include "app/version.h"
#include "logbook/frequency.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logrecordio.h"
#include "logbook/logtime.h"

#include <QSet>
#include <QStringDecoder>

namespace {

// Record bytes are Latin-1; the file gets UTF-8, as current logging programs read it.
QByteArray latin1ToUtf8(const QByteArray& latin1)
{
    // Each Latin-1 byte is one character; those from 0x80 up become two bytes, for example E4
    // becomes C3 A4.
    return QString::fromLatin1(latin1).toUtf8();
}

// What makes two contacts the same: the call and the moment in UTC; a record whose date or time
// cannot be read compares by its texts.
QByteArray contactKey(const QByteArray& call, const QByteArray& date, const QByteArray& time, const QTimeZone& zone)
{
    // The line break keeps the call apart from what follows. A readable contact gives "N0CALL", a
    // line break and "20240131174500"; an unreadable one has a '?' there, so it cannot equal a key
    // with a real moment.
    const QByteArray key = withoutTrailingBlanks(call).trimmed().toUpper() + '\n';
    const QDateTime moment = logRecordMomentUtc(date, time, zone);
    if (moment.isValid())
        return key + moment.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    return key + '?' + date.trimmed() + '\n' + time.trimmed();
}

} // namespace

AdifRecord exportedContact(const LogRecord& record, const AdifRecord& extra, const QByteArray& ownCall,
                           const QTimeZone& localZone)
{
    // Starts from the record merged with its companion fields, then puts FREQ into one form and
    // fills in only what is missing. A FREQ that cannot be read stays as it is and gives no band.
    AdifRecord contact = mergeContact(record, extra, localZone);
    const std::optional<qint64> hz = hzFromAdifFreq(contact.value("FREQ"));
    if (hz)
        contact.set("FREQ", adifFreqFromHz(*hz));
    if (!contact.has("BAND") && hz) {
        const QByteArray band = adifBandForHz(*hz);
        if (!band.isEmpty())
            contact.set("BAND", band);
    }
    // An empty STATION_CALLSIGN in the companion says the contact was made by another station.
    const QByteArray station = latin1ToUtf8(ownCall.trimmed());
    if (!extra.has("STATION_CALLSIGN") && !station.isEmpty())
        contact.set("STATION_CALLSIGN", station);
    return contact;
}

AdifExport logBookToAdif(const QList<LogRecord>& records, const QByteArray& ownCall, const QDateTime& created,
                         const QTimeZone& localZone, const QList<AdifRecord>& extras)
{
    AdifExport out;
    QByteArray& b = out.bytes;
    b += "Varnek logbook export\n";
    b += adifField("ADIF_VER", "3.1.4") + '\n';
    b += adifField("PROGRAMID", "Varnek") + '\n';
    b += adifField("PROGRAMVERSION", VersionText) + '\n';
    b += adifField("CREATED_TIMESTAMP", created.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")).toLatin1()) + '\n';
    b += "<EOH>\n";

    for (qsizetype i = 0; i < records.size(); ++i) {
        // `extras` may be shorter than `records`; the records past its end are exported with no
        // companion fields.
        const AdifRecord contact =
            exportedContact(records[i], i < extras.size() ? extras[i] : AdifRecord(), ownCall, localZone);
        // Such a record is counted but still written with the fields it has.
        if (!contact.has("QSO_DATE") || !contact.has("TIME_ON"))
            ++out.withoutDateTime;
        QByteArrayList fields;
        for (const auto& [name, value] : contact.fields)
            fields.append(adifField(name, value));
        b += fields.join(' ') + " <EOR>\n";
        ++out.written;
    }
    return out;
}

AdifRecord importedContact(const AdifRecord& adif)
{
    AdifRecord contact;
    contact.fields.reserve(adif.fields.size() + 1);
    for (const auto& [name, value] : adif.fields) {
        // ASCII bytes read the same in UTF-8 and Latin-1, so only other values need a trial
        // decoding.
        if (isAscii(value)) {
            contact.fields.append({name, value});
            continue;
        }
        // A new decoder for each value keeps an error in one from affecting the next. Assigning
        // the result to a QString is what runs the decoding, so hasError() must come after it. A
        // value with an error is converted as a whole, not only at its bad bytes.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(value);
        contact.fields.append({name, decoder.hasError() ? latin1ToUtf8(value) : value});
    }
    // Trimming comes before the callers' test for an empty call, so a CALL of blanks counts as
    // missing.
    if (contact.has("CALL"))
        contact.set("CALL", contact.value("CALL").trimmed().toUpper());
    // What the file does not say is not made up on the way back out: no station, no mode, and no
    // comment where notes stand in the record's Info.
    for (const char* name : {"STATION_CALLSIGN", "MODE", "COMMENT"}) {
        // An empty field is not the same as an absent one: has() is true for it, and
        // exportedContact() then leaves STATION_CALLSIGN alone.
        if (!contact.has(name))
            contact.set(name, {});
    }
    return contact;
}

std::optional<LogRecord> adifRecordToLogRecord(const AdifRecord& adif, bool timesInUtc, const QTimeZone& localZone)
{
    const AdifRecord contact = importedContact(adif);
    if (contact.value("CALL").isEmpty())
        return std::nullopt;
    // Only the record is returned; the extra fields that storeContact() splits off are dropped
    // here.
    return storeContact(contact, timesInUtc, localZone).record;
}

QByteArray logRecordContactKey(const LogRecord& record, const QTimeZone& localZone, const QByteArray& fullCall)
{
    const LogRecordTexts t = logRecordTexts(record);
    return contactKey(fullCall.isEmpty() ? t.Call : fullCall, t.Date, t.Time, localZone);
}

// Does in memory what AdifImportJob::run() does as a stream. Whole keys are kept in a set instead
// of fingerprints, so a match needs no reading back. Nothing is written: the caller gets the
// records and extras to append.
AdifImport adifToLogBook(const QByteArray& file, const QList<LogRecord>& existing, bool timesInUtc,
                         const QTimeZone& localZone, const QList<AdifRecord>& existingExtras)
{
    AdifImport in;
    in.parse = parseAdif(file);

    QSet<QByteArray> known;
    for (qsizetype i = 0; i < existing.size(); ++i) {
        // Without a companion entry the call is empty, and the key falls back on the call in the
        // record.
        const QByteArray call = i < existingExtras.size() ? existingExtras[i].value("CALL") : QByteArray();
        known.insert(logRecordContactKey(existing[i], localZone, call));
    }

    for (const AdifRecord& adif : std::as_const(in.parse.records)) {
        const AdifRecord contact = importedContact(adif);
        if (contact.value("CALL").isEmpty()) {
            ++in.withoutCall;
            continue;
        }
        const StoredContact stored = storeContact(contact, timesInUtc, localZone);
        const QByteArray key = logRecordContactKey(stored.record, localZone, contact.value("CALL"));
        if (known.contains(key)) {
            ++in.duplicates;
            continue;
        }
        // Added at once, so that a repeat further down the same file is found as a duplicate too.
        known.insert(key);
        // Both lists grow together, which keeps extras[i] the companion fields of records[i].
        in.records.append(stored.record);
        in.extras.append(stored.extra);
    }
    return in;
}

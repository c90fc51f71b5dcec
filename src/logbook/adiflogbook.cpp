// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adiflogbook.h"

#include "app/version.h"
#include "logbook/logrecordio.h"
#include "logbook/logtime.h"

#include <QSet>
#include <QStringDecoder>

namespace {

QByteArray withoutTrailingBlanks(QByteArray text)
{
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

// Record bytes are Latin-1; the file gets UTF-8, as current logging programs read it.
QByteArray toUtf8(const QByteArray& latin1)
{
    return QString::fromLatin1(latin1).toUtf8();
}

// A value that is valid UTF-8 is read as such, any other as Latin-1. Characters the record cannot
// hold become '?'.
QByteArray toRecordText(const QByteArray& value)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(value);
    if (decoder.hasError())
        return value;
    return text.toLatin1();
}

// What makes two contacts the same: the call and the moment in UTC; a record whose date or time
// cannot be read compares by its texts.
QByteArray contactKey(const QByteArray& call, const QByteArray& date, const QByteArray& time, const QTimeZone& zone)
{
    const QByteArray key = withoutTrailingBlanks(call).trimmed().toUpper() + '\n';
    const QDateTime moment = logRecordMomentUtc(date, time, zone);
    if (moment.isValid())
        return key + moment.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    return key + '?' + date.trimmed() + '\n' + time.trimmed();
}

QTime adifTime(const QByteArray& text)
{
    const QString t = QString::fromLatin1(text.trimmed());
    if (t.size() == 4)
        return QTime::fromString(t, QStringLiteral("HHmm"));
    if (t.size() == 6)
        return QTime::fromString(t, QStringLiteral("HHmmss"));
    return {};
}

} // namespace

AdifExport logBookToAdif(const QList<LogRecord>& records, const QByteArray& ownCall, const QDateTime& created,
                         const QTimeZone& localZone)
{
    AdifExport out;
    QByteArray& b = out.bytes;
    b += "Varnek logbook export\n";
    b += adifField("ADIF_VER", "3.1.4") + '\n';
    b += adifField("PROGRAMID", "Varnek") + '\n';
    b += adifField("PROGRAMVERSION", VersionText) + '\n';
    b += adifField("CREATED_TIMESTAMP", created.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")).toLatin1()) + '\n';
    b += "<EOH>\n";

    const QByteArray station = toUtf8(ownCall.trimmed());
    for (const LogRecord& record : records) {
        const LogRecordTexts t = logRecordTexts(record);
        QByteArrayList fields;
        auto add = [&fields](const char* name, const QByteArray& value) {
            if (!value.isEmpty())
                fields.append(adifField(name, value));
        };
        add("CALL", toUtf8(withoutTrailingBlanks(t.Call)));
        const QDateTime moment = logRecordMomentUtc(t.Date, t.Time, localZone);
        if (moment.isValid()) {
            add("QSO_DATE", moment.toString(QStringLiteral("yyyyMMdd")).toLatin1());
            add("TIME_ON", moment.toString(QStringLiteral("HHmmss")).toLatin1());
        } else {
            ++out.withoutDateTime;
        }
        // PACTOR; which level was used the record does not say, so there is no SUBMODE.
        add("MODE", "PAC");
        add("NAME", toUtf8(withoutTrailingBlanks(t.Name)));
        add("QTH", toUtf8(withoutTrailingBlanks(t.QTH)));
        add("COMMENT", toUtf8(t.Info));
        add("STATION_CALLSIGN", station);
        b += fields.join(' ') + " <EOR>\n";
        ++out.written;
    }
    return out;
}

std::optional<LogRecord> adifRecordToLogRecord(const AdifRecord& adif, bool timesInUtc, const QTimeZone& localZone)
{
    LogRecordTexts t;
    t.Call = toRecordText(adif.value("CALL")).trimmed().toUpper();
    if (t.Call.isEmpty())
        return std::nullopt;
    // Cut as the entry form limits typing into Call; makeLogRecord cuts the rest to their fields.
    t.Call = t.Call.left(8);
    t.Name = toRecordText(adif.value("NAME")).trimmed();
    t.QTH = toRecordText(adif.value("QTH")).trimmed();
    t.Info = toRecordText(adif.has("COMMENT") ? adif.value("COMMENT") : adif.value("NOTES")).left(50);

    const QDate day = QDate::fromString(QString::fromLatin1(adif.value("QSO_DATE").trimmed()), QStringLiteral("yyyyMMdd"));
    const QTime clock = adifTime(adif.value("TIME_ON"));
    if (day.isValid() && clock.isValid()) {
        const QDateTime utc(day, clock, Qt::UTC);
        const QDateTime shown = timesInUtc ? utc : utc.toTimeZone(localZone);
        t.Date = logBookDateText(shown.date()).toLatin1();
        t.Time = logBookTimeText(shown.time(), timesInUtc).toLatin1();
    } else if (day.isValid()) {
        // A date alone cannot be converted; it is kept as the file gives it.
        t.Date = logBookDateText(day).toLatin1();
    }
    return makeLogRecord(t);
}

QByteArray logRecordContactKey(const LogRecord& record, const QTimeZone& localZone)
{
    const LogRecordTexts t = logRecordTexts(record);
    return contactKey(t.Call, t.Date, t.Time, localZone);
}

AdifImport adifToLogBook(const QByteArray& file, const QList<LogRecord>& existing, bool timesInUtc,
                         const QTimeZone& localZone)
{
    AdifImport in;
    in.parse = parseAdif(file);

    QSet<QByteArray> known;
    for (const LogRecord& record : existing)
        known.insert(logRecordContactKey(record, localZone));

    for (const AdifRecord& adif : std::as_const(in.parse.records)) {
        const std::optional<LogRecord> record = adifRecordToLogRecord(adif, timesInUtc, localZone);
        if (!record) {
            ++in.withoutCall;
            continue;
        }
        const QByteArray key = logRecordContactKey(*record, localZone);
        if (known.contains(key)) {
            ++in.duplicates;
            continue;
        }
        known.insert(key);
        in.records.append(*record);
    }
    return in;
}

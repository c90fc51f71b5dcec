// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookcompanion.h"

#include "logbook/logrecordio.h"
#include "logbook/logtime.h"
#include "platform/filelookup.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <array>

namespace {

// The fields a record gives back by itself; every other field lives in the companion only.
constexpr std::array<const char*, 7> RecordFieldNames{"CALL", "QSO_DATE", "TIME_ON", "MODE", "NAME", "QTH", "COMMENT"};

bool isRecordField(const QByteArray& name)
{
    for (const char* own : RecordFieldNames) {
        if (name == own)
            return true;
    }
    return false;
}

QByteArray latin1ToUtf8(const QByteArray& latin1)
{
    return isAscii(latin1) ? latin1 : QString::fromLatin1(latin1).toUtf8();
}

// What the record can hold of a UTF-8 value: Latin-1, a character outside it as '?'.
QByteArray utf8ToRecordText(const QByteArray& utf8)
{
    return isAscii(utf8) ? utf8 : QString::fromUtf8(utf8).toLatin1();
}

AdifRecord ownFields(const LogRecord& record, const QDateTime& moment)
{
    const LogRecordTexts t = logRecordTexts(record);
    AdifRecord own;
    own.fields.reserve(int(RecordFieldNames.size()));
    auto add = [&own](const char* name, const QByteArray& value) {
        if (!value.isEmpty())
            own.fields.append({QByteArray(name), value});
    };
    add("CALL", latin1ToUtf8(withoutTrailingBlanks(t.Call)));
    if (moment.isValid()) {
        const QDate d = moment.date();
        const QTime c = moment.time();
        auto two = [](int n) { return QByteArray::number(n).rightJustified(2, '0'); };
        add("QSO_DATE", QByteArray::number(d.year()).rightJustified(4, '0') + two(d.month()) + two(d.day()));
        add("TIME_ON", two(c.hour()) + two(c.minute()) + two(c.second()));
    }
    // The record does not say which PACTOR level was used, so there is no SUBMODE.
    add("MODE", "PAC");
    add("NAME", latin1ToUtf8(withoutTrailingBlanks(t.Name)));
    add("QTH", latin1ToUtf8(withoutTrailingBlanks(t.QTH)));
    add("COMMENT", latin1ToUtf8(t.Info));
    return own;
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

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

struct Tag
{
    QByteArray name;
    qsizetype length = 0;
    qsizetype valueStart = 0; // just after '>'
};

// The tag "<NAME:length>" or "<NAME:length:type>" at `at`; empty optional when it is not one.
std::optional<Tag> readTag(QByteArrayView bytes, qsizetype at)
{
    const qsizetype close = bytes.indexOf('>', at);
    if (close < 0 || bytes[at] != '<')
        return std::nullopt;
    const QByteArrayView inside = bytes.sliced(at + 1, close - at - 1);
    const qsizetype colon = inside.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    Tag tag;
    tag.name = inside.first(colon).toByteArray().toUpper();
    for (const char c : tag.name) {
        if (!isNameChar(c))
            return std::nullopt;
    }
    QByteArrayView length = inside.sliced(colon + 1);
    const qsizetype type = length.indexOf(':');
    if (type >= 0)
        length = length.first(type);
    if (length.isEmpty() || length.size() > 9)
        return std::nullopt;
    for (const char c : length) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    tag.length = length.toByteArray().toLongLong();
    tag.valueStart = close + 1;
    if (tag.valueStart + tag.length > bytes.size())
        return std::nullopt;
    return tag;
}

} // namespace

QString logBookCompanionFileName()
{
    return QStringLiteral("VkLbook.adx");
}

QString logBookCompanionPath(const QString& logBookPath)
{
    return findFileCaseBlind(QFileInfo(logBookPath).absolutePath(), logBookCompanionFileName());
}

QByteArray companionLine(const AdifRecord& extra)
{
    QByteArray line;
    for (const auto& [name, value] : extra.fields)
        line += adifField(name, value);
    return line;
}

std::optional<AdifRecord> parseCompanionLine(QByteArrayView line)
{
    AdifRecord record;
    qsizetype at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        const std::optional<Tag> tag = readTag(line, at);
        if (!tag)
            return std::nullopt;
        record.fields.append({tag->name, line.sliced(tag->valueStart, tag->length).toByteArray()});
        at = tag->valueStart + tag->length;
    }
    return record;
}

QList<QByteArray> companionLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype at = 0;
    qsizetype valueEnd = 0; // where the line's last value ended: a CR inside a value is the value's
    auto endLine = [&](qsizetype end) {
        QByteArray line = bytes.sliced(start, end - start);
        if (line.endsWith('\r') && end - 1 >= valueEnd)
            line.chop(1);
        lines.append(line);
        start = end + 1;
    };
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '\n') {
            endLine(at);
            at = start;
        } else if (c == '<') {
            // A value is skipped whole, line breaks and all; a tag that is no tag is left to the
            // line's own check.
            const std::optional<Tag> tag = readTag(bytes, at);
            at = tag ? tag->valueStart + tag->length : at + 1;
            if (tag)
                valueEnd = at;
        } else {
            ++at;
        }
    }
    if (start < bytes.size())
        endLine(bytes.size());
    return lines;
}

AdifRecord recordFields(const LogRecord& record, const QTimeZone& localZone)
{
    return ownFields(record, logRecordMomentUtc(logFieldText(record.Date), logFieldText(record.Time), localZone));
}

StoredContact storeContact(const AdifRecord& contact, bool timesInUtc, const QTimeZone& localZone)
{
    LogRecordTexts t;
    t.Call = utf8ToRecordText(contact.value("CALL")).trimmed().toUpper();
    t.Name = utf8ToRecordText(contact.value("NAME")).trimmed();
    t.QTH = utf8ToRecordText(contact.value("QTH")).trimmed();
    // Notes stand in for a comment the contact does not have, as far as the record's Info goes.
    const QByteArray comment = contact.value("COMMENT");
    t.Info = utf8ToRecordText(comment.isEmpty() ? contact.value("NOTES") : comment);
    const QDate day =
        QDate::fromString(QString::fromLatin1(contact.value("QSO_DATE").trimmed()), QStringLiteral("yyyyMMdd"));
    const QTime clock = adifTime(contact.value("TIME_ON"));
    QDateTime moment; // what the record's texts will give back, when known without reading them
    const bool exact = day.isValid() && clock.isValid();
    if (exact) {
        const QDateTime utc(day, clock, QTimeZone::utc());
        if (timesInUtc)
            moment = utc;
        const QDateTime shown = timesInUtc ? utc : utc.toTimeZone(localZone);
        t.Date = logBookDateText(shown.date()).toLatin1();
        t.Time = logBookTimeText(shown.time(), timesInUtc).toLatin1();
    } else if (day.isValid()) {
        // A date alone cannot be converted; it is kept as given.
        t.Date = logBookDateText(day).toLatin1();
    }

    StoredContact stored;
    stored.record = makeLogRecord(t);
    // Local texts are read back the way every reader reads them, a changeover hour and all.
    const AdifRecord own =
        exact && timesInUtc ? ownFields(stored.record, moment) : recordFields(stored.record, localZone);
    AdifRecord& extra = stored.extra;
    for (const auto& [name, value] : contact.fields) {
        if (extra.has(name))
            continue; // a field given twice counts once, as value() reads it
        if (!isRecordField(name)) {
            if (!value.isEmpty() || name == "STATION_CALLSIGN")
                extra.fields.append({name, value});
        } else if (own.value(name) != value) {
            extra.fields.append({name, value});
        }
    }
    return stored;
}

AdifRecord mergeContact(const LogRecord& record, const AdifRecord& extra, const QTimeZone& localZone)
{
    AdifRecord merged = recordFields(record, localZone);
    for (const auto& [name, value] : extra.fields) {
        if (value.isEmpty())
            merged.remove(name);
        else
            merged.set(name, value);
    }
    return merged;
}

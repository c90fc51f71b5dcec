// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logtime.h"

#include <QLocale>

#include <optional>

namespace {

constexpr qsizetype FieldWidth = 12;
const QLatin1String UtcMark(" UTC");

QString withShortTextSpace(QString text)
{
    if (text.size() < FieldWidth)
        text += QLatin1Char(' ');
    return text;
}

// A two-digit year of a locale format reads as 19yy in Qt; a logbook holds this century's contacts.
QDate fromLocaleFormat(const QString& text, const QString& format)
{
    QDate date = QLocale::system().toDate(text, format);
    if (date.isValid() && !format.contains(QLatin1String("yyyy")) && date.year() < 2000)
        date = date.addYears(100);
    return date;
}

QDate readDate(const QString& text)
{
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = fromLocaleFormat(text, QLocale::system().dateFormat(QLocale::ShortFormat));
    return date;
}

QTime readTime(QString text)
{
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(text, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    // Earlier versions wrote the locale's long time format less its time-zone part.
    const QLocale locale = QLocale::system();
    for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        QString format = locale.timeFormat(type);
        format.remove(QLatin1Char('t'));
        const QTime time = locale.toTime(text, format.trimmed());
        if (time.isValid())
            return time;
    }
    return {};
}

// The digits at `at`, `count` of them; -1 when one is not a digit.
int digitsAt(const QByteArray& text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text.at(at + i);
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The fixed formats every record of this version has, read without the text parsers: a logbook of
// many records is read whole for the export, the duplicates and the last contacts.
std::optional<QDateTime> fixedFormatMoment(QByteArray date, QByteArray time, const QTimeZone& localZone)
{
    date = date.trimmed();
    time = time.trimmed();
    const bool utc = time.size() == 12 && time.endsWith(" UTC");
    if (date.size() != 10 || date.at(4) != '-' || date.at(7) != '-' || (time.size() != 8 && !utc) ||
        time.at(2) != ':' || time.at(5) != ':')
        return std::nullopt;
    const QDate day(digitsAt(date, 0, 4), digitsAt(date, 5, 2), digitsAt(date, 8, 2));
    const QTime clock(digitsAt(time, 0, 2), digitsAt(time, 3, 2), digitsAt(time, 6, 2));
    if (!day.isValid() || !clock.isValid())
        return std::nullopt;
    return utc ? QDateTime(day, clock, Qt::UTC) : QDateTime(day, clock, localZone).toUTC();
}

} // namespace

QString logBookDateText(const QDate& date)
{
    return withShortTextSpace(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString logBookTimeText(const QTime& time, bool utc)
{
    QString text = time.toString(QStringLiteral("HH:mm:ss"));
    if (utc)
        text += UtcMark;
    return withShortTextSpace(text);
}

LogBookStamp logBookStamp(const QDateTime& now, bool utc)
{
    const QDateTime moment = utc ? now.toUTC() : now.toLocalTime();
    return {logBookDateText(moment.date()), logBookTimeText(moment.time(), utc)};
}

QDateTime logRecordMomentUtc(const QByteArray& date, const QByteArray& time, const QTimeZone& localZone)
{
    if (const std::optional<QDateTime> fixed = fixedFormatMoment(date, time, localZone))
        return *fixed;
    const QDate day = readDate(QString::fromLatin1(date).trimmed());
    QString timeText = QString::fromLatin1(time).trimmed();
    const bool utc = timeText.endsWith(UtcMark, Qt::CaseInsensitive);
    if (utc)
        timeText.chop(UtcMark.size());
    const QTime clock = readTime(timeText.trimmed());
    if (!day.isValid() || !clock.isValid())
        return {};
    if (utc)
        return QDateTime(day, clock, Qt::UTC);
    return QDateTime(day, clock, localZone).toUTC();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logtime.h"

#include <QLocale>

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

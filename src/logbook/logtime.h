// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The date and time texts of a logbook record. New records use fixed formats, so that no reader
// has to guess a locale: the date as yyyy-MM-dd, the time as "HH:mm:ss UTC" when taken in UTC and
// "HH:mm:ss" when taken in local time. Each text gets one blank added when shorter than 12
// characters, as the entry form always did; readers trim it.

QString logBookDateText(const QDate& date);
QString logBookTimeText(const QTime& time, bool utc = false);

struct LogBookStamp
{
    QString date;
    QString time;
};
// The texts for the moment `now`: its UTC date and time with "UTC", or its local ones without.
LogBookStamp logBookStamp(const QDateTime& now, bool utc);

// The moment a record's date and time texts name, in UTC; invalid when either cannot be read. A time
// that says "UTC" is UTC; any other is local time in `localZone`. Besides the fixed formats, the
// system locale's short date and its time formats are read, as records of earlier versions hold them.
QDateTime logRecordMomentUtc(const QByteArray& date, const QByteArray& time,
                             const QTimeZone& localZone = QTimeZone::systemTimeZone());

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logtime.h"

#include <QLocale>
#include <QTest>

// These tests cover both directions between a moment and the date and time texts of a log record.
// logBookStamp() writes the texts, with a UTC mark or as unmarked local time, and
// logRecordMomentUtc() turns such texts back into a UTC moment, or an invalid one if they cannot
// be read. Unmarked texts are read in a zone that the caller passes in, here always Berlin, so
// daylight saving can be tested on a computer in any zone.
class TestLogTime : public QObject
{
    Q_OBJECT

private slots:
    void stampTexts_data();
    void stampTexts();
    void momentOfRecordTexts_data();
    void momentOfRecordTexts();
    void earlierVersionsLocaleTextsStayReadable();
};

namespace {
const QTimeZone Berlin("Europe/Berlin");
}

void TestLogTime::stampTexts_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("utc");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");

    // 08:58 UTC is 09:58 in Berlin in winter and 10:58 in summer.
    const QDateTime winter(QDate(2024, 1, 15), QTime(8, 58, 22), QTimeZone::utc());
    const QDateTime summer(QDate(2024, 7, 15), QTime(8, 58, 22), QTimeZone::utc());
    QTest::addRow("UTC in winter") << winter.toTimeZone(Berlin) << true << "2024-01-15 " << "08:58:22 UTC";
    QTest::addRow("UTC in summer") << summer.toTimeZone(Berlin) << true << "2024-07-15 " << "08:58:22 UTC";
    // Half past midnight on 1 March in Berlin is 23:30 UTC on the day before, 29 February in the
    // leap year 2024, so the date must be converted along with the time.
    QTest::addRow("UTC date behind the local one")
        << QDateTime(QDate(2024, 3, 1), QTime(0, 30, 0), Berlin) << true << "2024-02-29 " << "23:30:00 UTC";
    // Built without a zone, this is the computer's own local time, so the row holds wherever the
    // test runs.
    QTest::addRow("local time has no mark") << QDateTime(QDate(2024, 3, 12), QTime(14, 5, 9)) << false << "2024-03-12 "
                                            << "14:05:09 ";
}

void TestLogTime::stampTexts()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, utc);
    QFETCH(QString, date);
    QFETCH(QString, time);
    // The UTC rows keep their Berlin zone, so the conversion is left to logBookStamp().
    const LogBookStamp stamp = logBookStamp(utc ? now : now.toLocalTime(), utc);
    QCOMPARE(stamp.date, date);
    QCOMPARE(stamp.time, time);
    // Both fit the record's 12-character fields whole.
    QVERIFY(stamp.date.size() <= 12 && stamp.time.size() <= 12);
}

void TestLogTime::momentOfRecordTexts_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QDateTime>("utc"); // invalid: unreadable

    auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
    };
    QTest::addRow("UTC record") << QByteArray("2024-01-15 ") << QByteArray("08:58:22 UTC") << at(2024, 1, 15, 8, 58, 22);
    // Without a mark the text is Berlin time, one hour ahead in winter: 09:58:22 less one hour.
    QTest::addRow("local in winter, CET") << QByteArray("2024-01-15 ") << QByteArray("09:58:22 ")
                                          << at(2024, 1, 15, 8, 58, 22);
    QTest::addRow("local in summer, CEST") << QByteArray("2024-07-15") << QByteArray("10:58:22")
                                           << at(2024, 7, 15, 8, 58, 22);
    // The clocks went forward on 31 March 2024 at 02:00 CET and back on 27 October at 03:00 CEST.
    QTest::addRow("before the spring change") << QByteArray("2024-03-31") << QByteArray("01:59:59")
                                              << at(2024, 3, 31, 0, 59, 59);
    QTest::addRow("after the spring change") << QByteArray("2024-03-31") << QByteArray("03:00:00")
                                             << at(2024, 3, 31, 1, 0, 0);
    // Summer time still holds, and two hours off 01:30 leads back to 23:30 on the 26th.
    QTest::addRow("before the autumn change") << QByteArray("2024-10-27") << QByteArray("01:30:00")
                                              << at(2024, 10, 26, 23, 30, 0);
    QTest::addRow("after the autumn change") << QByteArray("2024-10-27") << QByteArray("03:30:00")
                                             << at(2024, 10, 27, 2, 30, 0);
    QTest::addRow("local date ends before UTC's") << QByteArray("2024-01-01") << QByteArray("00:15:00")
                                                  << at(2023, 12, 31, 23, 15, 0);
    // 02:30 was skipped in Berlin on this day, so the row passes only if the mark keeps the zone
    // out of it.
    QTest::addRow("UTC needs no zone on the change day") << QByteArray("2024-03-31") << QByteArray("02:30:00 UTC")
                                                         << at(2024, 3, 31, 2, 30, 0);
    // Missing seconds count as zero.
    QTest::addRow("hours and minutes only") << QByteArray("2024-01-15") << QByteArray("09:58") << at(2024, 1, 15, 8, 58, 0);
    QTest::addRow("empty date") << QByteArray("") << QByteArray("09:58:22") << QDateTime();
    QTest::addRow("empty time") << QByteArray("2024-01-15") << QByteArray("") << QDateTime();
    QTest::addRow("typed by hand") << QByteArray("yesterday") << QByteArray("09:58:22") << QDateTime();
    // The text has the right form but February 2024 has 29 days; it must be refused, not rolled
    // over into March.
    QTest::addRow("no such day") << QByteArray("2024-02-30") << QByteArray("09:58:22") << QDateTime();
    QTest::addRow("no such hour") << QByteArray("2024-01-15") << QByteArray("25:00:00 UTC") << QDateTime();
}

void TestLogTime::momentOfRecordTexts()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QDateTime, utc);
    const QDateTime moment = logRecordMomentUtc(date, time, Berlin);
    // Validity is compared first, as the rows with an unreadable text have no moment to compare.
    QCOMPARE(moment.isValid(), utc.isValid());
    if (utc.isValid()) {
        QCOMPARE(moment, utc);
        // Comparing two QDateTime values compares instants, so 09:58 CET would equal 08:58 UTC;
        // the result's own form needs this separate check.
        QCOMPARE(moment.timeSpec(), Qt::UTC);
    }
}

void TestLogTime::earlierVersionsLocaleTextsStayReadable()
{
    // What earlier versions wrote: the locale's short date and its long time less the zone, each
    // with a blank when shorter than 12 characters.
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The letter t stands for the zone in a Qt time format. Removing it can leave a blank at the
    // end, which trimmed() takes off below.
    timeFormat.remove(QLatin1Char('t'));
    // Both 5 and 11 can be a month, so reading the day and month in the wrong order would give 11
    // May and fail the comparison.
    const QDate day(2023, 11, 5);
    const QTime clock(21, 4, 33);
    QByteArray date = locale.toString(day, QLocale::ShortFormat).toLatin1();
    QByteArray time = locale.toString(clock, timeFormat.trimmed()).toLatin1();
    // A text of 12 characters already fills the field and has no room for the blank.
    if (date.size() < 12)
        date += ' ';
    if (time.size() < 12)
        time += ' ';
    const QDateTime moment = logRecordMomentUtc(date, time, Berlin);
    QVERIFY2(moment.isValid(), date + " / " + time);
    // In November Berlin is one hour ahead, so 21:04:33 must come back as 20:04:33 UTC.
    QCOMPARE(moment, QDateTime(day, clock, Berlin).toUTC());
}

QTEST_GUILESS_MAIN(TestLogTime)
#include "tst_logtime.moc"

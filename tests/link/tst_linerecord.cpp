// SPDX-License-Identifier: GPL-3.0-or-later
// The record of every byte on the line: the ring's bounds in time and memory under a clock the test
// drives, the text form of a record, and Varnek.rec written once a pass, rolled over at its limit and
// given up once when the disk is full.
#include "link/linerecord.h"
#include "link/linerecordfile.h"
#include "link/linerecordformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// A clock the test moves: microseconds.
struct FakeClock
{
    qint64 us = 1'000'000;
    LineRecord::Clock clock()
    {
        return [this] { return us; };
    }
};

// The byte at a position of one direction's stream: the stream can be checked without keeping it.
char streamByte(qint64 position, bool toPtc)
{
    return char((position * 7 + (toPtc ? 3 : 0)) % 251);
}

QByteArray streamBytes(qint64 from, qsizetype size, bool toPtc)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = streamByte(from + i, toPtc);
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLineRecord : public QObject
{
    Q_OBJECT

private slots:
    void ringKeepsTheLastTenMinutesWithinEightMegabytes_data();
    void ringKeepsTheLastTenMinutesWithinEightMegabytes();
    void aRunLargerThanTheRingKeepsItsEnd();
    void timesCountFromTheFirstOpening();
    void runLines_data();
    void runLines();
    void savedRecordHasTheHeaderThenEveryRunInOrder();
    void recordFileIsWrittenOnceAPass();
    void recordFileSwitchedOnLaterStartsWithWhatTheRingHolds();
    void recordFileRollsOverAtItsLimit();
    void fullDiskIsToldOnceAndEndsTheRecordFile();
};

void TestLineRecord::ringKeepsTheLastTenMinutesWithinEightMegabytes_data()
{
    QTest::addColumn<int>("bytesPerSecond"); // from the PTC
    QTest::addColumn<int>("typedPerSecond"); // to it, one byte a write
    QTest::addColumn<bool>("memoryBound");   // the memory runs out before ten minutes

    QTest::addRow("9600 baud, the time bound") << 960 << 5 << false;
    QTest::addRow("38400 baud, the time bound") << 3840 << 5 << false;
    QTest::addRow("115200 baud, the time bound") << 11520 << 5 << false;
    QTest::addRow("115200 baud both ways, the memory bound") << 11520 << 11520 << true;
    QTest::addRow("921600 baud, the memory bound") << 92160 << 5 << true;
}

void TestLineRecord::ringKeepsTheLastTenMinutesWithinEightMegabytes()
{
    QFETCH(int, bytesPerSecond);
    QFETCH(int, typedPerSecond);
    QFETCH(bool, memoryBound);

    FakeClock clock;
    LineRecord record;
    record.setClock(clock.clock());
    record.portOpened();

    // Twenty minutes of the line, read once a display frame; the typed bytes are written one by one.
    constexpr qint64 FrameUs = 16'000;
    constexpr qint64 TwentyMinutesUs = 20LL * 60 * 1000 * 1000;
    qint64 fromPtc = 0;
    qint64 toPtc = 0;
    qsizetype mostMemory = 0;
    for (qint64 t = 0; t < TwentyMinutesUs; t += FrameUs) {
        clock.us += FrameUs;
        const qint64 dueFrom = bytesPerSecond * (t + FrameUs) / 1'000'000;
        if (dueFrom > fromPtc) {
            const QByteArray block = streamBytes(fromPtc, dueFrom - fromPtc, false);
            record.add(false, block.constData(), block.size());
            fromPtc = dueFrom;
        }
        const qint64 dueTo = typedPerSecond * (t + FrameUs) / 1'000'000;
        const qsizetype writes = dueTo - toPtc;
        for (qsizetype i = 0; i < writes && i < 4; ++i) {
            const char byte = streamByte(toPtc++, true);
            record.add(true, &byte, 1);
        }
        if (writes > 4) { // faster typing than a byte a write goes out in blocks
            const QByteArray block = streamBytes(toPtc, dueTo - toPtc, true);
            record.add(true, block.constData(), block.size());
            toPtc = dueTo;
        }
        mostMemory = std::max(mostMemory, record.memoryUsed());
    }

    QVERIFY(mostMemory <= LineRecord::MaxBytes);
    QVERIFY(record.runCount() > 0);
    const qint64 now = record.now();
    const qint64 oldestAge = now - record.run(0).timeUs;
    QVERIFY2(oldestAge <= LineRecord::MaxAgeUs, qPrintable(QString::number(oldestAge)));
    if (memoryBound) {
        // Full to within one more run, and so less than ten minutes long.
        QVERIFY(record.memoryUsed() > LineRecord::MaxBytes - 2 * bytesPerSecond);
        QVERIFY(oldestAge < LineRecord::MaxAgeUs);
    } else {
        // The whole ten minutes, to within a frame.
        QVERIFY(oldestAge > LineRecord::MaxAgeUs - FrameUs);
        QVERIFY(record.memoryUsed() < LineRecord::MaxBytes);
    }

    // What is kept is the end of each stream, every byte in order, the runs in time order.
    qint64 keptFrom = 0;
    qint64 keptTo = 0;
    for (qsizetype i = record.runCount() - 1; i >= 0; --i) {
        const LineRecord::Run& run = record.run(i);
        if (i > 0)
            QVERIFY(record.run(i - 1).timeUs <= run.timeUs);
        qint64& kept = run.toPtc ? keptTo : keptFrom;
        kept += run.size;
        const qint64 end = run.toPtc ? toPtc : fromPtc;
        const QByteArray bytes = record.bytes(run);
        QCOMPARE(bytes, streamBytes(end - kept, run.size, run.toPtc));
    }
    QVERIFY(record.droppedRuns() > 0);
}

void TestLineRecord::aRunLargerThanTheRingKeepsItsEnd()
{
    LineRecord record;
    record.portOpened();
    const QByteArray small("before");
    record.add(false, small.constData(), small.size());
    const QByteArray huge = streamBytes(0, LineRecord::MaxBytes + 1000, false);
    record.add(false, huge.constData(), huge.size());
    QCOMPARE(record.runCount(), 1);
    QVERIFY(record.memoryUsed() <= LineRecord::MaxBytes);
    const LineRecord::Run& run = record.run(0);
    QCOMPARE(record.bytes(run), huge.right(run.size));
}

void TestLineRecord::timesCountFromTheFirstOpening()
{
    FakeClock clock;
    LineRecord record;
    record.setClock(clock.clock());
    QCOMPARE(record.now(), 0);
    record.portOpened();
    clock.us += 1500;
    record.add(true, "a", 1);
    // The port comes back after a loss: the time runs on, so the record stays in order.
    clock.us += 2'000'000;
    record.portOpened();
    clock.us += 250;
    record.add(false, "b", 1);
    QCOMPARE(record.run(0).timeUs, 1500);
    QCOMPARE(record.run(1).timeUs, 2'001'750);
}

void TestLineRecord::runLines_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<bool>("toPtc");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("line");

    QTest::addRow("a command to the PTC")
        << qint64(1250413) << true << QByteArray("\033C DK5XY\r") << QByteArray("1250413 > 1B4320444B3558590D\n");
    QTest::addRow("a status from the PTC")
        << qint64(0) << false << QByteArray("\x1e\x87", 2) << QByteArray("0 < 1E87\n");
    QTest::addRow("NUL, XON, XOFF and 0xFF")
        << qint64(42) << false << QByteArray("\x00\x11\x13\xff", 4) << QByteArray("42 < 001113FF\n");
}

void TestLineRecord::runLines()
{
    QFETCH(qint64, time);
    QFETCH(bool, toPtc);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, line);
    QCOMPARE(LineRecordFormat::runLine(time, toPtc, bytes.constData(), bytes.size()), line);
}

void TestLineRecord::savedRecordHasTheHeaderThenEveryRunInOrder()
{
    FakeClock clock;
    LineRecord record;
    record.setClock(clock.clock());
    record.portOpened();
    record.add(true, "\033C DK5XY\r", 9);
    clock.us += 3'750'000;
    record.add(false, "\x1e\xa3", 2);

    LineRecordFormat::Header header;
    header.program = "Varnek 1.0";
    header.ptcModel = "PTC II Pro";
    header.port = "COM1 (/dev/ttyUSB0) at 115200 baud";
    header.settingsFile = "/home/op/station/Varnek.ini";
    header.written = QDateTime(QDate(2026, 12, 30), QTime(16, 5, 9), QTimeZone::utc());
    const QList<QByteArray> lines = LineRecordFormat::document(record, header).split('\n');

    QCOMPARE(lines.value(0), QByteArray("# Varnek line record"));
    QVERIFY(lines.contains("# Program: Varnek 1.0"));
    QVERIFY(lines.contains("# PTC: PTC II Pro"));
    QVERIFY(lines.contains("# Port: COM1 (/dev/ttyUSB0) at 115200 baud"));
    QVERIFY(lines.contains("# Settings: /home/op/station/Varnek.ini"));
    QVERIFY(lines.contains("# Written: 2026-12-30 16:05:09 UTC"));
    QVERIFY(lines.contains("# It holds everything sent and received, passwords typed to a mailbox included."));
    QList<QByteArray> runs;
    for (const QByteArray& line : lines)
        if (!line.startsWith('#') && !line.isEmpty())
            runs += line;
    QCOMPARE(runs, (QList<QByteArray>{"0 > 1B4320444B3558590D", "3750000 < 1EA3"}));
    // The header comes first, in one block.
    QVERIFY(lines.indexOf("0 > 1B4320444B3558590D") > lines.indexOf("# Settings: /home/op/station/Varnek.ini"));
}

void TestLineRecord::recordFileIsWrittenOnceAPass()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.rec"));
    LineRecord record;
    record.portOpened();
    LineRecordFile file(record);
    file.setPath(path);
    file.setHeader("# header\n");
    file.setOn(true);

    for (int i = 0; i < 5; ++i)
        record.add(i % 2 == 0, "ab", 2);
    // Nothing is written while the pass runs...
    QVERIFY(!QFile::exists(path) || QFileInfo(path).size() == 0);
    // ... and everything of it with one write when it is over.
    QTRY_COMPARE(file.writes(), 1);
    QByteArray text = readAll(path);
    QVERIFY(text.startsWith("# header\n"));
    QCOMPARE(text.count("6162\n"), 5);

    record.add(false, "c", 1);
    record.add(true, "d", 1);
    QTRY_COMPARE(file.writes(), 2);
    text = readAll(path);
    QVERIFY(text.endsWith(" < 63\n" + LineRecordFormat::runLine(record.run(6).timeUs, true, "d", 1)));
    QCOMPARE(text.count("# header\n"), 1);

    // Off: nothing more goes to the file.
    file.setOn(false);
    record.add(false, "e", 1);
    QCoreApplication::processEvents();
    QCOMPARE(readAll(path), text);
}

void TestLineRecord::recordFileSwitchedOnLaterStartsWithWhatTheRingHolds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.rec"));
    LineRecord record;
    record.portOpened();
    LineRecordFile file(record);
    file.setPath(path);
    file.setHeader("# header\n");
    record.add(true, "1", 1);
    record.add(false, "2", 1);
    file.setOn(true);
    record.add(true, "3", 1);
    QTRY_COMPARE(file.writes(), 1);
    // Off and on again: what the file has had is not written twice.
    file.setOn(false);
    record.add(false, "4", 1);
    file.setOn(true);
    QTRY_COMPARE(file.writes(), 2);
    const QByteArray text = readAll(path);
    for (const char* hex : {" > 31\n", " < 32\n", " > 33\n", " < 34\n"})
        QCOMPARE(text.count(hex), 1);
    QVERIFY(text.indexOf(" > 31\n") < text.indexOf(" < 32\n"));
    QVERIFY(text.indexOf(" > 33\n") < text.indexOf(" < 34\n"));
}

void TestLineRecord::recordFileRollsOverAtItsLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.rec"));
    const QString older = path + QStringLiteral(".1");
    LineRecord record;
    record.portOpened();
    LineRecordFile file(record);
    file.setPath(path);
    file.setHeader("# header\n");
    file.setLimit(400);
    file.setOn(true);

    QByteArray previous;
    int rolls = 0;
    for (int pass = 0; pass < 40; ++pass) {
        const QByteArray bytes = QByteArray::number(pass).rightJustified(20, '.');
        record.add(pass % 2 == 1, bytes.constData(), bytes.size());
        const qint64 before = file.writes();
        QTRY_COMPARE(file.writes(), before + 1);
        const QByteArray now = readAll(path);
        QVERIFY(now.size() <= 400);
        QVERIFY(now.startsWith("# header\n"));
        if (now.size() < previous.size()) {
            // Rolled over: the file before is the older one now, in full, and the new one starts
            // with this pass.
            ++rolls;
            QCOMPARE(readAll(older), previous);
            QCOMPARE(now.count('\n'), 2);
        }
        previous = now;
    }
    QVERIFY(rolls >= 2);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestLineRecord::fullDiskIsToldOnceAndEndsTheRecordFile()
{
    // Every write to this device fails as on a full disk.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    LineRecord record;
    record.portOpened();
    LineRecordFile file(record);
    QSignalSpy failed(&file, &LineRecordFile::writeFailed);
    file.setPath(QStringLiteral("/dev/full"));
    file.setHeader("# header\n");
    file.setOn(true);
    record.add(false, "x", 1);
    QTRY_COMPARE(failed.size(), 1);
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.contains(QStringLiteral("full")) && message.contains(QStringLiteral("no longer written")),
             qPrintable(message));
    QVERIFY(file.failed());

    // Later passes neither try again nor say it again; the ring goes on.
    for (int i = 0; i < 3; ++i) {
        record.add(true, "y", 1);
        QCoreApplication::processEvents();
    }
    QCOMPARE(failed.size(), 1);
    QCOMPARE(file.writes(), 0);
    QCOMPARE(record.runCount(), 4);
}

QTEST_GUILESS_MAIN(TestLineRecord)
#include "tst_linerecord.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's replay of a line record: its reader, what it reports for each kind of difference,
// and the program's --replay with its exit status.
#include "ptcsim/replay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sstream>
#include <termios.h>
#include <unistd.h>

namespace {

using Outcome = ptcsim::Replay::Result::Outcome;

// The terminal's end of the replay's line, raw.
struct TerminalEnd
{
    // Stays -1 when the open fails; the destructor then closes nothing, and send() returns false
    // because the write fails.
    int fd = -1;
    explicit TerminalEnd(const std::string& path)
    {
        // O_NONBLOCK is what lets read() come back at once when nothing waits; without it the test
        // would block there. O_NOCTTY keeps the line from becoming the test's controlling
        // terminal.
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        // Raw mode turns off echo, line buffering and CR/LF translation, any of which would change
        // or hold back the bytes that the tests compare one by one.
        if (fd >= 0 && ::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
    }
    ~TerminalEnd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // True only when a single write took all the bytes; a short write counts as a failure and is
    // not continued.
    bool send(const QByteArray& bytes) const
    {
        return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    QByteArray read() const
    {
        QByteArray bytes;
        char buffer[512];
        ssize_t n;
        // Zero and an error, which includes "nothing waiting now", both end the loop. An empty
        // result therefore doesn't mean the line is finished, and callers poll and add up what
        // they get.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        return bytes;
    }
};

// A refused record gives no runs, even if the reader had already stored some before the bad line.
std::vector<ptcsim::RecordRun> parsed(const QByteArray& text, std::string* error = nullptr)
{
    std::vector<ptcsim::RecordRun> runs;
    std::string why;
    std::istringstream in(text.toStdString());
    if (!ptcsim::parseRecord(in, runs, why))
        runs.clear();
    // Handed over whether or not the reader succeeded, so a caller can look at it after an empty
    // result.
    if (error)
        *error = why;
    return runs;
}

} // namespace

class TestReplay : public QObject
{
    Q_OBJECT

private slots:
    void readsTheRecord_data();
    void readsTheRecord();
    void reportsTheFirstDifference_data();
    void reportsTheFirstDifference();
    void recordThatBeginsWithThePtcStartsWhenTheLineOpens();
    void programExitsWithTheOutcome_data();
    void programExitsWithTheOutcome();
};

void TestReplay::readsTheRecord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("runs"); // 0: refused
    QTest::addColumn<QString>("error");

    QTest::addRow("header and two runs") << QByteArray("# Varnek line record\n# PTC: x\n12 > 1B43\n340 < 1e87\n") << 2
                                         << QString();
    QTest::addRow("hex with blanks, CR LF lines") << QByteArray("5 > 1B 43 20\r\n\r\n7 < 0D\r\n") << 2 << QString();
    QTest::addRow("no runs at all") << QByteArray("# only a header\n") << 0 << QStringLiteral("no runs");
    QTest::addRow("a direction that is neither") << QByteArray("5 = 41\n") << 0 << QStringLiteral("line 1");
    QTest::addRow("an odd hex digit") << QByteArray("# h\n5 > 414\n") << 0 << QStringLiteral("line 2: an odd number");
    QTest::addRow("not hex") << QByteArray("5 > 4G\n") << 0 << QStringLiteral("not a hex digit");
    QTest::addRow("no time") << QByteArray("> 41\n") << 0 << QStringLiteral("no time");
}

void TestReplay::readsTheRecord()
{
    QFETCH(QByteArray, text);
    QFETCH(int, runs);
    QFETCH(QString, error);
    std::string why;
    const auto result = parsed(text, &why);
    QCOMPARE(int(result.size()), runs);
    if (runs == 0) {
        // The row holds only part of the message, so the rest of the wording may change without
        // breaking the test.
        QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
        return;
    }
    // Each accepted row must hold a run to the PTC first and one from it second, since both are
    // looked at by index.
    QCOMPARE(result[0].toPtc, true);
    QCOMPARE(result[1].toPtc, false);
    // 1B43 is ESC and C; the row without a header has a blank (20) as well. The literal is split
    // because C is a hex digit and would otherwise be read as part of the \x1b escape.
    QCOMPARE(result[0].bytes, text.startsWith('#') ? std::string("\x1b"
                                                                 "C")
                                                   : std::string("\x1b"
                                                                 "C "));
}

void TestReplay::reportsTheFirstDifference_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("played"); // what the terminal reads before the end
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("got");
    QTest::addColumn<qint64>("recordTime");

    // The terminal's side is AB at 100 and C at 3000; the PTC answers ok at 2100 and ! at 4000.
    // Offsets count only the bytes to the PTC, so C is at offset 2 although ok stands before it.
    const QByteArray record("100 > 4142\n2100 < 6F6B\n3000 > 43\n4000 < 21\n");
    QTest::addRow("the same bytes") << record << QByteArray("ABC") << QByteArray("ok!") << int(Outcome::Matched) << 0
                                    << -1 << -1 << qint64(0);
    // The time is that of the run holding the byte, 100 for B. Nothing is played, as the PTC's ok
    // follows only after a complete AB.
    QTest::addRow("the second byte differs") << record << QByteArray("AX") << QByteArray() << int(Outcome::Differs) << 1
                                             << int('B') << int('X') << qint64(100);
    QTest::addRow("a byte of the second run differs")
        << record << QByteArray("ABD") << QByteArray("ok") << int(Outcome::Differs) << 2 << int('C') << int('D')
        << qint64(3000);
    // The byte more comes with the last one, before the PTC's last run is due.
    QTest::addRow("a byte more than the record") << record << QByteArray("ABCE") << QByteArray("ok")
                                                 << int(Outcome::Differs) << 3 << -1 << int('E') << qint64(3000);
    // A got of -1 stands for no byte at all, just as an expected of -1 in the row above means the
    // record has no more.
    QTest::addRow("a byte that never comes") << record << QByteArray("AB") << QByteArray("ok") << int(Outcome::Differs)
                                             << 2 << int('C') << -1 << qint64(3000);
}

void TestReplay::reportsTheFirstDifference()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, played);
    QFETCH(int, outcome);
    QFETCH(int, offset);
    QFETCH(int, expected);
    QFETCH(int, got);
    QFETCH(qint64, recordTime);

    ptcsim::Replay::Options options;
    options.waitMs = 100;
    options.tailMs = 100;
    ptcsim::Replay replay(parsed(record), options);
    const std::string path = replay.open();
    QVERIFY2(!path.empty(), replay.error().c_str());
    TerminalEnd terminal(path);
    QVERIFY(terminal.fd >= 0);

    // The terminal sends as a terminal does: the next bytes once the PTC has answered the last ones.
    QByteArray read;
    // Two bytes are the length of the record's first run; what is left belongs after the PTC's ok.
    const QByteArray first = sent.left(2);
    QVERIFY(terminal.send(first));
    if (sent.size() > 2) {
        // The condition is evaluated again at each try, with events processed in between, and so
        // collects the answer piece by piece. A replay that has already finished ends the wait
        // early.
        QTRY_VERIFY_WITH_TIMEOUT((read += terminal.read()).size() >= 2 || replay.finished(), 10000);
        QVERIFY(terminal.send(sent.mid(2)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(replay.finished(), 10000);
    // Bytes played since the last read, such as the final ! of the matching row, are still waiting
    // on the line.
    read += terminal.read();
    QCOMPARE(read, played);

    const ptcsim::Replay::Result result = replay.result();
    QCOMPARE(int(result.outcome), outcome);
    if (outcome == int(Outcome::Matched)) {
        QCOMPARE(result.toPtcBytes, quint64(3));
        QCOMPARE(result.fromPtcBytes, quint64(3));
        // The row's offset, bytes and time are only placeholders here and are not compared.
        return;
    }
    QCOMPARE(result.offset, quint64(offset));
    QCOMPARE(result.expected, expected);
    QCOMPARE(result.got, got);
    QCOMPARE(result.recordTimeUs, recordTime);
    const QString text = QString::fromStdString(result.text());
    // The blank after the number keeps offset 1 from also accepting 10 or 12.
    QVERIFY2(text.startsWith(QStringLiteral("first difference at offset %1 ").arg(offset)), qPrintable(text));
}

void TestReplay::recordThatBeginsWithThePtcStartsWhenTheLineOpens()
{
    ptcsim::Replay::Options options;
    options.tailMs = 100;
    // The two PTC runs are "PTC " and "ready", and the terminal's answer is OK. Both must arrive
    // before the terminal has sent anything.
    ptcsim::Replay replay(parsed("# the PTC speaks first\n0 < 50544320\n5000 < 7265616479\n9000 > 4F4B\n"), options);
    const std::string path = replay.open();
    QVERIFY(!path.empty());
    TerminalEnd terminal(path);
    QByteArray read;
    // Equality, not a minimum length: one byte too many and the wait runs out.
    QTRY_VERIFY_WITH_TIMEOUT((read += terminal.read()) == "PTC ready", 10000);
    QVERIFY(terminal.send("OK"));
    QTRY_VERIFY_WITH_TIMEOUT(replay.finished(), 10000);
    QCOMPARE(int(replay.result().outcome), int(Outcome::Matched));
}

void TestReplay::programExitsWithTheOutcome_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");

    // The exit status is 0 for a match, 1 for a difference and 2 for a record that can't be read.
    QTest::addRow("no difference") << QByteArray("0 > 41\n1000 < 42\n") << QByteArray("A") << 0
                                   << QStringLiteral("no difference");
    QTest::addRow("a difference") << QByteArray("0 > 41\n1000 < 42\n") << QByteArray("C") << 1
                                  << QStringLiteral("first difference at offset 0");
    QTest::addRow("an unreadable record") << QByteArray("0 ? 41\n") << QByteArray() << 2 << QStringLiteral("line 1");
}

void TestReplay::programExitsWithTheOutcome()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, sent);
    QFETCH(int, exitCode);
    QFETCH(QString, says);

    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ptcsim");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the ptcsim program is not built beside the tests");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("line.txt"));
    {
        // The block closes the file, which flushes the record to disk before the program starts
        // reading it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(record);
    }
    const QString link = dir.filePath(QStringLiteral("ttyPTC"));
    QProcess process;
    process.start(program, {QStringLiteral("--link"), link, QStringLiteral("--replay"), file});
    QVERIFY(process.waitForStarted());
    // A refused record ends the program without a terminal to talk to, so there is only its exit
    // to wait for.
    if (exitCode != 2) {
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
        // The program's first output line is the path of the terminal's end.
        const std::string slave = process.readLine().trimmed().toStdString();
        TerminalEnd terminal(slave);
        QVERIFY(terminal.send(sent));
        QVERIFY(process.waitForFinished(20000));
    } else {
        QVERIFY(process.waitForFinished(10000));
    }
    // Checked first because the exit code means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Both streams are joined, so the row need not say which one carries the message.
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(output.contains(says), qPrintable(output));
    // isSymLink() looks at the link itself; exists() would follow it and miss a dangling link left
    // behind.
    QVERIFY(!QFileInfo(link).isSymLink());
}

QTEST_GUILESS_MAIN(TestReplay)
#include "tst_replay.moc"

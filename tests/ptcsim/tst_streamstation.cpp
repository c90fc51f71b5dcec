// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's streaming station, on its real pseudo-terminal and the manual clock: its text
// arrives at its rate and in its pieces in terminal mode and in host mode, counted against the
// simulated time, and it stays, goes and comes back with the link as the PTC's commands say.
#include "link/hostmode/hostframe.h"
#include "ptcsim/simulator.h"
#include "simulatorline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using ptcsim::Simulator;
using ptcsim::Stream;

namespace {

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The streaming station's text from its beginning, `size` bytes of it.
QByteArray expectedText(qsizetype size)
{
    const QByteArray text = bytes(std::string(Stream::text()));
    QByteArray out;
    while (out.size() < size)
        out += text;
    return out.left(size);
}

// The most the station may have sent after `ms`: whole pieces only, none ahead of its rate.
qsizetype dueAfter(std::int64_t ms, int rate, int chunk)
{
    return qsizetype(ms * rate / (1000 * std::int64_t(chunk)) * chunk);
}

using Line = TestSupport::SimulatorLine;

// Terminal mode's stream split by its channel bytes and without its status reports.
struct TerminalReader
{
    char channel = 0;
    QByteArray text[5];
    QByteArray statuses;

    void feed(const QByteArray& data)
    {
        for (qsizetype i = 0; i < data.size(); ++i) {
            const auto c = quint8(data[i]);
            if (c == 0x1E && i + 1 < data.size()) {
                statuses += data[++i];
            } else if (c >= 0x01 && c <= 0x04) {
                channel = char(c);
            } else {
                text[int(channel)] += char(c);
            }
        }
    }
};

// Host mode's computer at its simplest: a frame, its one reaction; the counter turned for each new
// frame; every channel the list names fetched until the list is empty.
struct HostComputer
{
    explicit HostComputer(Line& on) : line(on) {}

    Line& line;
    bool counter = false;
    bool first = true;
    QList<QByteArray> links; // the PACTOR channel's link messages
    QByteArray data;         // the PACTOR channel's data
    QByteArray statuses;     // the status channel's first bytes
    int pactorChannel = 4;

    HostFrame exchange(int channel, const QByteArray& text)
    {
        counter = !counter;
        quint8 code = HostCode::Command | (counter ? HostCode::CounterBit : 0);
        code |= std::exchange(first, false) ? HostCode::ForceBit : 0;
        HostFrameDecoder decoder(HostDirection::FromPtc);
        const auto events =
            decoder.feed(line.exchange(hostFrameBytes(HostFrame{quint8(channel), code, text}, HostDirection::ToPtc)));
        if (events.size() != 1 || events.first().kind != HostFrameDecoder::Event::Kind::Frame)
            return HostFrame{0xEE, 0xEE, {}};
        return events.first().frame;
    }

    // False when a reaction was not one whole frame or a channel was named that has nothing.
    bool fetchAll()
    {
        for (int rounds = 0; rounds < 1000; ++rounds) {
            const HostFrame list = exchange(HostChannel::Pending, "G");
            if (list.channel != HostChannel::Pending)
                return false;
            if (list.info.isEmpty())
                return true;
            for (char c : list.info) {
                const int channel = int(quint8(c)) - 1;
                const HostFrame got = exchange(channel, channel == HostChannel::Status ? "G3" : "G");
                if (got.channel != channel || got.code == HostCode::Success)
                    return false;
                if (channel == HostChannel::Status)
                    statuses += got.info.left(1);
                else if (channel == pactorChannel && got.code == HostCode::Data)
                    data += got.info;
                else if (channel == pactorChannel && got.code == HostCode::LinkStatus)
                    links += got.info;
            }
        }
        return false;
    }
};

Simulator::Options streamOptions(int rate, int chunk)
{
    Simulator::Options options;
    options.hostChatter = false;
    options.streamRate = rate;
    options.streamChunk = chunk;
    return options;
}

const QByteArray kTerminalSetUp = QByteArrayLiteral("MYC DL1ABC\rTerm 4\rST 2\r");
constexpr quint8 kConnectedReceiving = 0xA2;
constexpr quint8 kStandby = 0x87;

} // namespace

class TestStreamStation : public QObject
{
    Q_OBJECT

private slots:
    void arrivesAtItsRate_data();
    void arrivesAtItsRate();
    void theTextIsPrintableLines();
    void heldByXoffWithNothingLost();
    void endsWithTheLinkAndCallsAgainAfterReset();
    void keepsStreamingAcrossTheModes();
    void programCountsOnSignal();
    void programRefusesBadValues_data();
    void programRefusesBadValues();
};

void TestStreamStation::arrivesAtItsRate_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<bool>("resetFirst"); // the terminal's start-up ended with RESET before host mode
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("stepMs"); // simulated time between two reads (terminal) or poll rounds (host)
    QTest::addColumn<int>("steps");

    QTest::addRow("terminal mode, 1400 B/s in 16-byte pieces") << false << true << 1400 << 16 << 40 << 250;
    QTest::addRow("terminal mode, 100 B/s byte by byte") << false << true << 100 << 1 << 100 << 100;
    QTest::addRow("terminal mode, 11520 B/s in 64-byte pieces, steps the pieces do not divide")
        << false << true << 11520 << 64 << 7 << 400;
    QTest::addRow("host mode after a RESET, 1400 B/s in 16-byte pieces") << true << true << 1400 << 16 << 100 << 100;
    QTest::addRow("host mode after a RESET, 100 B/s byte by byte") << true << true << 100 << 1 << 100 << 100;
    QTest::addRow("host mode straight away, 1400 B/s, slow polls") << true << false << 1400 << 16 << 1000 << 10;
}

void TestStreamStation::arrivesAtItsRate()
{
    QFETCH(bool, host);
    QFETCH(bool, resetFirst);
    QFETCH(int, rate);
    QFETCH(int, chunk);
    QFETCH(int, stepMs);
    QFETCH(int, steps);

    Line line(streamOptions(rate, chunk));
    QVERIFY(line.fd >= 0);
    TerminalReader terminal;
    terminal.feed(line.exchange(kTerminalSetUp));
    // The station waits for the end of the terminal's start-up.
    terminal.feed(line.advance(10000));
    QCOMPARE(terminal.text[2], QByteArray());
    QCOMPARE(line.sim.streamCounts().made, quint64(0));
    if (resetFirst) {
        terminal.feed(line.exchange(QByteArrayLiteral("RESET\r")));
        QVERIFY(terminal.text[1].contains("*** CONNECTED TO SIMSTR\r\n"));
        QCOMPARE(quint8(terminal.statuses.back()), kConnectedReceiving);
    }

    HostComputer computer(line);
    if (host) {
        terminal.feed(line.exchange(QByteArrayLiteral("\x1bJHOST4\r")));
        QVERIFY(computer.fetchAll());
        // Announced in host mode only when terminal mode did not see it connect.
        QCOMPARE(computer.links, resetFirst ? QList<QByteArray>{} : QList<QByteArray>{"CONNECTED to SIMSTR"});
        QCOMPARE(computer.statuses.toHex(), QByteArray(1, char(kConnectedReceiving)).toHex());
    }

    qsizetype got = 0;
    for (int step = 1; step <= steps; ++step) {
        const QByteArray read = line.advance(stepMs);
        qsizetype now = 0;
        if (host) {
            QCOMPARE(read, QByteArray()); // host mode speaks only when asked
            QVERIFY(computer.fetchAll());
            now = computer.data.size() - got;
        } else {
            terminal.feed(read);
            now = terminal.text[2].size() - got;
        }
        got += now;
        QCOMPARE(now % chunk, qsizetype(0));
        const std::int64_t elapsed = std::int64_t(step) * stepMs;
        QVERIFY2(got <= dueAfter(elapsed, rate, chunk) && got > elapsed * rate / 1000 - chunk,
                 qPrintable(QStringLiteral("%1 bytes after %2 ms").arg(got).arg(elapsed)));
    }
    const QByteArray text = host ? computer.data : terminal.text[2];
    QCOMPARE(text, expectedText(got));
    QCOMPARE(line.sim.streamCounts().made, quint64(got));
    QCOMPARE(line.sim.streamCounts().unread, quint64(0));
    // Nothing of it anywhere else.
    QVERIFY(!terminal.text[1].contains("SIMSTR de SIMSTR"));
}

void TestStreamStation::theTextIsPrintableLines()
{
    const std::string_view text = Stream::text();
    QVERIFY(text.size() > 100);
    QVERIFY(text.ends_with("\r\n"));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = quint8(text[i]);
        if (c == '\r')
            QCOMPARE(text[i + 1], '\n');
        else if (c == '\n')
            QCOMPARE(text[i - 1], '\r');
        else
            QVERIFY2(c >= 0x20 && c < 0x7F, qPrintable(QString::number(i)));
    }
}

void TestStreamStation::heldByXoffWithNothingLost()
{
    Line line(streamOptions(1000, 10));
    TerminalReader terminal;
    terminal.feed(line.exchange(kTerminalSetUp));
    terminal.feed(line.exchange(QByteArrayLiteral("RESET\r")));
    terminal.feed(line.exchange(QByteArrayLiteral("\x13")));
    terminal.feed(line.advance(3000));
    QCOMPARE(terminal.text[2], QByteArray());
    const Simulator::StreamCounts held = line.sim.streamCounts();
    QCOMPARE(held.made, quint64(3000));
    // All of it still waits, behind the channel byte that goes before it.
    QVERIFY2(held.unread >= 3000 && held.unread <= 3001, qPrintable(QString::number(held.unread)));

    terminal.feed(line.exchange(QByteArrayLiteral("\x11")));
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            terminal.feed(line.readNow());
            return terminal.text[2].size();
        }(),
        qsizetype(3000), 10000);
    QCOMPARE(terminal.text[2], expectedText(3000));
    QCOMPARE(line.sim.streamCounts().unread, quint64(0));
}

void TestStreamStation::endsWithTheLinkAndCallsAgainAfterReset()
{
    Line line(streamOptions(1000, 10));
    TerminalReader terminal;
    terminal.feed(line.exchange(kTerminalSetUp));
    terminal.feed(line.exchange(QByteArrayLiteral("RESET\r")));
    terminal.feed(line.advance(1000));
    QCOMPARE(terminal.text[2].size(), qsizetype(1000));

    // Our turn comes with a changeover; the station takes it back once what we typed is on air.
    terminal.feed(line.exchange(QByteArrayLiteral("Hello there\x19")));
    terminal.feed(line.advance(4 * ptcsim::Ptc::kCycleMs));
    QVERIFY(terminal.text[3].contains("Hello there"));
    const qsizetype before = terminal.text[2].size();
    terminal.feed(line.advance(1000));
    QCOMPARE(terminal.text[2].size() - before, qsizetype(1000));

    // The operator's disconnect ends it for good.
    terminal.feed(line.exchange(QByteArrayLiteral("\x1b"
                                                  "D\r")));
    terminal.feed(line.advance(4 * ptcsim::Ptc::kCycleMs));
    QVERIFY(terminal.text[1].contains("*** DISCONNECTED: SIMSTR"));
    const qsizetype afterLink = terminal.text[2].size();
    terminal.feed(line.advance(60000));
    QCOMPARE(terminal.text[2].size(), afterLink);
    QCOMPARE(quint8(terminal.statuses.back()), kStandby);

    // Until a RESET, which it takes as the end of a start-up.
    terminal.feed(line.exchange(QByteArrayLiteral("RESET\r")));
    terminal.feed(line.advance(1000));
    QCOMPARE(terminal.text[2].size() - afterLink, qsizetype(1000));
}

void TestStreamStation::keepsStreamingAcrossTheModes()
{
    Line line(streamOptions(1000, 10));
    TerminalReader terminal;
    terminal.feed(line.exchange(kTerminalSetUp));
    terminal.feed(line.exchange(QByteArrayLiteral("RESET\r")));
    terminal.feed(line.advance(500));
    QByteArray arrived = terminal.text[2];

    terminal.feed(line.exchange(QByteArrayLiteral("\x1bJHOST4\r")));
    HostComputer computer(line);
    line.sim.advance(500);
    QVERIFY(computer.fetchAll());
    arrived += computer.data;
    // JHOST0: the link is still up in terminal mode, and the text goes on where it was.
    QCOMPARE(computer.exchange(HostChannel::Monitor, "JHOST0").code, HostCode::Success);
    terminal.text[2].clear();
    terminal.feed(line.advance(1000));
    arrived += terminal.text[2];
    QCOMPARE(arrived, expectedText(2000));
    QCOMPARE(line.sim.statusByte(), kConnectedReceiving);

    // A disconnect in host mode is one in terminal mode too.
    terminal.feed(line.exchange(QByteArrayLiteral("\x1bJHOST4\r")));
    HostComputer again(line);
    QCOMPARE(again.exchange(4, "DD").code, HostCode::Success);
    QVERIFY(again.fetchAll());
    QCOMPARE(again.links, QList<QByteArray>{"DISCONNECTED fm SIMSTR"});
    QCOMPARE(again.exchange(HostChannel::Monitor, "JHOST0").code, HostCode::Success);
    terminal.text[2].clear();
    terminal.feed(line.advance(5000));
    QCOMPARE(terminal.text[2], QByteArray());
    QCOMPARE(line.sim.statusByte(), kStandby);
}

namespace {

// The program lands in the top build directory, beside the tests' folder.
QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../ptcsim");
}

// "stream: M bytes made, U not yet read, terminal mode": M and U, or -1 when the line is not one.
std::pair<qint64, qint64> streamCount(const QByteArray& line, const QString& mode)
{
    static const QRegularExpression form(
        QStringLiteral("^stream: (\\d+) bytes made, (\\d+) not yet read, (\\w+) mode$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(line.trimmed()));
    if (!match.hasMatch() || match.captured(3) != mode)
        return {-1, -1};
    return {match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}

} // namespace

void TestStreamStation::programCountsOnSignal()
{
    if (!QFileInfo(programPath()).isExecutable())
        QSKIP("the ptcsim program is not built beside the tests");
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyPTC"));
    QProcess process;
    process.start(programPath(), {QStringLiteral("--link"), link, QStringLiteral("--stream"), QStringLiteral("2000"),
                                  QStringLiteral("--stream-chunk"), QStringLiteral("20")});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    process.readLine();

    // Before a RESET nothing is made.
    ::kill(pid_t(process.processId()), SIGUSR2);
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    QCOMPARE(streamCount(process.readLine(), QStringLiteral("terminal")), std::make_pair(qint64(0), qint64(0)));

    const int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    QVERIFY(::write(fd, "RESET\r", 6) == 6);
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
            return got.contains("SIMSTR de SIMSTR");
        }(),
        10000);
    QVERIFY(got.contains("*** CONNECTED TO SIMSTR"));

    ::kill(pid_t(process.processId()), SIGUSR2);
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    const auto [made, unread] = streamCount(process.readLine(), QStringLiteral("terminal"));
    QVERIFY(made > 0);
    QVERIFY(unread >= 0 && unread <= made);
    ::close(fd);

    // The end says it once more.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(streamCount(process.readAllStandardOutput(), QStringLiteral("terminal")).first >= made);
}

void TestStreamStation::programRefusesBadValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("no bytes a second") << QStringList{QStringLiteral("--stream"), QStringLiteral("0")};
    QTest::addRow("beyond the fastest") << QStringList{QStringLiteral("--stream"), QStringLiteral("100001")};
    QTest::addRow("not a number") << QStringList{QStringLiteral("--stream"), QStringLiteral("fast")};
    QTest::addRow("a number and more") << QStringList{QStringLiteral("--stream"), QStringLiteral("1400B")};
    QTest::addRow("no value") << QStringList{QStringLiteral("--stream")};
    QTest::addRow("an empty piece") << QStringList{QStringLiteral("--stream-chunk"), QStringLiteral("0")};
    QTest::addRow("a piece beyond the largest")
        << QStringList{QStringLiteral("--stream-chunk"), QStringLiteral("4097")};
}

void TestStreamStation::programRefusesBadValues()
{
    QFETCH(QStringList, arguments);
    if (!QFileInfo(programPath()).isExecutable())
        QSKIP("the ptcsim program is not built beside the tests");
    QTemporaryDir dir;
    QProcess process;
    process.start(programPath(),
                  QStringList{QStringLiteral("--link"), dir.filePath(QStringLiteral("ttyPTC"))} + arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains(arguments.first().toLatin1()));
    QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("ttyPTC"))).exists());
}

QTEST_GUILESS_MAIN(TestStreamStation)
#include "tst_streamstation.moc"

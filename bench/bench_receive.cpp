// SPDX-License-Identifier: GPL-3.0-or-later
// The receive path end to end: a PTC stream written into a pseudo-terminal by another process, read
// by the real port driver of a main window made by FormCreate, decoded, shown in the pane (trimmed
// at 65500 characters) and, in the second half, written to the receive log. Prints each figure next
// to its target.
//
// Environment: BENCH_SECONDS (default 10) for the idle and paced stretches, BENCH_MB (default 20)
// for the full-speed feed, BENCH_LOG_MB (default 5) for the full-speed feed with the log open,
// BENCH_SAMPLES (default 200) latency samples, BENCH_PACE_US (default 1000) how often the paced
// feeder writes (a UART with a 16-byte FIFO hands over about every millisecond at 115200 baud),
// BENCH_ONLY a comma-separated subset of idle,latency,paced,full,log,longline. BENCH_LIMIT (default
// 65500) the pane's Max Length Recv Buffer: longline with the default measures a line that is trimmed
// as it grows, with BENCH_LIMIT=300000 a line of 100,000 characters and more that is never trimmed.
// For finding where the time goes: BENCH_NO_PANE_PAINT=1 switches the receive pane's painting off,
// BENCH_HIDDEN=1 hides the whole window (nothing is painted at all). BENCH_NO_HEARD=1 runs without the
// heard list reading the received text. BENCH_LINE_RECORD=1 runs with Line Record on: every byte also
// goes to Varnek.rec in the station folder (the record in memory is always kept).
#include "benchterminal.h"

#include <QRandomGenerator>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Bench;

namespace {

long long envNumber(const char* name, long long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

bool wanted(const char* part)
{
    const char* only = std::getenv("BENCH_ONLY");
    if (!only || !*only)
        return true;
    const std::string list = std::string(",") + only + ",";
    return list.find(std::string(",") + part + ",") != std::string::npos;
}

int nextMarker = 1;
bool allOk = true;

void check(bool ok)
{
    allOk = allOk && ok;
}

Usage pacedRun(Terminal& terminal, UsageMeter& meter, int seconds, int paceUs, FeedReply* reply,
               BenchStream::Kind stream = BenchStream::Kind::Realistic)
{
    FeedCommand c;
    c.kind = FeedCommand::Paced;
    c.stream = int(stream);
    c.rate = 11520;
    c.bytes = c.rate * seconds;
    c.paceUs = paceUs;
    meter.begin();
    *reply = terminal.feed(c);
    return meter.end();
}

void printPaced(const char* label, const Usage& u, const FeedReply& r, double target)
{
    std::printf("  %s: %lld bytes in %lld writes over %.2f s, CPU %.3f s, %lld wake-ups (%.0f/s), "
                "%lld dispatcher wakes, XOFF sent %lld\n",
                label, (long long)r.written, (long long)r.writes, u.wallSeconds, u.cpuSeconds, u.wakeUps,
                u.wakeUpsPerSecond(), u.awakes, (long long)r.xoffs);
    check(report("paced 11,520 B/s: CPU of one core", u.cpuPercent(), "%", "<=", target));
}

double fullRun(Terminal& terminal, long long bytes, FeedReply* reply)
{
    FeedCommand c;
    c.kind = FeedCommand::Full;
    c.stream = int(BenchStream::Kind::Realistic);
    c.bytes = bytes;
    c.markerId = nextMarker++;
    const std::int64_t start = nowNs();
    *reply = terminal.feed(c);
    const double seconds = double(nowNs() - start) / 1e9;
    std::printf("  %lld bytes in %.3f s (feeder wrote for %.3f s), XOFF sent %lld, XON sent %lld\n",
                (long long)reply->written, seconds, double(reply->lastWriteNs - reply->firstWriteNs) / 1e9,
                (long long)reply->xoffs, (long long)reply->xons);
    return double(reply->written) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    Feeder feeder;
    if (!feeder.start())
        return 2;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);

    const int seconds = int(envNumber("BENCH_SECONDS", 10));
    const long long fullBytes = envNumber("BENCH_MB", 20) << 20;
    const long long logBytes = envNumber("BENCH_LOG_MB", 5) << 20;
    const int samples = int(envNumber("BENCH_SAMPLES", 200));
    const int paceUs = int(envNumber("BENCH_PACE_US", 1000));

    Terminal::Options options;
    options.maxLengthRecvBuffer = int(envNumber("BENCH_LIMIT", options.maxLengthRecvBuffer));
    options.lineRecord = envNumber("BENCH_LINE_RECORD", 0) != 0;
    Terminal terminal(feeder, options);
    UsageMeter meter;
    if (envNumber("BENCH_NO_PANE_PAINT", 0))
        terminal.pane().viewport()->setUpdatesEnabled(false);
    if (envNumber("BENCH_HIDDEN", 0))
        terminal.window().hide();
    // The heard list reads the received text in the decoder; BENCH_NO_HEARD=1 measures without it.
    const bool heard = !envNumber("BENCH_NO_HEARD", 0);
    terminal.window().SetHeardListFed(heard);
    std::printf("Receive path benchmark: port %s, platform %s, pane limit %d, %d thread(s), heard list %s, "
                "Line Record %s\n",
                feeder.slavePath().c_str(), qPrintable(QApplication::platformName()), options.maxLengthRecvBuffer, threadCount(),
                heard ? "on" : "off", options.lineRecord ? "on" : "off");

    // Before any text arrives, the pane holds only start-up's lines; fill it past its limit first,
    // so that every figure below is taken with trimming at work.
    {
        FeedReply r;
        fullRun(terminal, 200 * 1024, &r);
        std::printf("  pane filled to %d characters\n", terminal.pane().textLength());
    }

    if (wanted("idle")) {
        std::printf("\n[idle] nothing arrives for %d s\n", seconds);
        meter.begin();
        terminal.idle(seconds * 1000);
        const Usage u = meter.end();
        std::printf("  CPU %.4f s over %.2f s, %lld wake-ups, %lld involuntary, %lld dispatcher wakes\n", u.cpuSeconds,
                    u.wallSeconds, u.wakeUps, u.involuntary, u.awakes);
        check(report("idle: CPU of one core", u.cpuPercent(), "%", "<=", 0.1));
        check(report("idle: wake-ups of the UI thread per second", u.wakeUpsPerSecond(), "/s", "<=", 10));
        check(report("idle: event dispatcher wakes per second", u.awakesPerSecond(), "/s", "<=", 10));
    }

    if (wanted("latency")) {
        std::printf("\n[latency] %d single lines written at a known time, found in the pane\n", samples);
        std::vector<double> ms;
        std::int64_t seenNs = 0;
        int lengthBefore = 0;
        terminal.setOnChange([&] {
            if (!seenNs && terminal.pane().textLength() != lengthBefore)
                seenNs = nowNs();
        });
        for (int i = 0; i < samples; ++i) {
            // A gap between samples lets the poll go back to waiting on the port.
            terminal.idle(3 + QRandomGenerator::global()->bounded(8));
            const std::string text = std::string(1, BenchStream::ChannelOther) + "lat " + std::to_string(i) + "\r\n";
            FeedCommand c;
            c.kind = FeedCommand::Text;
            c.textLength = int(text.size());
            std::memcpy(c.text, text.data(), text.size());
            seenNs = 0;
            lengthBefore = terminal.pane().textLength();
            const FeedReply r = terminal.feed(c);
            while (!seenNs)
                terminal.idle(1);
            ms.push_back(double(seenNs - r.firstWriteNs) / 1e6);
        }
        terminal.setOnChange({});
        const Spread s = Spread::of(ms);
        std::printf("  min %.3f ms, median %.3f ms, 90 %% %.3f ms, max %.3f ms\n", s.min, s.median, s.p90, s.max);
        check(report("latency port -> pane, median", s.median, "ms", "<=", 2));
    }

    if (wanted("paced")) {
        std::printf("\n[paced] 11,520 bytes/s for %d s, one write every %d us\n", seconds, paceUs);
        FeedReply r;
        const Usage u = pacedRun(terminal, meter, seconds, paceUs, &r);
        printPaced("stream", u, r, 1.5);
    }

    if (wanted("longline")) {
        // The same rate with normal lines first, so the ratio comes from one run.
        std::printf("\n[longline] 11,520 bytes/s for %d s in lines, then into one line of 100,000 characters "
                    "and more without a CR\n", seconds);
        FeedReply r;
        const Usage lines = pacedRun(terminal, meter, seconds, paceUs, &r);
        printPaced("lines", lines, r, 1.5);
        FeedCommand fill;
        fill.kind = FeedCommand::Full;
        fill.stream = int(BenchStream::Kind::OneLine);
        fill.bytes = 100000;
        terminal.feed(fill);
        terminal.idle(300);
        const auto lastLineLength = [&terminal] {
            const ReceiveText& text = terminal.pane().text();
            return text.length() - text.lineStart(text.lineCount() - 1) + 1;
        };
        const int lineBefore = lastLineLength();
        const Usage one = pacedRun(terminal, meter, seconds, paceUs, &r, BenchStream::Kind::OneLine);
        printPaced("one line", one, r, 1.5);
        std::printf("  last line %d characters before, %d after; pane %d characters\n", lineBefore,
                    lastLineLength(), terminal.pane().textLength());
        check(report("one line without CR: CPU against lines", 100.0 * one.cpuPercent() / lines.cpuPercent(), "%",
                     "<=", 120));
    }

    if (wanted("full")) {
        std::printf("\n[full] %lld MB as fast as the port takes them\n", fullBytes >> 20);
        FeedReply r;
        const double rate = fullRun(terminal, fullBytes, &r);
        check(report("throughput pty -> driver -> decoder -> pane", rate, "B/s", ">=", 2000000));
        terminal.idle(200);
        std::printf("  pane %d characters\n", terminal.pane().textLength());
        check(report("resident memory after the full-speed feed", residentMB(), "MB", "<=", 60));
    }

    if (wanted("log")) {
        const QString logPath = terminal.stationFile(QStringLiteral("Varnek.log"));
        terminal.openReceiveLog(logPath);
        std::printf("\n[log] the same with the receive log open (%s)\n", qPrintable(logPath));
        FeedReply r;
        const Usage u = pacedRun(terminal, meter, seconds, paceUs, &r);
        printPaced("stream, log open", u, r, 2.5);
        std::printf("  %lld MB as fast as the port takes them, log open\n", logBytes >> 20);
        const qint64 before = QFileInfo(logPath).size();
        const double rate = fullRun(terminal, logBytes, &r);
        const qint64 logged = QFileInfo(logPath).size() - before;
        std::printf("  log grew by %lld bytes (%.1f %% of the bytes sent)\n", (long long)logged,
                    100.0 * double(logged) / double(r.written));
        check(report("throughput with the receive log open", rate, "B/s", ">=", 500000));
        terminal.closeReceiveLog();
    }

    const int dialogs = terminal.dialogsAsked();
    if (dialogs)
        std::printf("\nNOTE: the program asked for %d dialog(s) while measured\n", dialogs);
    std::printf("\n%s\n", allOk ? "all targets met" : "SOME TARGETS MISSED");
    return allOk ? 0 : 1;
}

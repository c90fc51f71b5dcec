// SPDX-License-Identifier: GPL-3.0-or-later
// The long run: 50 MB of PTC traffic through the real port at full speed with the receive log open,
// then checked: the log holds exactly the text bytes that were sent, the pane never grew past its
// limit, and the resident memory after the run is within 10 % of that after the first megabyte.
//
// The stream's line ends are lone CRs and lone LFs (see benchstream.h), so what the log must hold
// does not depend on where the reads happen to split it. Environment: BENCH_MB (default 50).
#include "benchterminal.h"

#include <cstdlib>

using namespace Bench;

namespace {

// Compares the log with what the decoder must have logged of the stream: every CR, LF and byte
// 0x20..0xFF in order; channel bytes and backspaces are not logged, nor a status pair, except that
// a status value which a read boundary separated from its 0x1E is taken as text (and so logged).
// Returns the offset of the first difference, or -1.
qint64 compareLog(const std::string& sent, const QByteArray& log, qint64* splitStatus)
{
    qint64 j = 0;
    const qint64 n = qint64(log.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(sent[i]);
        if (b == 0x1E) {
            if (i + 1 < sent.size()) {
                const unsigned char value = static_cast<unsigned char>(sent[i + 1]);
                if (j < n && static_cast<unsigned char>(log[j]) == value && BenchStream::isStatusValue(value)) {
                    ++j;
                    ++*splitStatus;
                }
                ++i;
            }
            continue;
        }
        if (b == 0x0D || b == 0x0A || b >= 0x20) {
            if (j >= n || static_cast<unsigned char>(log[j]) != b)
                return j;
            ++j;
        }
    }
    return j == n ? -1 : j;
}

std::size_t longestRunBetweenCrs(const std::string& s)
{
    std::size_t longest = 0, run = 0;
    for (char c : s) {
        run = c == '\r' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mbText = std::getenv("BENCH_MB");
    const long long bytes = (mbText && *mbText ? std::atoll(mbText) : 50) << 20;
    constexpr int Limit = 65500;

    Feeder feeder;
    if (!feeder.start())
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Terminal::Options options;
    options.maxLengthRecvBuffer = Limit;
    Terminal terminal(feeder, options);

    const QString logPath = terminal.stationFile(QStringLiteral("Varnek.log"));
    terminal.openReceiveLog(logPath);
    // Start-up's own lines went to the pane before the log was open; the log starts empty.

    int maxPane = 0;
    double rssFirstMB = 0;
    qint64 samples = 0;
    terminal.setOnChange([&] {
        ++samples;
        maxPane = std::max(maxPane, terminal.pane().textLength());
        if (rssFirstMB == 0) {
            const QFile* log = terminal.window().subsystems().receiveLog.log().file();
            if (log && log->pos() >= (1 << 20))
                rssFirstMB = residentMB();
        }
    });

    std::printf("Long run: %lld MB of traffic at full speed with the receive log open, pane limit %d\n", bytes >> 20, Limit);
    FeedCommand c;
    c.kind = FeedCommand::Full;
    c.stream = int(BenchStream::Kind::LogExact);
    c.bytes = bytes;
    c.markerId = 1;
    const std::int64_t start = nowNs();
    const FeedReply r = terminal.feed(c);
    const double seconds = double(nowNs() - start) / 1e9;
    terminal.setOnChange({});
    terminal.idle(300);
    const double rssAfter = residentMB();
    terminal.closeReceiveLog();

    // The feeder cycles through the same 64 MB stream from its start; the first run takes its head.
    const std::string sent = BenchStream::make(BenchStream::Kind::LogExact, 64u << 20).substr(0, std::size_t(bytes)) +
                             BenchStream::endMarker(c.markerId);
    QFile logFile(logPath);
    if (!logFile.open(QIODevice::ReadOnly))
        qFatal("the receive log is gone");
    const QByteArray log = logFile.readAll();
    qint64 splitStatus = 0;
    const qint64 difference = compareLog(sent, log, &splitStatus);
    const std::size_t allowance = longestRunBetweenCrs(sent);

    std::printf("  %lld bytes in %.2f s: %.0f B/s; XOFF sent %lld, XON sent %lld\n", (long long)r.written, seconds,
                double(r.written) / seconds, (long long)r.xoffs, (long long)r.xons);
    std::printf("  log %lld bytes; %lld status values split from their marker by a read and logged as text\n",
                (long long)log.size(), (long long)splitStatus);
    bool ok = true;
    if (difference < 0) {
        std::printf("%-58s %14s\n", "log holds exactly the text bytes sent", "yes  ok");
    } else {
        ok = false;
        std::printf("%-58s %14s at log offset %lld: %s\n", "log holds exactly the text bytes sent", "NO  MISSED",
                    (long long)difference, log.mid(difference, 40).toHex(' ').constData());
    }
    std::printf("  pane length sampled %lld times (after every pass); a pane over the limit is trimmed at the next "
                "CR, and the longest stretch between CRs is %zu bytes\n",
                (long long)samples, allowance);
    ok &= report("longest pane seen", maxPane, "chars", "<=", double(Limit) + double(allowance));
    std::printf("  resident memory after the first MB %.1f MB, after the run %.1f MB\n", rssFirstMB, rssAfter);
    ok &= report("resident memory growth over the run", 100.0 * (rssAfter - rssFirstMB) / rssFirstMB, "%", "<=", 10);
    const int dialogs = terminal.dialogsAsked();
    if (dialogs)
        std::printf("NOTE: the program asked for %d dialog(s) during the run\n", dialogs);
    std::printf("%s\n", ok ? "long run passed" : "LONG RUN FAILED");
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The ADIF import of a large file into an empty logbook, on a thread of its own as the File menu runs
// it, while the main thread's event loop keeps a 1 ms timer: the rate in records a second, the peak
// memory above the idle figure (VmHWM after the import less VmRSS before it, with the peak reset
// through /proc/self/clear_refs), and the longest gap between two ticks of the timer. The files: a
// million contacts (about 60 MB), the same again into the logbook that now holds them, and about
// 200 MB. BENCH_ADIF_MB=<n> runs one file of that size.

#include "logbook/adif.h"
#include "logbook/adifimport.h"
#include "logbook/logbookfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

QByteArray callOf(int n)
{
    static const char* prefixes[] = {"PA", "DL", "ON", "G", "F", "OH", "SM", "I"};
    return prefixes[n % 8] + QByteArray::number(n % 10) + QByteArray::number(n / 8, 36).toUpper().right(3);
}

QByteArray contact(int n)
{
    const QDateTime at = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(n) * 60);
    return adifField("CALL", callOf(n)) + adifField("QSO_DATE", at.toString(QStringLiteral("yyyyMMdd")).toLatin1()) +
           adifField("TIME_ON", at.toString(QStringLiteral("HHmmss")).toLatin1()) + adifField("NAME", "Op") + "<EOR>\n";
}

// Contacts until the file has `records` of them or `bytes` bytes; returns the records written.
qint64 writeFile(const QString& path, qint64 records, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    file.write("bench\n<ADIF_VER:5>3.1.4\n<EOH>\n");
    QByteArray piece;
    qint64 n = 0;
    qint64 size = file.size();
    while (n < records && size < bytes) {
        const QByteArray c = contact(int(n));
        piece += c;
        size += c.size();
        ++n;
        if (piece.size() > 4 * 1024 * 1024) {
            file.write(piece);
            piece.clear();
        }
    }
    file.write(piece);
    return n;
}

double statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(wanted, 0) == 0)
            return std::stod(line.substr(wanted.size()));
    }
    return -1;
}

void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// `again`: the logbook keeps what the run before imported, so every contact is a duplicate, found
// through its fingerprint and confirmed by reading its record back.
void run(const QTemporaryDir& dir, const char* what, qint64 records, qint64 bytes, bool again = false)
{
    const QString adif = dir.filePath(QStringLiteral("bench.adi"));
    const QString log = dir.filePath(QStringLiteral("VkLbook.log"));
    if (!again) {
        QFile::remove(log);
        QFile(log).open(QIODevice::WriteOnly);
    }
    const qint64 written = writeFile(adif, records, bytes);
    const qint64 fileBytes = QFileInfo(adif).size();

    AdifImportJob::Options options;
    options.adifPath = adif;
    options.logBookPath = log;
    options.timesInUtc = true;
    AdifImportJob job(options);
    AdifImportJob::Summary summary;

    resetPeak();
    const double idleKb = statusKb("VmRSS");
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        ++ticks;
    });
    QThread* thread = QThread::create([&] { summary = job.run(); });
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), &QCoreApplication::quit);
    clock.start();
    timer.start();
    thread->start(QThread::LowPriority);
    QCoreApplication::exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    thread->wait();
    delete thread;
    timer.stop();
    const double peakKb = statusKb("VmHWM");

    const double rate = double(summary.imported + summary.duplicates + summary.withoutCall) / seconds;
    const double aboveMb = (peakKb - idleKb) / 1024.0;
    std::printf("%s: %lld records, %.1f MB, imported %d, duplicates %d (error: %s)\n", what,
                static_cast<long long>(written), double(fileBytes) / 1e6, summary.imported, summary.duplicates,
                summary.error.isEmpty() ? "none" : qPrintable(summary.error));
    std::printf("  time %.2f s, rate %.0f records/s (target >= 10000)%s\n", seconds, rate,
                rate >= 10000 ? "" : "  MISSED");
    std::printf("  idle VmRSS %.1f MB, VmHWM %.1f MB: %.1f MB above idle (target <= 50)%s\n", idleKb / 1024.0,
                peakKb / 1024.0, aboveMb, aboveMb <= 50 ? "" : "  MISSED");
    std::printf("  main thread: %lld ticks of 1 ms, longest gap %.1f ms\n", static_cast<long long>(ticks),
                double(longestGap) / 1e6);
    std::fflush(stdout);
    QFile::remove(adif);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const qint64 only = qEnvironmentVariableIntValue("BENCH_ADIF_MB");
    if (only > 0) {
        run(dir, "file of the size asked", std::numeric_limits<qint64>::max(), only * 1000 * 1000);
        return 0;
    }
    run(dir, "1 M records", 1000000, std::numeric_limits<qint64>::max());
    run(dir, "the same 1 M records again", 1000000, std::numeric_limits<qint64>::max(), true);
    run(dir, "200 MB", std::numeric_limits<qint64>::max(), 200LL * 1000 * 1000);
    return 0;
}

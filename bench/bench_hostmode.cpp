// SPDX-License-Identifier: GPL-3.0-or-later
// Host mode's frame path at volume: random bytes through the PACTOR channel, the computer's side
// (HostMaster) against the simulated PTC's side (ptcsim::HostSide) in one process on a clock of the
// benchmark's, with frames damaged and dropped either way on the line. The station echoes what goes
// on air, so the same bytes cross the line in both directions. Prints the frames, the repeats, the
// faults the line had, MB/s of CPU time and whether every byte arrived identical both ways.
// BENCH_MB (10), BENCH_DAMAGE and BENCH_DROP (one frame in N; 100 each), BENCH_SEED (1).
#include "link/hostmode/hostmaster.h"

#include "ptcsim/hostside.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int envInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

double cpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

constexpr int kPactorChannel = 4;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qsizetype size = qsizetype(envInt("BENCH_MB", 10)) * 1024 * 1024;
    const unsigned damage = unsigned(envInt("BENCH_DAMAGE", 100));
    const unsigned drop = unsigned(envInt("BENCH_DROP", 100));
    const auto seed = std::uint32_t(envInt("BENCH_SEED", 1));

    QByteArray payload(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(payload.data()), size / qsizetype(sizeof(quint32)));

    ptcsim::HostSide::Config config;
    config.pactorChannel = kPactorChannel;
    config.connectMs = 0;
    config.cps = 0;
    config.echo = true;
    ptcsim::HostSide ptc(config);

    qint64 now = 0;
    HostMaster master([&now] { return now; });
    QByteArray toMaster;
    QByteArray received;
    received.reserve(size);
    qint64 framesOut = 0;
    bool connected = false;
    QObject::connect(&master, &HostMaster::bytesToWrite, &master, [&](const QByteArray& bytes) {
        ++framesOut;
        ptc.input(std::string_view(bytes.constData(), size_t(bytes.size())));
        const std::string answer = ptc.takeOutput();
        toMaster.append(answer.data(), qsizetype(answer.size()));
    });
    QObject::connect(&master, &HostMaster::dataReceived, &master, [&](int channel, const QByteArray& bytes) {
        if (channel == kPactorChannel)
            received += bytes;
    });
    QObject::connect(&master, &HostMaster::linkMessage, &master,
                     [&](int, const QByteArray& text) { connected = connected || text.startsWith("CONNECTED"); });

    // Runs the line until done() holds or nothing is left to wait for; the clock jumps to the
    // master's next wake-up whenever nothing is on the line.
    const auto run = [&](const auto& done) {
        while (!done()) {
            if (!toMaster.isEmpty()) {
                QByteArray bytes;
                bytes.swap(toMaster);
                master.receive(bytes);
                continue;
            }
            const qint64 at = master.nextWakeUp();
            if (at < 0)
                return false;
            if (at > now) {
                ptc.advance(at - now);
                now = at;
            }
            master.tick();
        }
        return true;
    };

    master.start();
    master.sendCommand(kPactorChannel, "C DL1ABC");
    if (!run([&] { return connected; })) {
        std::printf("the simulated station never connected\n");
        return 1;
    }
    ptc.setFaults({damage, drop, seed});
    const qint64 framesBefore = framesOut;
    const qint64 timeBefore = now;

    const double cpuStart = cpuSeconds();
    master.sendInfo(kPactorChannel, payload);
    const bool finished = run([&] { return received.size() >= size; });
    const double cpu = cpuSeconds() - cpuStart;

    const ptcsim::HostSide::Counts& counts = ptc.counts();
    const QByteArray onAir = QByteArray::fromStdString(ptc.onAir());
    const bool sentIdentical = onAir == payload;
    const bool receivedIdentical = received == payload;
    std::printf("bench_hostmode: %lld bytes through the PACTOR channel, both ways, one frame in %u damaged and one "
                "in %u dropped\n",
                static_cast<long long>(size), damage, drop);
    std::printf("  frames from the computer  %lld (%lld repeats)\n", static_cast<long long>(framesOut - framesBefore),
                static_cast<long long>(master.repeats()));
    std::printf("  frames from the PTC       %u (%u sent again for a repeated frame)\n", counts.framesOut,
                counts.repeats);
    std::printf("  damaged / dropped         to the PTC %u / %u, from the PTC %u / %u; request packets %u\n",
                counts.damagedIn, counts.droppedIn, counts.damagedOut, counts.droppedOut, counts.requests);
    std::printf("  line time on the clock    %.1f s (the reaction time is waited out on it)\n",
                double(now - timeBefore) / 1000.0);
    std::printf("  CPU time                  %.3f s, %.2f MB/s each way (%.2f MB/s both ways)\n", cpu,
                cpu > 0 ? double(size) / 1048576.0 / cpu : 0.0, cpu > 0 ? 2.0 * double(size) / 1048576.0 / cpu : 0.0);
    std::printf("  to the PTC                %s (%lld of %lld bytes on air)\n",
                sentIdentical ? "identical" : "DIFFERENT", static_cast<long long>(onAir.size()),
                static_cast<long long>(size));
    std::printf("  from the PTC              %s (%lld of %lld bytes)\n", receivedIdentical ? "identical" : "DIFFERENT",
                static_cast<long long>(received.size()), static_cast<long long>(size));
    return finished && sentIdentical && receivedIdentical ? 0 : 1;
}

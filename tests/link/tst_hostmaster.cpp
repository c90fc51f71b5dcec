// SPDX-License-Identifier: GPL-3.0-or-later
// The host-mode master against the simulator's PTC side, in-process and on a clock of the test's:
// what it polls and when, what it repeats, that nothing is lost or doubled on a faulty line, and the
// exact frames of the commands.
#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostmaster.h"

#include "ptcsim/hostside.h"
#include "ptcsim/ptc.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A frame the master wrote, as the PTC reads it, with the time it went.
struct Sent
{
    qint64 at = 0;
    QByteArray bytes;
    HostFrame frame;
};

// The master and a PTC side on one line that the test holds: every frame the master writes reaches
// the PTC at once, the PTC's answer is handed back, and the clock jumps to the master's next wake-up
// when nothing is on the line. A fault may be put on any frame either way.
class HostLine
{
public:
    using Fault = std::function<QByteArray(int index, const QByteArray& bytes)>;

    // Three functions instead of a reference to one class, so that the host side alone and the
    // whole simulated PTC of the last test can both sit at the far end.
    struct FarSide
    {
        std::function<void(std::string_view)> input;
        std::function<void(std::int64_t)> advance;
        std::function<std::string()> output;
    };

    explicit HostLine(FarSide far) : m_far(std::move(far))
    {
        // The frame is recorded as the master wrote it, before a fault touches it, so the sent
        // list tells what the master meant and not what the PTC got. It has to be recorded first
        // because the fault functions look it up by its index.
        QObject::connect(&master, &HostMaster::bytesToWrite, &master, [this](const QByteArray& bytes) {
            // A fresh decoder for each write, which counts on the master writing one whole frame
            // at a time. Bytes that give no event are recorded with an empty frame.
            HostFrameDecoder decoder(HostDirection::ToPtc);
            const auto events = decoder.feed(bytes);
            sent.append(Sent{time, bytes, events.isEmpty() ? HostFrame{} : events.first().frame});
            const QByteArray onLine = toPtc ? toPtc(int(sent.size() - 1), bytes) : bytes;
            m_far.input(std::string_view(onLine.constData(), size_t(onLine.size())));
            // The answer is just stored here. Handing it over at once would call the master again
            // from within its own signal; run() does it later.
            collect();
        });
        QObject::connect(&master, &HostMaster::dataReceived, &master,
                         [this](int channel, const QByteArray& bytes) { received[channel] += bytes; });
    }

    static FarSide of(ptcsim::HostSide& ptc)
    {
        // The functions hold a reference, so the HostSide must outlive the HostLine. The tests
        // declare it first.
        return {[&ptc](std::string_view bytes) { ptc.input(bytes); }, [&ptc](std::int64_t ms) { ptc.advance(ms); },
                [&ptc] { return ptc.takeOutput(); }};
    }

    // Runs until done() holds or the clock has moved on by the limit; done() at the end.
    bool run(const std::function<bool()>& done, qint64 limitMs = 60000)
    {
        // The limit counts simulated time from this call, so a long run costs little real time.
        const qint64 until = time + limitMs;
        while (!done()) {
            if (!m_toMaster.isEmpty()) {
                QByteArray bytes;
                // Emptied before the call, because receive() can make the master write, and
                // collect() then adds the next answer to m_toMaster.
                bytes.swap(m_toMaster);
                master.receive(bytes);
                continue;
            }
            const qint64 at = master.nextWakeUp();
            // A negative time means that the master waits for nothing, so time cannot move on by
            // itself. The loop ends, and done() decides the result.
            if (at < 0 || at > until)
                break;
            if (at > time) {
                // The PTC is moved on by the same span before the master looks at the clock, so it
                // may speak up within that time.
                m_far.advance(at - time);
                time = at;
                collect();
            }
            // Bytes that came up in this very millisecond go to the master first, on the next
            // round. Ticking now could report a timeout although the answer is already there.
            if (m_toMaster.isEmpty())
                master.tick();
        }
        return done();
    }
    // Runs until no frame waits for its reaction and no bytes are left to hand over. Tests use it
    // to reach a quiet point before they count frames.
    bool settle()
    {
        return run([this] { return !master.frameOut() && m_toMaster.isEmpty(); });
    }

    QList<HostFrame> framesSince(qsizetype from) const
    {
        QList<HostFrame> frames;
        for (qsizetype i = from; i < sent.size(); ++i)
            frames.append(sent.at(i).frame);
        return frames;
    }

    // Stands before the master because members are made in this order and the master's clock reads
    // it. Only run() and a test itself move it.
    qint64 time = 0;
    HostMaster master{[this] { return time; }};
    QList<Sent> sent;
    QMap<int, QByteArray> received;
    // The index given to toPtc is the frame's place in sent, that for toMaster the number of the
    // reaction, both from 0. An empty result loses the frame.
    Fault toPtc;
    Fault toMaster;
    int reactions = 0;

private:
    void collect()
    {
        const std::string out = m_far.output();
        // Empty output is no reaction and is not counted, so the index for toMaster rises only
        // with real answers, dropped ones included.
        if (out.empty())
            return;
        const QByteArray bytes(out.data(), qsizetype(out.size()));
        m_toMaster += toMaster ? toMaster(reactions, bytes) : bytes;
        ++reactions;
    }

    FarSide m_far;
    QByteArray m_toMaster;
};

ptcsim::HostSide::Config quickStation()
{
    ptcsim::HostSide::Config config;
    // The link comes up without a delay, so connecting adds nothing to the times the tests
    // compare.
    config.connectMs = 0;
    return config;
}

bool isPoll(const HostFrame& frame, int channel, const QByteArray& command = "G")
{
    // The mask takes off the two top bits, counter and force, so 0xC1 and 0x01 both count as the
    // same command. With another text than "G" it finds any other command.
    return frame.channel == channel && (frame.code & 0x3F) == HostCode::Command && frame.info == command;
}

// Says both where the fault falls and how: lost altogether, or delivered with one bit changed.
enum class Fault { DropToPtc, DamageToPtc, DropToMaster, DamageToMaster };

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestHostMaster : public QObject
{
    Q_OBJECT

private slots:
    void firstFrameIsTheForcedListPoll();
    void listPolledEveryTenthOfASecondWhileIdle();
    void fetchesOnlyWhatTheListNames();
    void statusChannelAskedForFourBytes();
    void heldChannelWaitsInThePtc();
    void repeatsUntilTheReactionComes_data();
    void repeatsUntilTheReactionComes();
    void stopsAfterTenSilentSeconds();
    void longFrameOnASlowLineIsNotSilence();
    void atMostFourInfoFramesUnsent();
    void megabyteThroughAFaultyLine();
    void commandFrames_data();
    void commandFrames();
    void leavingTellsWhatWasNotHandedOver();
    void intoHostModeAndOutAgain();
};

void TestHostMaster::firstFrameIsTheForcedListPoll()
{
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    line.master.start();
    // start() writes the first poll itself, before run() has moved anything.
    QCOMPARE(line.sent.size(), 1);
    QCOMPARE(line.sent.first().bytes.toHex(' '), hex("AAAAFFC10047F15F").toHex(' '));
    QVERIFY(line.settle());
    QCOMPARE(line.master.state(), HostMaster::State::Running);
}

void TestHostMaster::listPolledEveryTenthOfASecondWhileIdle()
{
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    line.master.start();
    QVERIFY(line.run([&] { return line.sent.size() >= 4; }));
    for (qsizetype i = 0; i < line.sent.size(); ++i) {
        // The times match exactly because the simulated answers take no time; frame 3 goes at
        // three times the idle interval.
        QCOMPARE(line.sent.at(i).at, i * HostMaster::IdlePollMs);
        QVERIFY(isPoll(line.sent.at(i).frame, HostChannel::Pending));
    }
    // Only the first frame forces; the counter goes round with every new frame.
    QCOMPARE(line.sent.at(1).bytes.toHex(' '), hex("AAAAFF0100476B55").toHex(' '));
    for (qsizetype i = 1; i < line.sent.size(); ++i) {
        QVERIFY(!(line.sent.at(i).frame.code & HostCode::ForceBit));
        // The exclusive or leaves the counter bit set only when it differs between two
        // neighbouring frames.
        QVERIFY((line.sent.at(i).frame.code ^ line.sent.at(i - 1).frame.code) & HostCode::CounterBit);
    }
}

void TestHostMaster::fetchesOnlyWhatTheListNames()
{
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    QSignalSpy data(&line.master, &HostMaster::dataReceived);
    line.master.start();
    QVERIFY(line.settle());
    const qsizetype from = line.sent.size();
    const qint64 before = line.time;
    // The data now waits in the PTC. Nothing tells the master, which learns of it from its next
    // list poll.
    ptc.stationSays("hello");
    QVERIFY(line.run([&] { return data.count() == 1; }));
    // The run above stops when the data arrives, before the list poll that follows it is settled;
    // this completes that exchange so that three frames can be counted.
    QVERIFY(line.settle());
    const QList<HostFrame> frames = line.framesSince(from);
    // The list names channel 4 (as 5); only it is fetched, and the list is asked again at once.
    QCOMPARE(frames.size(), 3);
    QVERIFY(isPoll(frames.at(0), HostChannel::Pending));
    QVERIFY(isPoll(frames.at(1), 4));
    QVERIFY(isPoll(frames.at(2), HostChannel::Pending));
    // No idle interval after a fetch, since more may be waiting; only a list without entries
    // brings the pause back.
    QCOMPARE(line.sent.at(from + 2).at, line.sent.at(from + 1).at);
    QCOMPARE(line.sent.at(from).at, before + HostMaster::IdlePollMs);
    QCOMPARE(data.first().at(0).toInt(), 4);
    QCOMPARE(data.first().at(1).toByteArray(), QByteArray("hello"));
}

void TestHostMaster::statusChannelAskedForFourBytes()
{
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    QSignalSpy status(&line.master, &HostMaster::statusReceived);
    QSignalSpy links(&line.master, &HostMaster::linkMessage);
    QSignalSpy answers(&line.master, &HostMaster::commandAnswered);
    line.master.start();
    QVERIFY(line.settle());
    line.master.sendCommand(4, "C DL1ABC");
    // Status and link message arrive on different channels and in no order the test relies on, so
    // it waits for both.
    QVERIFY(line.run([&] { return status.count() == 1 && links.count() == 1; }));
    QCOMPARE(answers.first().at(1).toByteArray(), QByteArray("C DL1ABC"));
    QCOMPARE(answers.first().at(2).toInt(), int(HostCode::Success));
    QCOMPARE(links.first().at(0).toInt(), 4);
    QCOMPARE(links.first().at(1).toByteArray(), QByteArray("CONNECTED to DL1ABC"));
    // Connected, PACTOR-3, speed level 4, 12 Hz low.
    QCOMPARE(status.first().first().toByteArray().toHex(' '), hex("A30304F4").toHex(' '));
    // Searches the whole run, as the place of the status poll among the others does not matter
    // here.
    bool asked = false;
    for (const Sent& sent : std::as_const(line.sent))
        asked = asked || isPoll(sent.frame, HostChannel::Status, "G3");
    QVERIFY(asked);
}

void TestHostMaster::heldChannelWaitsInThePtc()
{
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    line.master.start();
    QVERIFY(line.settle());
    line.master.setHeld(4, true);
    ptc.stationSays("later");
    const qsizetype from = line.sent.size();
    const qint64 release = line.time + 1000;
    // run() gives up at a wake-up later than the limit, and the limit is the same instant as
    // release. It succeeds because an idle poll falls exactly on that time.
    QVERIFY(line.run([&] { return line.time >= release; }, 1000));
    // Only the list, at its idle pace: channel 4 is named but not fetched.
    for (const HostFrame& frame : line.framesSince(from))
        QVERIFY(isPoll(frame, HostChannel::Pending));
    // Without this the loop above would also pass with no frames at all.
    QVERIFY(line.sent.size() - from >= 2);
    QVERIFY(line.received.value(4).isEmpty());
    // The data was never fetched, so it is still in the PTC and comes with the next polls, whole.
    line.master.setHeld(4, false);
    QVERIFY(line.run([&] { return !line.received.value(4).isEmpty(); }));
    QCOMPARE(line.received.value(4), QByteArray("later"));
}

void TestHostMaster::repeatsUntilTheReactionComes_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<qint64>("after");
    // A lost frame shows only by the reaction that stays away, so the repeat waits for the
    // timeout. A damaged one is noticed when it arrives, so the repeat goes in the same
    // millisecond.
    QTest::addRow("the fetch lost on its way") << Fault::DropToPtc << qint64(HostMaster::ReactionTimeoutMs);
    QTest::addRow("the fetch damaged: the PTC asks again") << Fault::DamageToPtc << qint64(0);
    QTest::addRow("the data lost on its way") << Fault::DropToMaster << qint64(HostMaster::ReactionTimeoutMs);
    QTest::addRow("the data damaged") << Fault::DamageToMaster << qint64(0);
}

void TestHostMaster::repeatsUntilTheReactionComes()
{
    QFETCH(Fault, fault);
    QFETCH(qint64, after);
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    line.master.start();
    QVERIFY(line.settle());
    ptc.stationSays("once only");

    // The fault falls on the fetch of channel 4 or on its answer, the one frame that carries the data.
    int faulty = -1;
    auto damage = [](QByteArray bytes) {
        // Flips one bit in the third byte from the end, just before a CRC without stuffed bytes.
        // In a fetch that turns "G" (47) into 57, and the CRC no longer fits.
        bytes[bytes.size() - 3] = char(bytes.at(bytes.size() - 3) ^ 0x10);
        return bytes;
    };
    const bool toPtc = fault == Fault::DropToPtc || fault == Fault::DamageToPtc;
    const bool drop = fault == Fault::DropToPtc || fault == Fault::DropToMaster;
    line.toPtc = [&](int index, const QByteArray& bytes) {
        if (faulty < 0 && isPoll(line.sent.at(index).frame, 4)) {
            // Remembered for the faults on the way back too: once the fetch has gone, the next
            // reaction is the one with the data.
            faulty = index;
            if (toPtc)
                return drop ? QByteArray() : damage(bytes);
        }
        return bytes;
    };
    bool faultDone = false;
    line.toMaster = [&](int, const QByteArray& bytes) {
        // Strikes once. Without faultDone the answer to the repeat would be spoiled as well, and
        // the data would never arrive.
        if (!toPtc && faulty >= 0 && !faultDone) {
            faultDone = true;
            return drop ? QByteArray() : damage(bytes);
        }
        return bytes;
    };
    QVERIFY(line.run([&] { return line.received.value(4).size() >= 9; }));
    // The text has 9 bytes, so the run above ends with the first copy. Settling gives a second
    // copy the time to appear before the contents are compared.
    QVERIFY(line.settle());
    QCOMPARE(line.received.value(4), QByteArray("once only"));
    QCOMPARE(line.master.repeats(), 1);
    // The repeat is the same frame, counter and all, and goes when the fault is known.
    QVERIFY(faulty >= 0);
    QCOMPARE(line.sent.at(faulty + 1).bytes, line.sent.at(faulty).bytes);
    QCOMPARE(line.sent.at(faulty + 1).at - line.sent.at(faulty).at, after);
    // The PTC counts a repeat only if it had understood the first frame. When the fault hit the
    // way there, the repeated frame is new to it.
    QCOMPARE(ptc.counts().repeats, toPtc ? 0u : 1u);
    // The frame after the repeat is a new one, so its counter bit must have changed again.
    QVERIFY((line.sent.at(faulty + 2).frame.code ^ line.sent.at(faulty + 1).frame.code) & HostCode::CounterBit);
}

void TestHostMaster::stopsAfterTenSilentSeconds()
{
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    // Lets only the very first reaction through, so the master runs normally at time 0 and hears
    // nothing afterwards.
    line.toMaster = [](int index, const QByteArray& bytes) { return index == 0 ? bytes : QByteArray(); };
    QSignalSpy stopped(&line.master, &HostMaster::stoppedAnswering);
    line.master.start();
    QVERIFY(line.run([&] { return stopped.count() == 1; }, 20000));
    // The last whole frame came at 0.
    QCOMPARE(line.time, qint64(HostMaster::SilenceLimitMs));
    QCOMPARE(line.master.state(), HostMaster::State::Stopped);
    const qsizetype written = line.sent.size();
    // Frame 1 is the first one left without an answer. All later frames must be the same bytes,
    // since no new frame may go before the old one is answered.
    for (qsizetype i = 2; i < written; ++i)
        QCOMPARE(line.sent.at(i).bytes, line.sent.at(1).bytes);
    // Even a tick long after the stop must write nothing, and -1 says that no wake-up is planned.
    line.time += 60000;
    line.master.tick();
    QCOMPARE(line.sent.size(), written);
    QCOMPARE(line.master.nextWakeUp(), -1);
}

void TestHostMaster::longFrameOnASlowLineIsNotSilence()
{
    // 258 info bytes at 100 bytes a second are on the line 2.6 s; the 250 ms count from their end.
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    line.master.setBytesPerSecond(100);
    line.master.start();
    QVERIFY(line.settle());
    // Set after settling, so the start still works and only the info frame is lost.
    line.toPtc = [](int, const QByteArray&) { return QByteArray(); };
    const qsizetype from = line.sent.size();
    line.master.sendInfo(4, QByteArray(256, 'x'));
    // Two more frames: the info and its first repeat.
    QVERIFY(line.run([&] { return line.sent.size() == from + 2; }));
    const Sent& info = line.sent.at(from);
    QCOMPARE(info.frame.info, QByteArray(256, 'x'));
    // Time on the line in milliseconds, rounded up. With 256 info bytes, header, channel, code,
    // length and CRC make 263 bytes when nothing is stuffed, which gives 2630 ms. A timeout
    // counted from the start of the frame would repeat it while it is still being sent.
    const qint64 onLine = (info.bytes.size() * 1000 + 99) / 100;
    QVERIFY(onLine > 2500);
    QCOMPARE(line.sent.at(from + 1).bytes, info.bytes);
    QCOMPARE(line.sent.at(from + 1).at - info.at, onLine + HostMaster::ReactionTimeoutMs);
}

void TestHostMaster::atMostFourInfoFramesUnsent()
{
    ptcsim::HostSide::Config config = quickStation();
    config.cps = 200;
    ptcsim::HostSide ptc(config);
    HostLine line(HostLine::of(ptc));
    QSignalSpy links(&line.master, &HostMaster::linkMessage);
    line.master.start();
    line.master.sendCommand(4, "C DL1ABC");
    QVERIFY(line.run([&] { return links.count() == 1; }));
    QByteArray text;
    // Numbered lines make a lost, doubled or swapped piece visible when the texts are compared.
    for (int i = 0; text.size() < 8000; ++i)
        text += "line " + QByteArray::number(i) + "\r";
    line.master.sendInfo(4, text);
    QVERIFY(line.run([&] { return ptc.onAir().size() == size_t(text.size()); }, 120000));
    QCOMPARE(QByteArray::fromStdString(ptc.onAir()), text);
    QVERIFY(ptc.counts().mostUnsent <= size_t(HostMaster::MaxUnsentInfoFrames));
    // The line above sets the upper limit; this one demands that it is reached, so a master that
    // sends one frame at a time does not pass.
    QCOMPARE(ptc.counts().mostUnsent, size_t(HostMaster::MaxUnsentInfoFrames));
    for (const Sent& sent : std::as_const(line.sent))
        QVERIFY(sent.frame.info.size() <= HostFrame::MaxInfo);
}

void TestHostMaster::megabyteThroughAFaultyLine()
{
    ptcsim::HostSide::Config config = quickStation();
    config.faults = {100, 100, 26};
    ptcsim::HostSide ptc(config);
    HostLine line(HostLine::of(ptc));
    QSignalSpy links(&line.master, &HostMaster::linkMessage);
    line.master.start();
    line.master.sendCommand(4, "C DL1ABC");
    QVERIFY(line.run([&] { return links.count() == 1; }));

    QByteArray data(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(1);
    // Fills whole 32-bit words. 1048576 bytes are 262144 words, so nothing is left unset, and the
    // fixed seed gives the same data each time.
    random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    line.master.sendInfo(4, data);
    // A day of simulated time, 86400000 ms, leaves room for all the repeats. The run ends as soon
    // as the data is back.
    QVERIFY(line.run([&] { return line.received.value(4).size() >= data.size(); }, 24 * 3600 * 1000LL));
    QVERIFY(line.settle());
    // Sent through the PTC and echoed back, every byte once and in order.
    QVERIFY(QByteArray::fromStdString(ptc.onAir()) == data);
    // The run stops at the size or beyond it, so after settling an exact size shows that nothing
    // was doubled.
    QCOMPARE(line.received.value(4).size(), data.size());
    QVERIFY(line.received.value(4) == data);
    // The line did fail, both ways and in both manners.
    const ptcsim::HostSide::Counts& counts = ptc.counts();
    // If no fault had happened, the comparison above would prove nothing about repeating.
    QVERIFY(counts.damagedIn > 0 && counts.damagedOut > 0);
    QVERIFY(counts.droppedIn > 0 && counts.droppedOut > 0);
    QVERIFY(counts.repeats > 0);
    qDebug() << "frames to the PTC" << counts.framesIn << "repeated" << line.master.repeats() << "simulated ms"
             << line.time;
}

void TestHostMaster::commandFrames_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("bytes");
    // Each the second frame of a run: counter clear, no force bit.
    QTest::addRow("connect") << 4 << QByteArray("C DL1ABC") << hex("AAAA0401074320444C3141424323B5");
    QTest::addRow("connect on another PACTOR channel")
        << 7 << QByteArray("C DL1ABC") << hex("AAAA0701074320444C31414243904B");
    QTest::addRow("disconnect") << 4 << QByteArray("D") << hex("AAAA04010044CED0");
    QTest::addRow("hard disconnect") << 4 << QByteArray("DD") << hex("AAAA04010144442681");
    QTest::addRow("changeover") << 4 << QByteArray("%O") << hex("AAAA040101254F7843");
    QTest::addRow("break-in") << 4 << QByteArray("%I") << hex("AAAA04010125494E26");
    QTest::addRow("listen on") << 4 << QByteArray("%L1") << hex("AAAA040102254C315B20");
    QTest::addRow("listen off") << 4 << QByteArray("%L0") << hex("AAAA040102254C30D231");
    QTest::addRow("own call") << 4 << QByteArray("I DL2XYZ") << hex("AAAA0401074920444C3258595ACF53");
    // The empty command stands for leave(), which the test calls instead of sendCommand(). The
    // expected frame goes to channel 0 and carries "JHOST0".
    QTest::addRow("leaving host mode") << 0 << QByteArray() << hex("AAAA0001054A484F535430FB3D");
}

void TestHostMaster::commandFrames()
{
    QFETCH(int, channel);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, bytes);
    ptcsim::HostSide ptc(quickStation());
    HostLine line(HostLine::of(ptc));
    QSignalSpy answers(&line.master, &HostMaster::commandAnswered);
    QSignalSpy left(&line.master, &HostMaster::left);
    line.master.start();
    QVERIFY(line.settle());
    if (command.isEmpty())
        line.master.leave();
    else
        line.master.sendCommand(channel, command);
    // The first poll has been answered, so the line is free and the command goes at once instead
    // of waiting for the next idle poll.
    QCOMPARE(line.sent.size(), 2);
    QCOMPARE(line.sent.last().bytes.toHex(' '), bytes.toHex(' '));
    QVERIFY(line.settle());
    if (command.isEmpty()) {
        // Leaving is reported by its own signal and needs the PTC's reaction; that is why the test
        // settles first.
        QCOMPARE(left.count(), 1);
        QCOMPARE(line.master.state(), HostMaster::State::Left);
        QVERIFY(ptc.finished());
    } else {
        QCOMPARE(answers.count(), 1);
    }
}

void TestHostMaster::leavingTellsWhatWasNotHandedOver()
{
    ptcsim::HostSide::Config config = quickStation();
    // So slow that the PTC is still full of unsent frames when the master leaves.
    config.cps = 10;
    ptcsim::HostSide ptc(config);
    HostLine line(HostLine::of(ptc));
    QSignalSpy links(&line.master, &HostMaster::linkMessage);
    QSignalSpy notSent(&line.master, &HostMaster::infoNotSent);
    QSignalSpy left(&line.master, &HostMaster::left);
    line.master.start();
    line.master.sendCommand(4, "C DL1ABC");
    QVERIFY(line.run([&] { return links.count() == 1; }));
    const QByteArray text(3000, 't');
    line.master.sendInfo(4, text);
    QVERIFY(line.run([&] { return line.master.unsentInPtc(4) == HostMaster::MaxUnsentInfoFrames; }));
    const qsizetype waiting = line.master.queuedInfo(4);
    // The master has handed over as many full frames as it may and keeps the rest. With four
    // frames of 256 bytes, 3000 - 1024 leaves 1976.
    QCOMPARE(waiting, text.size() - HostMaster::MaxUnsentInfoFrames * HostFrame::MaxInfo);
    line.master.sendCommand(4, "%O");
    line.master.leave();
    // Reported by leave() itself, before the clock moves on, and with the number of bytes that
    // never went to the PTC. The frames already in the PTC are not counted in it.
    QCOMPARE(notSent.count(), 1);
    QCOMPARE(notSent.first().at(0).toInt(), 4);
    QCOMPARE(notSent.first().at(1).value<qsizetype>(), waiting);
    QCOMPARE(line.master.queuedInfo(4), 0);
    QVERIFY(line.run([&] { return left.count() == 1; }));
    // The command asked before the leave went first, then JHOST0, and nothing after it.
    const HostFrame last = line.sent.last().frame;
    QVERIFY(isPoll(last, HostChannel::Monitor, "JHOST0"));
    QVERIFY(isPoll(line.sent.at(line.sent.size() - 2).frame, 4, "%O"));
    QVERIFY(ptc.finished());
}

void TestHostMaster::intoHostModeAndOutAgain()
{
    // The whole simulated PTC: terminal mode, JHOST4 into host mode, frames, JHOST0, terminal mode.
    ptcsim::Ptc ptc(ptcsim::Ptc::Config{});
    auto output = [&ptc] {
        // The PTC gives its output in pieces; they are joined here. Each call takes the output
        // away, so a bare output() below just discards it.
        std::string bytes;
        for (const ptcsim::OutPiece& piece : ptc.takeOutput())
            bytes += piece.bytes;
        return bytes;
    };
    // Chooses channel 6 for the PACTOR link, and the commands and data below go to that channel
    // instead of 4.
    ptc.input("PTC 6\r");
    output();
    ptc.input("\x1bJHOST4\r");
    QVERIFY(ptc.inHostMode());
    // No prompt and no echo may follow JHOST4, since the master would read them as line noise in
    // host mode.
    QCOMPARE(output(), std::string());

    // The simulated PTC is put together from three functions here, because HostLine::of() takes
    // only the host side.
    HostLine line(
        {[&ptc](std::string_view bytes) { ptc.input(bytes); }, [&ptc](std::int64_t ms) { ptc.advance(ms); }, output});
    QSignalSpy links(&line.master, &HostMaster::linkMessage);
    QSignalSpy left(&line.master, &HostMaster::left);
    line.master.start();
    line.master.sendCommand(6, "C DL1ABC");
    QVERIFY(line.run([&] { return links.count() == 1; }));
    QCOMPARE(links.first().at(0).toInt(), 6);
    line.master.sendInfo(6, "hello\r");
    // The far station echoes the text, so its return shows both directions working.
    QVERIFY(line.run([&] { return line.received.value(6) == "hello\r"; }));

    // Set just before leaving. After the reaction to JHOST0 the same output goes on with plain
    // terminal text, which is no frame, so everything from the prompt on is cut off.
    line.toMaster = [](int, const QByteArray& bytes) {
        // Past the JHOST0 reaction the terminal mode speaks again.
        const qsizetype prompt = bytes.indexOf("cmd: ");
        return prompt < 0 ? bytes : bytes.left(prompt);
    };
    line.master.leave();
    QVERIFY(line.run([&] { return left.count() == 1; }));
    QVERIFY(!ptc.inHostMode());
    // A carriage return has to bring a new prompt, which proves that terminal mode is back and not
    // just that host mode has ended.
    ptc.input("\r");
    QVERIFY(output().find("cmd: ") != std::string::npos);
}

// Needs no application object: the signals are delivered directly, and time comes from the test's
// own clock instead of timers.
QTEST_APPLESS_MAIN(TestHostMaster)
#include "tst_hostmaster.moc"

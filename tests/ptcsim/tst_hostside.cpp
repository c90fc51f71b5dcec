// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated PTC's side of CRC host mode, frame by frame: its reactions byte for byte, a repeat
// for a repeated counter, the request packet for a damaged frame, and JHOST0.
#include "link/hostmode/hostframe.h"
#include "ptcsim/hostside.h"

#include <QMap>
#include <QTest>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip in a frame
// shortens it silently instead of failing here.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// One step: what the station says first (may be empty), the computer's bytes, the PTC's answer.
using Step = QByteArrayList;

// What arrived on one channel: each frame's code and bytes, in order.
using Arrivals = QList<std::pair<int, QByteArray>>;

// The computer's side in its simplest form: one frame, its reaction, the counter turned for each
// frame, and a fetch of every channel the list names until the list is empty.
struct Computer
{
    // The simulator is held by reference and must outlive this object; tests also talk to it
    // directly between exchanges, for example to advance its clock.
    explicit Computer(ptcsim::HostSide& side) : ptc(side) {}

    ptcsim::HostSide& ptc;
    bool counter = false;
    bool first = true;
    QMap<int, Arrivals> arrived;

    // Sends one frame and decodes the reaction in the same call. Output that is not exactly one
    // whole frame comes back as channel and code 0xEE with empty info, so the caller's comparison
    // of the code fails.
    HostFrame exchange(int channel, bool command, const QByteArray& info)
    {
        // Turned before each frame, because the PTC answers a counter it has just seen with its
        // old reaction and would not carry out the new command.
        counter = !counter;
        quint8 code = command ? HostCode::Command : HostCode::Info;
        code |= counter ? HostCode::CounterBit : 0;
        // std::exchange hands back the old value and clears the flag, so only the first frame is
        // forced and is taken as new whatever counter the PTC starts from.
        code |= std::exchange(first, false) ? HostCode::ForceBit : 0;
        const QByteArray bytes = hostFrameBytes(HostFrame{quint8(channel), code, info}, HostDirection::ToPtc);
        ptc.input(std::string_view(bytes.constData(), size_t(bytes.size())));
        const std::string out = ptc.takeOutput();
        HostFrameDecoder decoder(HostDirection::FromPtc);
        const auto events = decoder.feed(QByteArrayView(out.data(), qsizetype(out.size())));
        return events.size() == 1 && events.first().kind == HostFrameDecoder::Event::Kind::Frame
                   ? events.first().frame
                   : HostFrame{0xEE, 0xEE, {}};
    }
    HostFrame command(int channel, const QByteArray& text) { return exchange(channel, true, text); }
    HostFrame info(int channel, const QByteArray& bytes) { return exchange(channel, false, bytes); }

    // Each round takes one frame from each listed channel, so a channel with three frames waiting
    // needs three rounds. The limit of 1000 keeps a list that never empties from hanging the test.
    void fetchAll()
    {
        for (int rounds = 0; rounds < 1000; ++rounds) {
            const HostFrame list = command(HostChannel::Pending, "G");
            if (list.info.isEmpty())
                return;
            for (char c : list.info) {
                // The list holds channel numbers plus one, so byte 5 means channel 4. The cast to
                // quint8 comes first because char may be signed: 0xFF would give -2 instead of
                // 254.
                const int channel = int(quint8(c)) - 1;
                // The status channel is polled so that it leaves the list, but its answer is not
                // recorded; the tests can then compare arrived without status frames in it.
                if (channel == HostChannel::Status) {
                    command(channel, "G3");
                    continue;
                }
                const HostFrame got = command(channel, "G");
                arrived[channel].append({got.code, got.info});
            }
        }
    }
};

} // namespace

// Each test builds its own HostSide, so no counter, contact or clock carries over from one to the
// next. Qt Test pairs a slot with the _data slot of the same name.
class TestHostSide : public QObject
{
    Q_OBJECT

private slots:
    void exchanges_data();
    void exchanges();
    void faultSwitchSparesNoFrame();
    void packetContactBesidePactor();
    void packetRefusals_data();
    void packetRefusals();
    void monitorAndCallsOnTheirOwn();
    void quietWithoutChatter();
};

// Each row is a list of steps run against one fresh PTC, so a later step depends on the counter
// and the text left by the earlier ones.
void TestHostSide::exchanges_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("finished");

    const QByteArray forcedPoll = hex("AAAAFFC10047F15F");
    const QByteArray emptyList = hex("AAAAFF0100E719");
    QTest::addRow("the first poll: nothing waits") << QList<Step>{{{}, forcedPoll, emptyList}} << false;
    // The second frame differs from the first in the force bit only (81 for C1), so its counter is
    // a repeat and the list stays empty despite the waiting text. The third turns the counter (01)
    // and gets the new list.
    QTest::addRow("the same counter again: the same reaction, though the station spoke since")
        << QList<Step>{{{}, forcedPoll, emptyList},
                       {"hi", hex("AAAAFF8100478759"), emptyList},
                       {{}, hex("AAAAFF0100476B55"), hex("AAAAFF010500681D")}}
        << false;
    // The very same bytes are sent twice, yet the second answer names the channel with the new
    // text.
    QTest::addRow("the force bit makes a frame new whatever its counter")
        << QList<Step>{{{}, forcedPoll, emptyList}, {"hi", forcedPoll, hex("AAAAFF010500681D")}} << false;
    // The list answers 05 and the next step polls channel 04, the same difference of one that
    // fetchAll takes away. Once the text is fetched the list is empty again.
    QTest::addRow("fetching the channel the list named")
        << QList<Step>{{"hi", forcedPoll, hex("AAAAFF010500681D")},
                       {{}, hex("AAAA0401004755E2"), hex("AAAA0407016869C8BA")},
                       {{}, hex("AAAAFF8100478759"), emptyList}}
        << false;
    // Only the last checksum byte is wrong, 5E for 5F. The good frame after it must be answered
    // normally, so the damaged one leaves nothing behind in the decoder.
    QTest::addRow("a damaged frame: the request packet")
        << QList<Step>{{{}, hex("AAAAFFC10047F15E"), hex("AAAAAA55")}, {{}, forcedPoll, emptyList}} << false;
    // Within a frame an AA must be followed by 00. Here 47 follows, and the PTC asks for a repeat
    // at once without waiting for the rest of the frame.
    QTest::addRow("a stuffing error: the request packet")
        << QList<Step>{{{}, hex("AAAAFFC1AA47"), hex("AAAAAA55")}} << false;
    // A single AA does not start a frame, so the garbage draws no request packet and does not
    // swallow the poll behind it.
    QTest::addRow("garbage, then a frame") << QList<Step>{{{}, hex("0D41AA00AA13") + forcedPoll, emptyList}} << false;
    QTest::addRow("the status byte alone and with its three companions")
        << QList<Step>{{{}, forcedPoll, emptyList},
                       {{}, hex("AAAAFE010047D049"), hex("AAAAFE0700E7033A")},
                       {{}, hex("AAAAFE810147331652"), hex("AAAAFE0703E7000080BEFB")}}
        << false;
    QTest::addRow("info for a channel that is not there")
        << QList<Step>{{{}, forcedPoll, emptyList},
                       {{}, hex("AAAA280000789A69"), hex("AAAA2802494E56414C4944204348414E4E454C204E554D42455200479E")}}
        << false;
    // The only row that ends with finished() true; the reaction to the command must still come
    // out.
    QTest::addRow("JHOST0 on the monitor channel")
        << QList<Step>{{{}, forcedPoll, emptyList}, {{}, hex("AAAA0001054A484F535430FB3D"), hex("AAAA0000470F")}}
        << true;
}

void TestHostSide::exchanges()
{
    QFETCH(QList<Step>, steps);
    QFETCH(bool, finished);
    ptcsim::HostSide ptc(ptcsim::HostSide::Config{});
    for (const Step& step : steps) {
        ptc.stationSays(step.at(0).toStdString());
        ptc.input(std::string_view(step.at(1).constData(), size_t(step.at(1).size())));
        const std::string out = ptc.takeOutput();
        const QByteArray answer(out.data(), qsizetype(out.size()));
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(answer.toHex(' '), step.at(2).toHex(' '));
    }
    QCOMPARE(ptc.finished(), finished);
}

void TestHostSide::faultSwitchSparesNoFrame()
{
    // One in two damaged, one in three dropped: over many polls every kind of fault turns up, and a
    // frame that is neither goes through untouched.
    ptcsim::HostSide::Config config;
    config.faults = {2, 3, 7};
    ptcsim::HostSide ptc(config);
    // The two polls differ in their counter. When one is dropped, the next repeats a counter
    // already seen, but nothing ever waits, so the old reaction and a new one are the same empty
    // list.
    const QByteArray polls[] = {hex("AAAAFF8100478759"), hex("AAAAFF0100476B55")};
    int whole = 0;
    for (int i = 0; i < 200; ++i) {
        ptc.input(std::string_view(polls[i % 2].constData(), size_t(polls[i % 2].size())));
        const std::string out = ptc.takeOutput();
        // The length 7 is given because the bytes contain a zero, at which a plain C string would
        // end.
        whole += out == std::string("\xAA\xAA\xFF\x01\x00\xE7\x19", 7) ? 1 : 0;
    }
    const ptcsim::HostSide::Counts& counts = ptc.counts();
    QVERIFY(counts.damagedIn > 0 && counts.droppedIn > 0 && counts.damagedOut > 0 && counts.droppedOut > 0);
    // Each damaged frame draws one request packet; a dropped one draws none, since the PTC acts as
    // if it never came.
    QCOMPARE(counts.requests, counts.damagedIn);
    QVERIFY(whole > 0);
}

void TestHostSide::packetContactBesidePactor()
{
    ptcsim::HostSide::Config config;
    config.connectMs = 0;
    config.packetConnectMs = 500;
    ptcsim::HostSide ptc(config);
    Computer computer(ptc);
    QCOMPARE(computer.command(HostChannel::Pending, "G").code, HostCode::Message);
    QCOMPARE(computer.command(4, "C DL1ABC").code, HostCode::Success);
    // The part before the colon and the relay calls are not part of the station's name: the status
    // expected below reads DB0ABC via DB0XYZ DB0QQQ.
    QCOMPARE(computer.command(1, "C 2:DB0ABC DB0XYZ DB0QQQ").code, HostCode::Success);
    // A packet connect takes its time; meanwhile the PACTOR contact is already up.
    computer.fetchAll();
    QCOMPARE(computer.arrived.keys(), QList<int>{4});
    // Exactly packetConnectMs, so the contact must be up when the time is reached, not one step
    // later.
    ptc.advance(500);
    computer.fetchAll();
    QVERIFY(ptc.packetConnected(1));
    QCOMPARE(computer.info(4, "to the PACTOR station\r").code, HostCode::Success);
    QCOMPARE(computer.info(1, "to the packet station\r").code, HostCode::Success);
    ptc.advance(10);
    computer.fetchAll();
    QCOMPARE(computer.command(1, "D").code, HostCode::Success);
    computer.fetchAll();

    const QMap<int, Arrivals> expected{
        {1,
         {{HostCode::LinkStatus, "CONNECTED to DB0ABC via DB0XYZ DB0QQQ"},
          {HostCode::Data, "to the packet station\r"},
          {HostCode::LinkStatus, "DISCONNECTED fm DB0ABC"}}},
        {4, {{HostCode::LinkStatus, "CONNECTED to DL1ABC"}, {HostCode::Data, "to the PACTOR station\r"}}}};
    // Comparing the whole map also proves that no other channel received anything and that each
    // text stayed on its own channel.
    QCOMPARE(computer.arrived, expected);
    QCOMPARE(QByteArray::fromStdString(ptc.packetReceived(1)), QByteArrayLiteral("to the packet station\r"));
    QCOMPARE(QByteArray::fromStdString(ptc.onAir()), QByteArrayLiteral("to the PACTOR station\r"));
    // Ending the packet contact must leave the PACTOR contact up.
    QVERIFY(!ptc.packetConnected(1));
    QVERIFY(ptc.connected());
}

void TestHostSide::packetRefusals_data()
{
    // The commands in this column must succeed, or the test stops before the refusal it is about.
    QTest::addColumn<QByteArrayList>("before"); // commands on channel 2 first
    QTest::addColumn<bool>("command");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("info without a contact") << QByteArrayList{} << false << QByteArray("hello") << int(HostCode::Error)
                                            << QByteArray("CHANNEL NOT CONNECTED");
    QTest::addRow("D without a contact") << QByteArrayList{} << true << QByteArray("D") << int(HostCode::Error)
                                         << QByteArray("CHANNEL NOT CONNECTED");
    QTest::addRow("a second C while connecting") << QByteArrayList{"C DL1ABC"} << true << QByteArray("C DL2ABC")
                                                 << int(HostCode::Error) << QByteArray("CHANNEL ALREADY CONNECTED");
    QTest::addRow("D while connecting gives up")
        << QByteArrayList{"C DL1ABC"} << true << QByteArray("D") << int(HostCode::Success) << QByteArray();
    QTest::addRow("C without a call") << QByteArrayList{} << true << QByteArray("C 2:") << int(HostCode::Error)
                                      << QByteArray("INVALID CALLSIGN");
}

void TestHostSide::packetRefusals()
{
    QFETCH(QByteArrayList, before);
    QFETCH(bool, command);
    QFETCH(QByteArray, info);
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    ptcsim::HostSide ptc(ptcsim::HostSide::Config{});
    Computer computer(ptc);
    // Uses up the forced first frame, so the commands under test go out as ordinary ones.
    computer.command(HostChannel::Pending, "G");
    for (const QByteArray& each : before)
        QCOMPARE(computer.command(2, each).code, HostCode::Success);
    const HostFrame reaction = computer.exchange(2, command, info);
    QCOMPARE(int(reaction.channel), 2);
    QCOMPARE(int(reaction.code), code);
    QCOMPARE(reaction.info, text);
    // Holds for every row, also after an accepted C, because no simulated time passes here.
    QVERIFY(!ptc.packetConnected(2));
}

void TestHostSide::monitorAndCallsOnTheirOwn()
{
    ptcsim::HostSide::Config config;
    config.monitorEveryMs = 1000;
    config.packetCallEveryMs = 3000;
    ptcsim::HostSide ptc(config);
    Computer computer(ptc);
    // The PACTOR channel is taken by no one; the first packet channel is 1 unless it is that one.
    for (int step = 0; step < 30; ++step)
        ptc.advance(100);
    computer.fetchAll();
    QCOMPARE(computer.arrived.keys(), (QList<int>{0, 1}));
    const Arrivals monitor = computer.arrived.value(0);
    // Thirty steps of 100 ms make 3000 ms, so the monitor speaks at 1000, 2000 and 3000. The first
    // and third packets give a header and an info frame, the second a header alone: 2 + 1 + 2.
    QCOMPARE(monitor.size(), 5);
    QCOMPARE(monitor.at(0).first, int(HostCode::MonitorHeaderWithInfo));
    QVERIFY(monitor.at(0).second.startsWith("fm DL2SIM to CQ"));
    QCOMPARE(monitor.at(1).first, int(HostCode::MonitorInfo));
    QCOMPARE(monitor.at(1).second, QByteArrayLiteral("Beacon 1 of DL2SIM\r"));
    QCOMPARE(monitor.at(2).first, int(HostCode::MonitorHeader));
    QCOMPARE(monitor.at(3).first, int(HostCode::MonitorHeaderWithInfo));
    QVERIFY(monitor.at(3).second.startsWith("fm OE3SIM to CQ"));
    QCOMPARE(monitor.at(4).first, int(HostCode::MonitorInfo));
    const Arrivals packet = computer.arrived.value(1);
    QCOMPARE(packet.size(), 2);
    QCOMPARE(packet.at(0), (std::pair<int, QByteArray>{HostCode::LinkStatus, "CONNECTED to DL2SIM"}));
    QCOMPARE(packet.at(1).first, int(HostCode::Data));
    QVERIFY(ptc.packetConnected(1));
    // The one who called in answers on its channel only.
    computer.arrived.clear();
    QCOMPARE(computer.info(1, "hi").code, HostCode::Success);
    computer.fetchAll();
    QCOMPARE(computer.arrived, (QMap<int, Arrivals>{{1, {{HostCode::Data, "hi"}}}}));
    // The next caller takes the next free channel, and with every channel taken no one gets in.
    QCOMPARE(ptc.packetStationCalls(), 2);
    // Starts at 2 for the callers on channels 1 and 2. The loop then fills 3 and 5 to 31, which is
    // 28 more, and ends when the call no longer returns a positive channel.
    int calls = 2;
    while (ptc.packetStationCalls() > 0)
        ++calls;
    QCOMPARE(calls, 30); // channels 1 to 31 but the PACTOR channel
}

void TestHostSide::quietWithoutChatter()
{
    ptcsim::HostSide ptc(ptcsim::HostSide::Config{});
    Computer computer(ptc);
    // Ten simulated minutes with the default configuration, in which neither monitor traffic nor
    // callers are switched on.
    for (int step = 0; step < 600; ++step)
        ptc.advance(1000);
    computer.fetchAll();
    QVERIFY(computer.arrived.isEmpty());
}

// No application object is needed, as time moves only through advance(). The moc include below
// belongs to the Q_OBJECT class defined in this source file.
QTEST_APPLESS_MAIN(TestHostSide)
#include "tst_hostside.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The packet contacts of host mode on a real port: the simulator's packet stations on their
// channels, the real driver and the host-mode link. The calls and paths taken and refused, the exact
// connect command, the first free channel, an incoming call, the link messages in both their forms,
// a refused connect, and the end of a contact.
#include "link/hostmode/packetchannels.h"

#include "hostline.h"

#include <QSignalSpy>
#include <QTest>

using TestSupport::HostLine;

using State = PacketChannels::State;

namespace {

// Splits at every single blank, so a doubled blank in the text would give an empty entry; the
// expected lists are therefore written with one blank between the calls. An empty text would give
// a list with one empty entry, not an empty list, so rows without digipeaters use a default-made
// list instead.
QList<QByteArray> words(const char* text)
{
    return QByteArray(text).split(' ');
}

// Host mode running on the line, with the channels on its link.
struct Channels
{
    // The members are built before this body runs, so the channels are already on the link when
    // host mode is entered. What the line carried on entering is cleared last, so a test that
    // looks at the received bytes or commands finds only what it caused itself.
    explicit Channels(ptcsim::Simulator::Options options = TestSupport::quietHost()) : line(std::move(options))
    {
        line.link->enter();
        line.settle();
        line.sim.clearReceived();
    }

    // Must stay above the channels: members are built in the order they are declared, and the
    // channels take a reference to this line's link. They are destroyed in the reverse order, so
    // the link outlives them.
    HostLine line;
    PacketChannels channels{*line.link};
};

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name with _data
// fills a table. The tests that need a link build their own Channels, so no channel stays taken
// from one test or row to the next.
class TestPacketChannels : public QObject
{
    Q_OBJECT

private slots:
    void parsesTheTarget_data();
    void parsesTheTarget();
    void connectSendsItsCommand_data();
    void connectSendsItsCommand();
    void refusesWhatThePtcWouldNotTake_data();
    void refusesWhatThePtcWouldNotTake();
    void takesTheFirstFreeChannel();
    void connectsAndEnds();
    void incomingCallOpensItsChannel();
    void linkMessageForms_data();
    void linkMessageForms();
    void refusedConnectEndsTheAttempt();
    void channelsKeptApart();
};

// A row that is to be refused expects an empty target and an empty digipeater list, so a
// half-parsed result fails as well.
void TestPacketChannels::parsesTheTarget_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QList<QByteArray>>("digipeaters");

    // A typed empty list, because the value streamed into a row must have exactly the type of its
    // column.
    const QList<QByteArray> none;
    QTest::addRow("a call") << QStringLiteral("DL1ABC") << QString() << QByteArray("DL1ABC") << none;
    QTest::addRow("small letters and blanks around")
        << QStringLiteral(" dl1abc ") << QStringLiteral("  ") << QByteArray("DL1ABC") << none;
    QTest::addRow("an SSID") << QStringLiteral("DB0ABC-15") << QString() << QByteArray("DB0ABC-15") << none;
    QTest::addRow("SSID 0") << QStringLiteral("DB0ABC-0") << QString() << QByteArray("DB0ABC-0") << none;
    QTest::addRow("one letter") << QStringLiteral("K") << QString() << QByteArray("K") << none;
    // Two blanks stand between the calls here: a run of separators counts as one and gives no
    // empty digipeater.
    QTest::addRow("digis apart by blanks") << QStringLiteral("DL1ABC") << QStringLiteral("DB0XYZ  DB0QRS-2")
                                           << QByteArray("DL1ABC") << words("DB0XYZ DB0QRS-2");
    QTest::addRow("digis apart by commas") << QStringLiteral("DL1ABC") << QStringLiteral("db0xyz,db0qrs-2")
                                           << QByteArray("DL1ABC") << words("DB0XYZ DB0QRS-2");
    // The comma at the end must not add an empty third entry.
    QTest::addRow("digis apart by commas and blanks") << QStringLiteral("DL1ABC") << QStringLiteral(" WIDE1-1 , RELAY,")
                                                      << QByteArray("DL1ABC") << words("WIDE1-1 RELAY");
    // Eight is the most a path may hold; the row with nine at the end of the table is the other
    // side of that limit.
    QTest::addRow("eight digis") << QStringLiteral("DL1ABC") << QStringLiteral("A1 A2 A3 A4 A5 A6 A7 A8")
                                 << QByteArray("DL1ABC") << words("A1 A2 A3 A4 A5 A6 A7 A8");

    // Refused: no target.
    QTest::addRow("no call") << QString() << QString() << QByteArray() << none;
    QTest::addRow("blanks only") << QStringLiteral("   ") << QString() << QByteArray() << none;
    QTest::addRow("seven characters") << QStringLiteral("DL1ABCD") << QString() << QByteArray() << none;
    // One past the highest SSID taken, the 15 of the row further up.
    QTest::addRow("SSID 16") << QStringLiteral("DB0ABC-16") << QString() << QByteArray() << none;
    QTest::addRow("a dash without SSID") << QStringLiteral("DB0ABC-") << QString() << QByteArray() << none;
    QTest::addRow("a slash") << QStringLiteral("DL1ABC/P") << QString() << QByteArray() << none;
    QTest::addRow("two words as the call") << QStringLiteral("DL1ABC DB0XYZ") << QString() << QByteArray() << none;
    // The port is an argument of its own in connectStation, so it has no place in the call.
    QTest::addRow("a port typed with the call") << QStringLiteral("2:DL1ABC") << QString() << QByteArray() << none;
    // Six characters, so the length is not what refuses it: the fourth is a letter in Unicode but
    // not in ASCII.
    QTest::addRow("a letter beyond ASCII") << QStringLiteral("DL1\u00C4BC") << QString() << QByteArray() << none;
    // One bad entry refuses the whole target. The good DB0XYZ before it is not handed back, since
    // the expected list is empty.
    QTest::addRow("a bad digi") << QStringLiteral("DL1ABC") << QStringLiteral("DB0XYZ DB0-QRS") << QByteArray() << none;
    QTest::addRow("nine digis") << QStringLiteral("DL1ABC") << QStringLiteral("A1 A2 A3 A4 A5 A6 A7 A8 A9")
                                << QByteArray() << none;
}

void TestPacketChannels::parsesTheTarget()
{
    QFETCH(QString, call);
    QFETCH(QString, path);
    QFETCH(QByteArray, target);
    QFETCH(QList<QByteArray>, digipeaters);

    QString reason;
    const PacketTarget parsed = PacketChannels::parseTarget(call, path, &reason);
    // An empty call is the sign of a refusal, and the reason below is checked against it.
    QCOMPARE(parsed.call, target);
    QCOMPARE(parsed.digipeaters, digipeaters);
    // A refusal always says why; a target taken says nothing.
    QCOMPARE(reason.isEmpty(), !target.isEmpty());
}

void TestPacketChannels::connectSendsItsCommand_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QList<QByteArray>>("digipeaters");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("command");

    QTest::addRow("the VHF/UHF port") << QByteArray("DB0ABC") << QList<QByteArray>() << 2 << QByteArray("C 2:DB0ABC");
    QTest::addRow("through a digipeater")
        << QByteArray("DB0ABC") << words("DB0XYZ") << 2 << QByteArray("C 2:DB0ABC DB0XYZ");
    QTest::addRow("through three, SSIDs kept") << QByteArray("DL1ABC-7") << words("DB0XYZ-1 DB0QRS WIDE2-2") << 2
                                               << QByteArray("C 2:DL1ABC-7 DB0XYZ-1 DB0QRS WIDE2-2");
    // connectStation puts the calls in capitals itself; it does not count on the caller having
    // gone through parseTarget first.
    QTest::addRow("small letters go in capitals")
        << QByteArray("db0abc") << words("db0xyz") << 2 << QByteArray("C 2:DB0ABC DB0XYZ");
    QTest::addRow("the HF port") << QByteArray("DB0ABC") << QList<QByteArray>() << 1 << QByteArray("C 1:DB0ABC");
}

void TestPacketChannels::connectSendsItsCommand()
{
    QFETCH(QByteArray, call);
    QFETCH(QList<QByteArray>, digipeaters);
    QFETCH(int, port);
    QFETCH(QByteArray, command);

    // The line does not run between the call and the settle below, so the signal and the
    // Connecting state checked there come from inside connectStation, before the PTC has answered
    // anything.
    Channels c;
    QSignalSpy opened(&c.channels, &PacketChannels::channelOpened);
    const int channel = c.channels.connectStation(call, digipeaters, port);
    QCOMPARE(channel, 1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 1);
    // The third argument tells who called: false for our own call, true for a station calling in,
    // as incomingCallOpensItsChannel checks.
    QCOMPARE(opened.first().at(2).toBool(), false);
    QCOMPARE(c.channels.state(1), State::Connecting);
    c.line.settle();
    // The whole list is compared, so a second command on the channel would fail here too.
    QCOMPARE(c.line.commandsOn(1), QList<QByteArray>{command});
    // The frame on the line, byte for byte: header, channel 1, a command with either counter, the
    // length less one, the text and its CRC.
    const QByteArray line = QByteArray::fromStdString(c.line.sim.received());
    int found = 0;
    // Which counter value the link has reached depends on the frames sent before, so the frame is
    // built with both and the finds are added up.
    for (const quint8 counter : {quint8(0), HostCode::CounterBit}) {
        const HostFrame frame{1, quint8(HostCode::Command | counter), command};
        const QByteArray bytes = hostFrameBytes(frame, HostDirection::ToPtc);
        // Skips the two header bytes and looks at the next three. For "C 2:DB0ABC", ten characters
        // long, they are channel 1, the code and a length byte of 9.
        QCOMPARE(bytes.mid(2, 3), QByteArray(1, char(1)) + char(frame.code) + char(command.size() - 1));
        found += line.count(bytes);
    }
    // Exactly one of the two forms, exactly once: zero would mean a wrong frame, two a command
    // sent again.
    QCOMPARE(found, 1);
}

void TestPacketChannels::refusesWhatThePtcWouldNotTake_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QList<QByteArray>>("digipeaters");

    QTest::addRow("no call") << QByteArray() << QList<QByteArray>();
    QTest::addRow("not an address") << QByteArray("DL1ABC/P") << QList<QByteArray>();
    QTest::addRow("a bad digipeater") << QByteArray("DL1ABC") << words("DB0XYZ-99");
    QTest::addRow("nine digipeaters") << QByteArray("DL1ABC") << words("A1 A2 A3 A4 A5 A6 A7 A8 A9");
}

// A refusal must leave no trace: no signal, no channel taken and nothing sent, with the reason as
// the only result besides the -1.
void TestPacketChannels::refusesWhatThePtcWouldNotTake()
{
    QFETCH(QByteArray, call);
    QFETCH(QList<QByteArray>, digipeaters);

    Channels c;
    QSignalSpy opened(&c.channels, &PacketChannels::channelOpened);
    QString reason;
    QCOMPARE(c.channels.connectStation(call, digipeaters, 2, &reason), -1);
    QVERIFY(!reason.isEmpty());
    QVERIFY(opened.isEmpty());
    QVERIFY(c.channels.channelsInUse().isEmpty());
    // Gives a command that was wrongly queued the time to reach the line; without it the loop
    // below could pass too early.
    c.line.settle();
    for (int channel = 1; channel <= 31; ++channel)
        QVERIFY(c.line.commandsOn(channel).isEmpty());
}

void TestPacketChannels::takesTheFirstFreeChannel()
{
    Channels c;
    // The PACTOR channel (4 by default) is never a packet channel.
    QList<int> taken;
    for (int i = 0; i < 30; ++i)
        taken.append(c.channels.connectStation("DB0ABC", {}, 2));
    // Gives 1, 2, 3, 5 and so on to 31, which is thirty channels, as many as the calls above. The
    // order counts too: the lowest free one is taken each time.
    QList<int> expected;
    for (int channel = 1; channel <= 31; ++channel) {
        if (channel != 4)
            expected.append(channel);
    }
    QCOMPARE(taken, expected);
    QString reason;
    // No contact has ended here, so the reason has no hint about closing tabs;
    // refusedConnectEndsTheAttempt checks the longer text. A channel that is still connecting
    // counts as in use.
    QCOMPARE(c.channels.connectStation("DB0XYZ", {}, 2, &reason), -1);
    QCOMPARE(reason, QStringLiteral("Every packet channel is in use."));
    // A channel set free again is the next one taken.
    c.channels.release(7);
    QCOMPARE(c.channels.connectStation("DB0XYZ", {}, 2), 7);

    // Another PACTOR channel: the first packet channel is 2.
    Channels other;
    // Set after the channels were built, so they have to follow the link's present setting and not
    // keep the 4 from the start: 1 drops out and 4 becomes a packet channel.
    other.line.link->setPactorChannel(1);
    QVERIFY(!other.channels.isPacketChannel(1));
    QVERIFY(other.channels.isPacketChannel(4));
    QCOMPARE(other.channels.connectStation("DB0ABC", {}, 2), 2);
}

void TestPacketChannels::connectsAndEnds()
{
    Channels c;
    // The spies are in place before the call because Connecting is told from inside
    // connectStation; a later spy would miss the first of the three states.
    QSignalSpy states(&c.channels, &PacketChannels::stateChanged);
    QSignalSpy messages(&c.channels, &PacketChannels::message);
    const int channel = c.channels.connectStation("DB0ABC", words("DB0XYZ"), 2);
    QVERIFY(c.line.run([&] { return c.channels.state(channel) == State::Connected; }));
    QCOMPARE(c.channels.call(channel), QByteArray("DB0ABC"));
    // Only the PTC's link message is passed on so far; sending the C gives no message of its own.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(1).toByteArray(), QByteArray("CONNECTED to DB0ABC via DB0XYZ"));

    // Drops the C from the record, so that the commands checked after the disconnect are the D
    // alone.
    c.line.sim.clearReceived();
    c.channels.disconnectStation(channel);
    QVERIFY(c.line.run([&] { return c.channels.state(channel) == State::Disconnected; }));
    QCOMPARE(c.line.commandsOn(channel), QList<QByteArray>{"D"});
    QCOMPARE(messages.last().at(1).toByteArray(), QByteArray("DISCONNECTED fm DB0ABC"));
    QList<State> seen;
    // The state is the second argument of the signal. The spy is itself a list, and as_const keeps
    // the loop from detaching it.
    for (const QList<QVariant>& change : std::as_const(states))
        seen.append(change.at(1).value<State>());
    QCOMPARE(seen, (QList<State>{State::Connecting, State::Connected, State::Disconnected}));
    // Still in use (its pane is shown) until released; then free, and a D is not sent for it.
    QVERIFY(c.channels.inUse(channel));
    c.channels.release(channel);
    QCOMPARE(c.channels.state(channel), State::Free);
    // The D sent earlier is still on record and would look like one sent for the free channel.
    c.line.sim.clearReceived();
    c.channels.disconnectStation(channel);
    c.line.settle();
    QVERIFY(c.line.commandsOn(channel).isEmpty());
}

void TestPacketChannels::incomingCallOpensItsChannel()
{
    Channels c;
    QSignalSpy opened(&c.channels, &PacketChannels::channelOpened);
    QByteArray received;
    // A QCOMPARE that fails in here marks the test as failed but leaves only the lambda, not the
    // test. The bytes are added up because a text may arrive in several blocks.
    connect(&c.channels, &PacketChannels::data, this, [&](int channel, const QByteArray& bytes) {
        QCOMPARE(channel, 1);
        received += bytes;
    });
    // The simulator returns the channel its station called in on. Nothing was connected before, so
    // that is channel 1.
    QCOMPARE(c.line.sim.packetStationCalls(), 1);
    QVERIFY(c.line.run([&] { return received.endsWith('\r'); }));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 1);
    const QByteArray call = opened.first().at(1).toByteArray();
    // The simulator picks the caller, so only the form of the call is checked; the greeting below
    // must then name the same one.
    QVERIFY(PacketChannels::isAddress(call));
    QCOMPARE(opened.first().at(2).toBool(), true);
    QCOMPARE(c.channels.state(1), State::Connected);
    QCOMPARE(received, "Hello from " + call + ", packet station of the simulator\r");

    // Typed text reaches that station, and its echo comes back on the channel.
    received.clear();
    c.channels.send(1, "73\r");
    QVERIFY(c.line.run([&] { return received == "73\r"; }));
    QCOMPARE(QByteArray::fromStdString(c.line.sim.packetReceived(1)), QByteArray("73\r"));
}

// Each row gives the message, the channel's state before and after it, and the call the channel
// must then show. Texts without a number in front rely on the channel that comes with the signal.
void TestPacketChannels::linkMessageForms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<State>("before");
    QTest::addColumn<State>("after");
    QTest::addColumn<QByteArray>("call");

    QTest::addRow("connected, incoming") << QByteArray("CONNECTED to DL1ABC") << State::Free << State::Connected
                                         << QByteArray("DL1ABC");
    QTest::addRow("with the channel in front")
        << QByteArray("(3) CONNECTED to DL1ABC-2") << State::Free << State::Connected << QByteArray("DL1ABC-2");
    QTest::addRow("with a path") << QByteArray("(3) CONNECTED to DL1ABC via DB0XYZ") << State::Free << State::Connected
                                 << QByteArray("DL1ABC");
    QTest::addRow("our call answered") << QByteArray("(3) CONNECTED to DB0ABC") << State::Connecting << State::Connected
                                       << QByteArray("DB0ABC");
    // The contact that ended was with DB0ABC, so the new caller's call has to replace the old one.
    QTest::addRow("a call again on an ended contact's channel")
        << QByteArray("CONNECTED to DL1ABC") << State::Disconnected << State::Connected << QByteArray("DL1ABC");
    QTest::addRow("disconnected") << QByteArray("DISCONNECTED fm DB0ABC") << State::Connected << State::Disconnected
                                  << QByteArray("DB0ABC");
    QTest::addRow("disconnected, channel in front")
        << QByteArray("(3) DISCONNECTED fm DB0ABC") << State::Connected << State::Disconnected << QByteArray("DB0ABC");
    QTest::addRow("no answer to our call") << QByteArray("(3) LINK FAILURE with DB0ABC") << State::Connecting
                                           << State::Disconnected << QByteArray("DB0ABC");
    QTest::addRow("the station is busy") << QByteArray("(3) BUSY fm DB0ABC") << State::Connecting << State::Disconnected
                                         << QByteArray("DB0ABC");
    // The message is still shown in the pane, but the contact goes on, unlike after a LINK
    // FAILURE.
    QTest::addRow("a link reset changes nothing")
        << QByteArray("(3) LINK RESET fm DB0ABC") << State::Connected << State::Connected << QByteArray("DB0ABC");
    // The channel stays free, so it gets no call either, although the text names one.
    QTest::addRow("a disconnect on a free channel opens nothing")
        << QByteArray("DISCONNECTED fm DB0ABC") << State::Free << State::Free << QByteArray();
}

void TestPacketChannels::linkMessageForms()
{
    QFETCH(QByteArray, text);
    QFETCH(State, before);
    QFETCH(State, after);
    QFETCH(QByteArray, call);

    Channels c;
    // The number in the "(3)" of the rows, and low enough to be reached before the PACTOR channel.
    constexpr int channel = 3;
    // The state before, reached on the simulator: our call, and its link when one is wanted.
    if (before != State::Free) {
        // A channel cannot be asked for by number, so 1 and 2 are taken first to make the third
        // call land on 3, and are then released.
        QCOMPARE(c.channels.connectStation("DB0ABC", {}, 2), 1);
        QCOMPARE(c.channels.connectStation("DB0ABC", {}, 2), 2);
        QCOMPARE(c.channels.connectStation("DB0ABC", {}, 2), channel);
        c.channels.release(1);
        c.channels.release(2);
        // For Connecting the line must not run at all: the simulator would answer the call and the
        // state wanted would be gone.
        if (before != State::Connecting)
            QVERIFY(c.line.run([&] { return c.channels.state(channel) == State::Connected; }));
        if (before == State::Disconnected) {
            c.channels.disconnectStation(channel);
            QVERIFY(c.line.run([&] { return c.channels.state(channel) == State::Disconnected; }));
        }
    }
    QCOMPARE(c.channels.state(channel), before);
    // Made only now, so the signals of the way to the state before are not counted.
    QSignalSpy messages(&c.channels, &PacketChannels::message);
    QSignalSpy opened(&c.channels, &PacketChannels::channelOpened);
    // The forms a PTC's firmware may use beyond the simulator's: the message as the link hands it on.
    emit c.line.link->channelLinkMessage(channel, text);
    // No event loop runs between the emit and this check, so the message has to be dealt with
    // within the emit.
    QCOMPARE(c.channels.state(channel), after);
    QCOMPARE(c.channels.call(channel), call);
    // The condition counts as 1 or 0. An incoming call on a free or ended channel opens it, so 1;
    // a call of our own was already told as opened by connectStation, so its answer gives 0.
    QCOMPARE(opened.size(), before != State::Connecting && before != State::Connected && after == State::Connected);
    // The pane of a channel in use shows the message as it came.
    QCOMPARE(messages.size(), after == State::Free ? 0 : 1);
    if (!messages.isEmpty())
        QCOMPARE(messages.first().at(1).toByteArray(), text);
}

void TestPacketChannels::refusedConnectEndsTheAttempt()
{
    Channels c;
    QSignalSpy messages(&c.channels, &PacketChannels::message);
    // A station calls in on channel 1 while its poll is held, so the computer still takes channel 1
    // for its own call: the PTC refuses the C.
    c.line.link->setHeld(1, true);
    QCOMPARE(c.line.sim.packetStationCalls(), 1);
    // Being given channel 1 shows that the caller has not been noticed yet: otherwise the channel
    // would be in use and the answer would be 2.
    QCOMPARE(c.channels.connectStation("DB0ABC", {}, 2), 1);
    // A refused call ends as Disconnected, not Free, so its message can still be read and the
    // channel stays taken until released.
    QVERIFY(c.line.run([&] { return c.channels.state(1) == State::Disconnected; }));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(1).toByteArray(), QByteArray("CHANNEL ALREADY CONNECTED"));
    // With every other channel taken, the ended contact's channel is the one to free.
    for (int i = 0; i < 29; ++i)
        QVERIFY(c.channels.connectStation("DB0XYZ", {}, 2) > 1);
    // The 29 calls took 2 to 31 without 4, and channel 1 is ended but not released. So nothing is
    // free, yet something can be freed, and the reason says how.
    QString reason;
    QCOMPARE(c.channels.connectStation("DB0XYZ", {}, 2, &reason), -1);
    QCOMPARE(reason,
             QStringLiteral("Every packet channel is in use. Close the tabs of ended contacts to free theirs."));
    // The range includes 4, which connectStation never gave out, so release has to put up with a
    // channel that is not in use.
    for (int channel = 2; channel <= 31; ++channel)
        c.channels.release(channel);
    // Once released and its poll let go, the station that is there is seen.
    c.channels.release(1);
    c.line.link->setHeld(1, false);
    // The caller was connected at the simulator all along. On the freed channel its link now
    // counts as an incoming contact, without a new call from either side.
    QVERIFY(c.line.run([&] { return c.channels.state(1) == State::Connected; }));
}

void TestPacketChannels::channelsKeptApart()
{
    Channels c;
    // Kept by channel number, so bytes that stray to some other channel add a key of their own and
    // show up in the check of the keys at the end.
    QMap<int, QByteArray> packet;
    QByteArray pactor;
    connect(&c.channels, &PacketChannels::data, this,
            [&](int channel, const QByteArray& bytes) { packet[channel] += bytes; });
    connect(c.line.link.get(), &HostModeLink::pactorDataReceived, this,
            [&](const QByteArray& bytes) { pactor += bytes; });
    c.line.link->sendPactorCommand("C DL1ABC");
    const int first = c.channels.connectStation("DB0ABC", {}, 2);
    const int second = c.channels.connectStation("DB0XYZ", {}, 2);
    // For PACTOR it is enough that the command has reached the line; both packet contacts must be
    // up before text is sent on them.
    QVERIFY(c.line.run([&] {
        return c.line.sim.received().find("C DL1ABC") != std::string::npos &&
               c.channels.state(first) == State::Connected && c.channels.state(second) == State::Connected;
    }));
    // sendData goes to the PACTOR channel, while send names its packet channel. The three texts
    // differ, so a mix-up shows in the compares.
    c.line.link->sendData("on PACTOR\r");
    c.channels.send(first, "to the first\r");
    c.channels.send(second, "to the second\r");
    // The lengths are those of the three texts with their carriage returns: 10, 13 and 14 bytes.
    // The wait lets more through, and the exact compares after it then catch any excess.
    QVERIFY(c.line.run(
        [&] { return pactor.size() >= 10 && packet.value(first).size() >= 13 && packet.value(second).size() >= 14; }));
    QCOMPARE(pactor, QByteArray("on PACTOR\r"));
    QCOMPARE(packet.value(first), QByteArray("to the first\r"));
    QCOMPARE(packet.value(second), QByteArray("to the second\r"));
    // QMap gives its keys in ascending order, which matches first and second because the lower
    // free channel is handed out first.
    QCOMPARE(packet.keys(), (QList<int>{first, second}));
    // PACTOR has carried traffic on its channel, 4 by default, and that must not make it look like
    // a packet contact.
    QVERIFY(!c.channels.inUse(4));
}

// Makes a core application without a GUI, enough for the event loop that the port and the link's
// signals need.
QTEST_GUILESS_MAIN(TestPacketChannels)
#include "tst_packetchannels.moc"

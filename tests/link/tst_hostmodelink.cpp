// SPDX-License-Identifier: GPL-3.0-or-later
// Host mode on a real port: the port driver on the simulator's pseudo-terminal, the host-mode link
// on a clock of the test's. Into host mode from terminal mode, data both ways, the channels kept
// apart, the idle poll, a PTC that does not answer, and JHOST0 back to terminal mode.
#include "hostline.h"
#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostmodelink.h"
#include "platform/commportdriver.h"

#include "ptcsim/simulator.h"

#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Nothing on the other channels unless a test asks for it.
ptcsim::Simulator::Options quiet()
{
    ptcsim::Simulator::Options options;
    options.hostChatter = false;
    return options;
}

// The simulator on its pseudo-terminal, the driver on the slave, and the link on the test's clock,
// with the simulator's own speed on air.
struct Line : TestSupport::HostLine
{
    explicit Line(ptcsim::Simulator::Options options = quiet()) : HostLine(std::move(options)) {}
};

} // namespace

class TestHostModeLink : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheForcedPoll();
    void idleOnlyPolls();
    void dataBothWaysOnThePactorChannel();
    void everyChannelToItsOwnSignal();
    void repeatsUnansweredFramesAndGivesUp();
    void leavesForTerminalMode();
    void portLost();
    void resumesAfterThePortCameBack();
};

void TestHostModeLink::startsWithTheForcedPoll()
{
    Line line;
    QVERIFY(line.opened);
    line.link->enter();
    line.settle();
    // ESC JHOST4 CR, then the channel list's poll with the force bit (C1: command, force, counter).
    QCOMPARE(bytes(line.sim.takeReceived()).toHex(' '),
             (QByteArrayLiteral("\x1bJHOST4\r") + QByteArray::fromHex("AAAAFFC10047F15F")).toHex(' '));
    QVERIFY(line.link->isRunning());
    QVERIFY(!line.link->master().frameOut());
}

void TestHostModeLink::idleOnlyPolls()
{
    Line line;
    line.link->enter();
    line.settle();
    line.sim.clearReceived();
    // Idle, the one timer is set to the next poll of the channel list, and waking up sends that
    // poll and nothing else.
    for (int round = 0; round < 3; ++round) {
        const qint64 polled = line.clock;
        QCOMPARE(line.link->wakeUpAt(), polled + HostMaster::IdlePollMs);
        line.clock = line.link->wakeUpAt();
        line.link->wakeUp();
        line.settle();
        const QList<HostFrame> frames = TestSupport::hostFramesIn(line.sim.takeReceived());
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().channel, HostChannel::Pending);
        QCOMPARE(frames.first().info, QByteArrayLiteral("G"));
    }
    // Woken early, it sends nothing and keeps its time.
    const qint64 next = line.link->wakeUpAt();
    line.clock = next - 1;
    line.link->wakeUp();
    line.settle();
    QVERIFY(line.sim.takeReceived().empty());
    QCOMPARE(line.link->wakeUpAt(), next);
}

void TestHostModeLink::dataBothWaysOnThePactorChannel()
{
    ptcsim::Simulator::Options options = quiet();
    options.cps = 50000; // on air at once, near enough
    Line line(options);
    QSignalSpy links(line.link.get(), &HostModeLink::pactorLinkMessage);
    QSignalSpy otherData(line.link.get(), &HostModeLink::channelDataReceived);
    QSignalSpy otherLinks(line.link.get(), &HostModeLink::channelLinkMessage);
    QSignalSpy status(line.link.get(), &HostModeLink::statusReceived);
    QByteArray received;
    connect(line.link.get(), &HostModeLink::pactorDataReceived, this,
            [&received](const QByteArray& data) { received += data; });

    line.link->enter();
    line.link->sendPactorCommand("C DL1ABC");
    QVERIFY(line.run([&] { return !links.isEmpty(); }));
    QCOMPARE(links.first().at(0).toByteArray(), QByteArrayLiteral("CONNECTED to DL1ABC"));

    // Every byte value, the frame's own header and stuffing bytes and a long run among them, in
    // more than one frame.
    QByteArray sent;
    for (int i = 0; i < 256; ++i)
        sent.append(char(i));
    sent += QByteArray(300, char(0xAA));
    for (int i = 0; i < 2000; ++i)
        sent.append(char(QRandomGenerator::global()->bounded(256)));
    line.link->sendData(sent);
    QVERIFY(line.run([&] { return received.size() >= sent.size(); }));
    QCOMPARE(received.toHex(), sent.toHex());
    QCOMPARE(bytes(line.sim.received()).count(QByteArrayLiteral("\x1bJHOST4\r")), 1);
    QVERIFY(otherData.isEmpty());
    QVERIFY(otherLinks.isEmpty());
    // The link's state came on the status channel: connected, PACTOR-3.
    QVERIFY(!status.isEmpty());
    const QByteArray last = status.last().at(0).toByteArray();
    QCOMPARE(last.size(), 4);
    QCOMPARE(int(last.at(1)), 3);
}

void TestHostModeLink::everyChannelToItsOwnSignal()
{
    // The simulator as it runs for an operator: monitor lines now and then, beside a PACTOR contact
    // and a packet contact.
    ptcsim::Simulator::Options options;
    options.cps = 50000;
    Line line(options);
    QByteArray pactor;
    QByteArray pactorLinks;
    QMap<int, QByteArray> other;
    QByteArray monitor;
    connect(line.link.get(), &HostModeLink::pactorDataReceived, this, [&](const QByteArray& b) { pactor += b; });
    connect(line.link.get(), &HostModeLink::pactorLinkMessage, this,
            [&](const QByteArray& b) { pactorLinks += b + '|'; });
    connect(line.link.get(), &HostModeLink::channelDataReceived, this,
            [&](int channel, const QByteArray& b) { other[channel] += b; });
    connect(line.link.get(), &HostModeLink::channelLinkMessage, this,
            [&](int channel, const QByteArray& b) { other[channel] += b + '|'; });
    connect(line.link.get(), &HostModeLink::monitorReceived, this,
            [&](quint8 code, const QByteArray& b) { monitor += QByteArray::number(code) + ':' + b + '|'; });

    line.link->enter();
    line.link->sendPactorCommand("C DL1ABC");
    line.link->sendCommand(1, "C 2:DB0ABC DB0XYZ");
    QVERIFY(line.run([&] { return !pactorLinks.isEmpty() && other.contains(1); }));
    line.link->sendData("pactor text\r");
    line.link->sendInfo(1, "packet text\r");
    QVERIFY(line.run([&] { return monitor.contains("6:"); }, 40000));
    QVERIFY(line.run([&] { return pactor.size() >= 12 && other.value(1).size() > 30; }));

    QCOMPARE(pactorLinks, QByteArrayLiteral("CONNECTED to DL1ABC|"));
    QCOMPARE(pactor, QByteArrayLiteral("pactor text\r"));
    QCOMPARE(other.keys(), QList<int>{1});
    QCOMPARE(other.value(1), QByteArrayLiteral("CONNECTED to DB0ABC via DB0XYZ|packet text\r"));
    QVERIFY2(monitor.startsWith("5:fm DL2SIM to CQ via DB0SIM ctl UI^ pid F0|6:Beacon 1 of DL2SIM\r|"),
             monitor.constData());
}

void TestHostModeLink::repeatsUnansweredFramesAndGivesUp()
{
    // A PTC that answers nothing at all.
    ptcsim::Simulator::Options options = quiet();
    options.model = ptcsim::Model::Silent;
    Line line(options);
    QSignalSpy stopped(line.link.get(), &HostModeLink::stoppedAnswering);
    line.link->enter();
    line.settle();
    line.sim.clearReceived();
    const QByteArray poll = QByteArray::fromHex("AAAAFFC10047F15F");
    // The frame's time on the line (at the port's speed) and then the reaction time.
    const qint64 onLine = (poll.size() * 1000 + 959) / 960;
    QCOMPARE(line.link->wakeUpAt(), onLine + HostMaster::ReactionTimeoutMs);
    line.clock = line.link->wakeUpAt();
    line.link->wakeUp();
    line.settle();
    // The same frame again, counter and all.
    QCOMPARE(bytes(line.sim.takeReceived()).toHex(' '), poll.toHex(' '));
    QCOMPARE(line.link->master().repeats(), 1);

    QVERIFY(line.run([&] { return !stopped.isEmpty(); }, HostMaster::SilenceLimitMs + 1000));
    QCOMPARE(line.clock, qint64(HostMaster::SilenceLimitMs));
    QVERIFY(!line.link->isRunning());
    QCOMPARE(line.link->wakeUpAt(), qint64(-1));
}

void TestHostModeLink::leavesForTerminalMode()
{
    Line line;
    QSignalSpy left(line.link.get(), &HostModeLink::left);
    QByteArray terminal;
    connect(line.link.get(), &HostModeLink::terminalBytes, this,
            [&terminal](const QByteArray& data) { terminal += data; });
    line.link->enter();
    line.settle();
    line.link->leave();
    QVERIFY(line.run([&] { return !left.isEmpty(); }));
    // Into host mode, the forced poll, and JHOST0 with the counter turned: byte for byte.
    QCOMPARE(bytes(line.sim.received()).toHex(' '),
             (QByteArrayLiteral("\x1bJHOST4\r") + QByteArray::fromHex("AAAAFFC10047F15F") +
              QByteArray::fromHex("AAAA0001054A484F535430FB3D"))
                 .toHex(' '));
    const QList<HostFrame> frames = TestSupport::hostFramesIn(line.sim.received());
    QVERIFY(!frames.isEmpty());
    // JHOST0 as a command frame on the monitor channel, and nothing after it.
    QCOMPARE(frames.last().channel, HostChannel::Monitor);
    QCOMPARE(frames.last().code & 0x3F, int(HostCode::Command));
    QCOMPARE(frames.last().info, QByteArrayLiteral("JHOST0"));
    QVERIFY(bytes(line.sim.received()).endsWith(hostFrameBytes(frames.last(), HostDirection::ToPtc)));
    QVERIFY(!line.link->isRunning());
    QCOMPARE(line.link->wakeUpAt(), qint64(-1));

    // The terminal mode's prompt after the reaction is the terminal mode's, whether it came in the
    // reaction's read or after it.
    line.sim.settle();
    while (line.driver.PortWaiting() > 0) {
        quint16 count = 0;
        terminal += line.driver.PortRead(count);
    }
    QVERIFY2(terminal.contains("cmd: "), terminal.toHex(' ').constData());
    QVERIFY(!terminal.contains(char(0xAA)));

    // The port is the terminal mode's again: a command line gets its answer.
    QVERIFY(line.driver.PortSend(QByteArrayLiteral("MYC\r")));
    line.sim.settle();
    QByteArray answer;
    while (line.driver.PortWaiting() > 0) {
        quint16 count = 0;
        answer += line.driver.PortRead(count);
    }
    QVERIFY2(answer.contains("Mycall:"), answer.constData());
    // The link wrote nothing of its own after JHOST0's reaction.
    QVERIFY(bytes(line.sim.received()).endsWith(QByteArrayLiteral("MYC\r")));
}

void TestHostModeLink::portLost()
{
    Line line;
    QSignalSpy lost(line.link.get(), &HostModeLink::portLost);
    line.link->enter();
    line.settle();
    line.sim.closeMaster();
    QVERIFY(line.run([&] { return !lost.isEmpty(); }));
    QVERIFY(!line.link->isRunning());
    QCOMPARE(line.link->wakeUpAt(), qint64(-1));
    QCOMPARE(lost.size(), 1);
}

void TestHostModeLink::resumesAfterThePortCameBack()
{
    Line line;
    QSignalSpy lost(line.link.get(), &HostModeLink::portLost);
    line.link->enter();
    line.link->sendPactorCommand("C DL1ABC");
    line.settle();
    line.sim.vanish();
    QVERIFY(line.run([&] { return !lost.isEmpty(); }));

    // The PTC kept its host mode meanwhile: on the new line the master polls again, without a
    // JHOST4, and the PTC answers the forced poll whatever counter it saw last.
    const std::string path = line.sim.comeBack();
    QVERIFY(!path.empty());
    line.driver.setDevicePath(QString::fromStdString(path));
    QVERIFY(line.driver.PortConnect());
    line.sim.clearReceived();
    QSignalSpy links(line.link.get(), &HostModeLink::pactorLinkMessage);
    line.link->resume();
    QVERIFY(line.link->isRunning());
    QVERIFY(line.run([&] { return !links.isEmpty(); }));
    QCOMPARE(links.first().at(0).toByteArray(), QByteArrayLiteral("CONNECTED to DL1ABC"));
    const QByteArray sent = bytes(line.sim.received());
    QVERIFY(sent.startsWith(QByteArray::fromHex("AAAAFFC10047F15F")));
    QVERIFY(!sent.contains("JHOST"));
    QCOMPARE(line.link->master().repeats(), 0);
}

QTEST_MAIN(TestHostModeLink)
#include "tst_hostmodelink.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The serial link on its own, without a window: the real driver on a pseudo-terminal whose master
// end the test plays as the PTC. Waking on readiness, the poll's schedule, the flow control both
// ways, the send queue that never blocks, the stall, the line counter and the port's loss.
#include "link/ptclink.h"
#include "../support/testpty.h"
#include "platform/commportdriver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace {

using Pty = TestPty;

struct Fixture
{
    Pty pty;
    PtcLink link;
    bool paused = false;
    QByteArray received;

    Fixture()
    {
        link.driver().setDevicePath(pty.path);
        link.setPausedQuery([this] { return paused; });
        QObject::connect(&link, &PtcLink::blockRead, [this](const QByteArray& block) { received += block; });
    }
    bool open() { return link.PortConnect(); }
    // The link is idle: no timer, waiting for the port's readiness.
    bool idle() const { return !link.PollActive() && link.ReadinessWatched(); }
};

QByteArray bigText(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    for (qsizetype i = 0; text.size() < size; ++i)
        text += "line " + QByteArray::number(i) + " of a long text\r";
    text.truncate(size);
    return text;
}

} // namespace

class TestPtcLink : public QObject
{
    Q_OBJECT

private slots:
    void idleLinkWakesOnReadinessAndReadsEveryByteInOrder();
    void betweenWritesNothingTicks();
    void aStreamIsReadOnceAFrame();
    void pausedDisplayHoldsThePtcBackWithoutABusyLoop();
    void pausedWithNothingWaitingLeavesItToReadiness();
    void ptcFlowControlIsTrackedPerBlock_data();
    void ptcFlowControlIsTrackedPerBlock();
    void sendingNeverBlocksAndKeepsTheOrder();
    void portThatTakesNothingIsGivenUpAndReported();
    void ptcXoffIsNoStall();
    void drainWaitsForThePortAndGivesUp();
    void lineCounterAddsTheBreak();
    void fileSendingKeepsThePollTicking();
    void lostPortIsToldOnceAndNothingMoreGoesOut();
};

void TestPtcLink::idleLinkWakesOnReadinessAndReadsEveryByteInOrder()
{
    Fixture f;
    QVERIFY(f.open());
    QVERIFY(f.idle());
    QSignalSpy counts(&f.link, &PtcLink::waitingCounted);

    QByteArray sent;
    for (int i = 0; i < 20; ++i) {
        const QByteArray piece = "piece " + QByteArray::number(i) + '\r';
        sent += piece;
        f.pty.write(piece);
        QTRY_COMPARE(f.received, sent);
        // Read down: the count told last is the empty queue, and the poll has gone back to sleep.
        QTRY_VERIFY(f.idle());
        QCOMPARE(counts.last().first().toInt(), 0);
    }
    // One wake-up per piece and the tick that finds the queue read down, not a tick per millisecond.
    QVERIFY2(counts.size() <= 20 * 3, qPrintable(QString::number(counts.size())));
    QCOMPARE(f.pty.readAll(100), QByteArray());
}

void TestPtcLink::betweenWritesNothingTicks()
{
    Fixture f;
    QVERIFY(f.open());
    QSignalSpy ticks(&f.link, &PtcLink::ticked);
    QSignalSpy counts(&f.link, &PtcLink::waitingCounted);
    for (int i = 0; i < 5; ++i) {
        f.pty.write("abc");
        QTRY_COMPARE(f.received.size(), 3 * (i + 1));
        QTRY_VERIFY(f.idle());
        // One wake-up: the read, and the count after it that finds the queue empty; then quiet.
        const qsizetype ticksAfterRead = ticks.size();
        const qsizetype countsAfterRead = counts.size();
        QCOMPARE(counts.last().first().toInt(), 0);
        QTest::qWait(30);
        QCOMPARE(ticks.size(), ticksAfterRead);
        QCOMPARE(counts.size(), countsAfterRead);
        QVERIFY(f.idle());
    }
    QVERIFY2(ticks.size() <= 5 * 2, qPrintable(QString::number(ticks.size())));
}

void TestPtcLink::aStreamIsReadOnceAFrame()
{
    Fixture f;
    QVERIFY(f.open());
    QSignalSpy ticks(&f.link, &PtcLink::ticked);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> readAt;
    QObject::connect(&f.link, &PtcLink::blockRead, [&] { readAt << clock.elapsed(); });

    // A byte after a quiet spell is read at once; the next ones wait out the pace, then come in one block.
    QVERIFY(f.idle());
    f.pty.write("a");
    QTRY_COMPARE(f.received, QByteArray("a"));
    QVERIFY(f.link.ReadPaced());
    QVERIFY(!f.link.ReadinessWatched());
    QVERIFY(!f.link.PollActive());
    f.pty.write("b");
    QTest::qWait(2);
    f.pty.write("c");
    QTRY_COMPARE(f.received, QByteArray("abc"));
    QCOMPARE(readAt.size(), 2);
    QCOMPARE(ticks.size(), 2);
    // A frame's pace between the two reads (the timer may fire a millisecond early).
    QVERIFY2(readAt[1] - readAt[0] >= PtcLink::DefaultReadPaceMs - 1, qPrintable(QString::number(readAt[1] - readAt[0])));
    // Quiet again: readiness is watched once the pace is over, and no tick runs for nothing.
    QTRY_VERIFY(f.idle());
    QTest::qWait(PtcLink::DefaultReadPaceMs * 2);
    QCOMPARE(ticks.size(), 2);
    QVERIFY(f.idle());

    // A tick that reads a whole block or more is no steady stream of a serial line: no pause after it.
    const QByteArray burst(TCommPortDriver::ReadBlockSize + 500, 'z');
    f.pty.write(burst);
    QTRY_COMPARE(f.received.size(), 3 + burst.size());
    QTRY_VERIFY(!f.link.PollActive());
    QVERIFY(!f.link.ReadPaced());
    QVERIFY(f.link.ReadinessWatched());
    QCOMPARE(f.pty.readAll(100), QByteArray("\x13\x11")); // held back while more than 1000 bytes waited

    // Without a pace every arrival is read at once.
    f.link.setReadPace(0);
    f.pty.write("d");
    QTRY_COMPARE(f.received.right(1), QByteArray("d"));
    QVERIFY(f.idle());
}

void TestPtcLink::pausedDisplayHoldsThePtcBackWithoutABusyLoop()
{
    Fixture f;
    QVERIFY(f.open());
    f.paused = true;
    QSignalSpy ticks(&f.link, &PtcLink::ticked);
    f.pty.write(QByteArray(1500, 'x'));
    QCOMPARE(f.pty.readAll(), QByteArray("\x13"));
    QVERIFY(f.link.XoffSent());
    QVERIFY(f.link.PollActive());
    QCOMPARE(f.link.PollInterval(), int(PtcLink::PausedPollIntervalMs));
    QVERIFY(!f.link.ReadinessWatched());
    QVERIFY(f.received.isEmpty());

    // Paused for a while: slow ticks only, nothing read, no second XOFF.
    ticks.clear();
    QTest::qWait(200);
    QVERIFY2(ticks.size() <= 200 / PtcLink::PausedPollIntervalMs + 2, qPrintable(QString::number(ticks.size())));
    QVERIFY(f.received.isEmpty());

    f.paused = false;
    f.link.Reschedule();
    QTRY_COMPARE(f.received.size(), 1500);
    QCOMPARE(f.pty.readAll(), QByteArray("\x11"));
    QVERIFY(!f.link.XoffSent());
    QTRY_VERIFY(f.idle());
}

void TestPtcLink::pausedWithNothingWaitingLeavesItToReadiness()
{
    Fixture f;
    QVERIFY(f.open());
    f.paused = true;
    f.link.Reschedule();
    QVERIFY(f.idle());
    // A byte wakes it; still paused, it is not read, and only the slow ticks look at the count.
    f.pty.write("a");
    QTRY_VERIFY(f.link.PollActive());
    QCOMPARE(f.link.PollInterval(), int(PtcLink::PausedPollIntervalMs));
    QTest::qWait(50);
    QVERIFY(f.received.isEmpty());
    f.paused = false;
    QTRY_COMPARE(f.received, QByteArray("a"));
    QTRY_VERIFY(f.idle());
}

void TestPtcLink::ptcFlowControlIsTrackedPerBlock_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("ptcXoff");
    QTest::addColumn<QList<bool>>("told");
    QTest::addRow("XOFF") << QByteArray("ab\x13") << true << QList<bool>{true};
    QTest::addRow("XON after XOFF") << QByteArray("\x13" "ab\x11") << false << QList<bool>{true, false};
    QTest::addRow("XOFF after XON: XON wins") << QByteArray("\x11" "ab\x13") << false << QList<bool>{true, false};
    QTest::addRow("neither") << QByteArray("ab") << false << QList<bool>{};
}

void TestPtcLink::ptcFlowControlIsTrackedPerBlock()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, ptcXoff);
    QFETCH(QList<bool>, told);

    Fixture f;
    QVERIFY(f.open());
    QList<bool> seen;
    QObject::connect(&f.link, &PtcLink::ptcFlowControl, [&](bool xoff) { seen << xoff; });
    f.pty.write(block);
    QTRY_COMPARE(f.received, block);
    QCOMPARE(f.link.PtcXoff(), ptcXoff);
    QCOMPARE(seen, told);
}

void TestPtcLink::sendingNeverBlocksAndKeepsTheOrder()
{
    Fixture f;
    QVERIFY(f.open());
    QSignalSpy written(&f.link, &PtcLink::allWritten);
    // Far more than the pseudo-terminal holds while nobody reads its master end.
    const QByteArray text = bigText(1 << 20);
    QElapsedTimer took;
    took.start();
    f.link.Send(text.left(700 * 1024));
    f.link.Send(text.mid(700 * 1024));
    QVERIFY2(took.elapsed() < 500, qPrintable(QString::number(took.elapsed())));
    QVERIFY(f.link.QueuedBytes() > 0);

    // The PTC reads: the rest follows as the port takes it, nothing lost, nothing reordered.
    QByteArray got;
    QElapsedTimer reading;
    reading.start();
    while (got.size() < text.size() && reading.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        got += f.pty.readAll(5);
    }
    QCOMPARE(got.size(), text.size());
    QVERIFY(got == text);
    QTRY_COMPARE(written.size(), 1);
    QCOMPARE(f.link.QueuedBytes(), 0);
}

void TestPtcLink::portThatTakesNothingIsGivenUpAndReported()
{
    Fixture f;
    QVERIFY(f.open());
    f.link.setStallTimeout(200);
    QSignalSpy stalled(&f.link, &PtcLink::sendStalled);
    const QByteArray text = bigText(1 << 20);
    f.link.Send(text);
    QVERIFY(f.link.QueuedBytes() > 0);
    QVERIFY(stalled.wait(2000));
    QCOMPARE(stalled.size(), 1);
    QCOMPARE(f.link.QueuedBytes(), 0);
    // Every byte is either on the line, in order, or counted in the report.
    const qsizetype notSent = stalled.first().first().value<qsizetype>();
    const QByteArray onTheLine = f.pty.readAll();
    QCOMPARE(onTheLine.size() + notSent, text.size());
    QVERIFY(onTheLine == text.left(onTheLine.size()));
}

void TestPtcLink::ptcXoffIsNoStall()
{
    Fixture f;
    QVERIFY(f.open());
    f.link.setStallTimeout(100);
    f.pty.write("\x13");
    QTRY_VERIFY(f.link.PtcXoff());
    QSignalSpy stalled(&f.link, &PtcLink::sendStalled);
    f.link.Send(bigText(1 << 20));
    QVERIFY(f.link.QueuedBytes() > 0);
    QTest::qWait(300);
    QCOMPARE(stalled.size(), 0);
    // From the XON on the port is timed again.
    f.pty.write("\x11");
    QVERIFY(stalled.wait(2000));
}

void TestPtcLink::drainWaitsForThePortAndGivesUp()
{
    Fixture f;
    QVERIFY(f.open());
    f.link.setStallTimeout(200);
    QSignalSpy stalled(&f.link, &PtcLink::sendStalled);
    f.link.Send(bigText(1 << 20));
    QElapsedTimer took;
    took.start();
    QVERIFY(!f.link.Drain());
    QVERIFY(took.elapsed() >= 150);
    QCOMPARE(stalled.size(), 1);
    QCOMPARE(f.link.QueuedBytes(), 0);

    // With the far end reading, the drain returns once the port has taken everything.
    f.pty.readAll(100);
    f.link.Send(QByteArray(8000, 'y'));
    std::thread reader([&] {
        QByteArray got;
        QElapsedTimer reading;
        reading.start();
        while (got.size() < 8000 && reading.elapsed() < 5000) {
            pollfd p{f.pty.master, POLLIN, 0};
            ::poll(&p, 1, 100);
            got += f.pty.readNow();
        }
    });
    QVERIFY(f.link.Drain());
    reader.join();
    QCOMPARE(stalled.size(), 1);
}

void TestPtcLink::lineCounterAddsTheBreak()
{
    Fixture f;
    QVERIFY(f.open());
    f.link.setLineLengths(60, 70);
    QSignalSpy broken(&f.link, &PtcLink::lineBroken);
    f.link.Send(QByteArray(100, 'a'));
    QCOMPARE(f.pty.readAll(), QByteArray(71, 'a') + '\r' + QByteArray(29, 'a'));
    QCOMPARE(broken.size(), 1);
    QCOMPARE(f.link.TxLineCount(), quint8(29));
    f.link.Send("\r");
    QCOMPARE(f.link.TxLineCount(), quint8(0));
    f.pty.readAll(100);
}

void TestPtcLink::fileSendingKeepsThePollTicking()
{
    Fixture f;
    QVERIFY(f.open());
    QVERIFY(f.idle());
    QSignalSpy ticks(&f.link, &PtcLink::ticked);
    f.link.BeginFileSending();
    QVERIFY(f.link.PollActive());
    QCOMPARE(f.link.PollInterval(), int(PtcLink::PollIntervalMs));
    QTRY_VERIFY(ticks.size() >= 5);
    f.link.EndFileSending();
    QVERIFY(f.idle());
}

void TestPtcLink::lostPortIsToldOnceAndNothingMoreGoesOut()
{
    Fixture f;
    QVERIFY(f.open());
    QSignalSpy lost(&f.link, &PtcLink::portLost);
    f.pty.closeMaster();
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY(!f.link.isOpen());
    QCOMPARE(f.link.driver().fd(), -1);
    QVERIFY(!f.link.PollActive());
    QVERIFY(!f.link.ReadinessWatched());
    f.link.Send("after\r");
    QCOMPARE(f.link.QueuedBytes(), 0);
    QCOMPARE(f.link.PortWaiting(), 0);
    QTest::qWait(50);
    QCOMPARE(lost.size(), 1);
}

QTEST_GUILESS_MAIN(TestPtcLink)
#include "tst_ptclink.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/beep.h"
#include "platform/sleep.h"

#include <QTest>

// The seams for the blocking waits and the beep: a test replaces them, and the real ones come back.
class TestSleepAndBeep : public QObject
{
    Q_OBJECT

private slots:
    void recorderRecordsAndReturnsAtOnce();
    void recorderRunsTheExtraAction();
    void recordersNest();
    void handlerIsRestored();
    void realSleepOfZeroReturns();
    void beepsAreCounted();
};

void TestSleepAndBeep::recorderRecordsAndReturnsAtOnce()
{
    SleepRecorder sleeps;
    // An hour of waits that must not be slept.
    for (int i = 0; i < 18; ++i)
        Sleep(200000);
    Sleep(1);
    Sleep(0);
    QCOMPARE(sleeps.durations().size(), 20);
    QCOMPARE(sleeps.durations().first(), 200000);
    QCOMPARE(sleeps.durations().at(18), 1);
    QCOMPARE(sleeps.total(), qint64(18) * 200000 + 1);
    sleeps.clear();
    QVERIFY(sleeps.durations().isEmpty());
}

void TestSleepAndBeep::recorderRunsTheExtraAction()
{
    QList<int> seen;
    SleepRecorder sleeps([&](int ms) { seen.append(ms * 10); });
    Sleep(200);
    Sleep(1);
    QCOMPARE(seen, (QList<int>{2000, 10}));
    QCOMPARE(sleeps.durations(), (QList<int>{200, 1}));
}

void TestSleepAndBeep::recordersNest()
{
    SleepRecorder outer;
    Sleep(5);
    {
        SleepRecorder inner;
        Sleep(7);
        QCOMPARE(inner.durations(), QList<int>{7});
    }
    Sleep(9);
    QCOMPARE(outer.durations(), (QList<int>{5, 9}));
}

void TestSleepAndBeep::handlerIsRestored()
{
    QList<int> seen;
    SleepHandler before = setSleepHandler([&](int ms) { seen.append(ms); });
    QVERIFY(!before); // the real sleep is the empty handler
    {
        SleepRecorder sleeps;
        Sleep(3);
    }
    Sleep(4);
    QCOMPARE(seen, QList<int>{4});
    SleepHandler mine = setSleepHandler(std::move(before));
    QVERIFY(bool(mine));
}

void TestSleepAndBeep::realSleepOfZeroReturns()
{
    Sleep(0);
    Sleep(-5);
}

void TestSleepAndBeep::beepsAreCounted()
{
    {
        BeepCounter beeps;
        Beep();
        Beep();
        QCOMPARE(beeps.count(), 2);
        beeps.reset();
        Beep();
        QCOMPARE(beeps.count(), 1);
    }
    // Without a widget application the real beep has nothing to do and must not crash.
    Beep();
}

QTEST_GUILESS_MAIN(TestSleepAndBeep)
#include "tst_sleep.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The waits between the tries to get a lost port back: a device every second, a network port with
// a back-off that doubles up to a longest wait.
#include "link/portreconnector.h"

#include <QSignalSpy>
#include <QTest>

class TestPortBackoff : public QObject
{
    Q_OBJECT

private slots:
    void waitsBetweenTries_data();
    void waitsBetweenTries();
    void aNewLossStartsTheWaitsAgain();
};

void TestPortBackoff::waitsBetweenTries_data()
{
    QTest::addColumn<bool>("backoff");
    QTest::addColumn<QList<int>>("waits");
    // In tenths of the real waits: 1, 2, 4, 8, 16 and then 30 s.
    QTest::newRow("network") << true << QList<int>{10, 20, 40, 80, 160, 300, 300, 300};
    QTest::newRow("device") << false << QList<int>{10, 10, 10, 10, 10, 10, 10, 10};
}

void TestPortBackoff::waitsBetweenTries()
{
    QFETCH(bool, backoff);
    QFETCH(QList<int>, waits);
    QList<int> seen;
    PortReconnector* self = nullptr;
    PortReconnector reconnector([&] {
        seen << self->nextInterval();
        return seen.size() > waits.size();
    });
    self = &reconnector;
    reconnector.setBackoff(backoff);
    reconnector.setFirstInterval(10);
    QSignalSpy back(&reconnector, &PortReconnector::portBack);
    reconnector.portLost();
    QVERIFY(back.wait(20000));
    seen.removeLast();
    QCOMPARE(seen, waits);
    QVERIFY(!reconnector.isTrying());
}

void TestPortBackoff::aNewLossStartsTheWaitsAgain()
{
    int tries = 0;
    PortReconnector reconnector([&] { return ++tries % 4 == 0; });
    reconnector.setBackoff(true);
    reconnector.setFirstInterval(5);
    QSignalSpy back(&reconnector, &PortReconnector::portBack);
    reconnector.portLost();
    QVERIFY(back.wait(10000));
    reconnector.portLost();
    QCOMPARE(reconnector.nextInterval(), 5);
    QVERIFY(back.wait(10000));
    QCOMPARE(tries, 8);
}

QTEST_GUILESS_MAIN(TestPortBackoff)
#include "tst_portbackoff.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/modeltest.h"

#include <QTest>

// Checks how ApplyModelTest reads a reply text and turns it into a model type, a BIOS mode flag
// and a result with matched and startTimers. The type and the flag are changed in place, so each
// row gives their values before and after the call. Many rows put two markers in one reply to pin
// down which one wins.
class TestModelTest : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

void TestModelTest::rules_data()
{
    // Values in a row follow this column order. For the Plus row: type 0 and BIOS off before, type
    // 2 and BIOS off after, matched, timers not started.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("typeBefore");
    QTest::addColumn<bool>("biosBefore");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<bool>("biosAfter");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<bool>("startTimers");

    QTest::addRow("Z80 marker") << QByteArray("Zelko PTC V2.1") << 0 << false << 1 << false << true << false;
    QTest::addRow("Plus") << QByteArray("PTC Plus v1.5") << 0 << false << 2 << false << true << false;
    QTest::addRow("Plus beats PTC-IIpro") << QByteArray("Plus PTC-IIpro") << 0 << false << 2 << false << true << false;
    // Systemtest sets BIOS mode and leaves the type alone, so Plus does not get to turn 0 into 2.
    QTest::addRow("Plus loses to Systemtest")
        << QByteArray("Plus Systemtest") << 0 << false << 0 << true << true << false;
    QTest::addRow("Plus loses to Z80 marker") << QByteArray("Plus Zelko") << 0 << false << 1 << false << true << false;
    QTest::addRow("PTC-IIe") << QByteArray("PTC-IIe V3") << 0 << false << 3 << false << true << false;
    QTest::addRow("PTC-IIe beats PTC-IIpro")
        << QByteArray("PTC-IIpro PTC-IIe") << 0 << false << 3 << false << true << false;
    // The one matched reply here that also asks for the timers; the other rows that do so match
    // nothing.
    QTest::addRow("PTC-II") << QByteArray("PTC-II v3.3\r") << 0 << false << 4 << false << true << true;
    // This text also contains PTC-II, so the longer marker has to override it: type 5 rather than
    // 4.
    QTest::addRow("PTC-IIpro") << QByteArray("PTC-IIpro v3.3") << 0 << false << 5 << false << true << false;
    QTest::addRow("PTC-II and PTC-IIpro")
        << QByteArray("PTC-II ... PTC-IIpro") << 0 << false << 5 << false << true << false;
    QTest::addRow("Systemtest keeps the model") << QByteArray("Systemtest") << 4 << false << 4 << true << true << false;
    QTest::addRow("case matters") << QByteArray("ptc-iipro plus zelko systemtest") << 2 << false << 2 << false << false
                                  << true;
    QTest::addRow("nothing matches") << QByteArray("cmd: ") << 3 << false << 3 << false << false << true;
    QTest::addRow("empty reply") << QByteArray() << 5 << true << 5 << true << false << true;
    QTest::addRow("BIOS mode is never cleared") << QByteArray("PTC-IIpro") << 0 << true << 5 << true << true << false;
    // The explicit length of 10 keeps the bytes after the NUL; without it the array would end at
    // "PTC-".
    QTest::addRow("marker split by NUL") << QByteArray("PTC-\0IIpro", 10) << 1 << false << 1 << false << false << true;
}

void TestModelTest::rules()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, typeBefore);
    QFETCH(bool, biosBefore);
    quint8 ptcType = static_cast<quint8>(typeBefore);
    bool biosMode = biosBefore;

    const ModelTestResult result = ApplyModelTest(reply, ptcType, biosMode);

    QTEST(int(ptcType), "typeAfter");
    QTEST(biosMode, "biosAfter");
    QTEST(result.matched, "matched");
    QTEST(result.startTimers, "startTimers");
}

QTEST_GUILESS_MAIN(TestModelTest)
#include "tst_modeltest.moc"

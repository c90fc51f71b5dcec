// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bytetobits.h"

#include <QTest>

// Feeds a table of numbers to ByteToBits as quint16 and compares what it returns with exact
// eight-character strings. Qt Test runs bits() once for each row that bits_data() adds, so a new
// case needs only a new row.
class TestByteToBits : public QObject
{
    Q_OBJECT

private slots:
    void bits_data();
    void bits();
};

void TestByteToBits::bits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bits");

    QTest::addRow("0 still gives eight digits") << 0 << QByteArray("00000000");
    QTest::addRow("1") << 1 << QByteArray("00000001");
    QTest::addRow("5") << 5 << QByteArray("00000101");
    QTest::addRow("0x0B") << 0x0B << QByteArray("00001011");
    QTest::addRow("128") << 128 << QByteArray("10000000");
    QTest::addRow("0xA5") << 0xA5 << QByteArray("10100101");
    QTest::addRow("255") << 255 << QByteArray("11111111");
    QTest::addRow("256 keeps the top eight digits") << 256 << QByteArray("10000000");
    QTest::addRow("257") << 257 << QByteArray("10000000");
    QTest::addRow("0x1FE") << 0x1FE << QByteArray("11111111");
    // 0x2AB is 1010101011 in binary, ten digits without leading zeros; the first eight, 10101010,
    // are expected and the last two, 11, are dropped.
    QTest::addRow("0x2AB") << 0x2AB << QByteArray("10101010");
    QTest::addRow("65535") << 65535 << QByteArray("11111111");
    QTest::addRow("0x8000") << 0x8000 << QByteArray("10000000");
}

void TestByteToBits::bits()
{
    QFETCH(int, value);
    QFETCH(QByteArray, bits);
    QCOMPARE(ByteToBits(quint16(value)), bits);
}

QTEST_GUILESS_MAIN(TestByteToBits)
#include "tst_bytetobits.moc"

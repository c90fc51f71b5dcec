// SPDX-License-Identifier: GPL-3.0-or-later
// The status channel's bytes as the status pane shows them: the PACTOR level, the speed level and the
// frequency offset, each left out where the PTC marks it as not valid.
#include "link/hostmode/hoststatus.h"

#include <QTest>

// Table-driven check of HostStatusText: text_data() fills a table pairing raw status bytes with
// the full expected text, and Qt Test then runs text() once per row. Qt finds the table by its
// name, the test's name plus "_data", so the two slots must be renamed together. The rows share no
// state, so a new case needs only a new row.
class TestHostStatus : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

void TestHostStatus::text_data()
{
    // Column names and types must match the QFETCH lines in text(), which look them up at run
    // time.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("text");

    // Byte 1 is the status byte, which this pane does not show.
    QTest::addRow("PACTOR-3, speed level 4, 12 Hz low")
        << QByteArray::fromHex("A70304F4") << QStringLiteral("PACTOR 3  SL 4  -12 Hz");
    // The fourth byte is read as signed: 0x07 gives +7, while 0xF4 is 244 - 256 = -12.
    QTest::addRow("offset above") << QByteArray::fromHex("A7010107") << QStringLiteral("PACTOR 1  SL 1  +7 Hz");
    QTest::addRow("offset nil") << QByteArray::fromHex("A7020300") << QStringLiteral("PACTOR 2  SL 3  0 Hz");
    QTest::addRow("highest offset") << QByteArray::fromHex("A702037F") << QStringLiteral("PACTOR 2  SL 3  +127 Hz");
    QTest::addRow("lowest valid offset") << QByteArray::fromHex("A7020381")
                                         << QStringLiteral("PACTOR 2  SL 3  -127 Hz");
    QTest::addRow("offset -128 is not valid") << QByteArray::fromHex("A7030480") << QStringLiteral("PACTOR 3  SL 4");
    QTest::addRow("no link: level 0, no speed level") << QByteArray::fromHex("E7000080") << QStringLiteral("");
    QTest::addRow("no link, an offset heard") << QByteArray::fromHex("E70000FE") << QStringLiteral("-2 Hz");
    QTest::addRow("PACTOR-4, speed level 10")
        << QByteArray::fromHex("A7040A00") << QStringLiteral("PACTOR 4  SL 10  0 Hz");
    // The limit depends on the level: PACTOR 1 shows 1 but not 2, PACTOR 2 shows 3 but not 4.
    // Offset 0x80 keeps the third part out of these rows.
    QTest::addRow("speed level above PACTOR-1's") << QByteArray::fromHex("A7010280") << QStringLiteral("PACTOR 1");
    QTest::addRow("speed level above PACTOR-2's") << QByteArray::fromHex("A7020480") << QStringLiteral("PACTOR 2");
    QTest::addRow("speed level above PACTOR-3's") << QByteArray::fromHex("A7030680") << QStringLiteral("PACTOR 3");
    QTest::addRow("speed level above PACTOR-4's") << QByteArray::fromHex("A7040B80") << QStringLiteral("PACTOR 4");
    QTest::addRow("level above 4: neither it nor its speed level")
        << QByteArray::fromHex("A7050105") << QStringLiteral("+5 Hz");
    // Short input drops only the parts whose bytes are absent.
    QTest::addRow("status byte alone") << QByteArray::fromHex("A7") << QStringLiteral("");
    QTest::addRow("two bytes") << QByteArray::fromHex("A703") << QStringLiteral("PACTOR 3");
    QTest::addRow("three bytes") << QByteArray::fromHex("A70302") << QStringLiteral("PACTOR 3  SL 2");
    QTest::addRow("nothing") << QByteArray() << QStringLiteral("");
    QTest::addRow("a longer status: the bytes behind the fourth are not read")
        << QByteArray::fromHex("A70304F4FF") << QStringLiteral("PACTOR 3  SL 4  -12 Hz");
}

void TestHostStatus::text()
{
    QFETCH(QByteArray, status);
    QFETCH(QString, text);
    // The whole string is compared, so the double space between parts counts too.
    QCOMPARE(HostStatusText(status), text);
}

QTEST_GUILESS_MAIN(TestHostStatus)
#include "tst_hoststatus.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portnames.h"

#include <QTest>

// Checks portNumberFromName and devicePathForPort against tables of names. Each slot ending in
// _data fills the columns, and QTest runs the slot without that ending once per row, where QFETCH
// reads the columns back by name and type. The tables expect COM1 to COM9 to give the numbers 1 to
// 9 and, without a mapping, the devices /dev/ttyS0 to /dev/ttyS8. A name outside that range has no
// number, yet it may still be mapped to a device or be taken as the device itself.
class TestPortNames : public QObject
{
    Q_OBJECT

private slots:
    void portNumber_data();
    void portNumber();
    void devicePath_data();
    void devicePath();
};

void TestPortNames::portNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addRow("COM1") << QStringLiteral("COM1") << 1;
    QTest::addRow("COM4") << QStringLiteral("COM4") << 4;
    QTest::addRow("COM7 from the settings file") << QStringLiteral("COM7") << 7;
    QTest::addRow("COM9") << QStringLiteral("COM9") << 9;
    QTest::addRow("lower case") << QStringLiteral("com3") << 3;
    QTest::addRow("blanks around") << QStringLiteral(" COM2 ") << 2;
    // COM0 ends in a digit but still gives -1, the answer for a name without a port number,
    // because the numbers start at 1.
    QTest::addRow("COM0 has no device") << QStringLiteral("COM0") << -1;
    QTest::addRow("letter as fourth character") << QStringLiteral("COMX") << -1;
    // The whole name has to fit, not just its first four characters: stopping after the fourth
    // would read COM10 as port 1.
    QTest::addRow("two digits") << QStringLiteral("COM10") << -1;
    QTest::addRow("too short") << QStringLiteral("COM") << -1;
    QTest::addRow("empty") << QString() << -1;
    QTest::addRow("device path") << QStringLiteral("/dev/ttyUSB0") << -1;
    QTest::addRow("other prefix") << QStringLiteral("LPT1") << -1;
    // U+0663 is the Arabic-Indic digit three. QChar::isDigit() accepts it and digitValue() makes
    // it 3, so a check built on those would answer 3 instead of -1.
    QTest::addRow("non-ASCII digit") << QStringLiteral("COM\u0663") << -1;
}

void TestPortNames::portNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(portNumberFromName(name), number);
}

void TestPortNames::devicePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("devices"); // key, value, key, value ...
    QTest::addColumn<QString>("path");
    const QStringList none;
    QTest::addRow("COM1 without mapping") << QStringLiteral("COM1") << none << QStringLiteral("/dev/ttyS0");
    QTest::addRow("COM4 without mapping") << QStringLiteral("COM4") << none << QStringLiteral("/dev/ttyS3");
    QTest::addRow("COM9 without mapping") << QStringLiteral("COM9") << none << QStringLiteral("/dev/ttyS8");
    QTest::addRow("mapped") << QStringLiteral("COM1")
                            << QStringList{QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")}
                            << QStringLiteral("/dev/ttyUSB0");
    // QHash compares its keys with case, so a plain lookup of COM2 would miss the key com2 and
    // fall back to /dev/ttyS1.
    QTest::addRow("mapping key in other case")
        << QStringLiteral("COM2") << QStringList{QStringLiteral("com2"), QStringLiteral("/dev/pts/7")}
        << QStringLiteral("/dev/pts/7");
    QTest::addRow("port name in other case")
        << QStringLiteral("Com2") << QStringList{QStringLiteral("COM2"), QStringLiteral("/dev/pts/7")}
        << QStringLiteral("/dev/pts/7");
    QTest::addRow("mapping of another port is not used")
        << QStringLiteral("COM3") << QStringList{QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")}
        << QStringLiteral("/dev/ttyS2");
    // A value of blanks only counts as no mapping, so COM1 gets its default device and not a blank
    // path.
    QTest::addRow("empty mapping is ignored")
        << QStringLiteral("COM1") << QStringList{QStringLiteral("COM1"), QStringLiteral("  ")}
        << QStringLiteral("/dev/ttyS0");
    QTest::addRow("blanks around the mapped path")
        << QStringLiteral("COM1") << QStringList{QStringLiteral("COM1"), QStringLiteral(" /dev/ttyACM0 ")}
        << QStringLiteral("/dev/ttyACM0");
    QTest::addRow("a path is the device") << QStringLiteral("/dev/ttyUSB0") << none << QStringLiteral("/dev/ttyUSB0");
    QTest::addRow("a path with mappings present") << QStringLiteral("/dev/serial/by-id/usb-PTC")
                                                  << QStringList{QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")}
                                                  << QStringLiteral("/dev/serial/by-id/usb-PTC");
    // COM10 has no port number, so the mapping must be looked up by name before the number is
    // asked for.
    QTest::addRow("COM10 is a name that may be mapped")
        << QStringLiteral("COM10") << QStringList{QStringLiteral("COM10"), QStringLiteral("/dev/ttyUSB9")}
        << QStringLiteral("/dev/ttyUSB9");
    QTest::addRow("COM0 is taken as given") << QStringLiteral("COM0") << none << QStringLiteral("COM0");
}

void TestPortNames::devicePath()
{
    QFETCH(QString, name);
    QFETCH(QStringList, devices);
    QFETCH(QString, path);
    QHash<QString, QString> section;
    // Pairs up the flat list: entries 0 and 1 make the first mapping, 2 and 3 the next. The test
    // on i + 1 keeps the loop from reading past an odd last entry, and an empty list leaves the
    // section empty.
    for (qsizetype i = 0; i + 1 < devices.size(); i += 2)
        section.insert(devices.at(i), devices.at(i + 1));
    QCOMPARE(devicePathForPort(name, section), path);
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Port texts that name a PTC on the network, and those that do not.
#include "platform/networkport.h"

#include <QTest>

// Checks how a port text is sorted into raw TCP, RFC 2217 or no network address at all, and what
// is reported when the host or port is unusable. parse_data() lists the texts with the expected
// parts, and parse() runs each row through parseNetworkAddress(). The declaration lets Qt Test
// carry the kind in a table column and fetch it again.
Q_DECLARE_METATYPE(NetworkAddress::Kind)

class TestNetworkAddress : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestNetworkAddress::parse_data()
{
    using Kind = NetworkAddress::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("problem"); // a part of the problem's text; empty: none

    QTest::newRow("raw") << "tcp://ptc.example:3001" << Kind::RawTcp << "ptc.example" << 3001 << "";
    QTest::newRow("telnet") << "rfc2217://192.168.1.20:2000" << Kind::Rfc2217 << "192.168.1.20" << 2000 << "";
    QTest::newRow("scheme in capitals, blanks around") << "  TCP://shack:4001 " << Kind::RawTcp << "shack" << 4001
                                                       << "";
    QTest::newRow("slash at the end") << "tcp://shack:4001/" << Kind::RawTcp << "shack" << 4001 << "";
    // The brackets keep the colons of the address apart from the one before the port, and are not
    // part of the host.
    QTest::newRow("IPv6") << "rfc2217://[::1]:3002" << Kind::Rfc2217 << "::1" << 3002 << "";
    // For rows of kind None the host, port and problem columns are fillers: parse() returns before
    // it looks at them.
    QTest::newRow("device") << "/dev/ttyUSB0" << Kind::None << "" << 0 << "";
    QTest::newRow("COM name") << "COM1" << Kind::None << "" << 0 << "";
    QTest::newRow("other scheme") << "telnet://shack:23" << Kind::None << "" << 0 << "";
    // A bad port leaves the kind and host as recognised, so the text still counts as a network
    // address, with a problem. The port column is not compared in rows that expect a problem.
    QTest::newRow("no port") << "tcp://shack" << Kind::RawTcp << "shack" << 0 << "from 1 to 65535";
    QTest::newRow("port 0") << "tcp://shack:0" << Kind::RawTcp << "shack" << 0 << "from 1 to 65535";
    // One more than 65535, the largest number a 16-bit port can hold; cut to 16 bits it would turn
    // into 0.
    QTest::newRow("port too big") << "tcp://shack:65536" << Kind::RawTcp << "shack" << 0 << "from 1 to 65535";
    QTest::newRow("port not a number") << "tcp://shack:ser" << Kind::RawTcp << "shack" << 0 << "from 1 to 65535";
    QTest::newRow("no host") << "tcp://:3001" << Kind::RawTcp << "" << 0 << "no host named";
    QTest::newRow("nothing after the scheme") << "rfc2217://" << Kind::Rfc2217 << "" << 0 << "no host named";
    // The slash comes before the colon, so the host part is "shack/ptc". It is kept in the host
    // field but reported as no host.
    QTest::newRow("a path") << "tcp://shack/ptc:3001" << Kind::RawTcp << "shack/ptc" << 0 << "no host named";
}

void TestNetworkAddress::parse()
{
    QFETCH(QString, text);
    QFETCH(NetworkAddress::Kind, kind);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, problem);
    const NetworkAddress address = parseNetworkAddress(text);
    QCOMPARE(address.kind, kind);
    QCOMPARE(address.isNetwork(), kind != NetworkAddress::Kind::None);
    if (kind == NetworkAddress::Kind::None)
        return;
    QCOMPARE(address.host, host);
    if (problem.isEmpty()) {
        // The second argument prints the unexpected problem text if the check fails.
        QVERIFY2(address.problem.isEmpty(), qPrintable(address.problem));
        QCOMPARE(int(address.port), port);
    } else {
        QVERIFY2(address.problem.contains(problem), qPrintable(address.problem));
        // The problem names what was typed.
        QVERIFY(address.problem.startsWith(text.trimmed()));
    }
}

QTEST_GUILESS_MAIN(TestNetworkAddress)
#include "tst_networkaddress.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting to a PTC's network port in the background: a listening port, a refused one, a name
// that does not resolve, and the socket's settings for noticing a dead peer.
#include "platform/networkport.h"

#include <QSignalSpy>
#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A loopback socket; listening (backlog 1) or only bound, so that nobody answers on its port.
struct LoopbackPort
{
    // Owned by this object and closed in the destructor.
    int fd = -1;
    // In host byte order; stays 0 if binding fails, which a test can check before it connects.
    quint16 port = 0;

    explicit LoopbackPort(bool listening)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is still 0, which asks the system for any free one.
        // getsockname() then writes the number chosen into the same structure, so tests running
        // side by side do not compete for a fixed port.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        if (listening)
            ::listen(fd, 1);
    }
    ~LoopbackPort() { ::close(fd); }
};

int option(int fd, int level, int name)
{
    // Stays -1 if the option cannot be read, so a failed call does not pass for a setting of 0 or
    // 1.
    int value = -1;
    socklen_t length = sizeof value;
    ::getsockopt(fd, level, name, &value, &length);
    return value;
}
} // namespace

// Each test has its own connector and a spy on each of its two signals, connected and failed. An
// attempt must end in just one of them, and the spies' wait() runs the event loop in which the
// result arrives.
class TestNetworkConnector : public QObject
{
    Q_OBJECT

private slots:
    void connectsToAListeningPort();
    void failures_data();
    void failures();
    void cancelledAttemptTellsNothing();
};

void TestNetworkConnector::connectsToAListeningPort()
{
    LoopbackPort server(true);
    QVERIFY(server.port != 0);
    NetworkConnector connector;
    // The spies are attached before start(), so that no signal can be missed.
    QSignalSpy connected(&connector, &NetworkConnector::connected);
    QSignalSpy failed(&connector, &NetworkConnector::failed);
    connector.start(QStringLiteral("localhost"), server.port);
    QVERIFY(connector.isBusy());
    QVERIFY(connected.wait(10000));
    QVERIFY(failed.isEmpty());
    QVERIFY(!connector.isBusy());
    const int fd = connector.takeSocket();
    QVERIFY(fd >= 0);
    // The socket is handed over once: from here the test owns the descriptor and has to close it,
    // and the connector has none left to give.
    QCOMPARE(connector.takeSocket(), -1);

    tuneForPtcLink(fd);
    QCOMPARE(option(fd, IPPROTO_TCP, TCP_NODELAY), 1);
    QCOMPARE(option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    // A silent peer is given up within 10 s, idle (keepalive) or with bytes unanswered.
    const int idleSeconds = option(fd, IPPROTO_TCP, TCP_KEEPIDLE) +
                            option(fd, IPPROTO_TCP, TCP_KEEPINTVL) * option(fd, IPPROTO_TCP, TCP_KEEPCNT);
    // Time until an idle dead peer is noticed: the wait before the first probe plus the interval
    // times the number of probes. For example 4 s, then 3 probes 1 s apart, makes 7 s and would
    // pass.
    QVERIFY2(idleSeconds < 10, qPrintable(QString::number(idleSeconds)));
    // This timeout is in milliseconds, hence 10000 for 10 s. 0 would mean the system's own, far
    // longer limit, so it must be set.
    QVERIFY(option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT) > 0);
    QVERIFY(option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT) < 10000);
    ::close(fd);
}

void TestNetworkConnector::failures_data()
{
    QTest::addColumn<bool>("refusedPort");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << true << QStringLiteral("127.0.0.1") << QStringLiteral("Connection refused");
    // The top-level name "invalid" is reserved and never resolves. The expected reason stops after
    // the colon because the resolver's own wording follows and differs between systems.
    QTest::newRow("no such name") << false << QStringLiteral("no-such-host.invalid")
                                  << QStringLiteral("no-such-host.invalid does not resolve: ");
}

void TestNetworkConnector::failures()
{
    QFETCH(bool, refusedPort);
    QFETCH(QString, host);
    QFETCH(QString, reason);
    // Bound but not listening: the system refuses connections to this port, and no other program
    // can take it while the object lives.
    LoopbackPort bound(false);
    NetworkConnector connector;
    QSignalSpy connected(&connector, &NetworkConnector::connected);
    QSignalSpy failed(&connector, &NetworkConnector::failed);
    // With a name that does not resolve the port is never used, so any number will do.
    connector.start(host, refusedPort ? bound.port : 3001);
    QVERIFY(failed.wait(10000));
    QVERIFY2(failed.at(0).at(0).toString().startsWith(reason), qPrintable(failed.at(0).at(0).toString()));
    QVERIFY(connected.isEmpty());
    QVERIFY(!connector.isBusy());
    QCOMPARE(connector.takeSocket(), -1);
}

void TestNetworkConnector::cancelledAttemptTellsNothing()
{
    LoopbackPort server(true);
    NetworkConnector connector;
    QSignalSpy connected(&connector, &NetworkConnector::connected);
    QSignalSpy failed(&connector, &NetworkConnector::failed);
    connector.start(QStringLiteral("localhost"), server.port);
    // Cancelled before the event loop has run again, so a result of this attempt could only turn
    // up later, during the second one.
    connector.cancel();
    QVERIFY(!connector.isBusy());
    // A second attempt after it is told as usual; nothing comes of the first.
    connector.start(QStringLiteral("127.0.0.1"), server.port);
    QVERIFY(connected.wait(10000));
    // Gives a late signal of the cancelled attempt the chance to arrive before the signals are
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(connected.size(), 1);
    QVERIFY(failed.isEmpty());
    ::close(connector.takeSocket());
}

QTEST_GUILESS_MAIN(TestNetworkConnector)
#include "tst_networkconnector.moc"

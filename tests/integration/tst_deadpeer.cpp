// SPDX-License-Identifier: GPL-3.0-or-later
// A network port whose far end goes silent without closing anything: the host switched off, the
// cable pulled, a router gone. Nothing tells the program; it has to find out by itself. The test
// runs in a network namespace of its own (tests/integration/private-network.sh), where switching
// its loopback off makes the far end vanish for this process alone.
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "ser2netserver.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace TestSupport;

namespace {

// A dead peer is "PORT LOST" within this.
constexpr int LostWithin = 10000;
// What the event loop may come late on a machine shared with other tests.
constexpr int Slack = 2000;
// After the network is back: the next retry of the back-off, which began a second after the loss.
constexpr int BackWithin = 8000;

bool setLoopback(bool up)
{
    return QProcess::execute(QStringLiteral("ip"),
                             {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                              up ? QStringLiteral("up") : QStringLiteral("down")}) == 0;
}

QString receiveText(Terminal& terminal)
{
    return terminal.window().ReceiveWindow()->toPlainText();
}

} // namespace

class TestDeadPeer : public QObject
{
    Q_OBJECT

private slots:
    void silentFarEndIsLostAndFoundAgain();
};

void TestDeadPeer::silentFarEndIsLostAndFoundAgain()
{
    if (qEnvironmentVariable("VARNEK_PRIVATE_NETWORK") != QStringLiteral("1"))
        QSKIP("needs a network namespace of its own (root and unshare; see private-network.sh)");
    if (Ser2NetServer::program().isEmpty())
        QSKIP("ser2net is not installed (scripts/install-deps.sh installs it)");

    std::unique_ptr<Ser2NetServer> server;
    Terminal::Options options;
    options.realWaits = true;
    options.portFor = [&server](const QString& slave) {
        server = std::make_unique<Ser2NetServer>(slave);
        return server->start() ? server->address() : QString();
    };
    Terminal terminal(options);
    QVERIFY2(server && server->error().isEmpty(), server ? qPrintable(server->error()) : "no server");
    TestSupport::Window& w = terminal.window();
    QTRY_VERIFY(w.Link()->isOpen());
    terminal.settle();
    terminal.takeSent();

    // Neither end closes anything; the packets just stop arriving.
    QElapsedTimer silent;
    silent.start();
    QVERIFY(setLoopback(false));
    QTRY_COMPARE_WITH_TIMEOUT(w.Pane1()->text(), QStringLiteral("PORT LOST"), LostWithin + Slack);
    const qint64 lostAfter = silent.elapsed();
    qInfo("the silent far end was found lost after %lld ms", lostAfter);
    QVERIFY(!w.Link()->isOpen());
    QVERIFY(receiveText(terminal).contains(QStringLiteral("has gone away")));

    QVERIFY(setLoopback(true));
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->isOpen(), BackWithin);
    QTRY_VERIFY(receiveText(terminal).contains(QStringLiteral("Port back")));
    // The PTC may still hold its link: no start-up of Varnek's own.
    terminal.settle();
    QCOMPARE(terminal.takeSent(), QByteArray());
    w.linkControl().ZendNaarPtc(QByteArrayLiteral("again\r"));
    QByteArray again;
    QTRY_VERIFY((again += terminal.takeSentSoFar(), again.endsWith("again\r")));
    QCOMPARE(again, QByteArray("again\r"));
}

QTEST_MAIN(TestDeadPeer)
#include "tst_deadpeer.moc"

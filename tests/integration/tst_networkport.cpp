// SPDX-License-Identifier: GPL-3.0-or-later
// A PTC served on the network by Debian's ser2net on loopback: the same bytes as on a direct line,
// every byte value both ways, the server going away and coming back, and addresses that do not
// work at start.
#include "../modes/whenmodal.h"
#include "link/linkcontrol.h"
#include "modes/modecommands.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "platform/linespeed.h"
#include "platform/operatordialogs.h"
#include "ser2netserver.h"
#include "testpty.h"
#include "testsupport.h"
#include "ui/comportdialog.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// The program notices a server that has gone within this (a dead peer is found by the keepalive
// in about nine seconds; a killed server closes its connections at once).
constexpr int LostWithin = 10000;
// The first retry comes a second after the loss, the next two seconds later.
constexpr int BackWithin = 8000;

// QSKIP returns from the function it stands in, so this belongs straight in a test function, ahead
// of anything that needs the server. In a helper it would leave only the helper, and the test
// would go on. The do/while (false) makes it one statement that takes its semicolon.
#define SKIP_WITHOUT_SER2NET()                                                                                         \
    do {                                                                                                               \
        if (Ser2NetServer::program().isEmpty())                                                                        \
            QSKIP("ser2net is not installed (scripts/install-deps.sh installs it)");                                   \
    } while (false)

QByteArray sentUntil(Terminal& terminal, const QByteArray& tail);

// A real link to PA9SIM through the simulated PTC; sent is what went out for it.
void linkUp(Terminal& terminal, QByteArray& sent)
{
    // The literal is in two pieces because a hex escape takes every hex digit that follows it:
    // written as one, the C of the command would be read as part of \x1b.
    terminal.window().linkControl().ZendNaarPtc(QByteArrayLiteral("\x1b"
                                                                  "C PA9SIM\r"));
    // The simulated time runs on once the command is there, which takes the hop's time.
    sent = sentUntil(terminal, QByteArrayLiteral("PA9SIM\r"));
    terminal.ptc().advance(4 * 1250);
    terminal.settle();
    // These macros return from linkUp() only, not from the test that called it. That is why
    // callers ask QTest::currentTestFailed() afterwards.
    QTRY_VERIFY(terminal.window().linkStatus().connected());
    QCOMPARE(terminal.window().linkStatus().hisCall(), QByteArray("PA9SIM"));
}

// What the simulator received until it ends with tail (or the bound is over).
QByteArray sentUntil(Terminal& terminal, const QByteArray& tail)
{
    // The tail has to be the last thing that goes out. If more bytes come in the same batch behind
    // it, endsWith() does not match and the loop runs to its ten seconds. Running out of time is
    // no failure here: what has come so far is returned, and the caller's comparison shows it.
    QByteArray sent;
    QElapsedTimer waited;
    waited.start();
    while (!sent.endsWith(tail) && waited.elapsed() < 10000) {
        // This loop holds the test's thread, so the events of the window and its link are handled
        // only by this call, for at most 20 ms a turn.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sent += terminal.takeSentSoFar();
    }
    return sent;
}

// What went out in each stage is kept apart, so that a difference between the direct line and the
// network shows which stage it came from.
struct Session
{
    QByteArray startup;
    QByteArray connect;
    QByteArray contact;
    QByteArray file;
};

// The start-up and a contact as the simulator receives them.
void runSession(Terminal& terminal, Session& session)
{
    // Each wait takes the bytes out of the simulator, so the stages must be fetched in the order
    // they are sent. Start-up bytes left behind here would turn up at the front of connect.
    session.startup = sentUntil(terminal, QByteArrayLiteral("RESET\r"));
    linkUp(terminal, session.connect);
    if (QTest::currentTestFailed())
        return;
    terminal.window().linkControl().ZendNaarPtc(QByteArrayLiteral("Hello from the network\r"));
    session.contact = sentUntil(terminal, QByteArrayLiteral("network\r"));

    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + QByteArray::number(i) + " of a file sent over the network\r\n";
    terminal.station().writeFile(QStringLiteral("net.txt"), text);
    terminal.window().transmitPath().SendFile(terminal.station().file(QStringLiteral("net.txt")));
    session.file = sentUntil(terminal, QByteArrayLiteral("line 40 of a file sent over the network\r"));
}

QString receiveText(Terminal& terminal)
{
    return terminal.window().ReceiveWindow()->toPlainText();
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the _data slot of the same name.
// Most of those slots pass on to everyByteValueBothWays_data(), which gives one run over raw TCP
// and one over RFC 2217. The tests of addresses that fail, of a silent listener and of addresses
// the dialog refuses do without ser2net and so are not skipped when it is absent.
class TestNetworkPort : public QObject
{
    Q_OBJECT

private slots:
    void startupAndContactAsOnADirectLine_data();
    void startupAndContactAsOnADirectLine();
    void everyByteValueBothWays_data();
    void everyByteValueBothWays();
    void pausedDisplayHoldsThePtcBack_data() { everyByteValueBothWays_data(); }
    void pausedDisplayHoldsThePtcBack();
    void countedOutsideATickIsStillRead_data() { everyByteValueBothWays_data(); }
    void countedOutsideATickIsStillRead();
    void farPortRunsAtTheSpeedAsked_data();
    void farPortRunsAtTheSpeedAsked();
    void serverKilledIsLostAndFoundAgainWithoutStartup_data() { everyByteValueBothWays_data(); }
    void serverKilledIsLostAndFoundAgainWithoutStartup();
    void addressThatDoesNotWorkAtStart_data();
    void addressThatDoesNotWorkAtStart();
    void serverDownAtStartIsStartedWhenItComes();
    void serverThatDoesNotAnswerTheSettingsIsNamed();
    void dialogTakesAnAddressOfItsOwn();
    void dialogRefusesAnAddressThatIsNone_data();
    void dialogRefusesAnAddressThatIsNone();
    void hostModeThroughTheServer_data() { everyByteValueBothWays_data(); }
    void hostModeThroughTheServer();
};

void TestNetworkPort::startupAndContactAsOnADirectLine_data()
{
    everyByteValueBothWays_data();
}

void TestNetworkPort::startupAndContactAsOnADirectLine()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, accepter);
    // The session on the direct line is the yardstick. Its terminal lives in a block of its own
    // and is gone before the one on the network is made; only the bytes in direct are kept.
    Session direct;
    {
        Terminal::Options options;
        options.realWaits = true;
        Terminal terminal(options);
        QVERIFY(terminal.created());
        runSession(terminal, direct);
        if (QTest::currentTestFailed())
            return;
    }
    // Two empty sessions would compare as equal, so the yardstick itself is checked first; the
    // start of direct.file is checked for the same reason further down.
    QVERIFY2(direct.startup.startsWith("\r\rVersion\r"), direct.startup.constData());

    // Declared before the terminal, so that it is destroyed after it: the server object is there
    // for as long as the program may be using its address.
    std::unique_ptr<Ser2NetServer> server;
    Terminal::Options options;
    // Both terminals get this option, so that the port is the one thing in which the two sessions
    // differ.
    options.realWaits = true;
    // Called while the Terminal is being constructed: it gets the path of the simulator's line,
    // puts a server on it and hands back the address the program is to open instead.
    options.portFor = [&server, accepter](const QString& slave) {
        server = std::make_unique<Ser2NetServer>(slave, Ser2NetServer::Accepter(accepter));
        return server->start() ? server->address() : QString();
    };
    Terminal terminal(options);
    // Checked before anything else about the terminal, so that a server that did not start is
    // reported with its own error. The test for null covers portFor never having been called.
    QVERIFY2(server && server->error().isEmpty(), server ? qPrintable(server->error()) : "no server");
    QVERIFY(terminal.created());
    QVERIFY(terminal.window().Link()->driver().isNetwork());
    Session network;
    runSession(terminal, network);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(network.startup, direct.startup);
    QCOMPARE(network.connect, direct.connect);
    QCOMPARE(network.contact, direct.contact);
    QVERIFY2(direct.file.startsWith("line 1 of a file"), direct.file.constData());
    QCOMPARE(network.file, direct.file);
    QVERIFY(terminal.window().Link()->isOpen());
    QVERIFY(!terminal.window().linkControl().portError());
    // The port pane shows where the PTC is, host first (its middle may give way to the width).
    QTRY_VERIFY2(terminal.window().Pane8()->text().startsWith(QStringLiteral("127.")) &&
                     terminal.window().Pane8()->text().endsWith(QStringLiteral(": 9600")),
                 qPrintable(terminal.window().Pane8()->text()));
    // No lock file names a network port.
    QVERIFY(QDir(terminal.lockFolder()).isEmpty());
}

void TestNetworkPort::everyByteValueBothWays_data()
{
    // The accepter travels as a plain int, and each test casts it back to Ser2NetServer::Accepter.
    // Several tests share these rows, so a row added here runs in all of them.
    QTest::addColumn<int>("accepter");
    QTest::newRow("raw TCP") << int(Ser2NetServer::Accepter::RawTcp);
    QTest::newRow("RFC 2217") << int(Ser2NetServer::Accepter::Rfc2217);
}

void TestNetworkPort::everyByteValueBothWays()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, accepter);
    TestPty pty;
    QVERIFY(pty.master >= 0);
    // Raw from the first byte: the server sets the line up only once a client is there.
    termios tio{};
    QCOMPARE(::tcgetattr(pty.slave, &tio), 0);
    ::cfmakeraw(&tio);
    QCOMPARE(::tcsetattr(pty.slave, TCSANOW, &tio), 0);
    Ser2NetServer server(pty.path, Ser2NetServer::Accepter(accepter));
    QVERIFY2(server.start(), qPrintable(server.error()));

    QByteArray bytes;
    // The block adds up to 666 bytes: 256 for each value once, 300 of 0xff, 100 for fifty pairs of
    // CR and NUL, and the last 10.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // 0xff starts a command in telnet, which RFC 2217 runs on, and has to be doubled when it is
    // data. These 300 travel as 600 there and must come out as 300 again; over raw TCP they go as
    // they are.
    bytes += QByteArray(300, '\xff');
    // Telnet writes a bare CR as CR NUL, so a reader that drops the NUL where it was data would
    // lose 50 bytes here. The length is given because a literal without it would end at the NUL.
    for (int i = 0; i < 50; ++i)
        bytes += QByteArray("\r\0", 2);
    // Data that looks like telnet commands: ff fd 00, for one, reads as a request about option 0
    // unless the ff was doubled. The length again keeps the NULs in.
    bytes += QByteArray("\xff\r\0\xff\xff\xfb\x01\xff\xfd\x00", 10);

    PtcLink link;
    link.driver().setDevicePath(server.address());
    // The spy is there before PortConnect(), so the signal cannot be missed however soon the
    // connection is made.
    QSignalSpy connected(&link, &PtcLink::portConnected);
    // False is no failure with a network address: the connection is still being made, as
    // isConnecting() says, and portConnected tells when it is there.
    QVERIFY(!link.PortConnect());
    QVERIFY(link.isConnecting());
    QVERIFY(connected.wait(10000));
    QVERIFY(link.isOpen());

    // To the PTC: written as the socket takes it.
    QVERIFY(link.driver().PortSend(bytes));
    QCOMPARE(pty.read(bytes.size()), bytes);

    // From the PTC: everything read, in order.
    QByteArray received;
    // The bytes may come in any number of blocks, cut anywhere, so they are joined and only the
    // whole is compared.
    connect(&link, &PtcLink::blockRead, this, [&received](const QByteArray& block) { received += block; });
    QVERIFY(pty.write(bytes));
    // The size is waited for first, as that is what grows; the contents are compared once, when
    // all should be in.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), bytes.size(), 10000);
    QCOMPARE(received, bytes);
    link.PortDisconnect();
}

void TestNetworkPort::pausedDisplayHoldsThePtcBack()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, accepter);
    TestPty pty;
    QVERIFY(pty.master >= 0);
    termios tio{};
    QCOMPARE(::tcgetattr(pty.slave, &tio), 0);
    ::cfmakeraw(&tio);
    QCOMPARE(::tcsetattr(pty.slave, TCSANOW, &tio), 0);
    Ser2NetServer server(pty.path, Ser2NetServer::Accepter(accepter));
    QVERIFY2(server.start(), qPrintable(server.error()));

    PtcLink link;
    bool paused = false;
    // The link asks this query for the state, so the test pauses it by changing the variable and
    // then calling Reschedule().
    link.setPausedQuery([&paused] { return paused; });
    QByteArray received;
    connect(&link, &PtcLink::blockRead, this, [&received](const QByteArray& block) { received += block; });
    link.driver().setDevicePath(server.address());
    QSignalSpy connected(&link, &PtcLink::portConnected);
    QVERIFY(!link.PortConnect());
    QVERIFY(connected.wait(10000));
    // The server has the line once a byte has gone through it.
    QVERIFY(link.driver().PortSend(QByteArrayLiteral("\r")));
    // Reading the CR also clears the way: the next byte read from the PTC's side has to be the
    // XOFF.
    QCOMPARE(pty.read(1), QByteArray("\r"));

    // Paused: nothing is read, and the PTC is told to hold once more than the threshold waits.
    paused = true;
    link.Reschedule();
    QVERIFY(pty.write(QByteArray(3000, 'x')));
    QTRY_VERIFY_WITH_TIMEOUT(link.XoffSent(), 10000);
    // 0x13 is XOFF, sent to the PTC as an ordinary byte through the server.
    QCOMPARE(pty.read(1), QByteArray("\x13"));
    // The waiting above ran the event loop with 3000 bytes on their way, so the link had its
    // chance to read them and did not.
    QVERIFY(received.isEmpty());

    // Going on: everything is read, in order, and the PTC may go on.
    paused = false;
    link.Reschedule();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3000, 10000);
    QCOMPARE(received, QByteArray(3000, 'x'));
    QTRY_VERIFY(!link.XoffSent());
    // 0x11 is XON, the counterpart of the 0x13 above.
    QCOMPARE(pty.read(1), QByteArray("\x11"));
    link.PortDisconnect();
}

void TestNetworkPort::countedOutsideATickIsStillRead()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, accepter);
    TestPty pty;
    QVERIFY(pty.master >= 0);
    termios tio{};
    QCOMPARE(::tcgetattr(pty.slave, &tio), 0);
    ::cfmakeraw(&tio);
    QCOMPARE(::tcsetattr(pty.slave, TCSANOW, &tio), 0);
    Ser2NetServer server(pty.path, Ser2NetServer::Accepter(accepter));
    QVERIFY2(server.start(), qPrintable(server.error()));
    PtcLink link;
    QByteArray received;
    connect(&link, &PtcLink::blockRead, this, [&received](const QByteArray& block) { received += block; });
    link.driver().setDevicePath(server.address());
    QSignalSpy connected(&link, &PtcLink::portConnected);
    QVERIFY(!link.PortConnect());
    QVERIFY(connected.wait(10000));
    QVERIFY(link.driver().PortSend(QByteArrayLiteral("\r")));
    QCOMPARE(pty.read(1), QByteArray("\r"));
    // The link must already be watching for readiness when the bytes arrive; otherwise the case
    // under test does not come about.
    QTRY_VERIFY(link.ReadinessWatched());

    // The bytes are counted before the event loop sees them (as a wait of the start-up or a file's
    // pass counts them): they are read all the same.
    QVERIFY(pty.write(QByteArrayLiteral("counted first")));
    // This wait must not run the event loop, so it sleeps and asks PortWaiting() itself. A QTRY
    // macro here would handle events, and the ordinary read could come before the count.
    QDeadlineTimer deadline(10000);
    while (link.PortWaiting() == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    // Only here does the event loop run again, and the bytes counted earlier have to come out
    // through blockRead.
    QTRY_COMPARE(received, QByteArray("counted first"));
    link.PortDisconnect();
}

void TestNetworkPort::farPortRunsAtTheSpeedAsked_data()
{
    QTest::addColumn<int>("speed");
    QTest::newRow("115200") << 115200;
    // 829440 is not among the speed constants of termios, so it takes a way of setting the line
    // that accepts any number.
    QTest::newRow("829440") << 829440;
}

void TestNetworkPort::farPortRunsAtTheSpeedAsked()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, speed);
    TestPty pty;
    QVERIFY(pty.master >= 0);
    // RFC 2217 only: a raw TCP connection has no means of telling the server a speed.
    Ser2NetServer server(pty.path, Ser2NetServer::Accepter::Rfc2217);
    QVERIFY2(server.start(), qPrintable(server.error()));

    PtcLink link;
    link.driver().setDevicePath(server.address());
    QVERIFY(link.driver().setComPortSpeed(speed));
    QSignalSpy connected(&link, &PtcLink::portConnected);
    // A setting the server refuses would be reported through this signal, so it is collected from
    // before the connection on.
    QSignalSpy notices(&link, &PtcLink::portNotice);
    QVERIFY(!link.PortConnect());
    QVERIFY(connected.wait(10000));
    // The settings come with the connection; the server applies them as they arrive.
    QTRY_COMPARE_WITH_TIMEOUT(LineSpeed::read(pty.slave), speed, 10000);
    termios tio{};
    QCOMPARE(::tcgetattr(pty.slave, &tio), 0);
    // All who have the terminal open share its settings, so the test reads through its own
    // descriptor what the server has set: 8 data bits, no parity, one stop bit (CSTOPB clear), and
    // neither hardware nor XON/XOFF flow control.
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(tio.c_iflag & (IXON | IXOFF), tcflag_t(0));
    // Every answer in (the driver reads them as it counts what waits), none a refusal.
    QTRY_VERIFY((link.PortWaiting(), !link.driver().awaitingSettings()));
    // No notice means that the loop does nothing. QFAIL returns at the first one and shows its
    // text.
    for (const QList<QVariant>& notice : notices)
        QFAIL(qPrintable(notice.at(0).toString()));
    link.PortDisconnect();
}

void TestNetworkPort::serverKilledIsLostAndFoundAgainWithoutStartup()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, accepter);
    std::unique_ptr<Ser2NetServer> server;
    Terminal::Options options;
    options.realWaits = true;
    options.portFor = [&server, accepter](const QString& slave) {
        server = std::make_unique<Ser2NetServer>(slave, Ser2NetServer::Accepter(accepter));
        return server->start() ? server->address() : QString();
    };
    Terminal terminal(options);
    QVERIFY2(server && server->error().isEmpty(), server ? qPrintable(server->error()) : "no server");
    TestSupport::Window& w = terminal.window();
    // The start-up has to be out completely before the server is killed, or its remains could be
    // taken for a second start-up after the return.
    sentUntil(terminal, QByteArrayLiteral("RESET\r"));
    QByteArray connectSent;
    linkUp(terminal, connectSent);
    if (QTest::currentTestFailed())
        return;
    // Empties what the simulator has received, so that the comparison with nothing further down
    // covers only the time from here on.
    terminal.takeSent();

    server->kill();
    QTRY_COMPARE_WITH_TIMEOUT(w.Pane1()->text(), QStringLiteral("PORT LOST"), LostWithin);
    QVERIFY(!w.Link()->isOpen());
    QVERIFY(receiveText(terminal).contains(QStringLiteral("has gone away")));
    // Nothing goes out while it is lost.
    w.linkControl().ZendNaarPtc(QByteArrayLiteral("not sent\r"));
    QVERIFY(receiveText(terminal).contains(QStringLiteral("The port is lost: nothing is being sent until it is back")));

    // The same server object is started again, because the program goes on trying the address it
    // was given at the start.
    QVERIFY2(server->start(), qPrintable(server->error()));
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->isOpen(), BackWithin);
    QTRY_VERIFY(receiveText(terminal).contains(QStringLiteral("Port back")));
    QVERIFY(!terminal.window().linkControl().portError());
    // The PTC may still hold the link: no start-up of Varnek's own.
    terminal.settle();
    // Nothing at all also means that the text typed while the port was lost was dropped, and not
    // kept to be sent on the return.
    QCOMPARE(terminal.takeSent(), QByteArray());
    // And the line works again.
    w.linkControl().ZendNaarPtc(QByteArrayLiteral("again\r"));
    QCOMPARE(sentUntil(terminal, QByteArrayLiteral("again\r")), QByteArray("again\r"));
}

void TestNetworkPort::addressThatDoesNotWorkAtStart_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");
    // The port is picked once and used for both the address and the expected text, so that the two
    // agree.
    const QString refused = QStringLiteral("tcp://127.0.0.1:%1").arg(Ser2NetServer::freePort());
    QTest::newRow("refused") << refused << refused + QStringLiteral(": Connection refused");
    // Names under .invalid are reserved and never resolve. The expected text stops after "resolve:
    // ", as the system's own wording follows there and may differ.
    QTest::newRow("unresolvable") << QStringLiteral("tcp://no-such-host.invalid:3001")
                                  << QStringLiteral("tcp://no-such-host.invalid:3001: no-such-host.invalid does not "
                                                    "resolve: ");
    QTest::newRow("no port") << QStringLiteral("tcp://127.0.0.1")
                             << QStringLiteral("tcp://127.0.0.1: the port must be a number from 1 to 65535");
}

void TestNetworkPort::addressThatDoesNotWorkAtStart()
{
    QFETCH(QString, port);
    QFETCH(QString, reason);
    Terminal::Options options;
    // The simulator's line is ignored, so nothing is connected to it. Bytes found there at the end
    // would mean that the program had fallen back on another port.
    options.portFor = [port](const QString&) { return port; };
    Terminal terminal(options);
    QVERIFY(terminal.created());
    QTRY_VERIFY_WITH_TIMEOUT(receiveText(terminal).startsWith(QStringLiteral("Serial Port not found !")), 10000);
    QTRY_VERIFY2(receiveText(terminal).contains(reason), qPrintable(receiveText(terminal)));
    QVERIFY(terminal.window().linkControl().portError());
    QTRY_COMPARE(terminal.window().Pane1()->text(), QStringLiteral("PORT LOST"));
    // Nothing was started on anything.
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestNetworkPort::serverDownAtStartIsStartedWhenItComes()
{
    SKIP_WITHOUT_SER2NET();
    std::unique_ptr<Ser2NetServer> server;
    Terminal::Options options;
    options.realWaits = true;
    options.portFor = [&server](const QString& slave) {
        // The server is made but not started: its address is already known, and a connection to it
        // is refused until start() is called below.
        server = std::make_unique<Ser2NetServer>(slave);
        return server->address();
    };
    Terminal terminal(options);
    QTRY_VERIFY_WITH_TIMEOUT(receiveText(terminal).contains(QStringLiteral("Connection refused")), 10000);
    QVERIFY(server->start());
    QTRY_VERIFY_WITH_TIMEOUT(terminal.window().Link()->isOpen(), BackWithin);
    // The first connection that succeeds is the start: the whole start-up goes out.
    const QByteArray sent = sentUntil(terminal, QByteArrayLiteral("RESET\r"));
    // Unlike after a loss, the port has never been open before, so here the start-up is expected
    // in full, from its first CR to RESET.
    QVERIFY2(sent.startsWith("\r\rVersion\r\x1bVersion\rMYC "), sent.constData());
    QVERIFY2(sent.endsWith("PTC 4\rRESET\r"), sent.constData());
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("LISTEN"));
}

void TestNetworkPort::serverThatDoesNotAnswerTheSettingsIsNamed()
{
    // A port that takes the connection and never says a word: no telnet, no answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0, which lets the system choose a free port at bind(); getsockname() then
    // tells which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // accept() is never called. The system completes the connection from the listen queue by
    // itself, so the program sees an open port on which no byte ever comes.
    QCOMPARE(::listen(listener, 1), 0);
    const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(ntohs(address.sin_port));

    Terminal::Options options;
    options.portFor = [port](const QString&) { return port; };
    Terminal terminal(options);
    // The port counts as open while the settings are still unanswered; the complaint about them
    // comes later.
    QTRY_VERIFY_WITH_TIMEOUT(terminal.window().Link()->isOpen(), 10000);
    const QString missing = port + QStringLiteral(": The port server did not answer the request for 9600 baud");
    QTRY_VERIFY_WITH_TIMEOUT(receiveText(terminal).contains(missing), 10000);
    // These are looked for without waiting, so they must be in the window by the time the line
    // about the speed is.
    for (const char* what : {"8 data bits", "no parity", "1 stop bit", "no flow control"})
        QVERIFY2(receiveText(terminal).contains(QString::fromLatin1(what)), what);
    // Servers that never answer about the modem lines are common: not worth a line.
    QVERIFY(!receiveText(terminal).contains(QStringLiteral("DTR")));
    QVERIFY(!receiveText(terminal).contains(QStringLiteral("RTS")));
    ::close(listener);
}

void TestNetworkPort::dialogTakesAnAddressOfItsOwn()
{
    SKIP_WITHOUT_SER2NET();
    std::unique_ptr<Ser2NetServer> server;
    Terminal::Options options;
    options.realWaits = true;
    // The server is started on the simulator's line, but its address is not handed back. The
    // program therefore starts on a direct line, as the check of isNetwork() below confirms, and
    // gets the address only through the dialog.
    options.portFor = [&server](const QString& slave) {
        server = std::make_unique<Ser2NetServer>(slave);
        server->start();
        return QString();
    };
    Terminal terminal(options);
    TestSupport::Window& w = terminal.window();
    QVERIFY2(server && server->error().isEmpty(), server ? qPrintable(server->error()) : "no server");
    // Takes away what the start-up sent, so that the later comparison can show that the change of
    // port sent nothing.
    terminal.takeSent();
    QVERIFY(!w.Link()->driver().isNetwork());

    // The simulator's line is now served by the server: the same PTC, reached over the network.
    const QString address = server->address();
    // checkedId() gives -1 when no button is checked, which is what typing an address must bring
    // about. The -2 lets a handler that never ran be told from that.
    int checkedWhenTyped = -2;
    // Set up before the menu action is triggered, as the dialog is worked from inside that call.
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        QVERIFY(dialog->NetwerkAdres->text().isEmpty());
        QVERIFY(dialog->PoortItems->checkedId() >= 0);
        QTest::keyClicks(dialog->NetwerkAdres, address);
        checkedWhenTyped = dialog->PoortItems->checkedId();
        dialog->PoortOkKnop->click();
    });
    terminal.action("MenuComPort")->trigger();
    QCOMPARE(checkedWhenTyped, -1);
    // value(0) gives an empty question when the list is empty, so the message can be built even
    // when nothing was asked.
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QVERIFY2(asked.isEmpty(), qPrintable(asked.value(0).text));
    QCOMPARE(terminal.window().linkControl().portName(), address.toUtf8());
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->isOpen(), 10000);
    QVERIFY(w.Link()->driver().isNetwork());
    // A port changed in the dialog runs no start-up; what is typed goes over the network.
    QCOMPARE(terminal.takeSent(), QByteArray());
    w.linkControl().ZendNaarPtc(QByteArrayLiteral("over the net\r"));
    QCOMPARE(sentUntil(terminal, QByteArrayLiteral("net\r")), QByteArray("over the net\r"));

    // Shown again in its own field the next time.
    QString shown;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        shown = dialog->NetwerkAdres->text();
        // The address must come back in its own field only and not also as the path of a device.
        QVERIFY(dialog->PoortPad->text().isEmpty());
        dialog->PoortCancelKnop->click();
    });
    terminal.action("MenuComPort")->trigger();
    QCOMPARE(shown, address);
}

void TestNetworkPort::dialogRefusesAnAddressThatIsNone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no port") << QStringLiteral("tcp://ptc.example") << QStringLiteral("from 1 to 65535");
    // 70000 is above 65535, the highest port number there is, so it is refused with the same words
    // as a missing port.
    QTest::newRow("port too big") << QStringLiteral("rfc2217://ptc.example:70000")
                                  << QStringLiteral("from 1 to 65535");
    QTest::newRow("no host") << QStringLiteral("tcp://:3001") << QStringLiteral("no host named");
    QTest::newRow("no scheme") << QStringLiteral("ptc.example:3001") << QStringLiteral("is not a network address");
}

void TestNetworkPort::dialogRefusesAnAddressThatIsNone()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    terminal.takeSent();
    // Kept to show afterwards that the refused address did not replace the port in use.
    const QByteArray before = terminal.window().linkControl().portName();
    bool stillOpen = false;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->NetwerkAdres, typed);
        dialog->PoortOkKnop->click();
        // Read straight after the click on OK, while the dialog should still be there. Cancel then
        // closes it, so that the menu action can return.
        stillOpen = dialog->isVisible();
        dialog->PoortCancelKnop->click();
    });
    terminal.action("MenuComPort")->trigger();
    QVERIFY(stillOpen);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    // Exactly one message: a refusal must be neither silent nor shown twice.
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.at(0).text.contains(message), qPrintable(asked.at(0).text));
    QCOMPARE(terminal.window().linkControl().portName(), before);
    QVERIFY(w.Link()->isOpen());
    QVERIFY(!w.Link()->driver().isNetwork());
}

void TestNetworkPort::hostModeThroughTheServer()
{
    SKIP_WITHOUT_SER2NET();
    QFETCH(int, accepter);
    std::unique_ptr<Ser2NetServer> server;
    Terminal::Options options;
    options.realWaits = true;
    // With this setting on, the program goes into host mode by itself after the start; the test
    // gives no command for it.
    options.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Host Mode", "ON");
    options.portFor = [&server, accepter](const QString& slave) {
        server = std::make_unique<Ser2NetServer>(slave, Ser2NetServer::Accepter(accepter));
        return server->start() ? server->address() : QString();
    };
    Terminal terminal(options);
    QVERIFY2(server && server->error().isEmpty(), server ? qPrintable(server->error()) : "no server");
    // Every poll of the channel list names channel 255, the byte a telnet link has to double.
    QTRY_VERIFY_WITH_TIMEOUT(terminal.window().linkControl().HostModeRunning() && terminal.ptc().inHostMode(),
                             10000);
    // 0xff is here in the text received as well, next to 0xaa. Both must show as the Latin-1
    // characters U+00FF and U+00AA, neither lost nor doubled.
    terminal.ptc().hostStationSays("\xff\xaa over the network\r");
    QTRY_VERIFY_WITH_TIMEOUT(receiveText(terminal).contains(QStringLiteral("\u00ff\u00aa over the network")), 10000);
    terminal.window().linkControl().ZendNaarPtc(QByteArrayLiteral("\xff\xaa back\r"));
    terminal.window().modeCommands().Sub_MenuHostModeOffClick();
    // It is the simulator that is asked, so the command to leave host mode has to have gone
    // through the server and been understood.
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.ptc().inHostMode(), 10000);
    QVERIFY(!terminal.window().linkControl().portError());
}

// With Qt Widgets in use this makes a main() with a QApplication, which the windows and dialogs
// need. The .moc file is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestNetworkPort)
#include "tst_networkport.moc"

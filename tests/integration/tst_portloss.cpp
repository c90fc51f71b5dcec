// SPDX-License-Identifier: GPL-3.0-or-later
// A port that goes away and comes back, through the whole program and the simulator's vanishing
// line: what the operator sees, what is (not) sent, and what happens on the return.
#include "app/colours.h"
#include "app/settings.h"
#include "files/receivelogcontrol.h"
#include "link/linkcontrol.h"
#include "link/portreconnector.h"
#include "link/ptclink.h"
#include "modes/modecommands.h"
#include "platform/commportdriver.h"
#include "platform/uucplock.h"
#include "files/receivelogcontrol.h"
#include "receive/receivelogwriter.h"
#include "receive/statusbar.h"
#include "receive/statusmodel.h"
#include "testsupport.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace TestSupport;

namespace {

constexpr int BackWithin = 5000; // a try every second

Terminal::Options throughLink()
{
    Terminal::Options options;
    options.throughLink = true;
    return options;
}

// A real link to PA9SIM through the simulated PTC.
void linkUp(Terminal& terminal)
{
    terminal.window().linkControl().ZendNaarPtc(QByteArrayLiteral("\x1b"
                                                                  "C PA9SIM\r"));
    terminal.ptc().advance(4 * 1250);
    terminal.settle();
    QTRY_VERIFY(terminal.window().linkStatus().connected());
    QCOMPARE(terminal.window().linkStatus().hisCall(), QByteArray("PA9SIM"));
}

QString lockFile(const Terminal& terminal, const QString& device)
{
    return terminal.lockFolder() + QLatin1Char('/') + UucpLock::lockFileName(device);
}

QString paneText(QLabel* pane)
{
    return pane->text();
}

} // namespace

class TestPortLoss : public QObject
{
    Q_OBJECT

private slots:
    void lostAndBackWithTheLinkUp();
    void portLostStaysRedOverTheHousekeepingTick();
    void returnGreysTheLinkUntilTheNextStatusByte();
    void fileStopsAndSaysHowFarItGot();
    void portMissingAtStartIsStartedWhenItComes();
    void reinitialiseIsOnlyForAnOpenPort();
    void reconnectorTriesOnceASecond();
};

void TestPortLoss::lostAndBackWithTheLinkUp()
{
    Terminal terminal(throughLink());
    TestSupport::Window& w = terminal.window();
    const QByteArray startBytes = terminal.takeSent();
    QVERIFY(startBytes.startsWith("\r\r"));
    const QString firstDevice = QString::fromStdString(terminal.ptc().slavePath());
    QVERIFY(QFile::exists(lockFile(terminal, firstDevice)));

    const QString log = terminal.station().file(QStringLiteral("contact.log"));
    OperatorDialogs::queueOpenFile(log);
    terminal.action("MenuOpenLogFile")->trigger();
    QVERIFY(terminal.window().receiveLog().log().isOpen());

    linkUp(terminal);
    terminal.receive(QByteArrayLiteral("\x02" "before the loss\r\n"));
    terminal.takeSent();
    const QString pane2 = paneText(w.Pane2()), pane3 = paneText(w.Pane3()), pane4 = paneText(w.Pane4()),
                  pane5 = paneText(w.Pane5());
    const QPalette pane1Look = w.Pane1()->palette();

    terminal.ptc().vanish();
    QTRY_VERIFY(w.Link()->driver().isDeviceLost() || !w.Link()->driver().isOpen());
    QTRY_COMPARE(w.Pane1()->text(), QStringLiteral("PORT LOST"));
    QCOMPARE(w.Pane1()->palette().color(QPalette::Window), Colours::Red);
    QCOMPARE(w.V24DataLed()->palette().color(QPalette::Window), Colours::Silver);
    // The dead descriptor and its lock are gone at once, before any retry.
    QCOMPARE(w.Link()->driver().fd(), -1);
    QVERIFY(!QFile::exists(lockFile(terminal, firstDevice)));
    // The link as the operator last saw it.
    QVERIFY(terminal.window().linkStatus().connected());
    QCOMPARE(terminal.window().linkStatus().hisCall(), QByteArray("PA9SIM"));
    QCOMPARE(paneText(w.Pane2()), pane2);
    QCOMPARE(paneText(w.Pane3()), pane3);
    QCOMPARE(paneText(w.Pane4()), pane4);
    QCOMPARE(paneText(w.Pane5()), pane5);
    QVERIFY(!w.MenuReinitialisePtc()->isEnabled());

    // Typing and a command: each beeps, the first one says that nothing goes out.
    terminal.beeps().reset();
    w.transmitPath().TransmitWindowKeyPress('a');
    QCoreApplication::processEvents();
    w.transmitPath().TransmitWindowKeyPress('b');
    QCoreApplication::processEvents();
    w.modeCommands().MenuStandbyClick();
    QCoreApplication::processEvents();
    QCOMPARE(terminal.beeps().count(), 3);
    const QString notice = QStringLiteral("The port is lost: nothing is being sent until it is back");
    QCOMPARE(w.ReceiveWindow()->toPlainText().count(notice), 1);
    // The log stays open with everything received.
    QVERIFY(terminal.window().receiveLog().log().isOpen());
    QVERIFY(terminal.window().receiveLog().log().file() && terminal.window().receiveLog().log().file()->isOpen());

    // Quiet while it is away: no message per try.
    const int linesWhileLost = int(w.ReceiveWindow()->toPlainText().count(u'\n'));
    QTest::qWait(2300);
    QCOMPARE(int(w.ReceiveWindow()->toPlainText().count(u'\n')), linesWhileLost);

    const std::string back = terminal.ptc().comeBack();
    QVERIFY(!back.empty());
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->driver().isOpen(), BackWithin);
    QVERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("Port back")));
    QVERIFY(QFile::exists(lockFile(terminal, QString::fromStdString(back))));
    QVERIFY(!terminal.window().linkControl().portError());
    QCOMPARE(w.Pane1()->text(), QStringLiteral("PACTOR(Level 2)"));
    // Its look comes back through the status model, so the model and the pane agree again.
    TestSupport::showFrameNow(w);
    QCOMPARE(w.Pane1()->palette().color(QPalette::Window), pane1Look.color(QPalette::Window));
    QCOMPARE(w.Status().fill(StatusModel::Pane1), pane1Look.color(QPalette::Window));
    QVERIFY(w.MenuReinitialisePtc()->isEnabled());
    // Nothing of the start-up on its own, and nothing typed while it was lost.
    QCOMPARE(terminal.takeSent(), QByteArray());
    // The link is still up and the line works: the other station's text arrives, in the log too.
    terminal.receive(QByteArrayLiteral("\x02" "after the return\r\n"));
    QVERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("after the return")));
    w.linkControl().ZendNaarPtc("x");
    QCOMPARE(terminal.takeSent(), QByteArray("x"));
    w.receiveLog().MenuCloseLogFileClick();
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QByteArray logged = logFile.readAll();
    QVERIFY2(logged.contains("before the loss") && logged.contains("after the return"), logged.constData());

    // Re-initialise asks first while connected, then sends exactly what a start sends.
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueConfirm(false);
    terminal.action("MenuReinitialisePtc")->trigger();
    QCOMPARE(terminal.takeSent(), QByteArray());
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("A link may be up: re-initialising sends commands that the other "
                                                "station receives as text. Go on?"));
    terminal.sleeps().clear();
    OperatorDialogs::queueConfirm(true);
    terminal.action("MenuReinitialisePtc")->trigger();
    QCOMPARE(terminal.takeSent(), startBytes);
    // The same waits as a start: eight of 200 ms, then up to about 200 of 1 ms for the answer to RESET.
    const QList<int> waits = terminal.sleeps().durations();
    QCOMPARE(waits.count(200), 8);
    QVERIFY(waits.count(1) <= 201);
}

void TestPortLoss::portLostStaysRedOverTheHousekeepingTick()
{
    Terminal terminal(throughLink());
    TestSupport::Window& w = terminal.window();
    terminal.ptc().vanish();
    QTRY_COMPARE(w.Pane1()->text(), QStringLiteral("PORT LOST"));
    // The housekeeping tick ends any reading back and gives pane 1 its resting look; the loss
    // outranks that, tick after tick.
    for (int tick = 0; tick < 2; ++tick) {
        w.ErrorTimer();
        TestSupport::showFrameNow(w);
        QCOMPARE(w.Pane1()->text(), QStringLiteral("PORT LOST"));
        QCOMPARE(w.Pane1()->palette().color(QPalette::Window), Colours::Red);
        QCOMPARE(w.Pane1()->palette().color(QPalette::WindowText), Colours::White);
    }
}

void TestPortLoss::returnGreysTheLinkUntilTheNextStatusByte()
{
    Terminal terminal(throughLink());
    TestSupport::Window& w = terminal.window();
    linkUp(terminal);
    TestSupport::showFrameNow(w);
    QLabel* const panes[] = {w.Pane2(), w.Pane3(), w.Pane4(), w.Pane5()};
    QList<QColor> fills;
    QList<QColor> texts;
    for (QLabel* pane : panes) {
        fills << pane->palette().color(QPalette::Window);
        texts << pane->palette().color(QPalette::WindowText);
    }
    const QColor grey(128, 128, 128);
    QVERIFY(!texts.contains(grey));

    terminal.ptc().vanish();
    QTRY_COMPARE(w.Pane1()->text(), QStringLiteral("PORT LOST"));
    terminal.ptc().comeBack();
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->driver().isOpen(), BackWithin);
    const QStringList lines = w.ReceiveWindow()->toPlainText().split(u'\n');
    QVERIFY2(lines.contains(QStringLiteral("Port back. If the PTC was switched off, use Re-initialise PTC in the "
                                           "Action menu.")),
             qPrintable(lines.join(u'|')));
    // The PTC may have come back in its power-on state: the link shown is not confirmed.
    TestSupport::showFrameNow(w);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(panes[i]->palette().color(QPalette::Window), fills.at(i));
        QCOMPARE(panes[i]->palette().color(QPalette::WindowText), grey);
    }
    // A housekeeping tick or a refresh of the status bar keeps them grey.
    w.ErrorTimer();
    TestSupport::statusBar(w).StatusLine();
    TestSupport::showFrameNow(w);
    for (QLabel* pane : panes)
        QCOMPARE(pane->palette().color(QPalette::WindowText), grey);

    // The PTC's next status byte (still connected) confirms it: the colours are the link's again.
    terminal.receive(QByteArrayLiteral("\x1e\x2b"));
    TestSupport::showFrameNow(w);
    QCOMPARE(w.Pane2()->palette().color(QPalette::WindowText), Colours::White);
    QCOMPARE(w.Pane5()->palette().color(QPalette::WindowText), Colours::White);
    for (QLabel* pane : panes)
        QVERIFY(pane->palette().color(QPalette::WindowText) != grey);
}

void TestPortLoss::fileStopsAndSaysHowFarItGot()
{
    Terminal terminal(throughLink());
    TestSupport::Window& w = terminal.window();
    terminal.receive(QByteArray("\x1e\x2b", 2)); // connected, this side sending
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + QByteArray::number(i) + " of a long file\r\n";
    terminal.station().writeFile(QStringLiteral("Varnek.tx4"), text);
    terminal.takeSent();

    terminal.beeps().reset();
    QTimer::singleShot(20, &w, [&terminal] { terminal.ptc().vanish(); });
    w.transmitPath().TransmitTextFile(4);
    QTRY_VERIFY(!w.transmitPath().FileTransmissionRunning());
    const QString pane = w.ReceiveWindow()->toPlainText();
    static const QRegularExpression stopped(QStringLiteral("File stopped after line (\\d+) of 2000"));
    const QRegularExpressionMatch match = stopped.match(pane);
    QVERIFY2(match.hasMatch(), qPrintable(pane.right(300)));
    QVERIFY(match.captured(1).toInt() < 2000);
    // No beep and no notice for lines the file would still have sent: it stopped.
    QCOMPARE(terminal.beeps().count(), 0);
    QVERIFY(!pane.contains(QStringLiteral("nothing is being sent")));
    // The label follows the status model at the next frame.
    QTRY_COMPARE(w.Pane1()->text(), QStringLiteral("PORT LOST"));
}

void TestPortLoss::portMissingAtStartIsStartedWhenItComes()
{
    Terminal::Options options = throughLink();
    options.lineGoneAtStart = true;
    Terminal terminal(options);
    TestSupport::Window& w = terminal.window();
    QVERIFY(terminal.window().linkControl().portError());
    QVERIFY(w.ReceiveWindow()->toPlainText().startsWith(QStringLiteral("Serial Port not found !")));
    QCOMPARE(w.Pane1()->text(), QStringLiteral("PORT LOST"));
    QVERIFY(!w.MenuReinitialisePtc()->isEnabled());

    terminal.ptc().comeBack();
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->driver().isOpen(), BackWithin);
    // The start-up runs now, so there is nothing to re-initialise and no link to doubt.
    QVERIFY(!w.ReceiveWindow()->toPlainText().contains(QStringLiteral("If the PTC was switched off")));
    // The first open is the start: the whole start-up goes out.
    const QByteArray sent = terminal.takeSent();
    QVERIFY2(sent.startsWith("\r\rVersion\r\x1bVersion\rMYC "), sent.constData());
    QVERIFY2(sent.endsWith("PTC 4\rRESET\r"), sent.constData());
    QVERIFY(!terminal.window().linkControl().portError());
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("LISTEN"));

    // A later loss and return leaves the PTC alone.
    terminal.ptc().vanish();
    QTRY_VERIFY(!w.Link()->driver().isOpen());
    terminal.ptc().comeBack();
    QTRY_VERIFY_WITH_TIMEOUT(w.Link()->driver().isOpen(), BackWithin);
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestPortLoss::reinitialiseIsOnlyForAnOpenPort()
{
    Terminal terminal(throughLink());
    TestSupport::Window& w = terminal.window();
    QVERIFY(w.MenuReinitialisePtc()->isEnabled());
    QCOMPARE(w.MenuReinitialisePtc()->text(), QStringLiteral("Re-initialise PTC"));
    QVERIFY(w.MainMenuAction()->actions().contains(w.MenuReinitialisePtc()));
    // Not connected: no question.
    const QByteArray startBytes = terminal.takeSent();
    OperatorDialogs::takeAsked();
    terminal.action("MenuReinitialisePtc")->trigger();
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QCOMPARE(terminal.takeSent(), startBytes);
}

void TestPortLoss::reconnectorTriesOnceASecond()
{
    int tries = 0;
    bool open = false;
    PortReconnector reconnector([&] {
        ++tries;
        return open;
    });
    QSignalSpy back(&reconnector, &PortReconnector::portBack);
    reconnector.portLost();
    reconnector.portLost(); // once is enough
    QVERIFY(reconnector.isTrying());
    QTest::qWait(2500);
    QVERIFY2(tries >= 1 && tries <= 3, qPrintable(QString::number(tries)));
    QCOMPARE(back.count(), 0);
    open = true;
    QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, 3000);
    QVERIFY(!reconnector.isTrying());
    const int after = tries;
    QTest::qWait(1200);
    QCOMPARE(tries, after);
}

QTEST_MAIN(TestPortLoss)
#include "tst_portloss.moc"

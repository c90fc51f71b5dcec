// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closesignals.h"
#include "app/exithook.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

// The signal handlers on their own: a signal reaches the event loop as a number, and a second one
// ends the process at once. The second case runs in a child process of this test, which would
// otherwise end with it.
class TestCloseSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalReachesTheEventLoop();
    void secondSignalEndsTheProcess_data();
    void secondSignalEndsTheProcess();
};

namespace {
const char ChildVariable[] = "VARNEK_CLOSE_SIGNALS_CHILD";
}

void TestCloseSignals::signalReachesTheEventLoop()
{
    QVERIFY(CloseSignals::install());
    CloseSignals closeSignals;
    QSignalSpy received(&closeSignals, &CloseSignals::received);
    // Nothing happens inside the handler: the number waits until the loop reads it.
    QCOMPARE(::raise(SIGHUP), 0);
    QCOMPARE(received.count(), 0);
    QVERIFY(received.wait(10000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), int(SIGHUP));
}

void TestCloseSignals::secondSignalEndsTheProcess_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addRow("SIGTERM, then SIGINT") << int(SIGTERM) << int(SIGINT);
    QTest::addRow("SIGHUP twice") << int(SIGHUP) << int(SIGHUP);
}

void TestCloseSignals::secondSignalEndsTheProcess()
{
    QFETCH(int, first);
    QFETCH(int, second);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("%1 %2").arg(first).arg(second));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 128 + second);
    // Neither the rest of the program nor its exit hook ran.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("first signal handed on\n"));
}

// The child: two signals, one after the other, with the first still unread.
static int runChild(const QByteArray& signalNumbers)
{
    const QList<QByteArray> numbers = signalNumbers.split(' ');
    CloseSignals::install();
    const ExitHook hook([] { std::fputs("exit hook ran\n", stdout); });
    ::raise(numbers.value(0).toInt());
    std::fputs("first signal handed on\n", stdout);
    std::fflush(stdout);
    ::raise(numbers.value(1).toInt());
    std::fputs("still running\n", stdout);
    std::exit(0);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return runChild(qgetenv(ChildVariable));
    QCoreApplication app(argc, argv);
    TestCloseSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_closesignals.moc"

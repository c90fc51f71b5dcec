// SPDX-License-Identifier: GPL-3.0-or-later
// The real program ended from outside: by a signal (a shutdown, a logout, a closed terminal, Ctrl+C)
// and by its X server going away. Each must close as the operator's close does, without a question.
// And the exit status of a start refused for its settings file.
#include "app/inifile.h"
#include "platform/uucplock.h"
#include "ptcsim/simulator.h"
#include "smalldisk.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace TestSupport;

namespace {

const QByteArray CloseCommands = QByteArrayLiteral("L 0\rPac Mon 0\r\x1bQ\rReset\r");

QByteArray stationSettings(const std::string& port, bool withCall = true)
{
    QByteArray ini = withSetting(defaultSettingsFile(), "Port", "Portnumber", QByteArray::fromStdString(port));
    ini = withSetting(ini, "ShutDown Commands", "ShutDown_2", "L 0");
    return withSetting(ini, "PtcParameters", "Call", withCall ? QByteArray("PA0TST") : QByteArray(""));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Varnek itself in a station folder of its own, on the simulator.
class Program
{
public:
    explicit Program(const QString& folder = {}) : m_folder(folder.isEmpty() ? m_dir.path() : folder)
    {
        ptcsim::Simulator::Options options;
        options.realTimeClock = true;
        m_sim = std::make_unique<ptcsim::Simulator>(options);
        m_port = m_sim->open();
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    const std::string& port() const { return m_port; }
    ptcsim::Simulator& ptc() { return *m_sim; }
    QProcess& process() { return m_process; }
    QString file(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    QString uucpLock() const
    {
        return UucpLock::folder() + QLatin1Char('/') + UucpLock::lockFileName(QString::fromStdString(m_port));
    }

    void start(const QByteArray& settingsFile,
               const QProcessEnvironment& environment = platform(QStringLiteral("offscreen")))
    {
        QFile ini(file(QStringLiteral("Varnek.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        QCOMPARE(ini.write(settingsFile), settingsFile.size());
        ini.close();
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(m_folder);
        m_process.start(QStringLiteral(VARNEK_PROGRAM), QStringList());
        QVERIFY(m_process.waitForStarted());
    }

    // Its instance lock is there: the signal handlers are in place, the settings not yet read.
    bool runs() const { return QFileInfo::exists(file(QStringLiteral("Varnek.lock"))); }
    bool sent(const QByteArray& bytes) const { return QByteArray::fromStdString(m_sim->received()).contains(bytes); }

    void signal(int signalNumber) { QCOMPARE(::kill(pid_t(m_process.processId()), signalNumber), 0); }

    static QProcessEnvironment platform(const QString& name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), name);
        return environment;
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<ptcsim::Simulator> m_sim;
    std::string m_port;
    QProcess m_process;
};

// The PTC start-up has sent its last command.
const QByteArray StartupDone = QByteArrayLiteral("PTC 4\r");

} // namespace

class TestCloseBySignal : public QObject
{
    Q_OBJECT

private slots:
    void signalClosesInOrder_data();
    void signalClosesInOrder();
    void secondSignalEndsAtOnce();
    void failedSaveKeepsTheFileAndSaysSo();
    void refusedSettingsFileEndsWithStatusOne();
    void vanishedXServerStillCloses_data();
    void vanishedXServerStillCloses();
};

void TestCloseBySignal::signalClosesInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("duringStartup");
    QTest::addColumn<bool>("askingForCall");

    QTest::addRow("SIGTERM") << int(SIGTERM) << false << false;
    QTest::addRow("SIGHUP") << int(SIGHUP) << false << false;
    QTest::addRow("SIGINT") << int(SIGINT) << false << false;
    QTest::addRow("SIGTERM in the PTC start-up's waits") << int(SIGTERM) << true << false;
    QTest::addRow("SIGHUP while the start-up asks for the call") << int(SIGHUP) << true << true;
}

void TestCloseBySignal::signalClosesInOrder()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, duringStartup);
    QFETCH(bool, askingForCall);

    Program varnek;
    QVERIFY(!varnek.port().empty());
    const QByteArray before = stationSettings(varnek.port(), !askingForCall);
    QVERIFY(!before.contains("[Window]"));
    varnek.start(before);
    if (askingForCall) {
        // The question comes before the port is opened: nothing has gone to the PTC.
        QTRY_VERIFY_WITH_TIMEOUT(varnek.runs(), 20000);
    } else {
        // The port's lock is taken before the first byte goes out.
        QTRY_VERIFY_WITH_TIMEOUT(varnek.sent(duringStartup ? QByteArray("\r") : StartupDone), 20000);
        if (QFileInfo(UucpLock::folder()).isWritable())
            QVERIFY(QFileInfo::exists(varnek.uucpLock()));
    }
    varnek.signal(signalNumber);

    QVERIFY(varnek.process().waitForFinished(30000));
    const QByteArray errors = varnek.process().readAllStandardError();
    QCOMPARE(varnek.process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(varnek.process().exitCode() == 0, errors.constData());

    // The start-up ran to its end, then the close sequence: the shut-down list, then the PTC's reset.
    const QByteArray sent = QByteArray::fromStdString(varnek.ptc().received());
    QVERIFY2(sent.contains(StartupDone), sent.constData());
    QVERIFY2(sent.endsWith(CloseCommands), sent.right(80).constData());

    // The settings were written: the place of the window, and every command slot.
    const IniFile after = IniFile::fromBytes(readFile(varnek.file(QStringLiteral("Varnek.ini"))));
    QVERIFY(after.value("Window", "Width").toInt() > 0);
    QVERIFY(after.value("Window", "Height").toInt() > 0);
    QVERIFY(after.contains("Startup Commands", "Startup_32"));
    QCOMPARE(after.value("PtcParameters", "Call"), askingForCall ? QByteArray() : QByteArray("PA0TST"));

    QVERIFY(!QFileInfo::exists(varnek.file(QStringLiteral("Varnek.lock"))));
    QVERIFY(!QFileInfo::exists(varnek.uucpLock()));
}

void TestCloseBySignal::secondSignalEndsAtOnce()
{
    Program varnek;
    const QByteArray before = stationSettings(varnek.port());
    varnek.start(before);
    QTRY_VERIFY_WITH_TIMEOUT(varnek.sent("\r"), 20000);
    // Two different signals, so that neither is lost while the other is pending; the close of the
    // first waits at least for the start-up's end and its own waits.
    varnek.signal(SIGTERM);
    varnek.signal(SIGINT);

    QVERIFY(varnek.process().waitForFinished(30000));
    QCOMPARE(varnek.process().exitStatus(), QProcess::NormalExit);
    const int status = varnek.process().exitCode();
    QVERIFY2(status == 128 + SIGTERM || status == 128 + SIGINT, QByteArray::number(status).constData());
    QVERIFY(!varnek.sent("Reset\r"));
    QCOMPARE(readFile(varnek.file(QStringLiteral("Varnek.ini"))), before);
}

void TestCloseBySignal::failedSaveKeepsTheFileAndSaysSo()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("a small file system cannot be mounted here");
    Program varnek(disk.path());
    const QByteArray before = stationSettings(varnek.port());
    varnek.start(before);
    QTRY_VERIFY_WITH_TIMEOUT(varnek.sent(StartupDone), 20000);
    disk.fill();
    varnek.signal(SIGTERM);

    QVERIFY(varnek.process().waitForFinished(30000));
    QCOMPARE(varnek.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(varnek.process().exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(varnek.process().readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("varnek: Unable to write to %1; the file is left as it was")
                                 .arg(varnek.file(QStringLiteral("Varnek.ini")))),
             qPrintable(errors));
    QCOMPARE(readFile(varnek.file(QStringLiteral("Varnek.ini"))), before);
    QCOMPARE(QDir(disk.path()).entryList({QStringLiteral("Varnek.ini*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Varnek.ini")});
    // The PTC had its close all the same.
    QVERIFY(QByteArray::fromStdString(varnek.ptc().received()).endsWith(CloseCommands));
}

void TestCloseBySignal::refusedSettingsFileEndsWithStatusOne()
{
    Program varnek;
    QByteArray file("\xFF\xFE");
    for (char c : stationSettings(varnek.port()))
        file += QByteArray(1, c) + '\0';
    varnek.start(file);
    // The message waits for the operator; a logout takes it away, and the program still refuses.
    QTRY_VERIFY_WITH_TIMEOUT(varnek.runs(), 20000);
    varnek.signal(SIGHUP);

    QVERIFY(varnek.process().waitForFinished(30000));
    QCOMPARE(varnek.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(varnek.process().exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(varnek.process().readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("varnek: %1 is in UTF-16 (little-endian), which Varnek does not read")
                                 .arg(varnek.file(QStringLiteral("Varnek.ini")))),
             qPrintable(errors));
    QCOMPARE(readFile(varnek.file(QStringLiteral("Varnek.ini"))), file);
    QVERIFY(varnek.ptc().received().empty());
    QVERIFY(!QFileInfo::exists(varnek.file(QStringLiteral("Varnek.lock"))));
}

void TestCloseBySignal::vanishedXServerStillCloses_data()
{
    QTest::addColumn<bool>("killServer");
    QTest::addRow("the X server killed") << true;
    QTest::addRow("SIGTERM on a desktop") << false;
}

void TestCloseBySignal::vanishedXServerStillCloses()
{
    QFETCH(bool, killServer);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty())
        QSKIP("Xvfb and xdotool are needed (scripts/install-deps.sh installs them)");

    // An X server of its own; -displayfd picks a free display and says which on its output.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());

    QProcessEnvironment environment = Program::platform(QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    auto run = [&](const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(xdotool, arguments);
        tool.waitForFinished(10000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    };

    Program varnek;
    varnek.start(stationSettings(varnek.port()), environment);
    const QString pid = QString::number(varnek.process().processId());
    QString window;
    // The main window, once shown: it has its caption by then.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = run({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), pid, QStringLiteral("--name"), QStringLiteral("Varnek \\(vk\\)")}))
             .isEmpty(),
        30000);
    // The operator makes the window wider. Enter typed after it goes to the PTC as a CR once Varnek
    // has handled every event before it, the new size among them.
    run({QStringLiteral("windowsize"), window, QStringLiteral("900"), QStringLiteral("640")});
    run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    varnek.ptc().clearReceived();
    run({QStringLiteral("key"), QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(varnek.sent("\r"), 20000);

    if (killServer)
        server.kill();
    else
        varnek.signal(SIGTERM);
    QVERIFY(varnek.process().waitForFinished(30000));
    QCOMPARE(varnek.process().exitStatus(), QProcess::NormalExit);
    // Without its X server the toolkit ends the program and sets the status.
    if (killServer)
        QVERIFY(varnek.process().readAllStandardError().contains("The X11 connection broke"));
    else
        QCOMPARE(varnek.process().exitCode(), 0);

    const QByteArray sent = QByteArray::fromStdString(varnek.ptc().received());
    QVERIFY2(sent.endsWith(CloseCommands), sent.toPercentEncoding().constData());
    const IniFile after = IniFile::fromBytes(readFile(varnek.file(QStringLiteral("Varnek.ini"))));
    QCOMPARE(after.value("Window", "Width").toInt(), 900);
    QCOMPARE(after.value("Window", "Height").toInt(), 640);
    QVERIFY(!QFileInfo::exists(varnek.file(QStringLiteral("Varnek.lock"))));
    QVERIFY(!QFileInfo::exists(varnek.uucpLock()));

    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished();
    }
}

QTEST_GUILESS_MAIN(TestCloseBySignal)
#include "tst_closebysignal.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The rig through hamlib: the dummy rig in this process, the network model against servers of the
// test's own that misbehave, and the devices a rig must not be opened on.
#include "link/linkstatus.h"
#include "platform/commportdriver.h"
#include "platform/uucplock.h"
#include "rig/hamlibmodels.h"
#include "rig/retrybackoff.h"
#include "rig/rigcontrol.h"
#include "testpty.h"

#include <QDir>
#include <QLocale>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <sys/stat.h>

namespace {
constexpr qint32 DummyModel = 1;
constexpr qint32 SerialModel = 2014; // a Kenwood on its own CAT line
constexpr qint32 Ft817 = 1020;       // a Yaesu whose CAT needs no answer to open
constexpr int Bound = 10000;

// Whether a thread of this process carries the rig's name (the system's view, not the program's).
bool rigThreadRunning()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "rig")
            return true;
    }
    return false;
}

// A rigctld that accepts and then never says a word, or one that answers every line with junk.
class MisbehavingDaemon final : public QObject
{
public:
    enum class Kind { Silent, Garbage };
    explicit MisbehavingDaemon(Kind kind) : m_kind(kind)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (m_kind == Kind::Garbage)
                        socket->write("\x01\xff garbage ;;; RPRT x\nnot=a=frequency\n\n");
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_server.serverPort()); }
    int connections() const { return m_connections; }

private:
    Kind m_kind;
    QTcpServer m_server;
    int m_connections = 0;
};
} // namespace

class TestRigControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First, before any case loads the library.
    void noRigMapsNoHamlib();
    void backoff_data();
    void backoff();
    void hamlibListsItsModels();
    void noRigTouchesNothing();
    void dummyRigShowsItsDial_data();
    void dummyRigShowsItsDial();
    void dialTextsIgnoreTheLocale();
    void frequencyNotedWhenTheLinkComesUp();
    void retriesBackOffQuietly();
    void unusableDevice_data();
    void unusableDevice();
    void thePtcsPortIsRefused();
    void aSerialRigHoldsItsLine();
    void daemonThatMisbehaves_data();
    void daemonThatMisbehaves();
    void offAgainStopsAsking();

private:
    // Short waits so the test does not sit out the program's seconds; the back-off's waits are
    // recorded and run at once.
    RigControl::Timing fastTiming()
    {
        RigControl::Timing t;
        t.pollMs = 20;
        t.silenceMs = 150;
        t.answerTimeoutMs = 200;
        t.retryWait = [this](int ms) {
            m_retries.append(ms);
            return 0;
        };
        return t;
    }

    std::unique_ptr<QTemporaryDir> m_lockFolder;
    QList<int> m_retries;
};

void TestRigControl::init()
{
    m_retries.clear();
    m_lockFolder = std::make_unique<QTemporaryDir>();
    UucpLock::setFolder(m_lockFolder->path());
}

void TestRigControl::cleanup()
{
    UucpLock::setFolder(QStringLiteral("/run/lock"));
    m_lockFolder.reset();
}

void TestRigControl::backoff_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("ms");
    QTest::addRow("first") << 1 << 1000;
    QTest::addRow("second") << 2 << 2000;
    QTest::addRow("third") << 3 << 4000;
    QTest::addRow("fourth") << 4 << 8000;
    QTest::addRow("fifth") << 5 << 16000;
    QTest::addRow("sixth reaches the cap") << 6 << 30000;
    QTest::addRow("seventh stays there") << 7 << 30000;
    QTest::addRow("a night without a rig") << 5000 << 30000;
}

void TestRigControl::backoff()
{
    QFETCH(int, failures);
    QFETCH(int, ms);
    QCOMPARE(RigRetryDelayMs(failures), ms);
}

void TestRigControl::hamlibListsItsModels()
{
    const QList<RigModelEntry> models = HamlibRigModels();
    const std::optional<RigModelEntry> dummy = HamlibRigModel(DummyModel);
    QVERIFY(dummy);
    QCOMPARE(dummy->name, QStringLiteral("Dummy"));
    QVERIFY(!dummy->serial);
    const std::optional<RigModelEntry> net = HamlibRigModel(NetworkRigModel);
    QVERIFY(net);
    QCOMPARE(net->name, QStringLiteral("NET rigctl"));
    const std::optional<RigModelEntry> kenwood = HamlibRigModel(SerialModel);
    QVERIFY(kenwood);
    QCOMPARE(kenwood->maker, QStringLiteral("Kenwood"));
    QVERIFY(kenwood->serial);
    QVERIFY(kenwood->defaultSpeed > 0);
    // By maker, then model.
    for (qsizetype i = 1; i < models.size(); ++i)
        QVERIFY(models[i - 1].maker.compare(models[i].maker, Qt::CaseInsensitive) <= 0);
    QVERIFY(!HamlibRigModel(-5));
}

void TestRigControl::noRigMapsNoHamlib()
{
    const auto hamlibMapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libhamlib");
    };
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    rig.configure(RigConfig{});
    QVERIFY(!hamlibMapped());
    // A rig asks for it.
    RigConfig dummy;
    dummy.model = 1;
    rig.configure(dummy);
    QTRY_VERIFY_WITH_TIMEOUT(hamlibMapped(), 5000);
}

void TestRigControl::noRigTouchesNothing()
{
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    QSignalSpy changed(&rig, &RigControl::changed);
    rig.configure(RigConfig{});
    QVERIFY(!rig.configured());
    QCOMPARE(rig.paneText(), QString());
    QCOMPARE(rig.frequencyHz(), std::nullopt);
    QCOMPARE(rig.khzText(), QByteArray());
    QVERIFY(!rigThreadRunning());
    // Nothing happens later either.
    QVERIFY(!changed.wait(300));
    QCOMPARE(rig.paneText(), QString());
    QVERIFY(m_retries.isEmpty());
}

void TestRigControl::dummyRigShowsItsDial_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addRow("no device") << QByteArray();
    // The settings' default device, which a model without a port must not take as a network rig.
    QTest::addRow("the default device") << QByteArray("127.0.0.1:4532");
}

// A German desktop writes numbers with a decimal comma; the dial never does.
void TestRigControl::dialTextsIgnoreTheLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    rig.configure(RigConfig{DummyModel, {}, 0});
    QTRY_COMPARE_WITH_TIMEOUT(rig.paneText(), QStringLiteral("145000.00 kHz 2m"), Bound);
    QCOMPARE(rig.khzText(), QByteArray("145000.00"));
    QLocale::setDefault(before);
}

void TestRigControl::dummyRigShowsItsDial()
{
    QFETCH(QByteArray, device);
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    rig.configure(RigConfig{DummyModel, device, 0});
    // hamlib's dummy starts on 145 MHz.
    QTRY_COMPARE_WITH_TIMEOUT(rig.paneText(), QStringLiteral("145000.00 kHz 2m"), Bound);
    QCOMPARE(rig.frequencyHz(), std::optional<qint64>(145000000));
    QCOMPARE(rig.khzText(), QByteArray("145000.00"));
    QCOMPARE(rig.bandText(), QByteArray("2m"));
    QVERIFY(rig.answering());
    QVERIFY(rigThreadRunning());
    QVERIFY(m_retries.isEmpty());
    QCOMPARE(rig.lastProblem(), QString());
}

void TestRigControl::frequencyNotedWhenTheLinkComesUp()
{
    LinkStatus link;
    link.setModeStatus("CALLING");
    RigControl rig(link);
    rig.setTiming(fastTiming());
    QSignalSpy noted(&rig, &RigControl::linkStartFrequencyChanged);

    // Without an answer from the rig there is nothing to note.
    link.setModeStatus("CONNECT");
    QCOMPARE(noted.count(), 1);
    QCOMPARE(rig.frequencyAtLinkStart(), std::nullopt);
    link.setModeStatus("STANDBY");

    rig.configure(RigConfig{DummyModel, {}, 0});
    QTRY_VERIFY_WITH_TIMEOUT(rig.frequencyHz().has_value(), Bound);
    link.setModeStatus("CONNECT");
    QCOMPARE(noted.count(), 2);
    QCOMPARE(rig.frequencyAtLinkStart(), std::optional<qint64>(145000000));
    // The link's end keeps it for the logbook; only the next link notes anew.
    link.setModeStatus("STANDBY");
    QCOMPARE(rig.frequencyAtLinkStart(), std::optional<qint64>(145000000));
    QCOMPARE(noted.count(), 2);
}

void TestRigControl::retriesBackOffQuietly()
{
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    QSignalSpy changed(&rig, &RigControl::changed);
    // A model hamlib does not know fails at every try in the same way.
    rig.configure(RigConfig{999999, {}, 0});
    QTRY_VERIFY_WITH_TIMEOUT(m_retries.size() >= 8, Bound);
    QCOMPARE(m_retries.mid(0, 8), (QList<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    QTRY_COMPARE_WITH_TIMEOUT(rig.paneText(), QStringLiteral("rig: no answer"), Bound);
    QVERIFY(rig.lastProblem().contains(QStringLiteral("999999")));
    // One change for the configuration, one for the problem, one for the silence: not one per try.
    QVERIFY2(changed.count() <= 3, qPrintable(QString::number(changed.count())));
}

void TestRigControl::unusableDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::addRow("missing") << QStringLiteral("missing") << QStringLiteral("does not exist");
    QTest::addRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("not a serial port");
    QTest::addRow("plain file") << QStringLiteral("file") << QStringLiteral("not a serial port");
    QTest::addRow("none given") << QStringLiteral("none") << QStringLiteral("no serial device");
}

void TestRigControl::unusableDevice()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QString device = dir.filePath(QStringLiteral("cat"));
    if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    } else if (kind == QStringLiteral("file")) {
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QStringLiteral("none")) {
        device.clear();
    }
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    rig.configure(RigConfig{SerialModel, QFile::encodeName(device), 4800});
    QTRY_VERIFY_WITH_TIMEOUT(!m_retries.isEmpty(), Bound);
    QVERIFY2(rig.lastProblem().contains(problem, Qt::CaseInsensitive), qPrintable(rig.lastProblem()));
    QTRY_COMPARE_WITH_TIMEOUT(rig.paneText(), QStringLiteral("rig: no answer"), Bound);
    // No lock file is left behind by a refused device.
    QCOMPARE(QDir(m_lockFolder->path()).entryList(QDir::Files | QDir::System), QStringList());
}

void TestRigControl::thePtcsPortIsRefused()
{
    TestPty pty;
    QVERIFY(!pty.path.isEmpty());
    TCommPortDriver ptc;
    ptc.setDevicePath(pty.path);
    QVERIFY2(ptc.PortConnect(), qPrintable(ptc.lastError()));
    const QStringList locks = QDir(m_lockFolder->path()).entryList(QDir::Files | QDir::System);
    QCOMPARE(locks.size(), 1);

    {
        LinkStatus link;
        RigControl rig(link);
        rig.setTiming(fastTiming());
        rig.configure(RigConfig{SerialModel, QFile::encodeName(pty.path), 0});
        QTRY_VERIFY_WITH_TIMEOUT(!m_retries.isEmpty(), Bound);
        QVERIFY2(rig.lastProblem().contains(QStringLiteral("PTC")), qPrintable(rig.lastProblem()));
    }
    // The PTC's lock is still its own.
    QCOMPARE(QDir(m_lockFolder->path()).entryList(QDir::Files | QDir::System), locks);
    QVERIFY(ptc.isOpen());
}

// A Yaesu FT-817 on a pseudo-terminal, the test answering its frequency reads: while the rig is
// open its line is locked as the PTC's is, and the close gives every lock back.
void TestRigControl::aSerialRigHoldsItsLine()
{
    TestPty pty;
    QVERIFY(!pty.path.isEmpty());
    QSocketNotifier cat(pty.master, QSocketNotifier::Read);
    QByteArray heard;
    connect(&cat, &QSocketNotifier::activated, this, [&] {
        char buffer[64];
        const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
        if (n > 0)
            heard.append(buffer, n);
        // Five-byte commands; 0x03 reads the frequency and mode: 14.07850 MHz in BCD, then USB.
        while (heard.size() >= 5) {
            if (heard.at(4) == 0x03)
                pty.write(QByteArray("\x01\x40\x78\x50\x01", 5));
            heard.remove(0, 5);
        }
    });

    LinkStatus link;
    auto rig = std::make_unique<RigControl>(link);
    rig->setTiming(fastTiming());
    rig->configure(RigConfig{Ft817, QFile::encodeName(pty.path), 9600});
    QTRY_COMPARE_WITH_TIMEOUT(rig->paneText(), QStringLiteral("14078.50 kHz 20m"), Bound);
    QVERIFY2(m_retries.isEmpty(), qPrintable(rig->lastProblem()));

    // Held: the lock file names this process, and another open of the line is refused.
    const QStringList locks = QDir(m_lockFolder->path()).entryList(QDir::Files | QDir::System);
    QCOMPARE(locks, QStringList{UucpLock::lockFileName(UucpLock::resolvedDevice(pty.path))});
    TCommPortDriver other;
    other.setDevicePath(pty.path);
    QVERIFY(!other.PortConnect());

    rig->configure(RigConfig{});
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_lockFolder->path()).entryList(QDir::Files | QDir::System).isEmpty(), Bound);
    QTRY_VERIFY_WITH_TIMEOUT(other.PortConnect(), Bound);
}

void TestRigControl::daemonThatMisbehaves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addRow("accepts and never answers") << int(MisbehavingDaemon::Kind::Silent);
    QTest::addRow("answers garbage lines") << int(MisbehavingDaemon::Kind::Garbage);
}

void TestRigControl::daemonThatMisbehaves()
{
    QFETCH(int, kind);
    MisbehavingDaemon daemon(static_cast<MisbehavingDaemon::Kind>(kind));
    LinkStatus link;
    auto rig = std::make_unique<RigControl>(link);
    rig->setTiming(fastTiming());
    rig->configure(RigConfig{NetworkRigModel, daemon.address(), 0});
    QTRY_VERIFY_WITH_TIMEOUT(daemon.connections() >= 1, Bound);
    // The window's thread goes on meanwhile: this loop runs, and the pane says what it knows.
    QTRY_COMPARE_WITH_TIMEOUT(rig->paneText(), QStringLiteral("rig: no answer"), Bound);
    QCOMPARE(rig->frequencyHz(), std::nullopt);
    // A daemon that keeps the rig inside a call does not keep the program from closing.
    rig.reset();
}

void TestRigControl::offAgainStopsAsking()
{
    LinkStatus link;
    RigControl rig(link);
    rig.setTiming(fastTiming());
    rig.configure(RigConfig{DummyModel, {}, 0});
    QTRY_VERIFY_WITH_TIMEOUT(rig.frequencyHz().has_value(), Bound);
    QSignalSpy changed(&rig, &RigControl::changed);
    rig.configure(RigConfig{});
    QCOMPARE(rig.paneText(), QString());
    QCOMPARE(rig.frequencyHz(), std::nullopt);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!changed.wait(300));
    QTRY_VERIFY_WITH_TIMEOUT(!rigThreadRunning(), Bound);
    // And on again.
    rig.configure(RigConfig{DummyModel, {}, 0});
    QTRY_COMPARE_WITH_TIMEOUT(rig.paneText(), QStringLiteral("145000.00 kHz 2m"), Bound);
}

QTEST_GUILESS_MAIN(TestRigControl)
#include "tst_rigcontrol.moc"

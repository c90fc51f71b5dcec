// SPDX-License-Identifier: GPL-3.0-or-later
// The UUCP lock file beside flock: what other serial programs see of us, and what we honour of them.
#include "platform/commportdriver.h"
#include "../support/testpty.h"
#include "platform/uucplock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Pty = TestPty;

// The text form of a lock file: the pid right-aligned in ten columns, then a newline. Pid 1234
// gives six blanks, 1234 and the newline, 11 bytes in all.
QByteArray pidText(qint64 pid)
{
    return QByteArray::number(pid).rightJustified(10, ' ') + '\n';
}

// A pid that was just used and is gone now.
qint64 deadPid()
{
    // The child leaves through _exit so that it does not run the exit handlers or flush the output
    // buffers it copied from the test process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Before waitpid has collected the child it is a zombie, and its pid would still count as
    // existing.
    return child;
}

} // namespace

class TestUucpLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lockFileNames_data();
    void lockFileNames();
    void openWritesOurPidAndCloseRemovesIt();
    void liveHolderRefusesThePort_data();
    void liveHolderRefusesThePort();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void lostDeviceRemovesTheLock();
    void unwritableFolderOpensWithAWarningOnce();
    void lockOfAnotherProgramIsNeverRemoved();
    void secondPortObjectLeavesTheHoldersLock();

private:
    // Made anew by init() for each test and each data row, so no lock file carries over from one
    // to the next.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Resolves the device first, so that a link and the device behind it lead to the same lock
    // file.
    QString lockFor(const QString& device) const
    {
        return m_folder->filePath(UucpLock::lockFileName(UucpLock::resolvedDevice(device)));
    }
    void writeLock(const QString& device, const QByteArray& content) const
    {
        QFile file(lockFor(device));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Gives an empty result for a missing file as well as for an empty one. Tests that must know
    // whether the lock is gone ask QFile::exists instead.
    QByteArray readLock(const QString& device) const
    {
        QFile file(lockFor(device));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void TestUucpLock::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    UucpLock::setFolder(m_folder->path());
}

void TestUucpLock::cleanup()
{
    // The folder setting belongs to UucpLock and outlives the test object's folder, so it is set
    // back before the temporary folder is deleted. This also undoes the missing folder that
    // unwritableFolderOpensWithAWarningOnce() sets.
    UucpLock::setFolder(QStringLiteral("/run/lock"));
    m_folder.reset();
}

void TestUucpLock::lockFileNames_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("name");
    QTest::addRow("USB adapter") << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("LCK..ttyUSB0");
    QTest::addRow("built-in port") << QStringLiteral("/dev/ttyS0") << QStringLiteral("LCK..ttyS0");
    // Below /dev the rest of the path is kept with its slashes turned into underscores, while the
    // next row keeps only the last part of a path outside /dev.
    QTest::addRow("pseudo-terminal in a folder") << QStringLiteral("/dev/pts/7") << QStringLiteral("LCK..pts_7");
    QTest::addRow("path outside /dev") << QStringLiteral("/tmp/station/ptc") << QStringLiteral("LCK..ptc");
}

void TestUucpLock::lockFileNames()
{
    QFETCH(QString, device);
    QFETCH(QString, name);
    QCOMPARE(UucpLock::lockFileName(device), name);
}

void TestUucpLock::openWritesOurPidAndCloseRemovesIt()
{
    Pty pty;
    QVERIFY(!pty.path.isEmpty());
    // Opened through a symbolic link, as a by-id name is: the lock names the device behind it.
    const QString link = m_folder->filePath(QStringLiteral("by-id-link"));
    QVERIFY(QFile::link(pty.path, link));
    TCommPortDriver port;
    port.setDevicePath(link);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    // Built by hand and not with lockFor(), so that the test does not lean on the naming code it
    // checks. mid(5) cuts off "/dev/": /dev/pts/7 becomes pts/7 and then LCK..pts_7.
    const QString expected = m_folder->filePath(QStringLiteral("LCK..") + pty.path.mid(5).replace(u'/', u'_'));
    QFile file(expected);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(expected));
    QCOMPARE(file.readAll(), pidText(::getpid()));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(expected).constData(), &st), 0);
    // Mode 0644 lets programs of other users read the pid. The mask removes the file type bits
    // that st_mode also carries.
    QCOMPARE(st.st_mode & 0777, mode_t(0644));
    QVERIFY(port.takeLockWarning().isEmpty());

    port.PortDisconnect();
    QVERIFY(!QFile::exists(expected));
    // No temporary file is left behind either.
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("L*")}, QDir::Files | QDir::System), QStringList());
}

void TestUucpLock::liveHolderRefusesThePort_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addRow("ten characters and a newline") << false;
    QTest::addRow("old binary form") << true;
}

void TestUucpLock::liveHolderRefusesThePort()
{
    QFETCH(bool, binary);
    Pty pty;
    QProcess holder;
    // The holder has to be a real, living process, because the expected error quotes its name as
    // well as its pid. It is killed at the end and need not run its 30 seconds.
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    const qint64 pid = holder.processId();
    if (binary) {
        // The binary form is the bare four bytes of the pid in the machine's own byte order, with
        // no padding or newline.
        const qint32 value = qint32(pid);
        writeLock(pty.path, QByteArray(reinterpret_cast<const char*>(&value), sizeof value));
    } else {
        writeLock(pty.path, pidText(pid));
    }
    const QByteArray before = readLock(pty.path);

    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY(!port.PortConnect());
    QVERIFY(port.PortError());
    QVERIFY(!port.isOpen());
    QCOMPARE(port.lastError(), QStringLiteral("%1 is locked by sleep (process %2)").arg(pty.path).arg(pid));
    // Their file is left as it was.
    QCOMPARE(readLock(pty.path), before);
    holder.kill();
    holder.waitForFinished();
}

void TestUucpLock::staleLockIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("dead pid") << pidText(deadPid());
    // Content without a readable pid counts as stale, like a dead pid; otherwise a damaged or
    // empty lock file would block the port until someone deleted it.
    QTest::addRow("no number at all") << QByteArray("garbage\n");
    QTest::addRow("empty file") << QByteArray();
}

void TestUucpLock::staleLockIsTakenOver()
{
    QFETCH(QByteArray, content);
    Pty pty;
    writeLock(pty.path, content);
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    QCOMPARE(readLock(pty.path), pidText(::getpid()));
}

void TestUucpLock::lostDeviceRemovesTheLock()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY(port.PortConnect());
    QVERIFY(QFile::exists(lockFor(pty.path)));
    // The path is kept while the device still exists, because lockFor() resolves the device and
    // the pseudo-terminal's entry disappears once it is closed.
    const QString lock = lockFor(pty.path);
    pty.closeMaster();
    ::close(pty.slave);
    // Marks the descriptor as closed; its old number may soon belong to another open file.
    pty.slave = -1;
    // Each round calls PortWaiting() first, and isDeviceLost() is asked only once that has
    // returned 0.
    QTRY_VERIFY(port.PortWaiting() == 0 && port.isDeviceLost());
    QVERIFY(!QFile::exists(lock));
}

void TestUucpLock::unwritableFolderOpensWithAWarningOnce()
{
    // A folder that does not exist fails for every user, even root, whom a read-only folder would
    // not stop.
    UucpLock::setFolder(m_folder->filePath(QStringLiteral("no-such-folder")));
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY(port.PortConnect());
    QCOMPARE(port.takeLockWarning(),
             QStringLiteral("No lock file could be written in %1; other programs may open %2")
                 .arg(UucpLock::folder(), pty.path));
    // Taking the warning also clears it. After the reconnect below it stays empty too, so one port
    // object warns once and not on each connect.
    QVERIFY(port.takeLockWarning().isEmpty());
    port.PortDisconnect();
    QVERIFY(port.PortConnect());
    QVERIFY(port.takeLockWarning().isEmpty());
}

void TestUucpLock::lockOfAnotherProgramIsNeverRemoved()
{
    // A lock file that another program wrote over ours while we held the port stays.
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY(port.PortConnect());
    writeLock(pty.path, pidText(1));
    // The file no longer holds our pid, so disconnecting has to look at the content before
    // removing anything.
    port.PortDisconnect();
    QCOMPARE(readLock(pty.path), pidText(1));
}

void TestUucpLock::secondPortObjectLeavesTheHoldersLock()
{
    Pty pty;
    TCommPortDriver first;
    first.setDevicePath(pty.path);
    QVERIFY(first.PortConnect());
    TCommPortDriver second;
    second.setDevicePath(pty.path);
    QVERIFY(!second.PortConnect());
    // Both ports live in one process, so the pid in the lock file is our own, and the expected
    // message is not the "is locked by" one. flock can still refuse here, as it works per open
    // file and not per process.
    QCOMPARE(second.lastError(), pty.path + QStringLiteral(" is in use by another program"));
    // The failed connect must not clean up the lock. Comparing pids would not protect it, since
    // both objects share one pid.
    QCOMPARE(readLock(pty.path), pidText(::getpid()));
    first.PortDisconnect();
    QVERIFY(!QFile::exists(lockFor(pty.path)));
}

QTEST_GUILESS_MAIN(TestUucpLock)
#include "tst_uucplock.moc"

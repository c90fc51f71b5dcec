// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancelock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Takes folder locks through InstanceLock from this process and from a forked one, and checks the
// result, the reported holder and the lock file. The tests work in temporary folders of their own,
// so none meets another's lock. holdInChild() returns a process id only once its child has the
// lock, so the parent's take() surely comes second. A holder that is killed leaves its file behind
// but not its lock; one that is destroyed normally removes the file too.
class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void secondTakerInTheFolderIsRefused();
    void anotherProcessHoldsTheFolderUntilItEnds();
    void fileLeftByAnEndedProcessIsTakenOver();
    void otherFoldersAreFree();
    void releaseRemovesTheFile();
    void readOnlyFolderIsNoObstacle();
};

namespace {

QString folderOf(const QTemporaryDir& dir)
{
    return dir.path() + QLatin1Char('/');
}

// A process that takes the lock, says so on a pipe and waits to be killed.
pid_t holdInChild(const QString& folder)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        InstanceLock lock;
        const char taken = lock.take(folder) == InstanceLock::Result::Taken ? 'y' : 'n';
        if (::write(ready[1], &taken, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // Waits until the child reports. The parent's own write end is closed by now, so a child that
    // ends without a word gives end of file instead of a hang.
    const bool ok = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    // A failed fork leaves pid at -1, and kill() with -1 would signal every process this user may
    // signal; hence the test for pid > 0.
    if (!ok && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

void TestInstanceLock::secondTakerInTheFolderIsRefused()
{
    QTemporaryDir dir;
    InstanceLock first;
    QCOMPARE(first.take(folderOf(dir)), InstanceLock::Result::Taken);
    InstanceLock second;
    QCOMPARE(second.take(folderOf(dir)), InstanceLock::Result::HeldElsewhere);
    QCOMPARE(second.holder(), qint64(::getpid()));
    QCOMPARE(second.heldMessage(),
             QStringLiteral("Varnek already runs in this folder (process %1)").arg(::getpid()));
}

void TestInstanceLock::anotherProcessHoldsTheFolderUntilItEnds()
{
    QTemporaryDir dir;
    const pid_t child = holdInChild(folderOf(dir));
    QVERIFY(child > 0);
    InstanceLock lock;
    QCOMPARE(lock.take(folderOf(dir)), InstanceLock::Result::HeldElsewhere);
    QCOMPARE(lock.holder(), qint64(child));
    // Killed, it cannot clean up: the lock goes with the process, the file stays behind.
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    QVERIFY(QFile::exists(dir.filePath(InstanceLock::fileName())));
    // The object that was refused may try again, and holder() then names this process instead of
    // the dead child.
    QCOMPARE(lock.take(folderOf(dir)), InstanceLock::Result::Taken);
    QCOMPARE(lock.holder(), qint64(::getpid()));
}

void TestInstanceLock::fileLeftByAnEndedProcessIsTakenOver()
{
    QTemporaryDir dir;
    QFile stale(dir.filePath(InstanceLock::fileName()));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\n");
    stale.close();
    InstanceLock lock;
    QCOMPARE(lock.take(folderOf(dir)), InstanceLock::Result::Taken);
    QFile now(stale.fileName());
    QVERIFY(now.open(QIODevice::ReadOnly));
    // The whole file is compared, so digits left over from the longer old number would show.
    QCOMPARE(now.readAll(), QByteArray::number(qint64(::getpid())) + '\n');
}

void TestInstanceLock::otherFoldersAreFree()
{
    QTemporaryDir one;
    QTemporaryDir two;
    InstanceLock a;
    InstanceLock b;
    QCOMPARE(a.take(folderOf(one)), InstanceLock::Result::Taken);
    QCOMPARE(b.take(folderOf(two)), InstanceLock::Result::Taken);
}

void TestInstanceLock::releaseRemovesTheFile()
{
    QTemporaryDir dir;
    {
        InstanceLock lock;
        QCOMPARE(lock.take(folderOf(dir)), InstanceLock::Result::Taken);
        QVERIFY(QFile::exists(dir.filePath(InstanceLock::fileName())));
    }
    // Leaving the block destroys the lock, which here also removes its file, unlike after SIGKILL.
    QVERIFY(!QFile::exists(dir.filePath(InstanceLock::fileName())));
    InstanceLock again;
    QCOMPARE(again.take(folderOf(dir)), InstanceLock::Result::Taken);
}

void TestInstanceLock::readOnlyFolderIsNoObstacle()
{
    // Root writes despite the folder's rights, so take() would succeed and Unavailable could not
    // be seen.
    if (::geteuid() == 0)
        QSKIP("root may write any folder");
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    InstanceLock lock;
    QCOMPARE(lock.take(folderOf(dir)), InstanceLock::Result::Unavailable);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"

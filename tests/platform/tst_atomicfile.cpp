// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomicfile.h"

#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

// Checks that saving a file either replaces it completely or leaves the old contents, with no
// temporary file left beside it. The tests write a starting file by plain means, save over it
// through AtomicFileWriter, then compare the contents and the folder listing. To provoke failures
// they swap the writer's low-level write function for one that runs out of room, writes one byte
// at a time or looks around in the folder. That function is shared by all writers, so cleanup()
// puts the default back after each test. The last test covers removeLeftovers(), which clears
// temporary files whose process has ended.
class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void replacesTheWholeFile();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void fullFileSystemKeepsTheOldFile();
    void shortWritesAreCompleted();
    void readOnlyFileStaysAsItIs();
    void linkKeepsPointingAtItsTarget();
    void permissionsAreKept();
    void newFileIsNamedAfterItsProcess();
    void leftoversOfEndedProcessesAreRemoved();
};

namespace {

// A file that cannot be opened reads as empty. The callers compare with contents that are not
// empty, so a missing file still fails them.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes directly and not through AtomicFileWriter, so the starting contents do not depend on the
// code under test.
void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Only the file itself: no temporary file is left beside it.
QStringList entries(const QString& dir)
{
    // Hidden files are included, so a temporary file with a leading dot would show up too. Sorting
    // by name lets the result be compared with a fixed list.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// These two are globals because the writer takes a plain function pointer, and lookingAround has
// no other way to get the folder or hand back its listing.
QString folderWritten;
QStringList seenWhileWriting;

ssize_t lookingAround(int fd, const void* data, size_t size)
{
    // At this moment the new contents are still on their way, so the temporary file exists beside
    // the old one. With several writes the last listing stays.
    seenWhileWriting = QDir(folderWritten).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return ::write(fd, data, size);
}

// The process id of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    // The shell prints its own process id. Waiting for it to finish also reaps it, so the number
    // no longer belongs to a process; 0 tells the caller that this failed.
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    if (!process.waitForFinished())
        return 0;
    return process.readAllStandardOutput().trimmed().toLongLong();
}

ssize_t oneByteAtATime(int fd, const void* data, size_t size)
{
    // A count below the size asked for is a legal result of write(), not an error. "abc" therefore
    // takes three calls, and the writer has to go on from where the last one stopped.
    return ::write(fd, data, size > 0 ? 1 : 0);
}

} // namespace

void TestAtomicFile::cleanup()
{
    // QTest calls this after each test and data row, also when a check failed and the test
    // returned early.
    AtomicFileWriter::setWriteFunction(nullptr);
}

void TestAtomicFile::replacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // The old file is far longer than the new one, so an overwrite in place without truncation
    // would leave old bytes after "new".
    writePlain(path, QByteArray(5000, 'o'));
    QString error;
    QVERIFY(AtomicFileWriter::writeFile(path, "new", &error));
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Varnek.ini")});
}

void TestAtomicFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addRow("disk full at once") << qint64(0);
    QTest::addRow("disk full after 4 KiB") << qint64(4096);
    // The save is 100000 bytes long, so here everything but the last byte is written before the
    // error comes.
    QTest::addRow("disk full one byte short") << qint64(99999);
}

void TestAtomicFile::failedWriteKeepsTheOldFile()
{
    QFETCH(qint64, budget);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.buf"));
    const QByteArray old = "the old contents\r\n";
    writePlain(path, old);
    setWriteBudget(budget);
    AtomicFileWriter::setWriteFunction(&writeUntilFull);
    QString error;
    QVERIFY(!AtomicFileWriter::writeFile(path, QByteArray(100000, 'n'), &error));
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Varnek.buf")});
}

// A real file system that runs out of room.
void TestAtomicFile::fullFileSystemKeepsTheOldFile()
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        QSKIP("mounting a tmpfs is not allowed here");
    const QString path = disk.file(QStringLiteral("Varnek.ini"));
    const QByteArray old(3000, 'o');
    writePlain(path, old);
    // Filled after the old file is in place: the filler then takes the room that is left, and the
    // new contents have nowhere to go.
    disk.fill();
    QString error;
    QVERIFY(!AtomicFileWriter::writeFile(path, QByteArray(20000, 'n'), &error));
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(disk.path()), (QStringList{QStringLiteral("Varnek.ini"), QStringLiteral("filler")}));

    QFile::remove(disk.file(QStringLiteral("filler")));
    // The same save now succeeds, which shows that the lack of room was the cause and that the
    // failed attempt left nothing in the way.
    QVERIFY(AtomicFileWriter::writeFile(path, QByteArray(20000, 'n'), &error));
    QCOMPARE(readAll(path), QByteArray(20000, 'n'));
}

void TestAtomicFile::shortWritesAreCompleted()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    AtomicFileWriter::setWriteFunction(&oneByteAtATime);
    AtomicFileWriter file(path);
    QVERIFY(file.open());
    QVERIFY(file.write("abc"));
    QVERIFY(file.write("defg"));
    QVERIFY(file.commit());
    QCOMPARE(readAll(path), QByteArray("abcdefg"));
}

void TestAtomicFile::readOnlyFileStaysAsItIs()
{
    if (::geteuid() == 0)
        QSKIP("root may write any file");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    writePlain(path, "old");
    // The folder stays writable, so a rename over the file would be allowed by the system. The
    // writer must refuse because of the file's own permissions.
    QFile::setPermissions(path, QFile::ReadOwner);
    QString error;
    QVERIFY(!AtomicFileWriter::writeFile(path, "new", &error));
    QCOMPARE(error, QStringLiteral("Permission denied"));
    QCOMPARE(readAll(path), QByteArray("old"));
}

void TestAtomicFile::linkKeepsPointingAtItsTarget()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/Varnek.ini"));
    const QString link = dir.filePath(QStringLiteral("Varnek.ini"));
    writePlain(target, "old");
    // A relative link is resolved from the folder the link is in. Renaming the new file onto the
    // link itself would replace the link and leave the target old.
    QVERIFY(QFile::link(QStringLiteral("real/Varnek.ini"), link));
    QVERIFY(AtomicFileWriter::writeFile(link, "new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("new"));
}

void TestAtomicFile::permissionsAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VkLbook.log"));
    writePlain(path, "old");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(AtomicFileWriter::writeFile(path, "new"));
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    // The mask drops the file type bits that st_mode also carries, leaving just the permissions.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void TestAtomicFile::newFileIsNamedAfterItsProcess()
{
    QTemporaryDir dir;
    folderWritten = dir.path();
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    writePlain(path, "old");
    AtomicFileWriter::setWriteFunction(&lookingAround);
    QVERIFY(AtomicFileWriter::writeFile(path, "new"));
    // For process 1234 this is Varnek.ini.1234.tmp, in the same folder as the file, as a rename
    // within one file system requires.
    const QString temporary = QStringLiteral("Varnek.ini.%1.tmp").arg(QCoreApplication::applicationPid());
    QCOMPARE(AtomicFileWriter::temporaryPath(path, QCoreApplication::applicationPid()), dir.filePath(temporary));
    QCOMPARE(seenWhileWriting, QStringList({QStringLiteral("Varnek.ini"), temporary}));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Varnek.ini")});

    // One that an earlier process of the same number left is written over, not in the way.
    writePlain(dir.filePath(temporary), "left behind");
    QVERIFY(AtomicFileWriter::writeFile(path, "newer"));
    QCOMPARE(readAll(path), QByteArray("newer"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Varnek.ini")});
}

void TestAtomicFile::leftoversOfEndedProcessesAreRemoved()
{
    const qint64 ended = endedProcess();
    QVERIFY(ended > 0);
    QProcess running;
    // Sleeps much longer than the test needs, so its number belongs to a living process while
    // removeLeftovers() decides.
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    const QString live = QString::number(running.processId());
    const QString dead = QString::number(ended);

    QTemporaryDir dir;
    // Names that must survive: one of a living process, one of this process, one without a number,
    // one whose number has letters in it, and one with no file name before the number.
    const QStringList kept{QStringLiteral("Varnek.ini"),
                           QStringLiteral("Varnek.ini.%1.tmp").arg(live),
                           QStringLiteral("Varnek.cal.%1.tmp").arg(QCoreApplication::applicationPid()),
                           QStringLiteral("notes.tmp"),
                           QStringLiteral("Varnek.ini.12ab.tmp"),
                           QStringLiteral(".%1.tmp").arg(dead)};
    const QStringList removed{QStringLiteral("Varnek.ini.%1.tmp").arg(dead),
                              QStringLiteral("Saved receive.buf.%1.tmp").arg(dead)};
    for (const QString& name : kept + removed)
        writePlain(dir.filePath(name), "x");
    // Only files: a folder or a link of such a name is nothing a save leaves behind.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.%1.tmp").arg(dead)));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("Varnek.ini")), dir.filePath(QStringLiteral("link.%1.tmp").arg(dead))));

    QCOMPARE(AtomicFileWriter::removeLeftovers(dir.path()), int(removed.size()));
    // QDir::Files also lists a link to a file, so the link belongs in the expected names; the
    // folder is not listed and is checked separately.
    QStringList expected = kept;
    expected << QStringLiteral("link.%1.tmp").arg(dead);
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.%1.tmp").arg(dead))).isDir());
    running.kill();
    running.waitForFinished();
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"

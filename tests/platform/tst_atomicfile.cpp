// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomicfile.h"

#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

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
};

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Only the file itself: no temporary file is left beside it.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

ssize_t oneByteAtATime(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size > 0 ? 1 : 0);
}

} // namespace

void TestAtomicFile::cleanup()
{
    AtomicFileWriter::setWriteFunction(nullptr);
}

void TestAtomicFile::replacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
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
    disk.fill();
    QString error;
    QVERIFY(!AtomicFileWriter::writeFile(path, QByteArray(20000, 'n'), &error));
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(disk.path()), (QStringList{QStringLiteral("Varnek.ini"), QStringLiteral("filler")}));

    QFile::remove(disk.file(QStringLiteral("filler")));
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
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"

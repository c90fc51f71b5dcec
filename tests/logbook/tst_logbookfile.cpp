// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"
#include "logbook/logbookfile.h"
#include "logbook/logbookposition.h"
#include "logbook/logbookswitch.h"
#include "logbook/logrecordio.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Exercises the logbook on disk: opening or creating it, reading, appending, changing and deleting
// records of 124 bytes, and switching it on and off. The open file and the settings are objects
// shared by the whole process, so init and cleanup close the file and give each test a fresh
// temporary directory as the current one. Tests write raw bytes, open the logbook, act through the
// record functions and then compare the bytes on disk. OpenLogBookFile fills the position, while
// appending and deleting update a count passed by reference.
class TestLogBookFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileIsCreatedEmpty();
    void nameIsMatchedCaseBlind();
    void recordsCountedFromSize();
    void appendAfterThreeRecordsLandsAtOffset372();
    void readAdvancesAndStopsAtEnd();
    void readPastEndFails();
    void changeRecordInPlace();
    void deleteCompactsInPlace_data();
    void deleteCompactsInPlace();
    void deleteOfManyMovesEveryRecordInOrder();
    void partialRecordAtEndIsCountedOutAndKept();
    void appendOverPartialTailMakesFileWhole();
    void appendOnAFullDiskLeavesTheFileAsItWas();
    void appendGoesToTheRealEndOfTheFile();
    void randomBytesFileIsReadWithoutOverrun();
    void readOnlyFileOpensAndRefusesWrites();
    void switchingOnAndOff();
    void switchingOnWhenFileCannotBeOpened();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("VkLbook.log")); }
    void writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("VkLbook.log"));
    QByteArray fileBytes() const;
    static LogRecord numbered(int n);
    static QByteArray records(int count);

    // Held by pointer so that each test gets a new directory; destroying the object removes the
    // directory and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Where the logbook windows stand, as the logbook's controller keeps it.
    LogBookPosition m_position;
    QString m_previousDir;
};

// The number goes into every field, so a record that ends up in the wrong place, or mixed with a
// neighbour, differs in its bytes.
LogRecord TestLogBookFile::numbered(int n)
{
    const QByteArray tag = QByteArray::number(n);
    return makeLogRecord({"CALL" + tag, "Name" + tag, "QTH" + tag, "D" + tag, "T" + tag, "Info " + tag});
}

QByteArray TestLogBookFile::records(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += logRecordToBytes(numbered(i));
    return bytes;
}

void TestLogBookFile::init()
{
    m_position = LogBookPosition();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    // OpenLogBookFile receives no path and finds the logbook through the current directory, so
    // this step keeps the tests inside the temporary one.
    QDir::setCurrent(m_dir->path());
    // The file object outlives a single test; closing it here keeps an earlier test's file from
    // being used.
    logBookFile().close();
    settings().LogBookOn = false;
}

void TestLogBookFile::cleanup()
{
    logBookFile().close();
    // The process must leave the temporary directory before reset removes it, and the logbook is
    // closed before that for the same reason.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Replaces any earlier content, since WriteOnly truncates. The QFile closes when the function
// returns, so the bytes are on disk before the logbook opens them. A failing check here returns
// from this helper, not from the calling test.
void TestLogBookFile::writeFile(const QByteArray& bytes, const QString& name)
{
    QFile file(m_dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestLogBookFile::fileBytes() const
{
    QFile file(path());
    // A marker instead of an empty array keeps an unreadable file from passing as an empty
    // logbook.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

void TestLogBookFile::missingFileIsCreatedEmpty()
{
    QVERIFY(!QFile::exists(path()));
    const LogBookOpenResult result = OpenLogBookFile(m_position);
    QVERIFY2(result.opened, qPrintable(result.error));
    QVERIFY(result.notice.isEmpty());
    QVERIFY(QFile::exists(path()));
    QCOMPARE(QFileInfo(path()).size(), 0);
    QCOMPARE(m_position.LogRecordCount, 0);
    // After opening, the current record equals the count, one past the last record: 0 for an empty
    // file, 3 for three records.
    QCOMPARE(m_position.LogCurrentRecord, 0);
    QVERIFY(logBookFile().atEnd());
}

void TestLogBookFile::nameIsMatchedCaseBlind()
{
    writeFile(records(2), QStringLiteral("VKLBOOK.LOG"));
    QVERIFY(OpenLogBookFile(m_position).opened);
    QCOMPARE(m_position.LogRecordCount, 2);
    // On a case-sensitive file system a second file with the usual spelling could appear beside
    // the existing one; this makes sure none was created.
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(QFileInfo(logBookFile().filePath()).fileName(), QStringLiteral("VKLBOOK.LOG"));
}

void TestLogBookFile::recordsCountedFromSize()
{
    writeFile(records(3));
    QCOMPARE(QFileInfo(path()).size(), 372);
    QVERIFY(OpenLogBookFile(m_position).opened);
    QCOMPARE(m_position.LogRecordCount, 3);
    QCOMPARE(m_position.LogCurrentRecord, 3);
    QVERIFY(!logBookFile().partialRecordIgnored());
}

void TestLogBookFile::appendAfterThreeRecordsLandsAtOffset372()
{
    writeFile(records(3));
    QVERIFY(OpenLogBookFile(m_position).opened);
    qint32 count = m_position.LogRecordCount;
    // The count is passed by reference and goes from 3 to 4. The new record starts at 3 * 124 =
    // 372 and the file ends at 496.
    QVERIFY2(appendLogRecord(logBookFile(), numbered(99), count), qPrintable(logBookFile().errorString()));
    QCOMPARE(count, 4);
    const QByteArray bytes = fileBytes();
    QCOMPARE(bytes.size(), 496);
    QCOMPARE(bytes.left(372), records(3));
    QCOMPARE(bytes.mid(372), logRecordToBytes(numbered(99)));
}

void TestLogBookFile::readAdvancesAndStopsAtEnd()
{
    writeFile(records(3));
    LogBookFile& file = logBookFile();
    QVERIFY(file.open());
    QVERIFY(file.reopenAtZero());
    LogRecord record;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!file.atEnd());
        QVERIFY(file.read(record));
        QCOMPARE(logRecordToBytes(record), logRecordToBytes(numbered(i)));
        // Positions count records, not bytes, and a read moves on by one.
        QCOMPARE(file.position(), i + 1);
    }
    QVERIFY(file.atEnd());
}

void TestLogBookFile::readPastEndFails()
{
    writeFile(records(2));
    LogBookFile& file = logBookFile();
    QVERIFY(file.open());
    LogRecord record;
    // Seeking to the count itself is allowed, as it is the end position; the read from there has
    // to fail and leave an error text.
    QVERIFY(file.seek(2));
    QVERIFY(!file.read(record));
    QVERIFY(!file.errorString().isEmpty());
}

void TestLogBookFile::changeRecordInPlace()
{
    writeFile(records(3));
    QVERIFY(logBookFile().open());
    // The index starts at 0, so record 1 covers bytes 124 to 247 and record 2 must still begin
    // unchanged at 248.
    QVERIFY(changeLogRecord(logBookFile(), numbered(42), 1));
    const QByteArray bytes = fileBytes();
    QCOMPARE(bytes.size(), 372);
    QCOMPARE(bytes.mid(124, 124), logRecordToBytes(numbered(42)));
    QCOMPARE(bytes.mid(248), logRecordToBytes(numbered(2)));
}

void TestLogBookFile::deleteCompactsInPlace_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("deleted");
    // The records behind the deleted one move up by one place, so this is count - deleted - 1: 5 -
    // 2 - 1 = 2 for the first row, and 0 when the last record goes.
    QTest::addColumn<int>("moves");

    QTest::addRow("record 2 of 5") << 5 << 2 << 2;
    QTest::addRow("record 0 of 3") << 3 << 0 << 2;
    QTest::addRow("the last of 4") << 4 << 3 << 0;
    QTest::addRow("the only record") << 1 << 0 << 0;
}

void TestLogBookFile::deleteCompactsInPlace()
{
    QFETCH(int, count);
    QFETCH(int, deleted);
    QFETCH(int, moves);
    writeFile(records(count));
    QVERIFY(logBookFile().open());
    qint32 n = count;
    int moved = 0;
    // The callback runs once per moved record, and n is lowered by reference.
    QVERIFY(deleteLogRecord(logBookFile(), deleted, n, [&moved] { ++moved; }));
    QCOMPARE(n, count - 1);
    QCOMPARE(moved, moves);
    QByteArray expected;
    for (int i = 0; i < count; ++i) {
        if (i != deleted)
            expected += logRecordToBytes(numbered(i));
    }
    QCOMPARE(fileBytes(), expected);
    // Moving the records up is not enough: the file must also be cut by 124 bytes, or the last
    // record would remain twice.
    QCOMPARE(QFileInfo(path()).size(), 124 * (count - 1));
}

void TestLogBookFile::deleteOfManyMovesEveryRecordInOrder()
{
    // More records than one block of the compaction, so the block boundaries are crossed.
    const int count = 9000;
    writeFile(records(count));
    QVERIFY(logBookFile().open());
    qint32 n = count;
    int moved = 0;
    QVERIFY(deleteLogRecord(logBookFile(), 10, n, [&moved] { ++moved; }));
    // Records 11 to 8999 move up, which is 9000 - 10 - 1 = 8989 calls.
    QCOMPARE(moved, count - 11);
    const QByteArray bytes = fileBytes();
    QCOMPARE(bytes.size(), 124 * (count - 1));
    for (int i = 0; i < count - 1; ++i) {
        // Places 0 to 9 are untouched; from place 10 on, each holds the record that stood one
        // further, so place 10 has old record 11.
        const int original = i < 10 ? i : i + 1;
        if (bytes.mid(i * 124, 124) != logRecordToBytes(numbered(original)))
            QFAIL(qPrintable(QStringLiteral("record %1 is not the old record %2").arg(i).arg(original)));
    }
}

void TestLogBookFile::partialRecordAtEndIsCountedOutAndKept()
{
    // The size is 3 * 124 + 50 = 422 bytes, which divides into three whole records with 50 bytes
    // left over.
    const QByteArray bytes = records(3) + QByteArray(50, 'z');
    writeFile(bytes);
    const LogBookOpenResult result = OpenLogBookFile(m_position);
    QVERIFY(result.opened);
    QCOMPARE(m_position.LogRecordCount, 3);
    QVERIFY(logBookFile().partialRecordIgnored());
    QVERIFY(!result.notice.isEmpty());
    // The notice tells the operator how many bytes were left out of the count.
    QVERIFY(result.notice.contains(QStringLiteral("50")));
    // Listing the file reads the whole records and stops before the tail.
    QVERIFY(logBookFile().reopenAtZero());
    LogRecord record;
    int read = 0;
    while (!logBookFile().atEnd()) {
        QVERIFY(logBookFile().read(record));
        ++read;
    }
    QCOMPARE(read, 3);
    // Opening touched nothing.
    QCOMPARE(fileBytes(), bytes);
    // Reopening for the viewer does not report the tail again.
    QVERIFY(logBookFile().reopenAtZero());
    const LogBookOpenResult again = OpenLogBookFile(m_position);
    QVERIFY(!again.notice.isEmpty()); // a fresh switch-on reports it once more
}

void TestLogBookFile::appendOverPartialTailMakesFileWhole()
{
    writeFile(records(2) + QByteArray(7, 'z'));
    QVERIFY(OpenLogBookFile(m_position).opened);
    qint32 count = m_position.LogRecordCount;
    // The record is written at 2 * 124 = 248, over the 7 stray bytes, so the file becomes exactly
    // 372 bytes and the partial mark goes away.
    QVERIFY(appendLogRecord(logBookFile(), numbered(5), count));
    QCOMPARE(count, 3);
    QCOMPARE(fileBytes(), records(2) + logRecordToBytes(numbered(5)));
    QVERIFY(!logBookFile().partialRecordIgnored());
}

// 33 records end 4 bytes short of a page, so the next record starts on the last free page and
// needs one more: the disk takes 4 bytes of it and refuses the rest.
void TestLogBookFile::appendOnAFullDiskLeavesTheFileAsItWas()
{
    TestSupport::SmallDisk disk(64 * 1024);
    // Mounting needs rights that the test run may lack, so the test is skipped then instead of
    // failing.
    if (!disk.mounted())
        QSKIP("mounting a tmpfs is not allowed here");
    {
        QFile file(disk.file(QStringLiteral("VkLbook.log")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(records(33)), 33 * 124);
    }
    // Filling comes after the logbook is written, so its 33 * 124 = 4092 bytes are in place and
    // just 4 remain in their page.
    disk.fill();
    QVERIFY(logBookFile().open(disk.path()));
    qint32 count = logBookFile().recordCount();
    QCOMPARE(count, 33);
    QVERIFY(!appendLogRecord(logBookFile(), numbered(99), count));
    QVERIFY2(logBookFile().errorString().contains(QStringLiteral("No space left on device")),
             qPrintable(logBookFile().errorString()));
    // A failed append must not raise the count, or the caller would believe in a 34th record.
    QCOMPARE(count, 33);
    logBookFile().close();
    QFile file(disk.file(QStringLiteral("VkLbook.log")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The 4 bytes that did fit have to be cut off again; otherwise the file would end in a partial
    // record.
    QCOMPARE(file.readAll(), records(33));
}

// Another writer appended after this file was opened: nothing of it is written over.
void TestLogBookFile::appendGoesToTheRealEndOfTheFile()
{
    writeFile(records(2));
    QVERIFY(OpenLogBookFile(m_position).opened);
    qint32 count = m_position.LogRecordCount;
    {
        // The inner block destroys this QFile, which flushes its record to disk before the logbook
        // appends.
        QFile other(path());
        QVERIFY(other.open(QIODevice::Append));
        other.write(logRecordToBytes(numbered(50)));
    }
    QVERIFY(appendLogRecord(logBookFile(), numbered(60), count));
    // The count comes from the real size, not from adding one to the 2 known at opening. The other
    // writer's record sits at 248 and this one at 372.
    QCOMPARE(count, 4);
    QCOMPARE(fileBytes(), records(2) + logRecordToBytes(numbered(50)) + logRecordToBytes(numbered(60)));
}

void TestLogBookFile::randomBytesFileIsReadWithoutOverrun()
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(1234);
    QByteArray bytes(124 * 20 + 33, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    writeFile(bytes);
    QVERIFY(OpenLogBookFile(m_position).opened);
    QCOMPARE(m_position.LogRecordCount, 20);
    QVERIFY(logBookFile().reopenAtZero());
    LogRecord record;
    for (int i = 0; i < 20; ++i) {
        QVERIFY(logBookFile().read(record));
        const LogRecordTexts texts = logRecordTexts(record);
        // Random length bytes often exceed the room in their field, so the texts must be limited
        // to the field widths of 8, 16, 20, 12, 12 and 50.
        QVERIFY(texts.Call.size() <= 8);
        QVERIFY(texts.Name.size() <= 16);
        QVERIFY(texts.QTH.size() <= 20);
        QVERIFY(texts.Date.size() <= 12);
        QVERIFY(texts.Time.size() <= 12);
        QVERIFY(texts.Info.size() <= 50);
        // What is read is exactly the bytes after each length byte.
        QCOMPARE(texts.Info, bytes.mid(i * 124 + 74, std::min(50, int(quint8(bytes.at(i * 124 + 73))))));
    }
    QVERIFY(logBookFile().atEnd());
}

void TestLogBookFile::readOnlyFileOpensAndRefusesWrites()
{
    writeFile(records(2));
    QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Permissions do not hold back root: open the file as an ordinary user, as the operator would.
    const bool root = ::geteuid() == 0;
    if (root) {
        // QTemporaryDir creates its directory for the owner alone, so the ordinary user could not
        // even reach the file without read and search rights for others.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                         | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
        // Just the effective user changes; the real user stays root, which is what allows
        // switching back below.
        QCOMPARE(::seteuid(65534), 0);
    }
    const LogBookOpenResult result = OpenLogBookFile(m_position);
    // Root is restored before any check on the result, because a failing check returns at once and
    // would leave the later tests running as the other user.
    if (root)
        QCOMPARE(::seteuid(0), 0);
    QVERIFY2(result.opened, qPrintable(result.error));
    QVERIFY(logBookFile().isReadOnly());
    QCOMPARE(m_position.LogRecordCount, 2);
    LogRecord record;
    QVERIFY(logBookFile().seek(1));
    QVERIFY(logBookFile().read(record));
    qint32 count = 2;
    // Root's rights are back by now, so the refusal has to come from the file having been opened
    // read-only.
    QVERIFY(!appendLogRecord(logBookFile(), numbered(7), count));
    QCOMPARE(count, 2);
    QVERIFY(logBookFile().errorString().contains(QStringLiteral("read-only")));
    // An empty callback is passed, and the refused deletion leaves the count at 2.
    QVERIFY(!deleteLogRecord(logBookFile(), 1, count, {}));
    QCOMPARE(count, 2);
    QCOMPARE(fileBytes(), records(2));
}

void TestLogBookFile::switchingOnAndOff()
{
    bool checksOn = false;
    bool itemsEnabled = false;
    bool hand = false;
    int focus = 0;
    // What the window shows of the switch: its check marks, the logbook entries and the pointer.
    LogBookSwitch logBook(m_position, settings());
    // The lambda stands in for the window: one signal carries the new state, and the three flags
    // follow it together.
    QObject::connect(&logBook, &LogBookSwitch::switched, [&](bool on) {
        checksOn = on;
        itemsEnabled = on;
        hand = on;
    });
    QObject::connect(&logBook, &LogBookSwitch::focusTransmitRequested, [&] { ++focus; });
    const LogBookOpenResult on = logBook.Sub_MenuLogBookAan();
    QVERIFY(on.opened);
    QVERIFY(settings().LogBookOn);
    QVERIFY(checksOn && itemsEnabled && hand);
    QCOMPARE(focus, 1);
    QVERIFY(logBookFile().isOpen());
    // Switching on creates the missing logbook, still without records.
    QCOMPARE(QFileInfo(path()).size(), 0);

    logBook.Sub_MenuLogBookUit();
    QVERIFY(!settings().LogBookOn);
    QVERIFY(!checksOn && !itemsEnabled && !hand);
    QVERIFY(!logBookFile().isOpen());

    // Records added while it was off are counted when it comes on again.
    writeFile(records(4));
    QVERIFY(logBook.Sub_MenuLogBookAan().opened);
    QCOMPARE(m_position.LogRecordCount, 4);
    QCOMPARE(m_position.LogCurrentRecord, 4);

    logBook.Sub_MenuLogBookUit();
    // Switching off cleared the setting, so applying it at startup opens nothing; with the setting
    // on, the same call opens the file and signals the window.
    QVERIFY(!logBook.applyLogBookAtStartup().opened);
    QVERIFY(!logBookFile().isOpen());
    settings().LogBookOn = true;
    QVERIFY(logBook.applyLogBookAtStartup().opened);
    QVERIFY(checksOn && itemsEnabled && hand);
    // The two switch-ons from the menu asked for focus once each. The one at startup did not, nor
    // did switching off, so the total stays at 2.
    QCOMPARE(focus, 2);
}

void TestLogBookFile::switchingOnWhenFileCannotBeOpened()
{
    // A directory of that name cannot be opened as the logbook.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("VkLbook.log")));
    // The flags start as true so that the final check passes only if the failed attempt signals
    // off; flags starting as false would prove nothing.
    bool checksOn = true;
    bool itemsEnabled = true;
    bool hand = true;
    LogBookSwitch logBook(m_position, settings());
    QObject::connect(&logBook, &LogBookSwitch::switched, [&](bool on) {
        checksOn = on;
        itemsEnabled = on;
        hand = on;
    });
    const LogBookOpenResult result = logBook.Sub_MenuLogBookAan();
    QVERIFY(!result.opened);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!settings().LogBookOn);
    QVERIFY(!checksOn && !itemsEnabled && !hand);
}

QTEST_GUILESS_MAIN(TestLogBookFile)
#include "tst_logbookfile.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/calllist.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Tests the call list functions directly on files, without the terminal or a dialog. LeesCallList
// returns the entries from index 1 on, with an empty entry 0 in front. A chosen entry goes through
// PickedCallListEntry, which cuts it to 16 characters, and then CallFromCallListEntry, which takes
// the part before the comma. AddToCallList writes a call back to the file.
class TestCallList : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void missingFile();
    void fortyEntriesAtMost();
    void pick_data();
    void pick();
    void additionThroughLinkKeepsTheLink();
    void additionLeavesReadOnlyListAlone();

private:
    QString writeList(const QByteArray& contents);
    // Shared by all tests of the class and removed with it. writeList reuses the same file name in
    // it and truncates the old contents.
    QTemporaryDir m_dir;
};

// Returns an empty path when the file can't be opened or written in full, which the callers check.
// The QFile is destroyed on return, so the contents are flushed and closed before the caller reads
// them.
QString TestCallList::writeList(const QByteArray& contents)
{
    const QString path = m_dir.filePath(QStringLiteral("Varnek.cal"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return {};
    return path;
}

void TestCallList::read_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArrayList>("entries"); // without entry 0

    QTest::addRow("calls with names") << QByteArray("DL1ABC,Hans\r\nPA3XYZ,Jan\r\n")
                                      << QByteArrayList{"DL1ABC,Hans", "PA3XYZ,Jan"};
    // CR LF, and a CR on its own, both end a line here. However they are mixed, the empty lines
    // between the two calls leave no gap in the numbering.
    QTest::addRow("empty lines take no number")
        << QByteArray("\r\nG4AAA\r\n\r\n\rON4BB\r\n") << QByteArrayList{"G4AAA", "ON4BB"};
    // "DL1ABC," takes 7 characters and "Hans " 5 more, which leaves room for "Muell".
    QTest::addRow("kept to 17 characters")
        << QByteArray("DL1ABC,Hans Mueller from Bonn\r\n") << QByteArrayList{"DL1ABC,Hans Muell"};
    QTest::addRow("last line without end") << QByteArray("G4AAA\r\nON4BB") << QByteArrayList{"G4AAA", "ON4BB"};
    // ON4BB stands behind the 0x1A and is not read.
    QTest::addRow("0x1A ends the list") << QByteArray("G4AAA\r\x1aON4BB\r\n") << QByteArrayList{"G4AAA"};
    QTest::addRow("LF ends an entry") << QByteArray("G4AAA\nON4BB\n") << QByteArrayList{"G4AAA", "ON4BB"};
    QTest::addRow("a blank line is not empty") << QByteArray(" \rG4AAA\r") << QByteArrayList{" ", "G4AAA"};
    QTest::addRow("empty file") << QByteArray() << QByteArrayList();
    // Read in one sweep, so even a file of nothing but line ends at the size limit takes no time.
    QTest::addRow("two million line ends before an entry")
        << (QByteArray(1000000, '\n') + QByteArray(1000000, '\r') + "G4AAA\r\n") << QByteArrayList{"G4AAA"};
    QTest::addRow("CR LF split at the reader's chunk edge")
        << (QByteArray(64 * 1024 - 1, '\r') + "\nG4AAA\n\r\nON4BB") << QByteArrayList{"G4AAA", "ON4BB"};
}

void TestCallList::read()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArrayList, entries);
    const QString path = writeList(contents);
    QVERIFY(!path.isEmpty());
    const QByteArrayList list = LeesCallList(path);
    // Entry 0 is always the empty one, and value() gives an empty array even if the list had no
    // elements. It is left out of the comparison below, so the data rows name only the real
    // entries.
    QCOMPARE(list.value(0), QByteArray());
    QCOMPARE(list.mid(1), entries);
}

// A missing file gives the same result as an empty one, a list holding just the empty entry 0, and
// not an empty list.
void TestCallList::missingFile()
{
    const QByteArrayList list = LeesCallList(m_dir.filePath(QStringLiteral("nothing.cal")));
    QCOMPARE(list, QByteArrayList{QByteArray()});
}

// Each of the 45 calls is followed by an empty line, so a limit that counted lines would stop at
// CALL20. The result has 41 elements: entry 0 and CALL1 to CALL40.
void TestCallList::fortyEntriesAtMost()
{
    QByteArray contents;
    for (int i = 1; i <= 45; ++i)
        contents += "CALL" + QByteArray::number(i) + "\r\n\r\n";
    // A huge line behind the 40th entry is never even read.
    contents += QByteArray(1 << 20, 'x');
    const QString path = writeList(contents);
    QVERIFY(!path.isEmpty());
    const QByteArrayList list = LeesCallList(path);
    QCOMPARE(list.size(), CallListLimits::MaxEntries + 1);
    QCOMPARE(list.at(1), QByteArrayLiteral("CALL1"));
    QCOMPARE(list.at(40), QByteArrayLiteral("CALL40"));
}

void TestCallList::pick_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("picked");
    QTest::addColumn<QByteArray>("call");

    // The entry has 17 characters and loses the last one, "Muell" becoming "Muel".
    QTest::addRow("call, comma and name")
        << QByteArray("DL1ABC,Hans Muell") << QByteArray("DL1ABC,Hans Muel") << QByteArray("DL1ABC");
    QTest::addRow("call alone") << QByteArray("PA3XYZ") << QByteArray("PA3XYZ") << QByteArray("PA3XYZ");
    QTest::addRow("two commas") << QByteArray("G4A,B,C") << QByteArray("G4A,B,C") << QByteArray("G4A");
    QTest::addRow("comma first") << QByteArray(",name") << QByteArray(",name") << QByteArray();
    // The comma is the 17th character. Once it is cut off nothing ends the call, so all 16 letters
    // count as the call.
    QTest::addRow("comma behind the 16th is cut off")
        << QByteArray("ABCDEFGHIJKLMNOP,") << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("ABCDEFGHIJKLMNOP");
    QTest::addRow("entry 0") << QByteArray() << QByteArray() << QByteArray();
}

void TestCallList::pick()
{
    QFETCH(QByteArray, entry);
    const QByteArray picked = PickedCallListEntry(entry);
    QTEST(picked, "picked");
    // Works on the cut entry and not on the original, the order in which the two functions depend
    // on each other.
    QTEST(CallFromCallListEntry(picked), "call");
}

// The list may be a link to a list kept elsewhere: the call goes into that list and the link stays,
// and the list keeps the permissions the operator gave it.
void TestCallList::additionThroughLinkKeepsTheLink()
{
    // The target lies in a directory of its own, so the addition has to follow the link instead of
    // writing beside it.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("shared.cal"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PA3ABC\r\n");
    }
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = m_dir.filePath(QStringLiteral("linked.cal"));
    QVERIFY(QFile::link(target, link));

    const CallListAddition addition = AddToCallList(link, "DL1XYZ");
    QCOMPARE(addition.result, CallListAddition::Result::Added);
    QVERIFY(QFileInfo(link).isSymLink());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("PA3ABC\r\nDL1XYZ\r\n"));
    // Compares only the bits in the mask. Read for the group must be kept, and write for the group
    // or read for others must not have been added.
    QCOMPARE(QFile::permissions(target) & (QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                                           QFileDevice::WriteGroup | QFileDevice::ReadOther),
             QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
}

// A list the operator made read-only is not replaced behind its back: nothing changes and the
// operator is told why, naming the file.
void TestCallList::additionLeavesReadOnlyListAlone()
{
    const QString path = writeList("PA3ABC\n");
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // Such an account can write the file in spite of its permissions, so the refusal can't be
    // provoked.
    if (QFileInfo(path).isWritable())
        QSKIP("running with rights that ignore file permissions");
    const CallListAddition addition = AddToCallList(path, "DL1XYZ");
    // Restored before the first check, since a failing check leaves the function at once and the
    // file would stay read-only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(addition.result, CallListAddition::Result::Failed);
    // Only the beginning is compared, because the reason behind the colon comes from the system.
    QVERIFY2(addition.error.startsWith(QStringLiteral("Cannot write ") + path + QStringLiteral(": ")),
             qPrintable(addition.error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("PA3ABC\n"));
}

// These functions need no widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCallList)
#include "tst_calllist.moc"

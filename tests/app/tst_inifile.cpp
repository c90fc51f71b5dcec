// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one, so compare
// only with content that is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces any old content and is false on a failed open or a short write. The file is closed when
// the function returns, so the caller can read or load it at once.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tables check parsing, unchanged output and setValue() on bytes in memory; the later tests go
// through load() and save() in a temporary folder. Expected files are compared byte for byte,
// because the file's own spelling, comments and line ends have to survive a change of one value.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void unchangedFileRoundTrips_data();
    void unchangedFileRoundTrips();
    void writing_data();
    void writing();
    void entriesOfSection();
    void loadMissingFile();
    void saveAndLoad();
    void saveIntoMissingFolderFails();
    void saveOverFolderFails();
    void failedWriteLeavesOldFile();
};

void TestIniFile::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("value");

    const QByteArray port = "[Port]\r\nPortnumber=COM2\r\nBaudRate=19200\r\n";
    QTest::addRow("plain key") << port << QByteArray("Port") << QByteArray("BaudRate") << true << QByteArray("19200");
    QTest::addRow("section in other case")
        << port << QByteArray("PORT") << QByteArray("BaudRate") << true << QByteArray("19200");
    QTest::addRow("key in other case") << port << QByteArray("Port") << QByteArray("portNUMBER") << true
                                       << QByteArray("COM2");
    QTest::addRow("missing key") << port << QByteArray("Port") << QByteArray("Parity") << false << QByteArray();
    // Without skipping the three bytes of the mark, the first line would not start with a bracket
    // and [Port] would not be found.
    QTest::addRow("UTF-8 byte-order mark before the first section")
        << QByteArray("\xEF\xBB\xBF" + port) << QByteArray("Port") << QByteArray("Portnumber") << true
        << QByteArray("COM2");
    QTest::addRow("missing section") << port << QByteArray("Program") << QByteArray("BaudRate") << false
                                     << QByteArray();
    QTest::addRow("key with blanks") << QByteArray("[Program]\nMax Length Recv Buffer=32000\n") << QByteArray("Program")
                                     << QByteArray("max length recv buffer") << true << QByteArray("32000");
    // Blanks and tabs around the section name, the key and the value are dropped, while the blank
    // inside Max Screen counts.
    QTest::addRow("blanks around names and value")
        << QByteArray("  [ Program ]  \r\n\t Max Screen \t=  ON  \r\n") << QByteArray("Program")
        << QByteArray("Max Screen") << true << QByteArray("ON");
    QTest::addRow("LF line ends") << QByteArray("[A]\nk=1\n[B]\nk=2\n") << QByteArray("B") << QByteArray("k") << true
                                  << QByteArray("2");
    QTest::addRow("no line end at all") << QByteArray("[A]") << QByteArray("A") << QByteArray("k") << false
                                        << QByteArray();
    QTest::addRow("last line without line end")
        << QByteArray("[A]\r\nk=last") << QByteArray("A") << QByteArray("k") << true << QByteArray("last");
    QTest::addRow("empty value") << QByteArray("[A]\r\nk=\r\n") << QByteArray("A") << QByteArray("k") << true
                                 << QByteArray();
    // The line splits at its first equals sign: key k, value a=b.
    QTest::addRow("value with equals sign")
        << QByteArray("[A]\r\nk=a=b\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("a=b");
    QTest::addRow("quotes are kept") << QByteArray("[A]\r\nk=\"x y\"\r\n") << QByteArray("A") << QByteArray("k") << true
                                     << QByteArray("\"x y\"");
    QTest::addRow("duplicate key: first wins")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << QByteArray("A") << QByteArray("K") << true << QByteArray("1");
    QTest::addRow("duplicate section: first wins") << QByteArray("[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\n")
                                                   << QByteArray("A") << QByteArray("k") << true << QByteArray("1");
    // The first [A] has no k, so the search must go on to the second one instead of stopping at
    // the first match of the name.
    QTest::addRow("key only in second copy of section")
        << QByteArray("[A]\r\nx=1\r\n[B]\r\n[A]\r\nk=2\r\n") << QByteArray("A") << QByteArray("k") << true
        << QByteArray("2");
    QTest::addRow("key before any section")
        << QByteArray("k=0\r\n[A]\r\n") << QByteArray("A") << QByteArray("k") << false << QByteArray();
    QTest::addRow("comment is no key") << QByteArray("[A]\r\n;k=1\r\n# k=2\r\n") << QByteArray("A") << QByteArray("k")
                                       << false << QByteArray();
    QTest::addRow("junk after header") << QByteArray("[A] junk\r\nk=1\r\n") << QByteArray("A") << QByteArray("k")
                                       << true << QByteArray("1");
    // [B lacks its closing bracket and starts no section, so k=1 still belongs to [A].
    QTest::addRow("unclosed header is junk")
        << QByteArray("[A]\r\n[B\r\nk=1\r\n") << QByteArray("A") << QByteArray("k") << true << QByteArray("1");
    QTest::addRow("empty file") << QByteArray() << QByteArray("A") << QByteArray("k") << false << QByteArray();
    QTest::addRow("only line ends") << QByteArray("\r\n\n\r\n") << QByteArray("A") << QByteArray("k") << false
                                    << QByteArray();
    // A NUL reads as the blank the writer would store, so a save does not change the value.
    QTest::addRow("NUL bytes in lines") << QByteArray("[A]\r\n\0\0\0\r\nk=a\0b\r\n", 16) << QByteArray("A")
                                        << QByteArray("k") << true << QByteArray("a b");
    QByteArray junk;
    // 131 is odd, so every run of 256 steps gives each byte value once, starting 7, 138, 13; 4096
    // bytes hold 16 such runs, with line ends, brackets and equals signs among them.
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 131 + 7) & 0xFF);
    QTest::addRow("binary junk around a section")
        << (junk + "\n[A]\nk=v\n" + junk) << QByteArray("A") << QByteArray("k") << true << QByteArray("v");
    const QByteArray longValue(100000, 'x');
    QTest::addRow("very long value") << ("[A]\r\nk=" + longValue + "\r\nz=1\r\n") << QByteArray("A") << QByteArray("k")
                                     << true << longValue;
    QTest::addRow("very long junk line") << ("[A]\r\n" + QByteArray(100000, '[') + "\r\nk=1\r\n") << QByteArray("A")
                                         << QByteArray("k") << true << QByteArray("1");
    QTest::addRow("Latin-1 bytes") << QByteArray("[A]\r\nk=\xe9\xfc\r\n") << QByteArray("A") << QByteArray("k") << true
                                   << QByteArray("\xe9\xfc");
}

void TestIniFile::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(bool, present);
    QFETCH(QByteArray, value);

    const IniFile ini = IniFile::fromBytes(file);
    QCOMPARE(ini.contains(section, key), present);
    // For a present key the fallback is a word that must not come back: k= has to give an empty
    // value, not the fallback.
    QCOMPARE(ini.value(section, key, present ? QByteArray("unused") : QByteArray()), value);
    if (!present)
        QCOMPARE(ini.value(section, key, QByteArray("dflt")), QByteArray("dflt"));
}

void TestIniFile::unchangedFileRoundTrips_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addRow("CR LF") << QByteArray("; c\r\n[A]\r\n k = v \r\n\r\n[B]\r\nx=1\r\n");
    QTest::addRow("LF") << QByteArray("[A]\nk=v\n\n");
    QTest::addRow("no final line end") << QByteArray("[A]\r\nk=v");
    // The length is given because the text holds NUL bytes and would otherwise end at the first: 5
    // bytes of junk line, 5 of header, 5 of key line.
    QTest::addRow("NUL and junk") << QByteArray("\0\xff\x01\r\n[A]\r\nk=\0\r\n", 15);
    QTest::addRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n");
    QTest::addRow("CR at the very end") << QByteArray("[A]\r\nk=v\r");
    QTest::addRow("empty") << QByteArray();
}

void TestIniFile::unchangedFileRoundTrips()
{
    QFETCH(QByteArray, file);
    QCOMPARE(IniFile::fromBytes(file).toBytes(), file);
}

void TestIniFile::writing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::addRow("replace in place") << QByteArray("[A]\r\nk=1\r\nz=2\r\n") << QByteArray("A") << QByteArray("k")
                                      << QByteArray("9") << QByteArray("[A]\r\nk=9\r\nz=2\r\n");
    QTest::addRow("the first section behind a UTF-8 mark, and the mark kept")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("9")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=9\r\n");
    // Everything up to the value stays, with the blanks around the equals sign; the two blanks
    // after COM1 go with the old value.
    QTest::addRow("replace keeps the file's spelling and spacing")
        << QByteArray("[port]\r\n  PORTNUMBER = COM1  \r\n") << QByteArray("Port") << QByteArray("Portnumber")
        << QByteArray("COM3") << QByteArray("[port]\r\n  PORTNUMBER = COM3\r\n");
    QTest::addRow("replace with empty value") << QByteArray("[A]\r\nk=abc\r\n") << QByteArray("A") << QByteArray("k")
                                              << QByteArray() << QByteArray("[A]\r\nk=\r\n");
    // The new key goes right after k=1, not at the end of the section, so the blank line and the
    // comment about B stay next to [B]. The section is asked for as a, and its header stays [A].
    QTest::addRow("add after last key, before blank line and comment")
        << QByteArray("[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n") << QByteArray("a") << QByteArray("New Key")
        << QByteArray("v") << QByteArray("[A]\r\nk=1\r\nNew Key=v\r\n\r\n; about B\r\n[B]\r\nx=1\r\n");
    QTest::addRow("add to section without keys")
        << QByteArray("[A]\r\n; nothing yet\r\n[B]\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("v")
        << QByteArray("[A]\r\nk=v\r\n; nothing yet\r\n[B]\r\n");
    QTest::addRow("add section at end") << QByteArray("[A]\r\nk=1\r\n") << QByteArray("Startup Commands")
                                        << QByteArray("Startup_1") << QByteArray("")
                                        << QByteArray("[A]\r\nk=1\r\n[Startup Commands]\r\nStartup_1=\r\n");
    // The last line first gets the line end it lacks, or the new header would be glued to it as
    // k=1[B].
    QTest::addRow("add to file without final line end")
        << QByteArray("[A]\r\nk=1") << QByteArray("B") << QByteArray("x") << QByteArray("2")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\nx=2\r\n");
    QTest::addRow("LF file stays LF") << QByteArray("[A]\nk=1\n") << QByteArray("A") << QByteArray("j")
                                      << QByteArray("2") << QByteArray("[A]\nk=1\nj=2\n");
    // An empty file has no line ends to copy, so CR LF is used.
    QTest::addRow("new file is CR LF") << QByteArray() << QByteArray("Port") << QByteArray("BaudRate")
                                       << QByteArray("9600") << QByteArray("[Port]\r\nBaudRate=9600\r\n");
    QTest::addRow("duplicate key: first is written")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("3")
        << QByteArray("[A]\r\nk=3\r\nk=2\r\n");
    // A key that exists is changed where it stands, even in a later copy of the section; the next
    // row shows that a new key goes into the first copy.
    QTest::addRow("duplicate section: key found in second copy")
        << QByteArray("[A]\r\n[B]\r\n[A]\r\nk=1\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("2")
        << QByteArray("[A]\r\n[B]\r\n[A]\r\nk=2\r\n");
    QTest::addRow("duplicate section: new key into first copy")
        << QByteArray("[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=1\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("2")
        << QByteArray("[A]\r\nx=1\r\nk=2\r\n[B]\r\n[A]\r\ny=1\r\n");
    // CR and LF each become one blank, so a CR LF leaves two. Kept as they are, they would let the
    // value add a section [B] with a key x to the file.
    QTest::addRow("line breaks in value become blanks")
        << QByteArray("[A]\r\n") << QByteArray("A") << QByteArray("k") << QByteArray("a\r\n[B]\nx=1")
        << QByteArray("[A]\r\nk=a  [B] x=1\r\n");
    QTest::addRow("key before any section is left alone") << QByteArray("k=0\r\n") << QByteArray("A") << QByteArray("k")
                                                          << QByteArray("1") << QByteArray("k=0\r\n[A]\r\nk=1\r\n");
}

// Compares the whole file after setValue(), then reads the value back from the object and from a
// new parse. A value with a line feed is stored changed, so for it only those two readings are
// compared with each other.
void TestIniFile::writing()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    IniFile ini = IniFile::fromBytes(file);
    ini.setValue(section, key, value);
    QCOMPARE(ini.toBytes(), expected);
    // What was written reads back, also after a new parse.
    QCOMPARE(ini.value(section, key), value.contains('\n') ? ini.value(section, key) : value);
    QCOMPARE(IniFile::fromBytes(ini.toBytes()).value(section, key), ini.value(section, key));
}

void TestIniFile::entriesOfSection()
{
    const IniFile ini = IniFile::fromBytes("[Devices]\r\n; COM9=/dev/none\r\ncom1 = /dev/ttyUSB0\r\n"
                                           "[Other]\r\nCOM3=/dev/x\r\n[devices]\r\nCOM2=/dev/ttyACM0\r\n"
                                           "COM1=/dev/later\r\n");
    // Both copies of the section are merged in file order, the commented COM9 is left out, and
    // COM1 at the end loses to the earlier com1. Names keep the spelling of the file.
    const QList<QPair<QByteArray, QByteArray>> expected{{"com1", "/dev/ttyUSB0"}, {"COM2", "/dev/ttyACM0"}};
    QCOMPARE(ini.entries("DEVICES"), expected);
    QVERIFY(ini.hasSection("other"));
    QVERIFY(!ini.hasSection("Missing"));
    QVERIFY(ini.entries("Missing").isEmpty());
}

// The object starts with content to show that a failed load() empties it: k is gone and the line
// ends are CR LF again, as for a new file.
void TestIniFile::loadMissingFile()
{
    QTemporaryDir dir;
    IniFile ini = IniFile::fromBytes("[A]\r\nk=1\r\n");
    QVERIFY(!ini.load(dir.filePath(QStringLiteral("nothing.ini"))));
    QVERIFY(!ini.contains("A", "k"));
    QVERIFY(ini.usesCrLf());
}

void TestIniFile::saveAndLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, "[A]\nk=1\n"));
    // Owner-only rights differ from what a new file usually gets, so a replacement that lost them
    // would show. The mask 0x7077 in the later check leaves out Qt's separate bits for the current
    // user.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    IniFile ini;
    QVERIFY(ini.load(path));
    QVERIFY(!ini.usesCrLf());
    ini.setValue("A", "k", "2");
    QVERIFY(ini.save(path));
    QCOMPARE(readAll(path), QByteArray("[A]\nk=2\n"));
    // The file is replaced, not written in place: its permissions stay and nothing is left beside it.
    QCOMPARE(int(QFile::permissions(path) & 0x7077), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Varnek.ini")});

    IniFile again;
    QVERIFY(again.load(path));
    QCOMPARE(again.value("a", "K"), QByteArray("2"));
}

void TestIniFile::saveIntoMissingFolderFails()
{
    QTemporaryDir dir;
    IniFile ini;
    ini.setValue("A", "k", "1");
    QVERIFY(!ini.save(dir.filePath(QStringLiteral("no/such/folder/Varnek.ini"))));
}

// A folder stands where the file should go. save() has to fail and leave the folder in place.
void TestIniFile::saveOverFolderFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(QDir().mkdir(path));
    IniFile ini;
    ini.setValue("A", "k", "1");
    QVERIFY(!ini.save(path));
    QVERIFY(QFileInfo(path).isDir());
}

// A full disk, even for root: the file-size limit makes the write fail the way ENOSPC would.
void TestIniFile::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    const QByteArray old = "[A]\r\nk=old\r\n";
    QVERIFY(writeAll(path, old));

    IniFile ini = IniFile::fromBytes(old);
    ini.setValue("A", "k", QByteArray(200000, 'n'));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write return an error that save() can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    tiny.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked only after limit and handler are restored: a failing QVERIFY
    // returns from the function at once and would leave both in force for what runs later.
    const bool saved_ok = ini.save(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved_ok);
    // The old content must be whole, which rules out truncating or overwriting the file before the
    // new bytes are written.
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Varnek.ini")});
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inifile.h"
#include "app/settingsfile.h"
#include "platform/atomicfile.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An open failure gives an empty array, the same as an empty file, so a caller that must tell them
// apart checks for emptiness or compares with known bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// WriteOnly truncates, so a second call on the same path replaces the whole content. The result is
// false on a failed open or a short write. The destructor closes the file on return, so a load
// that follows sees all the bytes.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString shippedFile()
{
    return QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.ini");
}

// The settings a file gives on a first load, as start-up sees them.
Settings loaded(const QByteArray& file)
{
    // The directory and its file are deleted when this function returns. That is fine because the
    // record is returned by value and the callers look at nothing but its fields.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    writeAll(path, file);
    Settings s;
    LoadSettings(s, path);
    return s;
}

// Adds one line end after the last line only. For several keys the caller puts the separators in
// itself, as in "Hints=On\r\nWrapLineLength=65".
QByteArray program(const QByteArray& lines)
{
    return "[Program]\r\n" + lines + "\r\n";
}

// The order must match textFields() entry by entry: missingTextSectionReadsError() pairs the two
// lists by index. A new text key has to go into both lists at the same position.
const QList<QByteArray> TextKeys{
    "NotAllowedtext",     "Warningtext",      "Callingtext",     "Transmitbartext", "Maildroptext", "TransmitText",
    "MailboxWritingText", "FileNotFoundText", "FileReadingText", "DeleteText",      "AppendText",   "CloseLogFileText",
    "OpenLogText",        "CloseText",        "MaxlengthText",   "BetweenText",     "YourcallText", "YourSelCallText",
    "NotForZ80Text",      "NoChangeText",     "GiveHisCallText", "BaudrateText"};

// Collects the fields in the order of TextKeys, so that index i here is the field that key i has
// to fill. A swapped pair would make the per-key check fail.
QList<QByteArray> textFields(const Settings& s)
{
    return {s.NotAllowedtext,  s.Warningtext,        s.Callingtext,      s.Transmitbartext, s.Maildroptext,
            s.TransmitText,    s.MailboxWritingText, s.FileNotFoundText, s.FileReadingText, s.DeleteText,
            s.AppendText,      s.CloseLogFileText,   s.OpenLogText,      s.CloseText,       s.MaxlengthText,
            s.BetweenText,     s.YourcallText,       s.YourSelCallText,  s.NotForZ80Text,   s.NoChangeText,
            s.GiveHisCallText, s.BaudrateText};
}

} // namespace

// Qt Test calls the private slots one after another and runs a slot once per row of the slot with
// the same name plus _data. There is no shared fixture: the tests that write make their own
// temporary directory or disk, and the one that uses the global settings record puts it back
// afterwards.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void shippedFileHasEveryKey();
    void shippedFileLoads();
    void shippedFileSavesUnchanged();
    void flags_data();
    void flags();
    void integers_data();
    void integers();
    void missingKeysKeepCurrentValues();
    void missingTextSectionReadsError();
    void hintsCutToThreeCharacters();
    void hintsOnInCapitalsIsWrittenBack();
    void selCallIsNotReadButWritten();
    void commandListsOnFileWithoutThem();
    void slotsAbove16AreNeverRead();
    void saveOrderIntoNewFile();
    void saveKeepsForeignKeysInPlace();
    void saveKeepsLineEndStyle();
    void saveFailureReportsPath();
    void fileWithoutPortGetsTheFirstPort();
    void saveOnFullDiskKeepsTheOldFile();
    void saveRefusesUnreadableFile();
    void fileNameIsCaseBlind();
    void loadAgainRestoresFileValues();
    void devicesSection();
    void rigSection_data();
    void rigSection();
    void rigSectionWrittenOnlyForARig();
    void encodingProblem_data();
    void encodingProblem();
    void saveLeavesAFileInAnotherEncodingAlone();
};

// Looks at the shipped file through IniFile alone, without LoadSettings. The loader fills in
// defaults for missing keys, which would hide a gap in the file.
void TestSettingsFile::shippedFileHasEveryKey()
{
    const QByteArray bytes = readAll(shippedFile());
    // Without this check an unreadable file would pass the line end comparison below, as both
    // counts would be 0.
    QVERIFY(!bytes.isEmpty());
    // CR LF throughout, no bare LF.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    const IniFile ini = IniFile::fromBytes(bytes);

    const QList<QPair<QByteArray, QByteArray>> keys{{"Port", "Portnumber"},
                                                    {"Port", "BaudRate"},
                                                    {"PtcParameters", "Call"},
                                                    {"PtcParameters", "SelCall"},
                                                    {"PtcParameters", "Leave Ptc Active"},
                                                    {"PtcParameters", "Host Mode"},
                                                    {"PtcParameters", "Host Mode Channel"},
                                                    {"PtcParameters", "Packet Port"},
                                                    {"Program", "Editor"},
                                                    {"Program", "Messages On Screen"},
                                                    {"Program", "Maildrop"},
                                                    {"Program", "Max Screen"},
                                                    {"Program", "LogBook"},
                                                    {"Program", "Line Record"},
                                                    {"Program", "Hints"},
                                                    {"Program", "WrapLineLength"},
                                                    {"Program", "MaxLineLength"},
                                                    {"Program", "Max Length Recv Buffer"},
                                                    {"Program", "Transmitscreen Height"},
                                                    {"Program", "ID String"},
                                                    {"LogBook", "Times In UTC"}};
    // The key is the failure message, since the line number is the same for the whole list.
    for (const auto& [section, key] : keys)
        QVERIFY2(ini.contains(section, key), key.constData());
    for (const QByteArray& key : TextKeys) {
        QVERIFY2(ini.contains("Text", key), key.constData());
        // A text that is present but empty would load as an empty message, so presence alone is
        // not enough.
        QVERIFY2(!ini.value("Text", key).isEmpty(), key.constData());
        // "ERROR" is what LoadSettings puts in a text field whose key is missing. A shipped file
        // with that value would look as if the key were absent.
        QVERIFY2(ini.value("Text", key) != "ERROR", key.constData());
    }
    // Both parts matter: the slot must be present and it must be empty. A missing Startup_1 to
    // Startup_16 would load as the text "Error" instead of an empty command.
    for (int n = 1; n <= 32; ++n) {
        const QByteArray startup = "Startup_" + QByteArray::number(n);
        const QByteArray shutDown = "ShutDown_" + QByteArray::number(n);
        QVERIFY2(ini.contains("Startup Commands", startup), startup.constData());
        QVERIFY2(ini.contains("ShutDown Commands", shutDown), shutDown.constData());
        QCOMPARE(ini.value("Startup Commands", startup), QByteArray());
        QCOMPARE(ini.value("ShutDown Commands", shutDown), QByteArray());
    }
    // The section is there for the user to fill in, but it must bring no entry of its own.
    QVERIFY(ini.hasSection("Devices"));
    QVERIFY(ini.entries("Devices").isEmpty());
}

void TestSettingsFile::shippedFileLoads()
{
    Settings s;
    LoadSettings(s, shippedFile());
    QCOMPARE(s.Portnumber, QByteArray("COM1"));
    QCOMPARE(s.BaudRate, 9600);
    // The casts give both sides the narrow type of the field, which QCOMPARE needs to compare like
    // with like.
    QCOMPARE(s.WrapLineLength, quint8(70));
    QCOMPARE(s.MaxLineLength, quint8(80));
    QCOMPARE(s.MaxLengthRecvBuffer, 32000);
    QCOMPARE(s.TransmitscreenHeight, quint16(300));
    QCOMPARE(s.Hints, QByteArray("On"));
    QVERIFY(!s.MessagesOnScreen);
    QVERIFY(!s.MaildropOn);
    QVERIFY(!s.MaxScreen);
    // A new station has its logbook on.
    QVERIFY(s.LogBookOn);
    QVERIFY(!s.LeavePtcActive);
    // A new station logs in UTC.
    QVERIFY(s.TimesInUTC);
    QCOMPARE(s.MyCall, QByteArray());
    // Present but empty: the slots are empty, not "Error".
    for (int n = 1; n <= 32; ++n) {
        QCOMPARE(s.StartupCommands[n], QByteArray());
        QCOMPARE(s.ShutDownCommands[n], QByteArray());
    }
    // The extra parentheses keep the comma between the template arguments from being taken as a
    // separator of the macro's arguments.
    QCOMPARE(ReadDevicesSection(shippedFile()), (QHash<QString, QString>()));
}

// A first run with the shipped file and no changes must not rewrite anything in it.
void TestSettingsFile::shippedFileSavesUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // Works on a copy, because SaveSettings writes to the path it is given and the source tree
    // must stay as it is.
    QVERIFY(QFile::copy(shippedFile(), path));
    Settings s;
    LoadSettings(s, path);
    QString error;
    // The port and speed are separate arguments, so the loaded ones are handed back to make this a
    // save without changes.
    QVERIFY(SaveSettings(s, s.Portnumber, s.BaudRate, path, &error));
    // Compares byte for byte, so comments, key order, spelling and line ends count too. It also
    // ties the shipped file to the forms a save writes: flags as ON or OFF, an empty SelCall and
    // empty slots above 16.
    QCOMPARE(readAll(path), readAll(shippedFile()));
}

// A flag is on for exactly "ON" in capitals once the blanks around it are gone. Any other
// spelling, a longer word or an empty value is off, "On" included.
void TestSettingsFile::flags_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("on");

    QTest::addRow("ON") << QByteArray("ON") << true;
    QTest::addRow("ON with blanks around") << QByteArray("  ON ") << true;
    QTest::addRow("on") << QByteArray("on") << false;
    QTest::addRow("On") << QByteArray("On") << false;
    QTest::addRow("oN") << QByteArray("oN") << false;
    QTest::addRow("ONLY") << QByteArray("ONLY") << false;
    QTest::addRow("ONE") << QByteArray("ONE") << false;
    QTest::addRow("OFF") << QByteArray("OFF") << false;
    QTest::addRow("empty") << QByteArray("") << false;
    QTest::addRow("1") << QByteArray("1") << false;
    QTest::addRow("TRUE") << QByteArray("TRUE") << false;
}

void TestSettingsFile::flags()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, on);

    // The order must match the flags array in the loop below, which is compared with this list by
    // index.
    const QList<QPair<QByteArray, QByteArray>> keys{{"Program", "Messages On Screen"},
                                                    {"Program", "Maildrop"},
                                                    {"Program", "Max Screen"},
                                                    {"Program", "LogBook"},
                                                    {"PtcParameters", "Leave Ptc Active"},
                                                    {"LogBook", "Times In UTC"},
                                                    {"Program", "Line Record"},
                                                    {"PtcParameters", "Host Mode"}};
    for (const auto& [section, key] : keys) {
        // The file holds just the key under test, so the seven other flags are missing from it and
        // must load as off.
        const Settings s = loaded("[" + section + "]\r\n" + key + "=" + stored + "\r\n");
        const bool flags[] = {s.MessagesOnScreen, s.MaildropOn, s.MaxScreen,    s.LogBookOn,
                              s.LeavePtcActive,   s.TimesInUTC, s.LineRecordOn, s.HostMode};
        // Checks all eight flags and not just the one set, so a key that lands in the wrong field
        // is caught. With "Maildrop" and "ON", flags[1] must be true and the other seven false.
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(flags[i], keys.at(i).second == key && on);

        // Written back as ON or OFF whatever the file said.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
        // loaded() has already removed its own file, so the same content is written again to have
        // something to save into.
        QVERIFY(writeAll(path, "[" + section + "]\r\n" + key + "=" + stored + "\r\n"));
        QVERIFY(SaveSettings(s, "COM1", 9600, path));
        // A stored "on" was read as off, so it comes back as "OFF": the save writes the flag as it
        // was understood, not the user's text.
        QCOMPARE(IniFile::fromBytes(readAll(path)).value(section, key), on ? QByteArray("ON") : QByteArray("OFF"));
    }
}

void TestSettingsFile::integers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<qint64>("expected");

    // A first load starts from a zeroed record, so "default" is 0 here.
    QTest::addRow("wrap 70") << QByteArray("WrapLineLength") << QByteArray("70") << qint64(70);
    // The largest value that fits the 8-bit field. The rows after it show what happens beyond the
    // range: a valid number is cut to its low bits, not limited to 255 and not refused.
    QTest::addRow("wrap 255") << QByteArray("WrapLineLength") << QByteArray("255") << qint64(255);
    QTest::addRow("wrap 256 keeps low bits") << QByteArray("WrapLineLength") << QByteArray("256") << qint64(0);
    // 300 - 256 = 44.
    QTest::addRow("wrap 300 keeps low bits") << QByteArray("WrapLineLength") << QByteArray("300") << qint64(44);
    // All bits of -1 are set, so the low eight give 255.
    QTest::addRow("wrap -1 keeps low bits") << QByteArray("WrapLineLength") << QByteArray("-1") << qint64(255);
    // Text that is not wholly a number counts as no value, so the field keeps what it had. "70x"
    // below does not become 70, nor does "7.5" become 7.
    QTest::addRow("wrap not a number") << QByteArray("WrapLineLength") << QByteArray("seventy") << qint64(0);
    QTest::addRow("wrap trailing junk") << QByteArray("WrapLineLength") << QByteArray("70x") << qint64(0);
    QTest::addRow("wrap fraction") << QByteArray("WrapLineLength") << QByteArray("7.5") << qint64(0);
    // This is an empty but non-null array, so integers() writes the line "WrapLineLength=" with
    // nothing after it. Compare "channel missing" below.
    QTest::addRow("wrap empty") << QByteArray("WrapLineLength") << QByteArray("") << qint64(0);
    QTest::addRow("wrap blanks around") << QByteArray("WrapLineLength") << QByteArray("  60  ") << qint64(60);
    QTest::addRow("wrap plus sign") << QByteArray("WrapLineLength") << QByteArray("+60") << qint64(60);
    // 1000 - 3 * 256 = 232.
    QTest::addRow("max 1000 keeps low bits") << QByteArray("MaxLineLength") << QByteArray("1000") << qint64(232);
    QTest::addRow("height 65535") << QByteArray("Transmitscreen Height") << QByteArray("65535") << qint64(65535);
    QTest::addRow("height 65536 keeps low bits")
        << QByteArray("Transmitscreen Height") << QByteArray("65536") << qint64(0);
    // The height is a 16-bit field: 70000 - 65536 = 4464.
    QTest::addRow("height 70000 keeps low bits")
        << QByteArray("Transmitscreen Height") << QByteArray("70000") << qint64(4464);
    // This is 2^32 + 300. It gives 300 only if the number is parsed in more than 32 bits before it
    // is cut, so a 32-bit parse would break this row.
    QTest::addRow("height huge keeps low bits")
        << QByteArray("Transmitscreen Height") << QByteArray("4294967596") << qint64(300);
    QTest::addRow("buffer 65500") << QByteArray("Max Length Recv Buffer") << QByteArray("65500") << qint64(65500);
    // The receive buffer length is signed and has no lower limit on loading, so -5 arrives as -5.
    QTest::addRow("buffer negative") << QByteArray("Max Length Recv Buffer") << QByteArray("-5") << qint64(-5);
    // One more than the largest signed 32-bit number. Unlike the narrow fields, this one does not
    // wrap: the value is refused and the default stays.
    QTest::addRow("buffer beyond 32 bits")
        << QByteArray("Max Length Recv Buffer") << QByteArray("2147483648") << qint64(0);
    // Too large for a 64-bit parse as well, with the same result as a value that is not a number.
    QTest::addRow("buffer beyond 64 bits")
        << QByteArray("Max Length Recv Buffer") << QByteArray("99999999999999999999") << qint64(0);
    QTest::addRow("baud 115200") << QByteArray("BaudRate") << QByteArray("115200") << qint64(115200);
    // 0x2580 would be 9600 in hexadecimal, but numbers are read as decimal only.
    QTest::addRow("baud hex is no number") << QByteArray("BaudRate") << QByteArray("0x2580") << qint64(0);
    // A channel or port the PTC would refuse falls back to its default, as does a missing key.
    QTest::addRow("channel 31") << QByteArray("Host Mode Channel") << QByteArray("31") << qint64(31);
    QTest::addRow("channel 1") << QByteArray("Host Mode Channel") << QByteArray("1") << qint64(1);
    // 0 and 32 lie just outside the accepted range of 1 to 31. Such a value is replaced by 4,
    // neither cut to its low bits nor moved to the nearest limit.
    QTest::addRow("channel 0") << QByteArray("Host Mode Channel") << QByteArray("0") << qint64(4);
    QTest::addRow("channel 32") << QByteArray("Host Mode Channel") << QByteArray("32") << qint64(4);
    QTest::addRow("channel not a number") << QByteArray("Host Mode Channel") << QByteArray("four") << qint64(4);
    // A null array, unlike the empty one in "wrap empty", tells integers() to leave the line out
    // altogether.
    QTest::addRow("channel missing") << QByteArray("Host Mode Channel") << QByteArray() << qint64(4);
    QTest::addRow("packet port 1") << QByteArray("Packet Port") << QByteArray("1") << qint64(1);
    QTest::addRow("packet port 0") << QByteArray("Packet Port") << QByteArray("0") << qint64(2);
}

// Puts one key into an otherwise empty file and reads back the field it belongs to. Every field is
// widened to qint64, so one column can hold the expected value of all the types, negative ones
// included.
void TestSettingsFile::integers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, stored);
    QFETCH(qint64, expected);

    const bool ptc = key == "Host Mode Channel" || key == "Packet Port";
    // The key decides the section. A new row whose key is in neither [Port] nor [PtcParameters] is
    // looked for under [Program].
    const QByteArray section = key == "BaudRate" ? QByteArray("Port") : ptc ? QByteArray("PtcParameters") : QByteArray("Program");
    // Tests isNull() and not isEmpty(), as an empty value still needs its "key=" line.
    const QByteArray line = stored.isNull() ? QByteArray() : key + "=" + stored + "\r\n";
    const Settings s = loaded("[" + section + "]\r\n" + line);
    // No row expects this value, so a key that is missing from the chain below fails instead of
    // passing as 0.
    qint64 actual = -999;
    if (key == "WrapLineLength")
        actual = s.WrapLineLength;
    else if (key == "MaxLineLength")
        actual = s.MaxLineLength;
    else if (key == "Transmitscreen Height")
        actual = s.TransmitscreenHeight;
    else if (key == "Max Length Recv Buffer")
        actual = s.MaxLengthRecvBuffer;
    else if (key == "BaudRate")
        actual = s.BaudRate;
    else if (key == "Host Mode Channel")
        actual = s.HostModeChannel;
    else if (key == "Packet Port")
        actual = s.PacketPort;
    QCOMPARE(actual, expected);
}

// On a load the current field value is the default for a missing key. The record is filled with
// values that differ from a new one's, so a field that was reset would show.
void TestSettingsFile::missingKeysKeepCurrentValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // A key with an unusable value must act like a missing key, so WrapLineLength has to stay 60
    // below.
    QVERIFY(writeAll(path, "[Program]\r\nWrapLineLength=oops\r\n"));

    Settings s;
    s.Portnumber = "COM2";
    s.BaudRate = 19200;
    s.Editor = "nano";
    s.WrapLineLength = 60;
    s.MaxLineLength = 75;
    s.Hints = "Off";
    s.MaxLengthRecvBuffer = 20000;
    s.TransmitscreenHeight = 250;
    s.MyCall = "PA0XYZ";
    s.IdString = "de PA0XYZ";
    s.MaildropOn = true; // flags are read with an empty default
    LoadSettings(s, path);

    QCOMPARE(s.Portnumber, QByteArray("COM2"));
    QCOMPARE(s.BaudRate, 19200);
    QCOMPARE(s.Editor, QByteArray("nano"));
    QCOMPARE(s.WrapLineLength, quint8(60));
    QCOMPARE(s.MaxLineLength, quint8(75));
    QCOMPARE(s.Hints, QByteArray("Off"));
    QCOMPARE(s.MaxLengthRecvBuffer, 20000);
    QCOMPARE(s.TransmitscreenHeight, quint16(250));
    QCOMPARE(s.MyCall, QByteArray("PA0XYZ"));
    QCOMPARE(s.IdString, QByteArray("de PA0XYZ"));
    // The exception to the rule: a missing flag turns off even if it was on before the load.
    QVERIFY(!s.MaildropOn);
}

void TestSettingsFile::missingTextSectionReadsError()
{
    // The file exists and can be read but has no [Text] section, so all the text fields get the
    // marker "ERROR".
    Settings s = loaded("[Port]\r\nPortnumber=COM1\r\n");
    for (const QByteArray& text : textFields(s))
        QCOMPARE(text, QByteArray("ERROR"));

    // A missing file reads like a file without any key.
    QTemporaryDir dir;
    // A new record is needed: the first one already holds "ERROR" in its text fields and could not
    // show that this load set them.
    Settings fromNothing;
    LoadSettings(fromNothing, dir.filePath(QStringLiteral("Varnek.ini")));
    for (const QByteArray& text : textFields(fromNothing))
        QCOMPARE(text, QByteArray("ERROR"));
    // The two command lists differ in their defaults. A missing startup slot reads "Error",
    // spelled unlike the "ERROR" of the texts, while a missing shutdown slot reads as empty.
    QCOMPARE(fromNothing.StartupCommands[1], QByteArray("Error"));
    QCOMPARE(fromNothing.ShutDownCommands[1], QByteArray());

    // Each key lands in its own field, whatever the letter case of the key.
    QByteArray file = "[TEXT]\r\n";
    // Each key gets a text with its own number, so a mix-up of two fields shows. The section name
    // is in capitals and the keys in small letters to cover the case-blind lookup.
    for (int i = 0; i < TextKeys.size(); ++i)
        file += TextKeys.at(i).toLower() + "=message " + QByteArray::number(i) + "\r\n";
    s = loaded(file);
    const QList<QByteArray> fields = textFields(s);
    // "message 0" must end up in NotAllowedtext and "message 21" in BaudrateText, the first and
    // last entries of the two lists.
    for (int i = 0; i < TextKeys.size(); ++i)
        QCOMPARE(fields.at(i), "message " + QByteArray::number(i));
}

// The cut happens on loading. "Onwards" becomes "Onw", which is not equal to "On"; the two
// expected words "On" and "Off" both fit into three characters.
void TestSettingsFile::hintsCutToThreeCharacters()
{
    QCOMPARE(loaded(program("Hints=Onwards")).Hints, QByteArray("Onw"));
    QCOMPARE(loaded(program("Hints=On")).Hints, QByteArray("On"));
    QCOMPARE(loaded(program("Editor=vi")).Hints, QByteArray());
}

// Start-up turns "ON" into "Off" (only "On" switches tool tips on); the second load, when the port
// dialog is created, reads "ON" from the file again, and that is what the close writes.
void TestSettingsFile::hintsOnInCapitalsIsWrittenBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, program("Hints=ON")));
    Settings s;
    LoadSettings(s, path);
    QCOMPARE(s.Hints, QByteArray("ON"));
    // Does by hand what start-up does between the two loads.
    s.Hints = "Off";
    // The key is present, so this load replaces "Off" with "ON" again. Without it the save would
    // write "Off".
    LoadSettings(s, path);
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    QCOMPARE(IniFile::fromBytes(readAll(path)).value("Program", "Hints"), QByteArray("ON"));

    // Hints missing: nothing is read, and the "Off" that start-up sets is written.
    QVERIFY(writeAll(path, program("Editor=")));
    // Uses a new record on purpose. The old one still holds "ON", and a load without the Hints key
    // would keep that as the current value.
    Settings t;
    LoadSettings(t, path);
    QCOMPARE(t.Hints, QByteArray());
    t.Hints = "Off";
    QVERIFY(SaveSettings(t, "COM1", 9600, path));
    QCOMPARE(IniFile::fromBytes(readAll(path)).value("Program", "Hints"), QByteArray("Off"));
}

// The key goes one way only: LoadSettings leaves the field alone, while SaveSettings writes
// whatever the field holds.
void TestSettingsFile::selCallIsNotReadButWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, "[PtcParameters]\r\nCall=PA0XYZ\r\nSelCall=PXYZ\r\n"));
    Settings s;
    LoadSettings(s, path);
    QCOMPARE(s.MyCall, QByteArray("PA0XYZ"));
    QCOMPARE(s.SelCall, QByteArray());
    // The field is still empty here, so the save replaces the stored "PXYZ" with an empty value.
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    const IniFile written = IniFile::fromBytes(readAll(path));
    // An empty value alone would not show that the key is still there, so its presence is checked
    // separately.
    QVERIFY(written.contains("PtcParameters", "SelCall"));
    QCOMPARE(written.value("PtcParameters", "SelCall"), QByteArray());
    QCOMPARE(written.value("PtcParameters", "Call"), QByteArray("PA0XYZ"));
}

void TestSettingsFile::commandListsOnFileWithoutThem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, "[Port]\r\nPortnumber=COM1\r\nBaudRate=9600\r\n"));
    Settings s;
    LoadSettings(s, path);
    // The loader reads slots 1 to 16, so just these get the "Error" default. Slots 17 to 32 stay
    // as they were in the new record, which is empty.
    for (int n = 1; n <= 16; ++n) {
        QCOMPARE(s.StartupCommands[n], QByteArray("Error"));
        QCOMPARE(s.ShutDownCommands[n], QByteArray());
    }
    for (int n = 17; n <= 32; ++n) {
        QCOMPARE(s.StartupCommands[n], QByteArray());
        QCOMPARE(s.ShutDownCommands[n], QByteArray());
    }
    // All 32 slots are written although 16 are read, and the "Error" defaults go into the file as
    // ordinary text.
    QVERIFY(SaveSettings(s, "COM1", 9600, path));

    const QByteArray text = readAll(path);
    QByteArray startup = "[Startup Commands]\r\n";
    QByteArray shutDown = "[ShutDown Commands]\r\n";
    for (int n = 1; n <= 32; ++n) {
        startup += "Startup_" + QByteArray::number(n) + "=" + (n <= 16 ? "Error" : "") + "\r\n";
        shutDown += "ShutDown_" + QByteArray::number(n) + "=\r\n";
    }
    // Both sections are new to this file, so they are appended at its end, the startup list first.
    // Comparing the end of the file checks their order, the order of the slots and that nothing
    // follows them.
    QVERIFY2(text.endsWith(startup + shutDown), text.constData());
}

void TestSettingsFile::slotsAbove16AreNeverRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // The sections stand in the opposite order to the one a save creates, and the slots lie on
    // both sides of the limit: 16 is the last one read, 17 the first one ignored.
    QVERIFY(writeAll(path, "[ShutDown Commands]\r\nShutDown_1=Pac Mon 0\r\nShutDown_20=Reset\r\n"
                           "[Startup Commands]\r\nStartup_16=Last\r\nStartup_17=Beyond\r\n"));
    Settings s;
    LoadSettings(s, path);
    QCOMPARE(s.ShutDownCommands[1], QByteArray("Pac Mon 0"));
    QCOMPARE(s.ShutDownCommands[20], QByteArray());
    QCOMPARE(s.StartupCommands[16], QByteArray("Last"));
    QCOMPARE(s.StartupCommands[17], QByteArray());
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    const IniFile written = IniFile::fromBytes(readAll(path));
    QCOMPARE(written.value("ShutDown Commands", "ShutDown_1"), QByteArray("Pac Mon 0"));
    QVERIFY(written.contains("ShutDown Commands", "ShutDown_20"));
    // "Reset" was never loaded, so the empty slot in the record has overwritten it. The same
    // happens to "Beyond" in Startup_17 below.
    QCOMPARE(written.value("ShutDown Commands", "ShutDown_20"), QByteArray());
    QCOMPARE(written.value("Startup Commands", "Startup_17"), QByteArray());
    // Startup_2 was not in the file, so the load set it to "Error" and the save wrote that out.
    QCOMPARE(written.value("Startup Commands", "Startup_2"), QByteArray("Error"));
}

// Fixes the exact layout of a file created from nothing: the order of the sections, the order of
// the keys, their spelling and CR LF line ends. A change in the order of the writes breaks this
// test even if the values are right.
void TestSettingsFile::saveOrderIntoNewFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    Settings s;
    s.Portnumber = "COM4"; // not written: the port in effect is
    s.BaudRate = 4800;
    s.Editor = "/usr/bin/mousepad";
    s.WrapLineLength = 60;
    s.MaxLineLength = 70;
    s.Hints = "On";
    s.MaxLengthRecvBuffer = 65500;
    s.TransmitscreenHeight = 226;
    s.MyCall = "PA0XYZ";
    s.SelCall = "PXYZ";
    s.LeavePtcActive = true;
    s.MessagesOnScreen = false;
    s.MaildropOn = true;
    s.MaxScreen = true;
    s.LogBookOn = false;
    s.IdString = "de PA0XYZ";
    // Differs from every line expected below, so a save that wrote the texts would be caught by
    // the comparison.
    s.NotAllowedtext = "never written";
    s.StartupCommands[1] = "MYcall PA0XYZ";
    // Slot 32 is written but not read back, as the end of this test shows.
    s.StartupCommands[32] = "Last";
    s.ShutDownCommands[2] = "Pac Mon 0";

    QString error;
    QVERIFY(SaveSettings(s, "COM2", 19200, path, &error));
    QVERIFY(error.isEmpty());

    // Host Mode, its channel, Packet Port, Line Record and Times In UTC are not set above, so the
    // lines show the defaults of a new record: OFF, 4, 2, OFF and OFF. There is no [Rig] section
    // because no rig model is set.
    QByteArray expected = "[Port]\r\nPortnumber=COM2\r\nBaudRate=19200\r\n"
                          "[PtcParameters]\r\nCall=PA0XYZ\r\nSelCall=PXYZ\r\nLeave Ptc Active=ON\r\n"
                          "Host Mode=OFF\r\nHost Mode Channel=4\r\nPacket Port=2\r\n"
                          "[Program]\r\nEditor=/usr/bin/mousepad\r\nMessages On Screen=OFF\r\nMaildrop=ON\r\n"
                          "Max Screen=ON\r\nLogBook=OFF\r\nHints=On\r\nWrapLineLength=60\r\nMaxLineLength=70\r\n"
                          "Max Length Recv Buffer=65500\r\nTransmitscreen Height=226\r\nID String=de PA0XYZ\r\n"
                          "Line Record=OFF\r\n"
                          "[LogBook]\r\nTimes In UTC=OFF\r\n";
    QByteArray startup = "[Startup Commands]\r\n";
    QByteArray shutDown = "[ShutDown Commands]\r\n";
    for (int n = 1; n <= 32; ++n) {
        startup += "Startup_" + QByteArray::number(n) + "=" + s.StartupCommands[n] + "\r\n";
        shutDown += "ShutDown_" + QByteArray::number(n) + "=" + s.ShutDownCommands[n] + "\r\n";
    }
    expected += startup + shutDown;
    QCOMPARE(readAll(path), expected);

    // What was written reads back into the same values.
    Settings back;
    LoadSettings(back, path);
    QCOMPARE(back.Portnumber, QByteArray("COM2"));
    QCOMPARE(back.BaudRate, 19200);
    QCOMPARE(back.Editor, s.Editor);
    QCOMPARE(back.WrapLineLength, s.WrapLineLength);
    QCOMPARE(back.MaxLineLength, s.MaxLineLength);
    QCOMPARE(back.Hints, s.Hints);
    QCOMPARE(back.MaxLengthRecvBuffer, s.MaxLengthRecvBuffer);
    QCOMPARE(back.TransmitscreenHeight, s.TransmitscreenHeight);
    QCOMPARE(back.MyCall, s.MyCall);
    QCOMPARE(back.LeavePtcActive, true);
    QCOMPARE(back.MaildropOn, true);
    QCOMPARE(back.MaxScreen, true);
    QCOMPARE(back.IdString, s.IdString);
    QCOMPARE(back.StartupCommands[1], s.StartupCommands[1]);
    // The file does hold "Last" in this slot, but the loader stops at 16.
    QCOMPARE(back.StartupCommands[32], QByteArray());
    QCOMPARE(back.ShutDownCommands[2], s.ShutDownCommands[2]);
    // The text was not saved, so loading finds no key and gives the marker for a missing text.
    QCOMPARE(back.NotAllowedtext, QByteArray("ERROR"));
}

void TestSettingsFile::saveKeepsForeignKeysInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // Mixes everything a save has to leave alone: a comment, an unknown section, an unknown key
    // inside [port], a blank line and names in another letter case.
    const QByteArray before = "; my station\r\n"
                              "[Station]\r\nLocator=JO22\r\n"
                              "[port]\r\nparity=none\r\nPORTNUMBER=COM1\r\n\r\n"
                              "[Text]\r\nCloseText=Really quit?\r\n"
                              "[Devices]\r\nCOM1=/dev/ttyUSB0\r\n";
    QVERIFY(writeAll(path, before));
    Settings s;
    LoadSettings(s, path);
    // Most text fields hold "ERROR" after the load, since the file has just CloseText. None of
    // them may reach the file.
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    const QByteArray after = readAll(path);
    // PORTNUMBER keeps its spelling and place. The missing BaudRate goes after the last key of its
    // section but before the blank line, and a section the file lacks is added after the last
    // existing one.
    QVERIFY2(after.startsWith("; my station\r\n[Station]\r\nLocator=JO22\r\n"
                              "[port]\r\nparity=none\r\nPORTNUMBER=COM1\r\nBaudRate=9600\r\n\r\n"
                              "[Text]\r\nCloseText=Really quit?\r\n"
                              "[Devices]\r\nCOM1=/dev/ttyUSB0\r\n[PtcParameters]\r\n"),
             after.constData());
    // The [Text] section is never written.
    QCOMPARE(IniFile::fromBytes(after).entries("Text").size(), 1);
}

void TestSettingsFile::saveKeepsLineEndStyle()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // The file uses bare LF line ends. The save has to follow that for the lines it adds and not
    // mix in its own CR LF.
    QVERIFY(writeAll(path, "[Port]\nPortnumber=COM1\n"));
    Settings s;
    // The record is deliberately not loaded: the port in the file comes from the argument,
    // whatever the record says.
    QVERIFY(SaveSettings(s, "COM3", 9600, path));
    const QByteArray after = readAll(path);
    QVERIFY(!after.contains('\r'));
    QVERIFY(after.startsWith("[Port]\nPortnumber=COM3\nBaudRate=9600\n[PtcParameters]\n"));
}

void TestSettingsFile::saveFailureReportsPath()
{
    QTemporaryDir dir;
    // The directory "gone" does not exist, so no file can be created in it. A save does not make
    // missing directories.
    const QString path = dir.filePath(QStringLiteral("gone/Varnek.ini"));
    QString error;
    QVERIFY(!SaveSettings(Settings(), "COM1", 9600, path, &error));
    QCOMPARE(error, QStringLiteral("Unable to write to ") + path);
    QVERIFY(!QFile::exists(path));
}

// Without [Port] the port in effect is empty and its speed 0; the file gets a port that opens.
void TestSettingsFile::fileWithoutPortGetsTheFirstPort()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    {
        // The inner block closes the file before the load; otherwise the bytes could still sit in
        // the buffer of QFile.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Program]\r\nWrapLineLength=60\r\n");
    }
    Settings s;
    LoadSettings(s, path);
    QVERIFY(s.Portnumber.isEmpty());
    QCOMPARE(s.BaudRate, 0);
    // Hands over the empty port name and speed 0 as they were loaded. The save puts COM1 and 9600
    // in their place.
    QVERIFY(SaveSettings(s, s.Portnumber, s.BaudRate, path));
    const QByteArray written = readAll(path);
    QVERIFY2(written.contains("[Port]\r\nPortnumber=COM1\r\nBaudRate=9600\r\n"), written.constData());
    // A new record shows that the values come from the file, as the old one still has an empty
    // port.
    Settings again;
    LoadSettings(again, path);
    QCOMPARE(again.Portnumber, QByteArray("COM1"));
    QCOMPARE(again.BaudRate, 9600);
}

// A real full file system: the old settings stay whole, nothing is left beside them.
void TestSettingsFile::saveOnFullDiskKeepsTheOldFile()
{
    TestSupport::SmallDisk disk(64 * 1024);
    // Mounting needs rights that a build machine may not give, so the test is skipped there and
    // does not count as failed.
    if (!disk.mounted())
        QSKIP("mounting a tmpfs is not allowed here");
    const QString path = disk.file(QStringLiteral("Varnek.ini"));
    QFile shipped(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.ini"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray old = shipped.readAll();
    // The copy has to be made before the disk is filled, as there would be no room for it
    // afterwards.
    QVERIFY(QFile::copy(shipped.fileName(), path));
    disk.fill();
    Settings s;
    LoadSettings(s, path);
    // Makes the new content differ from the old, so a partial or finished write would show in the
    // comparison below.
    s.MyCall = "PA9NEW";
    QString error;
    QVERIFY(!SaveSettings(s, "COM1", 9600, path, &error));
    QCOMPARE(error, QStringLiteral("Unable to write to ") + path);
    QCOMPARE(readAll(path), old);
    // Hidden files are listed too, because a temporary file left over from the failed save could
    // have a name that begins with a dot.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the file and the filler
}

// Whatever cannot be read is not replaced by a file that holds only our keys.
void TestSettingsFile::saveRefusesUnreadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // A directory with the name of the settings file cannot be opened as a file, not even by root,
    // whereas taking away the read permission would not stop root.
    QVERIFY(QDir().mkdir(path));
    QString error;
    QVERIFY(!SaveSettings(Settings(), "COM1", 9600, path, &error));
    QCOMPARE(error, QStringLiteral("Unable to write to ") + path);
    QVERIFY(QFileInfo(path).isDir());
}

void TestSettingsFile::fileNameIsCaseBlind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VARNEK.INI"));
    QVERIFY(writeAll(path, "[PORT]\r\nPORTNUMBER=COM3\r\n"));

    // This is the program's own record, which the overloads without a record argument work on. It
    // is copied first and put back at the end, so that later tests find it unchanged.
    Settings& s = settings();
    const Settings saved = s;

    s = Settings();
    // ProgramDir ends in a slash. It is the one field these calls need in order to find the
    // directory.
    s.ProgramDir = QFile::encodeName(dir.path()) + '/';
    QVERIFY(settingsFileExists());
    // The path has the spelling found on the disk, not the "Varnek.ini" the program would use
    // itself.
    QCOMPARE(settingsFilePath(), path);
    LoadSettings();
    QCOMPARE(s.Portnumber, QByteArray("COM3"));

    QString error;
    QVERIFY(SaveSettings("COM4", 38400, &error));
    // On a file system that tells letter cases apart, a save under the program's own spelling
    // would leave a second file here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("VARNEK.INI")});
    const IniFile written = IniFile::fromBytes(readAll(path));
    QCOMPARE(written.value("Port", "Portnumber"), QByteArray("COM4"));
    QCOMPARE(written.value("Port", "BaudRate"), QByteArray("38400"));

    // No file at all: the check fails and a new file takes the program's spelling.
    QVERIFY(QFile::remove(path));
    QVERIFY(!settingsFileExists());
    QCOMPARE(settingsFilePath(), dir.filePath(QStringLiteral("Varnek.ini")));

    s = saved;
}

// The counterpart of missingKeysKeepCurrentValues(): a key that is in the file always wins over a
// value changed since the last load.
void TestSettingsFile::loadAgainRestoresFileValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, program("Hints=On\r\nWrapLineLength=65")));
    Settings s;
    LoadSettings(s, path);
    s.Hints = "Off";
    s.WrapLineLength = 50;
    LoadSettings(s, path);
    QCOMPARE(s.Hints, QByteArray("On"));
    QCOMPARE(s.WrapLineLength, quint8(65));
}

void TestSettingsFile::devicesSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // COM1 tests small letters and blanks around the equals sign, COM2 a commented line, and COM4
    // an entry in the wrong section. Two entries remain, with the port name in capitals.
    QVERIFY(writeAll(path, "[devices]\r\ncom1 = /dev/ttyUSB0\r\n; COM2=/dev/nothing\r\nCOM3=/dev/ttyACM0\r\n"
                           "[Port]\r\nCOM4=/dev/not-here\r\n"));
    const QHash<QString, QString> devices = ReadDevicesSection(path);
    const QHash<QString, QString> expected{{QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")},
                                           {QStringLiteral("COM3"), QStringLiteral("/dev/ttyACM0")}};
    QCOMPARE(devices, expected);
    // A missing file is no error and gives an empty table.
    QVERIFY(ReadDevicesSection(dir.filePath(QStringLiteral("none.ini"))).isEmpty());
}

namespace {

// Widens each byte to two by adding a zero, which is correct for ASCII and Latin-1 text. "A"
// (0x41) becomes 41 00 in little-endian and 00 41 in big-endian order. No byte-order mark is
// added; the callers put it in front where they want one.
QByteArray utf16(const QByteArray& text, bool littleEndian)
{
    QByteArray bytes;
    for (char c : text) {
        bytes += littleEndian ? c : '\0';
        bytes += littleEndian ? '\0' : c;
    }
    return bytes;
}

} // namespace

void TestSettingsFile::encodingProblem_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("encoding"); // empty: the file is read

    const QByteArray text = readAll(shippedFile());
    QTest::addRow("UTF-16 LE") << QByteArray("\xFF\xFE" + utf16(text, true))
                               << QStringLiteral("UTF-16 (little-endian)");
    QTest::addRow("UTF-16 BE") << QByteArray("\xFE\xFF" + utf16(text, false)) << QStringLiteral("UTF-16 (big-endian)");
    // With no mark to go by, the byte order has to be recognised from where the zero bytes stand.
    QTest::addRow("UTF-16 LE without a mark")
        << utf16(text, true) << QStringLiteral("UTF-16 (little-endian, without a byte-order mark)");
    QTest::addRow("UTF-16 BE without a mark")
        << utf16(text, false) << QStringLiteral("UTF-16 (big-endian, without a byte-order mark)");
    // The length is given because the literal contains NUL bytes and would otherwise end at the
    // first one. The UTF-32 mark begins with the same FF FE as the UTF-16 one, so the check must
    // not settle for UTF-16 after two bytes.
    QTest::addRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0[\0\0\0", 8) << QStringLiteral("UTF-32 (little-endian)");
    // The explicit length keeps the text behind the NUL. A single NUL in otherwise plain text does
    // not make it UTF-16, so the message has to name the NUL bytes instead.
    QTest::addRow("NUL bytes in a line") << QByteArray("[Program]\r\nWrap\0LineLength=5\r\nWrapLineLength=61\r\n", 50)
                                         << QStringLiteral("NUL bytes");
    // The NUL is at index 4095, the last byte the check looks at. In the next row it is at index
    // 4096, one further, and the file passes.
    QTest::addRow("a NUL as the 4096th byte")
        << QByteArray(QByteArray(4095, 'x') + '\0') << QStringLiteral("NUL bytes");
    QTest::addRow("a NUL past the first 4 KB") << QByteArray(QByteArray(4096, 'x') + '\0') << QString();
    QTest::addRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF" + text) << QString();
    // The literal is split because the "e" after \xDF is a hexadecimal digit too and would be
    // taken into the escape. This byte sequence is not valid UTF-8, so the row also shows that
    // such a file is still read.
    QTest::addRow("Latin-1") << QByteArray("[Text]\r\nCloseText=Schlie\xDF"
                                           "en?\r\n")
                             << QString();
    QTest::addRow("empty") << QByteArray() << QString();
}

void TestSettingsFile::encodingProblem()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, encoding);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, head));
    const QString problem = settingsEncodingProblem(path);
    // An empty result means that the file can be read. The problem text is the failure message, so
    // a wrong report shows what was thought to be wrong.
    if (encoding.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    // The message names the file and what it is in.
    QVERIFY2(problem.startsWith(path + QLatin1Char(' ')), qPrintable(problem));
    QVERIFY2(problem.contains(encoding), qPrintable(problem));
}

void TestSettingsFile::saveLeavesAFileInAnotherEncodingAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    // The file can be opened and read, unlike the one in saveRefusesUnreadableFile(). The refusal
    // must come from its content: adding single-byte lines to it would ruin it.
    const QByteArray file = "\xFF\xFE" + utf16(readAll(shippedFile()), true);
    QVERIFY(writeAll(path, file));
    Settings s;
    s.MyCall = "PA0ABC";
    QString error;
    QVERIFY(!SaveSettings(s, "COM1", 9600, path, &error));
    QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
    QCOMPARE(readAll(path), file);
    // The failed save must not leave a temporary file behind either, hidden or not.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Varnek.ini")});
}


void TestSettingsFile::rigSection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint32>("model");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<qint32>("speed");
    // The device a record gets when the section is missing or its Device is empty.
    const QByteArray local = "127.0.0.1:4532";
    QTest::addRow("no section: no rig") << QByteArray("[Port]\r\nPortnumber=COM1\r\n") << 0 << local << 0;
    QTest::addRow("rigctld") << QByteArray("[Rig]\r\nModel=2\r\nDevice=10.0.0.5:4533\r\n") << 2
                             << QByteArray("10.0.0.5:4533") << 0;
    // The section and key names are in mixed letter case, which must make no difference.
    QTest::addRow("serial rig with speed") << QByteArray("[rig]\r\nmodel=2014\r\nDEVICE=/dev/ttyUSB1\r\nSpeed=4800\r\n")
                                           << 2014 << QByteArray("/dev/ttyUSB1") << 4800;
    QTest::addRow("empty device: the local rigctld") << QByteArray("[Rig]\r\nModel=2\r\nDevice=\r\n") << 2 << local << 0;
    QTest::addRow("not numbers") << QByteArray("[Rig]\r\nModel=dummy\r\nSpeed=fast\r\n") << 0 << local << 0;
    // Negative numbers become 0 here, where the receive buffer length keeps its sign. A model of 0
    // means no rig.
    QTest::addRow("negative numbers") << QByteArray("[Rig]\r\nModel=-3\r\nSpeed=-9600\r\n") << 0 << local << 0;
}

void TestSettingsFile::rigSection()
{
    QFETCH(QByteArray, file);
    QFETCH(qint32, model);
    QFETCH(QByteArray, device);
    QFETCH(qint32, speed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, file));
    // What a previous load left behind does not stay.
    Settings s;
    // The rig fields do not follow the rule that a missing key keeps the current value. These old
    // values would survive in some rows if they did.
    s.RigModel = 77;
    s.RigDevice = "/dev/old";
    s.RigSpeed = 1200;
    LoadSettings(s, path);
    QCOMPARE(s.RigModel, model);
    QCOMPARE(s.RigDevice, device);
    QCOMPARE(s.RigSpeed, speed);
}

void TestSettingsFile::rigSectionWrittenOnlyForARig()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Varnek.ini"));
    QVERIFY(writeAll(path, "[Port]\r\nPortnumber=COM1\r\n"));
    Settings s;
    LoadSettings(s, path);
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    // Model 0 in a file without a [Rig] section adds nothing, so stations without a rig see no new
    // section.
    QVERIFY(!IniFile::fromBytes(readAll(path)).hasSection("Rig"));

    s.RigModel = 2;
    s.RigDevice = "localhost:4532";
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    // Loads into a new record, so the values can come only from the file. The speed was not set,
    // hence 0 at the end.
    Settings back;
    LoadSettings(back, path);
    QCOMPARE(back.RigModel, 2);
    QCOMPARE(back.RigDevice, QByteArray("localhost:4532"));
    QCOMPARE(back.RigSpeed, 0);

    // Switched off again, the section stays and says so.
    s.RigModel = 0;
    // The model is 0 again, but the section now exists and is updated. If it were skipped as in
    // the first save, the old Model=2 would stay and switch the rig on at the next load.
    QVERIFY(SaveSettings(s, "COM1", 9600, path));
    QCOMPARE(IniFile::fromBytes(readAll(path)).value("Rig", "Model"), QByteArray("0"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"

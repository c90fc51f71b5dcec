// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsfile.h"

#include "app/inifile.h"
#include "platform/filelookup.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

// Carries the settings record to and from Varnek.ini and recognises files in encodings that
// IniFile cannot take. Loading picks the known keys out of a parsed IniFile and applies a fallback
// where a value is missing or out of range. Saving reads the file again, sets the known keys in it
// and writes it back, so that foreign keys and comments survive; it refuses a file it cannot read
// or whose encoding is reported as a problem. The overloads without a path work on settings() and
// look in its ProgramDir, which must be set before they are called. The table of port names and
// devices is kept in the same file but read and written apart from the record.
const QByteArray PortSection = QByteArrayLiteral("Port");
const QByteArray ProgramSection = QByteArrayLiteral("Program");
const QByteArray PtcSection = QByteArrayLiteral("PtcParameters");
const QByteArray TextSection = QByteArrayLiteral("Text");
const QByteArray StartupSection = QByteArrayLiteral("Startup Commands");
const QByteArray ShutDownSection = QByteArrayLiteral("ShutDown Commands");
const QByteArray DevicesSection = QByteArrayLiteral("Devices");
const QByteArray LogBookSection = QByteArrayLiteral("LogBook");
const QByteArray WindowSection = QByteArrayLiteral("Window");
const QByteArray RigSection = QByteArrayLiteral("Rig");

// Slots read from the file; all 32 are written back.
constexpr int ReadCommandSlots = 16;

QByteArray startupKey(int n)
{
    return QByteArrayLiteral("Startup_") + QByteArray::number(n);
}

QByteArray shutDownKey(int n)
{
    return QByteArrayLiteral("ShutDown_") + QByteArray::number(n);
}

// A value that is not a whole number leaves the field as it is. The file is not validated: a number
// too large for a narrow field keeps the low bits that fit; one beyond a 32-bit field is no number
// for that field at all.
template <typename T> void readInteger(const IniFile& ini, const QByteArray& section, const QByteArray& key, T& field)
{
    static_assert(std::is_integral_v<T>);
    if (!ini.contains(section, key))
        return;
    bool ok = false;
    // Base 10 is fixed, so "0x10" or an empty value is no number and the field keeps what it had.
    const qint64 number = ini.value(section, key).toLongLong(&ok, 10);
    if (!ok)
        return;
    if constexpr (std::is_signed_v<T>) {
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            return;
    }
    // For an unsigned field the conversion wraps: 300 becomes 44 in a quint8, -1 becomes 255, and
    // 70000 becomes 4464 in a quint16. A signed field got here only with a number that fits.
    field = static_cast<T>(number);
}

// Only the exact upper-case text switches a flag on; "on", "On" and "ONLY" do not.
bool readFlag(const IniFile& ini, const QByteArray& section, const QByteArray& key)
{
    // A missing key reads as empty and so as off; the flag's earlier value plays no part.
    return ini.value(section, key).left(3) == "ON";
}

QByteArray flagText(bool on)
{
    // "ON" must stay in upper case, or readFlag() would take the saved flag for off.
    return on ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF");
}

} // namespace

// What is looked at for NUL bytes: a text file in any of the encodings read has none there.
constexpr qsizetype EncodingHeadSize = 4096;

// Returns an empty string when nothing speaks against the file, otherwise a message for the
// operator. The UTF-32 little-endian mark begins with the two bytes of the UTF-16 one, so it has
// to be tested first. The four-byte marks are built with their length because they contain NULs,
// at which a plain C string would end.
QString settingsEncodingProblem(const QByteArray& head, const QString& name)
{
    const QByteArray start = head.left(EncodingHeadSize);
    QString encoding;
    if (start.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        encoding = QStringLiteral("UTF-32 (little-endian)");
    else if (start.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        encoding = QStringLiteral("UTF-32 (big-endian)");
    else if (start.startsWith("\xFF\xFE"))
        encoding = QStringLiteral("UTF-16 (little-endian)");
    else if (start.startsWith("\xFE\xFF"))
        encoding = QStringLiteral("UTF-16 (big-endian)");
    else if (start.contains('\0')) {
        // Without a mark, ASCII text in UTF-16 has its NULs on every second byte: the odd ones when
        // the low byte comes first.
        qsizetype odd = 0, even = 0;
        for (qsizetype i = 0; i < start.size(); ++i) {
            if (start.at(i) == '\0')
                ++(i % 2 ? odd : even);
        }
        // Three quarters of the byte pairs must have their NUL on the same side and none on the
        // other, which leaves room for some characters outside Latin-1. "[Port]" in little-endian
        // UTF-16 is 12 bytes with 6 odd NULs: 6 * 4 >= 6 * 3 and even is 0. A single stray NUL in
        // 100 bytes gives 4 against 150 and is reported as no text file.
        const qsizetype pairs = start.size() / 2;
        if (odd * 4 >= pairs * 3 && even == 0)
            encoding = QStringLiteral("UTF-16 (little-endian, without a byte-order mark)");
        else if (even * 4 >= pairs * 3 && odd == 0)
            encoding = QStringLiteral("UTF-16 (big-endian, without a byte-order mark)");
        else
            return QStringLiteral("%1 holds NUL bytes in its first 4 KB, so it is not a text file. Varnek reads "
                                  "its settings as UTF-8 or Latin-1 text; put a copy of the shipped Varnek.ini in "
                                  "its place and start Varnek again.")
                .arg(name);
    }
    if (encoding.isEmpty())
        return QString();
    // Both texts go into one arg() call, so a "%2" that happens to be in the file's name is not
    // replaced.
    return QStringLiteral("%1 is in %2, which Varnek does not read. Save it as UTF-8 or Latin-1 (an editor's "
                          "\"Save As\" offers the encoding) and start Varnek again.")
        .arg(name, encoding);
}

QString settingsEncodingProblem(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened counts as no encoding problem. Callers that need to tell the
    // two apart have to check for reading errors themselves, as SaveSettings() does with load().
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return settingsEncodingProblem(file.read(EncodingHeadSize), path);
}

QString settingsFilePath(const QByteArray& dir)
{
    return findFileCaseBlind(QFile::decodeName(dir), QString::fromLatin1(SettingsFileName));
}

QString settingsFilePath()
{
    return settingsFilePath(settings().ProgramDir);
}

bool settingsFileExists()
{
    // A folder of that name does not count as the settings file.
    return QFileInfo(settingsFilePath()).isFile();
}

void LoadSettings()
{
    LoadSettings(settings(), settingsFilePath());
}

// Fills the record in place, with different fallbacks. The port, editor, length, call and ID
// fields keep what the record already held when their key is missing. Flags go off, and the
// host-mode, packet and rig values return to their defaults. Operator texts become "ERROR".
void LoadSettings(Settings& s, const QString& path)
{
    IniFile ini;
    // The result is not looked at: a file that cannot be read gives an empty IniFile, and the
    // fallbacks below apply to everything.
    ini.load(path);

    s.Portnumber = ini.value(PortSection, "Portnumber", s.Portnumber);
    readInteger(ini, PortSection, "BaudRate", s.BaudRate);

    s.Editor = ini.value(ProgramSection, "Editor", s.Editor);
    readInteger(ini, ProgramSection, "WrapLineLength", s.WrapLineLength);
    readInteger(ini, ProgramSection, "MaxLineLength", s.MaxLineLength);
    // Cut to three characters; a blank left at the cut would not survive the file's trimming.
    s.Hints = ini.value(ProgramSection, "Hints", s.Hints).left(3).trimmed();
    readInteger(ini, ProgramSection, "Max Length Recv Buffer", s.MaxLengthRecvBuffer);
    readInteger(ini, ProgramSection, "Transmitscreen Height", s.TransmitscreenHeight);

    s.MyCall = ini.value(PtcSection, "Call", s.MyCall);

    const bool messagesOnScreen = readFlag(ini, ProgramSection, "Messages On Screen");
    const bool maildrop = readFlag(ini, ProgramSection, "Maildrop");
    const bool maxScreen = readFlag(ini, ProgramSection, "Max Screen");
    const bool logBook = readFlag(ini, ProgramSection, "LogBook");
    const bool lineRecord = readFlag(ini, ProgramSection, "Line Record");
    s.IdString = ini.value(ProgramSection, "ID String", s.IdString);
    const bool leavePtcActive = readFlag(ini, PtcSection, "Leave Ptc Active");
    const bool hostMode = readFlag(ini, PtcSection, "Host Mode");
    // Without the key the times stay local, so a logbook kept so far is not mixed with UTC records.
    const bool timesInUtc = readFlag(ini, LogBookSection, "Times In UTC");
    s.MessagesOnScreen = messagesOnScreen;
    s.MaildropOn = maildrop;
    s.MaxScreen = maxScreen;
    s.LogBookOn = logBook;
    s.LineRecordOn = lineRecord;
    s.LeavePtcActive = leavePtcActive;
    s.HostMode = hostMode;
    // A channel out of range falls back to the PTC's own default, so the start-up never sends one
    // the PTC would refuse.
    s.HostModeChannel = Settings().HostModeChannel;
    // The default is set beforehand because readInteger() leaves the field alone for a missing or
    // unreadable number; a value from an earlier load would otherwise survive. A channel of 40 is
    // read, fails the range check and becomes 4 again.
    readInteger(ini, PtcSection, "Host Mode Channel", s.HostModeChannel);
    if (s.HostModeChannel < 1 || s.HostModeChannel > 31)
        s.HostModeChannel = Settings().HostModeChannel;
    s.PacketPort = Settings().PacketPort;
    readInteger(ini, PtcSection, "Packet Port", s.PacketPort);
    // Ports 1 to 9 are accepted; 0 or 12 gives the default, 2.
    if (s.PacketPort < 1 || s.PacketPort > 9)
        s.PacketPort = Settings().PacketPort;
    s.TimesInUTC = timesInUtc;

    // A file without the section opens no rig.
    s.RigModel = 0;
    s.RigDevice = Settings().RigDevice;
    s.RigSpeed = 0;
    readInteger(ini, RigSection, "Model", s.RigModel);
    // "Device=" with nothing behind it keeps the default address instead of clearing it.
    if (const QByteArray device = ini.value(RigSection, "Device").trimmed(); !device.isEmpty())
        s.RigDevice = device;
    readInteger(ini, RigSection, "Speed", s.RigSpeed);
    // A negative model counts as no rig, and a negative speed as the model's own.
    s.RigModel = std::max(s.RigModel, 0);
    s.RigSpeed = std::max(s.RigSpeed, 0);

    const QByteArray error = QByteArrayLiteral("ERROR");
    // The fallback for the texts is this fixed word, not the record's old value, so a missing
    // message shows up on the screen.
    s.NotAllowedtext = ini.value(TextSection, "NotAllowedtext", error);
    s.Warningtext = ini.value(TextSection, "Warningtext", error);
    s.Callingtext = ini.value(TextSection, "Callingtext", error);
    s.Transmitbartext = ini.value(TextSection, "Transmitbartext", error);
    s.Maildroptext = ini.value(TextSection, "Maildroptext", error);
    s.TransmitText = ini.value(TextSection, "TransmitText", error);
    s.MailboxWritingText = ini.value(TextSection, "MailboxWritingText", error);
    s.FileNotFoundText = ini.value(TextSection, "FileNotFoundText", error);
    s.FileReadingText = ini.value(TextSection, "FileReadingText", error);
    s.DeleteText = ini.value(TextSection, "DeleteText", error);
    s.AppendText = ini.value(TextSection, "AppendText", error);
    s.CloseLogFileText = ini.value(TextSection, "CloseLogFileText", error);
    s.OpenLogText = ini.value(TextSection, "OpenLogText", error);
    s.CloseText = ini.value(TextSection, "CloseText", error);
    s.MaxlengthText = ini.value(TextSection, "MaxlengthText", error);
    s.BetweenText = ini.value(TextSection, "BetweenText", error);
    s.YourcallText = ini.value(TextSection, "YourcallText", error);
    s.YourSelCallText = ini.value(TextSection, "YourSelCallText", error);
    s.NotForZ80Text = ini.value(TextSection, "NotForZ80Text", error);
    s.NoChangeText = ini.value(TextSection, "NoChangeText", error);
    s.GiveHisCallText = ini.value(TextSection, "GiveHisCallText", error);
    s.BaudrateText = ini.value(TextSection, "BaudrateText", error);

    // Slots 17 to 32 are not touched here and keep what the record holds. A missing start-up
    // command reads "Error", a missing shutdown command is empty.
    for (int n = 1; n <= ReadCommandSlots; ++n) {
        s.StartupCommands[n] = ini.value(StartupSection, startupKey(n), QByteArrayLiteral("Error"));
        s.ShutDownCommands[n] = ini.value(ShutDownSection, shutDownKey(n));
    }

    // All four numbers or none: a half-written place would put the window somewhere arbitrary.
    qint32 left = 0, top = 0, width = 0, height = 0;
    // contains() shows that the keys are there, not that they hold numbers. A width or height that
    // is no number stays 0 and voids the place below; for left or top the 0 is used as the
    // position.
    const bool complete = ini.contains(WindowSection, "Left") && ini.contains(WindowSection, "Top") &&
                          ini.contains(WindowSection, "Width") && ini.contains(WindowSection, "Height");
    readInteger(ini, WindowSection, "Left", left);
    readInteger(ini, WindowSection, "Top", top);
    readInteger(ini, WindowSection, "Width", width);
    readInteger(ini, WindowSection, "Height", height);
    // Left and top may be negative, as they are on a screen to the left of or above the main one.
    // The empty QRect is not valid, which makes SaveSettings() leave the section alone.
    s.WindowRect = complete && width > 0 && height > 0 ? QRect(left, top, width, height) : QRect();
    s.WindowScreen = ini.value(WindowSection, "Screen");
}

bool SaveSettings(const QByteArray& portName, qint32 baudValue, QString* error)
{
    return SaveSettings(settings(), portName, baudValue, settingsFilePath(), error);
}

// Port and speed are taken from the arguments; s.Portnumber and s.BaudRate are not looked at.
// Nothing reaches the disk before the final save, so a refusal on the way leaves the file as it
// was.
bool SaveSettings(const Settings& s, const QByteArray& portName, qint32 baudValue, const QString& path, QString* error)
{
    // Returns false so that each way out is a plain "return fail()". The caller may pass a null
    // error when it does not want the text.
    auto fail = [&] {
        if (error)
            *error = QStringLiteral("Unable to write to %1").arg(path);
        return false;
    };

    // A file that is there but cannot be read must not be replaced by one that holds only our keys;
    // nor may our keys be mixed into a file in another encoding.
    IniFile ini;
    // A file that does not exist is no failure: the empty IniFile then becomes the new file.
    if (!ini.load(path) && QFileInfo::exists(path))
        return fail();
    // Must come in addition to the check above, since settingsEncodingProblem() has nothing to say
    // about a file it cannot open.
    if (!settingsEncodingProblem(path).isEmpty())
        return fail();

    // A file that had no port yet gets the first port at the usual speed, not an empty name and 0.
    ini.setValue(PortSection, "Portnumber", portName.isEmpty() ? QByteArrayLiteral("COM1") : portName);
    // A speed of 0 or below is replaced as well, even when a port name is given.
    ini.setValue(PortSection, "BaudRate", QByteArray::number(baudValue > 0 ? baudValue : 9600));

    ini.setValue(PtcSection, "Call", s.MyCall);
    ini.setValue(PtcSection, "SelCall", s.SelCall);
    ini.setValue(PtcSection, "Leave Ptc Active", flagText(s.LeavePtcActive));
    ini.setValue(PtcSection, "Host Mode", flagText(s.HostMode));
    ini.setValue(PtcSection, "Host Mode Channel", QByteArray::number(s.HostModeChannel));
    ini.setValue(PtcSection, "Packet Port", QByteArray::number(s.PacketPort));

    ini.setValue(ProgramSection, "Editor", s.Editor);
    ini.setValue(ProgramSection, "Messages On Screen", flagText(s.MessagesOnScreen));
    ini.setValue(ProgramSection, "Maildrop", flagText(s.MaildropOn));
    ini.setValue(ProgramSection, "Max Screen", flagText(s.MaxScreen));
    ini.setValue(ProgramSection, "LogBook", flagText(s.LogBookOn));
    ini.setValue(ProgramSection, "Hints", s.Hints);
    // The field is a quint8, which number() takes as an int, so 80 is written as "80" and not as
    // the character with that code.
    ini.setValue(ProgramSection, "WrapLineLength", QByteArray::number(s.WrapLineLength));
    ini.setValue(ProgramSection, "MaxLineLength", QByteArray::number(s.MaxLineLength));
    ini.setValue(ProgramSection, "Max Length Recv Buffer", QByteArray::number(s.MaxLengthRecvBuffer));
    ini.setValue(ProgramSection, "Transmitscreen Height", QByteArray::number(s.TransmitscreenHeight));
    ini.setValue(ProgramSection, "ID String", s.IdString);
    ini.setValue(ProgramSection, "Line Record", flagText(s.LineRecordOn));
    ini.setValue(LogBookSection, "Times In UTC", flagText(s.TimesInUTC));

    // Empty slots are written too. On the next load the key is then present with an empty value,
    // so an unused start-up slot reads as empty and not as "Error".
    for (int n = 1; n <= Settings::CommandSlots; ++n) {
        ini.setValue(StartupSection, startupKey(n), s.StartupCommands[n]);
        ini.setValue(ShutDownSection, shutDownKey(n), s.ShutDownCommands[n]);
    }

    // A station that never had a rig keeps a file without the section.
    if (s.RigModel != 0 || ini.hasSection(RigSection)) {
        ini.setValue(RigSection, "Model", QByteArray::number(s.RigModel));
        ini.setValue(RigSection, "Device", s.RigDevice);
        ini.setValue(RigSection, "Speed", QByteArray::number(s.RigSpeed));
    }

    // Without a valid place the section stays as the file has it, so an earlier stored place is
    // not wiped.
    if (s.WindowRect.isValid()) {
        ini.setValue(WindowSection, "Left", QByteArray::number(s.WindowRect.left()));
        ini.setValue(WindowSection, "Top", QByteArray::number(s.WindowRect.top()));
        // Width and height are stored rather than the right and bottom edges, to match the QRect
        // that LoadSettings() builds from the four numbers.
        ini.setValue(WindowSection, "Width", QByteArray::number(s.WindowRect.width()));
        ini.setValue(WindowSection, "Height", QByteArray::number(s.WindowRect.height()));
        ini.setValue(WindowSection, "Screen", s.WindowScreen);
    }

    if (!ini.save(path))
        return fail();
    return true;
}

// Sets one line in the file and leaves the other settings there as they are; changes made in the
// record but not saved yet are not written along.
bool WriteDeviceMapping(const QByteArray& portName, const QString& device, QString* error)
{
    const QString path = settingsFilePath();
    IniFile ini;
    // The same refusals as in SaveSettings(): an existing file that cannot be read, or one in
    // another encoding, is left alone. A missing file is created with this one entry.
    if ((!ini.load(path) && QFileInfo::exists(path)) || !settingsEncodingProblem(path).isEmpty()) {
        if (error)
            *error = QStringLiteral("Unable to write to %1").arg(path);
        return false;
    }
    // Key matching ignores letter case, so a mapping for "com1" replaces the value of an existing
    // "COM1" line. The device is stored in the file system's encoding, which ReadDevicesSection()
    // undoes with decodeName().
    ini.setValue(DevicesSection, portName, QFile::encodeName(device));
    if (!ini.save(path)) {
        if (error)
            *error = QStringLiteral("Unable to write to %1").arg(path);
        return false;
    }
    return true;
}

QHash<QString, QString> ReadDevicesSection(const QString& path)
{
    IniFile ini;
    // A file that cannot be read gives an empty table, the same as one without the section.
    ini.load(path);
    QHash<QString, QString> devices;
    const auto entries = ini.entries(DevicesSection);
    // Port names are stored in upper case, so a lookup must use upper case too:
    // "com3=/dev/ttyUSB0" is found under "COM3".
    for (const auto& [port, device] : entries)
        devices.insert(QString::fromLatin1(port).toUpper(), QFile::decodeName(device));
    return devices;
}

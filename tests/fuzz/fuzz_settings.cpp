// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on arbitrary contents: read, write back, read again gives exactly the same values,
// and a second write changes nothing more; a file in another encoding is left as it is.
#include "fuzzfiles.h"
#include "fuzzsupport.h"

#include "app/inifile.h"
#include "app/settingsfile.h"

namespace {

// What writing does to a text: CR, LF and NUL become blanks, and blanks at the ends go.
QByteArray asWritten(QByteArray value)
{
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }
    return value.trimmed();
}

// Every field that LoadSettings fills (SelCall is written but never read). The written texts come
// back as written; the [Text] section is never written and comes back unchanged.
bool sameLoadedValues(const Settings& a, const Settings& b)
{
    // The reader already gives every text as the writer stores it.
    auto w = [](const QByteArray& x, const QByteArray& y) { return asWritten(x) == x && x == y; };
    bool same = w(a.Portnumber, b.Portnumber) && a.BaudRate == b.BaudRate && w(a.Editor, b.Editor)
                && a.WrapLineLength == b.WrapLineLength && a.MaxLineLength == b.MaxLineLength
                && w(a.Hints, b.Hints) && a.MaxLengthRecvBuffer == b.MaxLengthRecvBuffer
                && a.TransmitscreenHeight == b.TransmitscreenHeight && a.MessagesOnScreen == b.MessagesOnScreen
                && a.MaildropOn == b.MaildropOn && a.MaxScreen == b.MaxScreen && a.LogBookOn == b.LogBookOn
                && w(a.IdString, b.IdString) && w(a.MyCall, b.MyCall) && a.LeavePtcActive == b.LeavePtcActive
                && a.NotAllowedtext == b.NotAllowedtext && a.Warningtext == b.Warningtext
                && a.Callingtext == b.Callingtext && a.Transmitbartext == b.Transmitbartext
                && a.Maildroptext == b.Maildroptext && a.TransmitText == b.TransmitText
                && a.MailboxWritingText == b.MailboxWritingText && a.FileNotFoundText == b.FileNotFoundText
                && a.FileReadingText == b.FileReadingText && a.DeleteText == b.DeleteText
                && a.AppendText == b.AppendText && a.CloseLogFileText == b.CloseLogFileText
                && a.OpenLogText == b.OpenLogText && a.CloseText == b.CloseText
                && a.MaxlengthText == b.MaxlengthText && a.BetweenText == b.BetweenText
                && a.YourcallText == b.YourcallText && a.YourSelCallText == b.YourSelCallText
                && a.NotForZ80Text == b.NotForZ80Text && a.NoChangeText == b.NoChangeText
                && a.GiveHisCallText == b.GiveHisCallText && a.BaudrateText == b.BaudrateText;
    for (int n = 1; n <= Settings::CommandSlots; ++n)
        same = same && w(a.StartupCommands[n], b.StartupCommands[n]) && w(a.ShutDownCommands[n], b.ShutDownCommands[n]);
    return same;
}

// One line-end style throughout: every LF after a CR, or none.
bool consistentLineEnds(const QByteArray& bytes)
{
    int crlf = 0;
    int lf = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n')
            ++((i > 0 && bytes.at(i - 1) == '\r') ? crlf : lf);
    }
    return crlf == 0 || lf == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Untouched, the file comes out byte for byte as it went in.
    const IniFile parsed = IniFile::fromBytes(bytes);
    if (consistentLineEnds(bytes))
        FUZZ_CHECK(parsed.toBytes() == bytes);

    const QString path = fuzzScratchDir() + QStringLiteral("/Varnek.ini");
    FUZZ_CHECK(writeFuzzFile(path, bytes));

    Settings first;
    LoadSettings(first, path);
    FUZZ_CHECK(first.Hints.size() <= 3);
    (void)ReadDevicesSection(path);

    QString error;
    // A file in another encoding (UTF-16, NUL bytes near its start) is never written.
    if (!settingsEncodingProblem(bytes, path).isEmpty()) {
        FUZZ_CHECK(!SaveSettings(first, first.Portnumber, first.BaudRate, path, &error));
        FUZZ_CHECK(readFuzzFile(path) == bytes);
        return 0;
    }
    FUZZ_CHECK(SaveSettings(first, first.Portnumber, first.BaudRate, path, &error));
    const QByteArray written = readFuzzFile(path);

    Settings second;
    LoadSettings(second, path);
    // A missing port is written as the first port at the usual speed.
    if (first.Portnumber.isEmpty())
        first.Portnumber = "COM1";
    if (first.BaudRate <= 0)
        first.BaudRate = 9600;
    FUZZ_CHECK(sameLoadedValues(first, second));

    FUZZ_CHECK(SaveSettings(second, second.Portnumber, second.BaudRate, path, &error));
    FUZZ_CHECK(readFuzzFile(path) == written);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The mail-text split on arbitrary clipboard texts: the body loses only the word "mail" and its line
// end, the lines hold no line end, and the staging file reads back as the same lines.
#include "fuzzsupport.h"

#include "modes/mailtext.h"
#include "transmit/textfilereader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray clipboard(reinterpret_cast<const char*>(data), qsizetype(size));

    const bool isMail = IsMailText(clipboard);
    FUZZ_CHECK(isMail == (clipboard.size() >= 4 && clipboard.left(4).toLower() == "mail"));
    if (!isMail)
        return 0;

    const QByteArray body = MailBody(clipboard);
    FUZZ_CHECK(clipboard.endsWith(body));
    const qsizetype dropped = clipboard.size() - body.size();
    FUZZ_CHECK(dropped == 5 || dropped == 6 || (body.isEmpty() && dropped == clipboard.size()));

    const QByteArrayList lines = MailLines(body);
    for (const QByteArray& line : lines)
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));
    // Nothing but line ends is lost.
    QByteArray stripped = body;
    stripped.replace('\r', QByteArray()).replace('\n', QByteArray());
    FUZZ_CHECK(lines.join() == stripped);

    const QByteArray staging = MailFileContents(lines);
    FUZZ_CHECK(MailLines(staging) == lines);

    // The staging file as the sending reads it; 0x1A in a line ends that file early.
    if (staging.contains('\x1A'))
        return 0;
    TextFileReader reader(staging);
    const MailMessage message = ReadMailMessage(reader);
    const QByteArray line1 = lines.value(0);
    const QByteArray line2 = lines.value(1);
    FUZZ_CHECK(message.writeCommand == MailWriteCommand(line1, line2));
    FUZZ_CHECK(message.writeCommand == "Write " + line1 + ' ' + line2 + '\r');
    FUZZ_CHECK(message.furtherLines == lines.mid(2));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/mailtext.h"

#include "transmit/textfilereader.h"

namespace {
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
} // namespace

// Only the first four bytes are compared, without regard to case, so "Mail" and "MAIL" pass alike.
bool IsMailText(const QByteArray& clipboardText)
{
    return clipboardText.size() >= 4 && clipboardText.left(4).toLower() == QByteArrayLiteral("mail");
}

// Cuts off the word and the one line end behind it: 6 bytes of "mail\r\nHi", 5 of "mail\nHi" or
// "mail\rHi", each leaving "Hi". For "mail" alone the body is empty, as mid() past the end yields
// nothing.
QByteArray MailBody(const QByteArray& clipboardText)
{
    qsizetype drop = 6;
    if (clipboardText.size() > 4) {
        const char afterWord = clipboardText.at(4);
        const bool crLf = afterWord == CR && clipboardText.size() > 5 && clipboardText.at(5) == LF;
        if ((afterWord == CR || afterWord == LF) && !crLf)
            drop = 5;
    }
    return clipboardText.mid(drop);
}

QByteArrayList MailLines(const QByteArray& body)
{
    QByteArrayList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < body.size()) {
        const char c = body.at(i);
        if (c == CR || c == LF) {
            lines.append(body.mid(start, i - start));
            // CR LF is stepped over as one line end, or it would add an empty line: "A\r\n\nB"
            // gives "A", "" and "B".
            i += (c == CR && i + 1 < body.size() && body.at(i + 1) == LF) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // A last line without a line end still counts, while a line end at the very end adds no empty
    // line.
    if (start < body.size())
        lines.append(body.mid(start));
    return lines;
}

QByteArray MailFileContents(const QByteArrayList& lines)
{
    QByteArray contents;
    for (const QByteArray& line : lines) {
        contents.append(line);
        contents.append("\r\n", 2);
    }
    return contents;
}

QByteArray MailWriteCommand(const QByteArray& line1, const QByteArray& line2)
{
    return QByteArrayLiteral("Write ") + line1 + ' ' + line2 + CR;
}

MailMessage ReadMailMessage(TextFileReader& reader)
{
    MailMessage message;
    // Read in two statements because C++ leaves the order in which a call's arguments are
    // evaluated open; nested in one call, the lines could swap.
    const QByteArray line1 = reader.readLine();
    const QByteArray line2 = reader.readLine();
    message.writeCommand = MailWriteCommand(line1, line2);
    while (!reader.atEnd())
        message.furtherLines.append(reader.readLine());
    return message;
}

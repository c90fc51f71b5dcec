// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>

class TextFileReader;

// A clipboard text is a mail when its first four characters, in lower case, are "mail".
bool IsMailText(const QByteArray& clipboardText);

// The mail without its first line's word "mail" and the line end behind it: six characters go
// (the word and CR LF, or the first six of a word such as "mailbox"), five when the word is
// followed by a lone CR or LF, so that a clipboard with LF line ends keeps the call's first letter.
QByteArray MailBody(const QByteArray& clipboardText);

// The lines of a mail body, split at CR LF, CR or LF; a line end at the very end adds no line.
QByteArrayList MailLines(const QByteArray& body);

// The staging file's contents: every line followed by CR LF.
QByteArray MailFileContents(const QByteArrayList& lines);

// "Write " + line 1 + " " + line 2 + CR.
QByteArray MailWriteCommand(const QByteArray& line1, const QByteArray& line2);

// The staging file read back: the Write command from its first two lines (absent ones read as
// empty) and every further line, each to be sent followed by CR.
struct MailMessage
{
    QByteArray writeCommand;
    QByteArrayList furtherLines;
};
MailMessage ReadMailMessage(TextFileReader& reader);

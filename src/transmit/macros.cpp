// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/macros.h"

#include "app/settings.h"
#include "link/linkstatus.h"
#include "rig/rigcontrol.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QByteArray MacroStart = QByteArrayLiteral("%%");

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares the token's characters from index 2 on with name, without regard to case.
bool NameIs(const char* token, qsizetype length, const char* name, qsizetype nameLength)
{
    // The token is not terminated at its own end, so this length test must come before the loop.
    // The name only has to match as a prefix: "%%date" and "%%DATUM" both match "DAT". Only the
    // token's side is folded, so name must be given in capitals.
    if (length < 2 + nameLength)
        return false;
    for (qsizetype i = 0; i < nameLength; ++i) {
        if (AsciiUpper(token[2 + i]) != name[i])
            return false;
    }
    return true;
}

// A token ends only at a space, CR, LF or the end of the line. Punctuation right behind a name
// therefore belongs to it: in "%%MYC, hello" the token is "%%MYC," and the comma goes with it.
qsizetype TokenEnd(const QByteArray& line, qsizetype start)
{
    qsizetype end = start + MacroStart.size();
    while (end < line.size() && line.at(end) != ' ' && line.at(end) != '\r' && line.at(end) != '\n')
        ++end;
    return end;
}

// The control character of an ASC token: its 8th and 9th characters as a decimal number, read up
// to the first character that is not a digit.
quint8 AscCode(const char* token, qsizetype length)
{
    quint8 n = 0;
    // Indexes 5 and 6, right behind "ASC", are not looked at: "%%ASCII07" gives 7, while "%%ASC07"
    // ends before index 7 and gives 0. Two digits make 99 at most, so the quint8 cannot overflow.
    for (qsizetype i = 7; i < 9 && i < length; ++i) {
        const char c = token[i];
        if (c < '0' || c > '9')
            break;
        n = static_cast<quint8>(n * 10 + (c - '0'));
    }
    return n;
}

// The value points into the MacroValues handed to Resolve, so a Resolved must not outlive them.
struct Resolved
{
    bool isAsc = false;
    quint8 ascCode = 0;
    const QByteArray* value = nullptr; // null: the token disappears
};

Resolved Resolve(const char* token, qsizetype length, const MacroValues& values)
{
    Resolved r;
    if (NameIs(token, length, "ASC", 3)) {
        r.isAsc = true;
        r.ascCode = AscCode(token, length);
    } else if (NameIs(token, length, "DAT", 3)) {
        r.value = &values.date;
    } else if (NameIs(token, length, "TIM", 3)) {
        r.value = &values.time;
    } else if (NameIs(token, length, "MYC", 3)) {
        r.value = &values.myCall;
    } else if (NameIs(token, length, "HISCAL", 6)) {
        r.value = &values.hisCall;
    } else if (NameIs(token, length, "HISNAM", 6)) {
        r.value = &values.hisName;
    } else if (NameIs(token, length, "FREQ", 4)) {
        r.value = &values.frequency;
    } else if (NameIs(token, length, "BAND", 4)) {
        r.value = &values.band;
    }
    return r;
}

const QByteArray AscLine = QByteArrayLiteral(" ");

} // namespace

QByteArray HandlePercent(const QByteArray& line, const MacroValues& values, const SendCtrlFunction& sendCtrl,
                         qsizetype* scanFrom)
{
    const qsizetype from = scanFrom ? std::max<qsizetype>(0, *scanFrom) : 0;
    const qsizetype start = line.indexOf(MacroStart, from);
    if (start < 0) {
        if (scanFrom)
            *scanFrom = line.size();
        return line;
    }
    const qsizetype end = TokenEnd(line, start);
    const Resolved r = Resolve(line.constData() + start, end - start, values);
    if (r.isAsc) {
        if (sendCtrl)
            sendCtrl(r.ascCode);
        if (scanFrom)
            *scanFrom = AscLine.size();
        return AscLine;
    }
    // The conditional makes a temporary, which this reference keeps alive until the function
    // returns.
    const QByteArray& value = r.value ? *r.value : QByteArray();
    QByteArray result = line;
    result.replace(start, end - start, value);
    // With myCall "AB1", "de %%MYC k" has its token from 3 to 8 and becomes "de AB1 k"; the next
    // scan starts at 6, behind the value.
    if (scanFrom)
        *scanFrom = start + value.size();
    return result;
}

QByteArray ExpandMacros(const QByteArray& line, const MacroValues& values, const SendCtrlFunction& sendCtrl)
{
    // One pass over the line as read: the output only ever receives values, it is never scanned.
    QByteArray out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = line.indexOf(MacroStart, pos);
        if (start < 0)
            break;
        const qsizetype end = TokenEnd(line, start);
        const Resolved r = Resolve(line.constData() + start, end - start, values);
        if (r.isAsc) {
            if (sendCtrl)
                sendCtrl(r.ascCode);
            // What was gathered in out is dropped and macros further on are not resolved, so at
            // most one control character is sent per line.
            return AscLine;
        }
        out.append(line.constData() + pos, start - pos);
        if (r.value)
            out.append(*r.value);
        pos = end;
    }
    // After any macro pos is at least 2, so 0 means that none was found and the line can go back
    // unchanged.
    if (pos == 0)
        return line;
    out.append(line.constData() + pos, line.size() - pos);
    return out;
}

QByteArray MacroDate(const QDateTime& when)
{
    return QLocale::system().toString(when.date(), QLocale::ShortFormat).toLatin1();
}

QByteArray MacroTime(const QDateTime& when)
{
    // The locale's long time format carries the time zone; drop its unquoted 't' fields.
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString withoutZone;
    bool quoted = false;
    // Quoted text in a Qt time format is literal, so a 't' inside it stays, and the quotes are
    // copied because the format is used again below. "HH:mm:ss t" becomes "HH:mm:ss " and loses
    // its last space in the trim.
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        withoutZone.append(c);
    }
    withoutZone = withoutZone.trimmed();
    if (withoutZone.isEmpty())
        withoutZone = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(when.time(), withoutZone).toLatin1();
}

MacroValues CurrentMacroValues(const LinkStatus& linkStatus, const Settings& settings, const RigControl* rig)
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The values go in by position and share one type, so a change in the order of MacroValues'
    // fields would compile and swap macros silently.
    MacroValues values{settings.MyCall, linkStatus.hisCall(), linkStatus.hisName(), MacroDate(now), MacroTime(now), {}, {}};
    if (rig) {
        values.frequency = rig->khzText();
        values.band = rig->bandText();
    }
    return values;
}

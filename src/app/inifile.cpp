// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inifile.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Splits the bytes of an INI file into lines, marks which are section headers and keys, and joins
// them again for writing. The raw text of a line stays the master copy; the name and the value
// offset found in parsing serve to look things up and to cut the value out. Reads walk the lines
// from the top and track whether the last header matched the section asked for. Changes edit or
// insert a line in memory and reach the disk when save() is called.
bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A value must stay on its line.
QByteArray oneLine(QByteArray value)
{
    // The argument is a copy, so the caller's bytes stay as they are. One blank replaces one byte:
    // "a", CR, LF, "b" becomes "a", two blanks, "b", and the length does not change.
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }
    return value;
}

} // namespace

// Sorts one line without its line end. The name is stored trimmed for matching, while raw keeps
// the spelling and blanks that toBytes() writes back. A ';' or '#' starts a comment at the
// beginning of the line alone; further on it is part of the name or value.
IniFile::Line IniFile::parseLine(const QByteArray& raw)
{
    Line line;
    line.raw = raw;
    const QByteArray trimmed = raw.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return line;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        // Text after the ']' is ignored but stays in raw. A header without ']' is left as an
        // opaque line, so the keys below it still count to the section before it.
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    // Searched in raw, not in the trimmed copy, because valueStart is an offset into raw. In "Call
    // = AB" the '=' is at 5 and the value starts at 7. The first '=' splits the line; later ones
    // belong to the value.
    const qsizetype equals = raw.indexOf('=');
    if (equals < 0)
        return line;
    const QByteArray key = raw.left(equals).trimmed();
    if (key.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = key;
    qsizetype start = equals + 1;
    // With nothing but blanks after the '=' the offset ends at the size of raw, and the value
    // reads as empty.
    while (start < raw.size() && isBlank(raw.at(start)))
        ++start;
    line.valueStart = start;
    return line;
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    // Editors on other systems put a UTF-8 byte-order mark in front; it is no part of the first line,
    // and it is written back as it was.
    static const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
    if (bytes.startsWith(Utf8Mark)) {
        IniFile rest = fromBytes(bytes.mid(Utf8Mark.size()));
        rest.m_utf8Mark = true;
        return rest;
    }
    // An empty file keeps the defaults of a new one: CR LF and a line end after the last line.
    if (bytes.isEmpty())
        return ini;

    const qsizetype firstLf = bytes.indexOf('\n');
    // The first line end decides the style for the whole file. Without an LF there is nothing to
    // go by, and CR LF is taken.
    ini.m_crlf = firstLf < 0 || (firstLf > 0 && bytes.at(firstLf - 1) == '\r');
    ini.m_finalLineEnd = bytes.endsWith('\n');

    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype lineEnd = end;
        // A CR before the LF is part of the line end only in a CR LF file; in an LF file it is a
        // character of the line (which the writer keeps as a blank).
        if (ini.m_crlf && end < bytes.size() && lineEnd > start && bytes.at(lineEnd - 1) == '\r')
            --lineEnd;
        ini.m_lines.append(parseLine(bytes.mid(start, lineEnd - start)));
        // After a final LF this equals the size and the loop ends, so no empty line is added for
        // it; m_finalLineEnd remembers that LF instead.
        start = end + 1;
    }
    return ini;
}

bool IniFile::load(const QString& path)
{
    *this = IniFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll() hands back what it got before a read error. Without this check a cut-off file
    // would pass for a whole one, and a later save would lose the rest.
    if (file.error() != QFileDevice::NoError)
        return false;
    *this = fromBytes(bytes);
    return true;
}

QByteArray IniFile::toBytes() const
{
    const QByteArray eol = m_crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray out;
    // Room for the three bytes of the byte-order mark.
    qsizetype size = 3;
    for (const Line& line : m_lines)
        size += line.raw.size() + eol.size();
    out.reserve(size);
    if (m_utf8Mark)
        out += "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out += m_lines.at(i).raw;
        // The last line gets a line end only if the file had one there, or if setValue() put a new
        // key last.
        if (i + 1 < m_lines.size() || m_finalLineEnd)
            out += eol;
    }
    return out;
}

bool IniFile::save(const QString& path) const
{
    return AtomicFileWriter::writeFile(path, toBytes());
}

// A later section of the same name switches inSection on again, so a key missing from the first
// occurrence is still found in the next one. Keys above the first header belong to no section and
// are never found.
qsizetype IniFile::findKey(const QByteArray& section, const QByteArray& key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Kind::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

bool IniFile::contains(const QByteArray& section, const QByteArray& key) const
{
    return findKey(section, key) >= 0;
}

QByteArray IniFile::value(const QByteArray& section, const QByteArray& key, const QByteArray& defaultValue) const
{
    const qsizetype i = findKey(section, key);
    // The default stands in for a missing key alone; a key with nothing after its '=' gives an
    // empty value.
    if (i < 0)
        return defaultValue;
    const Line& line = m_lines.at(i);
    // A value is read as the writer would store it, so a save never changes what the file means.
    return oneLine(line.raw.mid(line.valueStart)).trimmed();
}

bool IniFile::hasSection(const QByteArray& section) const
{
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section && sameName(line.name, section))
            return true;
    }
    return false;
}

void IniFile::setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const QByteArray clean = oneLine(value).trimmed();
    const qsizetype found = findKey(section, key);
    if (found >= 0) {
        Line& line = m_lines[found];
        // Everything up to the value stays as spelled, so name and valueStart remain right: "call
        // = AB" set to "CD" becomes "call = CD".
        line.raw = line.raw.left(line.valueStart) + clean;
        return;
    }

    Line added;
    added.kind = Kind::Key;
    added.name = key.trimmed();
    added.raw = added.name + '=';
    added.valueStart = added.raw.size();
    added.raw += clean;

    // After the last key of the first occurrence of the section, or right after its header when it has
    // none; comments and blank lines that follow stay below the new key.
    qsizetype insertAt = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Kind::Section) {
            // The next header ends the search even if it repeats the name, so a new key goes into
            // the first occurrence.
            if (insertAt >= 0)
                break;
            inSection = sameName(line.name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection && line.kind == Kind::Key) {
            insertAt = i + 1;
        }
    }
    if (insertAt < 0) {
        Line header;
        header.kind = Kind::Section;
        header.name = section.trimmed();
        header.raw = '[' + header.name + ']';
        m_lines.append(header);
        // Taken after the header was appended, so the key lands right below it.
        insertAt = m_lines.size();
    }
    m_lines.insert(insertAt, added);
    // A new last line is closed with a line end even if the file had none before.
    if (insertAt == m_lines.size() - 1)
        m_finalLineEnd = true;
}

QList<QPair<QByteArray, QByteArray>> IniFile::entries(const QByteArray& section) const
{
    QList<QPair<QByteArray, QByteArray>> result;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            inSection = sameName(line.name, section);
        } else if (inSection && line.kind == Kind::Key) {
            bool seen = false;
            for (const auto& entry : result) {
                if (sameName(entry.first, line.name)) {
                    seen = true;
                    break;
                }
            }
            // Keeping the first value makes the list agree with value(), which also stops at the
            // first match.
            if (!seen)
                result.append({line.name, oneLine(line.raw.mid(line.valueStart)).trimmed()});
        }
    }
    return result;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// An INI file kept line by line, so that writing a value leaves everything else in the file exactly as
// it was: foreign sections and keys, comments, blank lines, their order and the line-end style.
//
// Section and key names are matched without regard to letter case and may contain blanks
// ("Max Length Recv Buffer"). Blanks around names and values are not part of them. Values are taken
// literally otherwise: quotes are ordinary characters. A section or key that occurs twice is read from
// its first occurrence, and writing changes that first occurrence.
//
// Everything is bytes: the file's bytes in, the same bytes out. A UTF-8 byte-order mark in front is
// not part of the first line and is kept.
class IniFile final
{
public:
    IniFile() = default;

    // Parses bytes as they would come from a file. Anything that is neither a section header nor a
    // key line (junk, NUL bytes, comments) is kept as an opaque line.
    static IniFile fromBytes(const QByteArray& bytes);

    // Reads a file. A missing or unreadable file gives an empty IniFile and false.
    bool load(const QString& path);

    QByteArray toBytes() const;

    // Writes beside the file and renames over it, so that a crash or a full disk never leaves a
    // half-written file behind. On failure the old file is untouched and false is returned.
    bool save(const QString& path) const;

    bool contains(const QByteArray& section, const QByteArray& key) const;
    QByteArray value(const QByteArray& section, const QByteArray& key,
                     const QByteArray& defaultValue = QByteArray()) const;

    // Replaces the value of the key where it stands, or adds the key after the last key of its
    // section, adding the section at the end of the file when there is none. A line break cannot be
    // part of a one-line value; CR, LF and NUL in the value are written as blanks.
    void setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    // The keys of a section (of every occurrence of it, first come first) with their values, as
    // they are spelled in the file. A key that occurs twice is listed once, with its first value.
    QList<QPair<QByteArray, QByteArray>> entries(const QByteArray& section) const;

    bool hasSection(const QByteArray& section) const;

    // True when the file ends its lines with CR LF (also for an empty or new file).
    bool usesCrLf() const { return m_crlf; }

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        QByteArray raw; // without its line end
        Kind kind = Kind::Other;
        QByteArray name;          // section name or key, trimmed
        qsizetype valueStart = 0; // for a key: offset of the value in raw
    };

    static Line parseLine(const QByteArray& raw);
    // Index of the key's line, or -1.
    qsizetype findKey(const QByteArray& section, const QByteArray& key) const;

    QList<Line> m_lines;
    bool m_crlf = true;
    bool m_finalLineEnd = true;
    bool m_utf8Mark = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "station.h"

#include <QDir>
#include <QFile>
#include <QList>

namespace TestSupport {

// Sets up the folder a test's program starts in. The settings text comes from the shipped file,
// can be edited in memory by withSetting(), and is written as Varnek.ini by the Station
// constructor before the folder becomes the current directory. A setup step that fails ends the
// test program through qFatal().
QByteArray defaultSettingsFile()
{
    QFile file(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.ini"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the shipped settings file is missing");
    return file.readAll();
}

QByteArray withSetting(QByteArray ini, const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    QList<QByteArray> lines = ini.split('\n');
    const QByteArray header = '[' + section.toLower() + ']';
    int sectionLine = -1;
    // The index just behind the section: the next header's line, or the line count when the
    // section is the last.
    int sectionEnd = int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed().toLower();
        if (trimmed.startsWith('[')) {
            if (sectionLine >= 0) {
                sectionEnd = i;
                break;
            }
            if (trimmed == header)
                sectionLine = i;
        }
    }
    // Splitting at the line feed leaves the carriage return on each CRLF line, so the new line
    // brings its own and join() adds the rest.
    const QByteArray newLine = key + '=' + value + '\r';
    if (sectionLine < 0) {
        if (!ini.endsWith('\n') && !ini.isEmpty())
            ini += "\r\n";
        if (value.isNull())
            return ini;
        return ini + '[' + section + "]\r\n" + newLine + '\n';
    }
    for (int i = sectionLine + 1; i < sectionEnd; ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        // Names are compared without regard to case or surrounding blanks, so "com1 = x" matches
        // COM1; only the first match is changed.
        if (eq > 0 && trimmed.left(eq).trimmed().toLower() == key.toLower()) {
            if (value.isNull())
                lines.removeAt(i);
            else
                lines[i] = newLine;
            return lines.join('\n');
        }
    }
    if (!value.isNull()) {
        // Behind the section's last non-empty line.
        int at = sectionEnd;
        while (at > sectionLine + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, newLine);
    }
    return lines.join('\n');
}

Station::Station(const QByteArray& settingsFile)
{
    if (!m_dir.isValid())
        qFatal("no temporary folder");
    m_previousDir = QDir::currentPath();
    // A null text leaves the folder without a settings file, while an empty one writes an empty
    // file.
    if (!settingsFile.isNull())
        writeFile(QStringLiteral("Varnek.ini"), settingsFile);
    QDir::setCurrent(m_dir.path());
}

Station::~Station()
{
    // Leaves the folder before m_dir deletes it.
    QDir::setCurrent(m_previousDir);
}

void Station::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write a station file");
}

QByteArray Station::readFile(const QString& name) const
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace TestSupport

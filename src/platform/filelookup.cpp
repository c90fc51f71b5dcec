// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filelookup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds a path part by part, taking for each part the exact entry if it exists, else the first
// one equal but for letter case, else the spelling given, and searching the next part in the
// result.
QString joined(const QString& dir, const QString& name)
{
    if (dir.isEmpty())
        return name;
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

QString findPart(const QString& dir, const QString& part)
{
    const QString exact = joined(dir, part);
    // The listing below leaves out "." and "..", so they are taken as they stand.
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(exact))
        return exact;
    // Sorted, so that of two entries that differ only in case the same one is found every time.
    const QStringList entries =
        QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return joined(dir, entry);
    }
    return exact;
}

} // namespace

QString findFileCaseBlind(const QString& dir, const QString& name)
{
    QString path = dir;
    // An absolute name ignores dir: "/Tmp/a" starts at "/" and looks up "Tmp", then "a".
    if (name.startsWith(QLatin1Char('/')))
        path = QStringLiteral("/");
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return joined(dir, name);
    for (const QString& part : parts)
        path = findPart(path, part);
    return path;
}

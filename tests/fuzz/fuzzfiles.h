// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// One scratch folder for the whole run, in memory when the machine has /dev/shm: the file parsers
// are fuzzed through real files, and every input writes its file afresh.
inline QString fuzzScratchDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/varnek-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/varnek-fuzz-XXXXXX"));
    return dir.path();
}

inline bool writeFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFuzzFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A station folder with its settings file, for every test that runs the terminal's own start.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// The shipped default settings file.
QByteArray defaultSettingsFile();

// Replaces (or adds) key=value in [section] of an INI text; a value of nullptr removes the key.
QByteArray withSetting(QByteArray ini, const QByteArray& section, const QByteArray& key, const QByteArray& value);

// A temporary station folder, made the current directory while it lives.
class Station
{
public:
    explicit Station(const QByteArray& settingsFile = defaultSettingsFile());
    ~Station();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    QByteArray settingsFile() const { return readFile(QStringLiteral("Varnek.ini")); }

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

} // namespace TestSupport

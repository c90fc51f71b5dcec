// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The settings file's name as the program spells it; an existing file is found whatever its case.
inline constexpr char SettingsFileName[] = "Varnek.ini";

// The settings file in a folder: the existing entry whose name matches "Varnek.ini" without regard to
// letter case, or the folder + "Varnek.ini" when there is none. An empty folder is the working
// directory. `dir` is a folder name in the file system's bytes, ending in '/' (or empty).
QString settingsFilePath(const QByteArray& dir);
// The file of settings().ProgramDir.
QString settingsFilePath();
// Whether the settings file exists in settings().ProgramDir.
bool settingsFileExists();

// Why the bytes that begin a settings file cannot be read as its text, naming the encoding they are
// in: a UTF-16 or UTF-32 byte-order mark, or NUL bytes in the first 4 KB. Empty when they can (a
// UTF-8 byte-order mark is fine). `name` is the file's name for the text.
QString settingsEncodingProblem(const QByteArray& head, const QString& name);
// The same for a file; empty for a missing or unreadable one.
QString settingsEncodingProblem(const QString& path);

// Reads the settings file of settings().ProgramDir into settings(). A missing file reads as if every
// key were missing.
void LoadSettings();
void LoadSettings(Settings& target, const QString& path);

// Writes settings() back, with portName and baudValue as the port. Other keys and
// sections of the file stay as they are. On failure *error (if given) is "Unable to write to <path>"
// and the file is untouched, as it is when the file is in an encoding the reader does not take.
bool SaveSettings(const QByteArray& portName, qint32 baudValue, QString* error = nullptr);
bool SaveSettings(const Settings& source, const QByteArray& portName, qint32 baudValue, const QString& path,
                  QString* error = nullptr);

// Maps a port name to a device in [Devices] of the settings file of settings().ProgramDir, at once
// and in the same safe way as SaveSettings; on failure *error is "Unable to write to <path>".
bool WriteDeviceMapping(const QByteArray& portName, const QString& device, QString* error = nullptr);

// The [Devices] section (COM1=/dev/ttyUSB0 ...): port names upper-cased, device paths as written.
QHash<QString, QString> ReadDevicesSection(const QString& path);

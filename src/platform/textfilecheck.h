// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Every file Varnek reads as text to send or show must be a regular file of a sane size: a link to
// /dev/zero would be read for ever, and a FIFO would block the window in open() until someone
// writes to it.
namespace TextFileCheck {

inline constexpr qint64 MaxTextFileSize = 16 * 1024 * 1024;
inline constexpr qint64 NoSizeLimit = -1;

// Unreadable: it is there but cannot be opened (no permission); *error says why.
enum class Problem { None, Missing, NotRegular, TooLarge, Unreadable };

// What is wrong with the file at path (links followed), without opening it.
Problem check(const QString& path, qint64 maxSize = MaxTextFileSize);

// Opens the file for reading without ever blocking, and only when it passes the check as opened
// (so a file swapped for a FIFO after check() cannot block either). On failure the file is closed,
// the problem is returned and *error (if given) holds the system's reason for Unreadable.
Problem open(QFile& file, const QString& path, qint64 maxSize = MaxTextFileSize, QString* error = nullptr);

// The warning's text for a problem of the file: "Varnek.tx1 is not a regular file", "... is larger
// than 16 MB"; for Missing the given text of a missing file.
QByteArray warningText(Problem problem, const QString& path, const QByteArray& missingText);

} // namespace TextFileCheck

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace CallListLimits {
constexpr int MaxEntries = 40;
constexpr qsizetype ShownLength = 17;  // what the list dialog shows of a line
constexpr qsizetype PickedLength = 16; // what picking an entry yields
} // namespace CallListLimits

// Reads the call list file at path as a text file: every non-empty line is the next entry, kept to
// its first 17 characters; entry 0 is always empty, so entry n is at index n. Lines behind the
// 40th entry are not read. A file that cannot be opened gives the list with entry 0 alone.
QByteArrayList LeesCallList(const QString& path);

// The text that picking an entry yields: the connect command's argument and LastCall.
QByteArray PickedCallListEntry(const QByteArray& entry);

// The call sign of a picked entry: what stands before its first comma.
QByteArray CallFromCallListEntry(const QByteArray& picked);

// Appending a call to the call list file, as the heard list's "Add to Call List" does.
struct CallListAddition
{
    enum class Result { Added, Duplicate, Full, Failed };
    Result result = Result::Failed;
    QString error; // Failed: why
};
// Appends `call` as a line of its own at `path` (a missing file is made): a line end first when the
// last line has none, in the file's own line-end style. An entry whose call before the first comma
// is the same, without regard to case, makes it a duplicate; a list with MaxEntries entries is full.
CallListAddition AddToCallList(const QString& path, const QByteArray& call);

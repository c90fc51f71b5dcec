// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/calllist.h"

#include "platform/atomicfile.h"
#include "platform/textfilecheck.h"
#include "transmit/textfilereader.h"

#include <QFile>

QByteArrayList LeesCallList(const QString& path)
{
    QByteArrayList list{QByteArray()};
    QFile file;
    if (TextFileCheck::open(file, path) != TextFileCheck::Problem::None)
        return list;
    TextFileReader reader(&file);
    // A line is consumed whole but only its shown part is kept, and empty lines are passed over in
    // one sweep, so even a list file at the size limit is read in a moment.
    while (list.size() <= CallListLimits::MaxEntries) {
        reader.skipEmptyLines();
        if (reader.atEnd())
            break;
        list.append(reader.readLine(CallListLimits::ShownLength));
    }
    return list;
}

QByteArray PickedCallListEntry(const QByteArray& entry)
{
    return entry.left(CallListLimits::PickedLength);
}

QByteArray CallFromCallListEntry(const QByteArray& picked)
{
    const qsizetype comma = picked.indexOf(',');
    return comma < 0 ? picked : picked.left(comma);
}

CallListAddition AddToCallList(const QString& path, const QByteArray& call)
{
    CallListAddition addition;
    QByteArray bytes;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            addition.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
            return addition;
        }
        bytes = file.readAll();
        file.close();
    }

    // Only the entries the list dialog reads count; the file is looked at no further than them.
    int entries = 0;
    TextFileReader reader(bytes);
    while (entries < CallListLimits::MaxEntries) {
        reader.skipEmptyLines();
        if (reader.atEnd())
            break;
        ++entries;
        // Far more than any call sign before a comma.
        const QByteArray entry = reader.readLine(256);
        if (CallFromCallListEntry(entry).trimmed().compare(call, Qt::CaseInsensitive) == 0) {
            addition.result = CallListAddition::Result::Duplicate;
            return addition;
        }
    }
    if (entries >= CallListLimits::MaxEntries) {
        addition.result = CallListAddition::Result::Full;
        return addition;
    }

    const QByteArray lineEnd = bytes.contains("\r\n") ? QByteArrayLiteral("\r\n")
                               : bytes.contains('\r') && !bytes.contains('\n') ? QByteArrayLiteral("\r")
                                                                             : QByteArrayLiteral("\n");
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += lineEnd;
    bytes += call + lineEnd;
    // Written aside and renamed over the old list, so a failure leaves the list as it was.
    QString reason;
    if (!AtomicFileWriter::writeFile(path, bytes, &reason)) {
        addition.error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        return addition;
    }
    addition.result = CallListAddition::Result::Added;
    return addition;
}

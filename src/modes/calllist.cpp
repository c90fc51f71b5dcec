#include "modes/calllist.h"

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
    // A line is consumed whole but only its shown part is kept, so a huge line costs nothing.
    while (list.size() <= CallListLimits::MaxEntries && !reader.atEnd()) {
        const QByteArray line = reader.readLine(CallListLimits::ShownLength);
        if (!line.isEmpty())
            list.append(line);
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

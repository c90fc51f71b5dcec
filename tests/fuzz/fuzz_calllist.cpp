// SPDX-License-Identifier: GPL-3.0-or-later
// The call-list reader on arbitrary file contents: entry 0 empty, then the first 40 non-empty lines,
// each kept to the characters the list shows.
#include "fuzzfiles.h"
#include "fuzzsupport.h"

#include "modes/calllist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzzScratchDir() + QStringLiteral("/calllist.txt");
    FUZZ_CHECK(writeFuzzFile(path, bytes));

    const QByteArrayList list = LeesCallList(path);
    FUZZ_CHECK(!list.isEmpty());
    FUZZ_CHECK(list.first().isEmpty());
    FUZZ_CHECK(list.size() <= CallListLimits::MaxEntries + 1);

    // The same list by the file's rules: lines end at CR, LF or CR LF, 0x1A ends the file.
    const qsizetype eof = bytes.indexOf('\x1A');
    const QByteArray text = eof < 0 ? bytes : bytes.left(eof);
    QByteArrayList expected{QByteArray()};
    qsizetype pos = 0;
    while (pos < text.size() && expected.size() <= CallListLimits::MaxEntries) {
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != '\r' && text.at(end) != '\n')
            ++end;
        const QByteArray line = text.mid(pos, end - pos);
        if (!line.isEmpty())
            expected.append(line.left(CallListLimits::ShownLength));
        pos = end + 1;
        if (end < text.size() && text.at(end) == '\r' && pos < text.size() && text.at(pos) == '\n')
            ++pos;
    }
    FUZZ_CHECK(list == expected);

    for (qsizetype i = 1; i < list.size(); ++i) {
        const QByteArray& entry = list.at(i);
        FUZZ_CHECK(!entry.isEmpty() && entry.size() <= CallListLimits::ShownLength);
        FUZZ_CHECK(!entry.contains('\r') && !entry.contains('\n') && !entry.contains('\x1A'));
        const QByteArray picked = PickedCallListEntry(entry);
        FUZZ_CHECK(picked.size() <= CallListLimits::PickedLength && entry.startsWith(picked));
        const QByteArray call = CallFromCallListEntry(picked);
        FUZZ_CHECK(!call.contains(',') && picked.startsWith(call));
    }

    // A missing file is the empty list.
    QFile::remove(path);
    FUZZ_CHECK(LeesCallList(path) == QByteArrayList{QByteArray()});
    return 0;
}

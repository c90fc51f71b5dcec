// SPDX-License-Identifier: GPL-3.0-or-later
// The logbook file on arbitrary contents: it opens, counts its whole records, reads every one, lists
// them, and a delete, change or append keeps every other record and the file's length right.
//
// Input: an operation byte, a record number, a search answer, six field texts, then the file.
#include "fuzzfiles.h"
#include "fuzzsupport.h"

#include "logbook/listing.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"

#include <QFileInfo>

namespace {

QByteArray recordAt(const QByteArray& file, qint32 n)
{
    return file.mid(qsizetype(n) * LogRecordSize, LogRecordSize);
}

bool sameTexts(const LogRecord& a, const LogRecord& b)
{
    const LogRecordTexts x = logRecordTexts(a);
    const LogRecordTexts y = logRecordTexts(b);
    return x.Call == y.Call && x.Name == y.Name && x.QTH == y.QTH && x.Date == y.Date && x.Time == y.Time
           && x.Info == y.Info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t operation = in.byte();
    const quint16 number = in.word();
    const QByteArray answer = in.chunk();
    LogRecordTexts texts;
    texts.Call = in.chunk();
    texts.Name = in.chunk();
    texts.QTH = in.chunk();
    texts.Date = in.chunk();
    texts.Time = in.chunk();
    texts.Info = in.chunk();
    const QByteArray contents = in.rest();

    const QString dir = fuzzScratchDir();
    // The name in another case: the logbook is found whatever its spelling.
    const QString path = dir + ((operation & 0x80) ? QStringLiteral("/vklbook.LOG") : QStringLiteral("/VkLbook.log"));
    QFile::remove(dir + QStringLiteral("/vklbook.LOG"));
    QFile::remove(dir + QStringLiteral("/VkLbook.log"));
    FUZZ_CHECK(writeFuzzFile(path, contents));

    LogBookFile file;
    FUZZ_CHECK(file.open(dir));
    FUZZ_CHECK(QFileInfo(file.filePath()).fileName() == QFileInfo(path).fileName());
    qint32 count = file.recordCount();
    FUZZ_CHECK(count == qint32(contents.size() / LogRecordSize));
    FUZZ_CHECK(file.partialRecordIgnored() == (contents.size() % LogRecordSize != 0));
    if (file.partialRecordIgnored())
        FUZZ_CHECK(!file.partialRecordMessage().isEmpty());

    // Record by record, and all at once for the listing.
    FUZZ_CHECK(file.seek(0));
    QString listing;
    for (qint32 n = 0; n < count; ++n) {
        LogRecord record;
        FUZZ_CHECK(file.read(record));
        FUZZ_CHECK(logRecordToBytes(record) == recordAt(contents, n));
        const LogRecordTexts t = logRecordTexts(record);
        FUZZ_CHECK(t.Call.size() <= 8 && t.Name.size() <= 16 && t.QTH.size() <= 20 && t.Date.size() <= 12
                   && t.Time.size() <= 12 && t.Info.size() <= 50);
        const QByteArray full = fullListingLine(n + 1, record);
        FUZZ_CHECK(full.size() <= 11 + 5 + 3 * 6 + 118);
        FUZZ_CHECK(searchResultLine(n + 1, record).size() <= 11 + 7 + 118);
        (void)callStartsWith(record, latin1Capitals(answer));
    }
    FUZZ_CHECK(file.atEnd());
    LogRecord beyond;
    FUZZ_CHECK(!file.read(beyond));

    QByteArray all;
    FUZZ_CHECK(file.readRecords(0, count, all));
    FUZZ_CHECK(all == contents.left(qsizetype(count) * LogRecordSize));
    appendFullListing(listing, all, 1);
    QString found;
    const qint32 matches = appendSearchResults(found, all, 1, latin1Capitals(answer));
    FUZZ_CHECK(matches >= 0 && matches <= count);
    listing += listingEndLines();
    FUZZ_CHECK(!file.readRecords(count, 1, all));
    FUZZ_CHECK(!file.seek(-1));

    // One change, then the file is checked against what it must now hold.
    QByteArray expected = contents.left(qsizetype(count) * LogRecordSize);
    const LogRecord made = makeLogRecord(texts);
    const qint32 target = count > 0 ? qint32(number % count) : 0;
    switch (operation % 4) {
    case 0: {
        FUZZ_CHECK(appendLogRecord(file, made, count));
        expected += logRecordToBytes(made);
        break;
    }
    case 1:
        if (count == 0)
            return 0;
        FUZZ_CHECK(changeLogRecord(file, made, target));
        expected.replace(qsizetype(target) * LogRecordSize, LogRecordSize, logRecordToBytes(made));
        break;
    case 2: {
        if (count == 0)
            return 0;
        int moves = 0;
        FUZZ_CHECK(deleteLogRecord(file, target, count, [&moves] { ++moves; }));
        FUZZ_CHECK(moves == qint32(expected.size() / LogRecordSize) - target - 1);
        expected.remove(qsizetype(target) * LogRecordSize, LogRecordSize);
        break;
    }
    case 3:
        FUZZ_CHECK(file.truncateAt(target));
        count = target;
        expected.truncate(qsizetype(target) * LogRecordSize);
        break;
    }
    FUZZ_CHECK(file.recordCount() == count);
    file.close();

    const QByteArray after = readFuzzFile(path);
    if (operation % 4 == 1) {
        // A change leaves a damaged tail where it was.
        FUZZ_CHECK(after == expected + contents.mid(expected.size()));
    } else {
        FUZZ_CHECK(after == expected);
    }
    if (operation % 4 == 0) {
        // The record appended reads back as the texts put in, cut to their fields.
        LogBookFile again;
        FUZZ_CHECK(again.open(dir));
        FUZZ_CHECK(again.seek(count - 1));
        LogRecord back;
        FUZZ_CHECK(again.read(back));
        FUZZ_CHECK(sameTexts(back, made));
        FUZZ_CHECK(!again.partialRecordIgnored());
    }
    return 0;
}

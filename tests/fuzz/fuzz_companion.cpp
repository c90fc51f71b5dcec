// SPDX-License-Identifier: GPL-3.0-or-later
// The logbook's companion file on arbitrary bytes: its lines are found whatever the values hold, a
// line that reads is written back to the same fields, and every contact made of a line's fields is
// split into record and companion and merged back to exactly its own fields and values.
#include "fuzzsupport.h"

#include "logbook/adiflogbook.h"
#include "logbook/logbookcompanion.h"
#include "logbook/logrecordio.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool timesInUtc = in.byte() & 1;
    const QByteArray file = in.rest();
    const QTimeZone zone("Europe/Berlin");

    const QList<QByteArray> lines = companionLines(file);
    FUZZ_CHECK(lines.size() <= file.size());
    QList<QByteArray> written;
    for (const QByteArray& line : lines) {
        const std::optional<AdifRecord> extra = parseCompanionLine(line);
        if (!extra)
            continue;
        const QByteArray again = companionLine(*extra);
        FUZZ_CHECK(parseCompanionLine(again).has_value());
        FUZZ_CHECK(parseCompanionLine(again)->fields == extra->fields);
        written.append(again);

        // The line's fields as an imported contact: each name once, the first value counting.
        AdifRecord unique;
        QSet<QByteArray> seen;
        for (const auto& field : extra->fields) {
            if (!seen.contains(field.first)) {
                seen.insert(field.first);
                unique.fields.append(field);
            }
        }
        const AdifRecord contact = importedContact(unique);
        const StoredContact stored = storeContact(contact, timesInUtc, zone);
        // The record stays within its fields: it is 124 bytes written and read back.
        FUZZ_CHECK(logRecordToBytes(logRecordFromBytes(logRecordToBytes(stored.record))) ==
                   logRecordToBytes(stored.record));
        const AdifRecord merged = mergeContact(stored.record, stored.extra, zone);
        for (const auto& [name, value] : contact.fields) {
            if (!value.isEmpty())
                FUZZ_CHECK(merged.value(name) == value);
            else
                FUZZ_CHECK(!merged.has(name) || name == "STATION_CALLSIGN");
        }
        for (const auto& field : merged.fields)
            FUZZ_CHECK(contact.has(field.first));
    }
    // Lines written one after the other are read back as those lines.
    QByteArray joined;
    for (const QByteArray& line : written)
        joined += line + '\n';
    FUZZ_CHECK(companionLines(joined) == written);
    return 0;
}

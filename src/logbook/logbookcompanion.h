// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/adif.h"
#include "logbook/logrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The companion file "VkLbook.adx" beside "VkLbook.log": what a 124-byte record cannot hold. Line n
// belongs to record n and holds that contact's extra fields in ADIF field syntax, values in UTF-8,
// lengths in bytes; an empty line, or no line at all past the file's end, means nothing extra. A
// field there wins over the record's own value, and an empty one says the contact has no such field
// although the record alone would give one: a contact given with an empty MODE is not made PACTOR.

QString logBookCompanionFileName();
// The companion of the logbook at `logBookPath`, in the same folder, its name matched without regard
// to case.
QString logBookCompanionPath(const QString& logBookPath);

// One line's fields, without the line end.
QByteArray companionLine(const AdifRecord& extra);
// The fields of one line; empty optional when the line is damaged.
std::optional<AdifRecord> parseCompanionLine(QByteArrayView line);

// The lines of a companion file. A line ends at a newline outside every value, so a value may hold
// line breaks; a CR before the newline is dropped.
QList<QByteArray> companionLines(const QByteArray& bytes);

// The record's own fields as a contact: CALL, QSO_DATE and TIME_ON in UTC, NAME, QTH, COMMENT and
// MODE PAC, each when the record has it.
AdifRecord recordFields(const LogRecord& record, const QTimeZone& localZone = QTimeZone::systemTimeZone());

struct StoredContact
{
    LogRecord record;
    AdifRecord extra; // the companion line's fields
};

// What of `contact` goes into the record (cut to its fields, in Latin-1, the dates and times as the
// entry form writes them: in UTC, or local when `timesInUtc` is off) and what only into the companion:
// every field whose full value the record does not give back exactly, and every field it has no room
// for. A contact without MODE is PACTOR, as every record is; an empty MODE says it has none.
StoredContact storeContact(const AdifRecord& contact, bool timesInUtc,
                           const QTimeZone& localZone = QTimeZone::systemTimeZone());
// The contact with its full values: the record's fields with the companion's put over them.
AdifRecord mergeContact(const LogRecord& record, const AdifRecord& extra,
                        const QTimeZone& localZone = QTimeZone::systemTimeZone());

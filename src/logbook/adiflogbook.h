// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/adif.h"
#include "logbook/logrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

// The logbook's records as an ADIF file and back.

struct AdifExport
{
    QByteArray bytes;
    int written = 0;
    int withoutDateTime = 0; // records whose date or time could not be read: written without them
};

// The whole file: a header with ADIF_VER, PROGRAMID, PROGRAMVERSION and CREATED_TIMESTAMP, then one
// record per logbook record in file order: the record's fields (CALL, QSO_DATE and TIME_ON in UTC,
// MODE PAC, NAME, QTH, COMMENT) merged with its companion fields in `extras` (same order; a record
// without one has nothing extra), FREQ as MHz with six decimals, BAND whenever a band or a frequency
// in a band is known, and STATION_CALLSIGN. Text is written in UTF-8; a length counts bytes.
AdifExport logBookToAdif(const QList<LogRecord>& records, const QByteArray& ownCall, const QDateTime& created,
                         const QTimeZone& localZone = QTimeZone::systemTimeZone(), const QList<AdifRecord>& extras = {});
// The fields one contact is exported with, as above.
AdifRecord exportedContact(const LogRecord& record, const AdifRecord& extra, const QByteArray& ownCall,
                           const QTimeZone& localZone = QTimeZone::systemTimeZone());

// A record of an ADIF file as a contact to store: every value in UTF-8 (one that is no valid UTF-8 is
// read as Latin-1), CALL trimmed in capitals, and STATION_CALLSIGN, MODE and COMMENT left empty when
// the file has none, so that the export claims neither this station nor PACTOR nor the notes as a
// comment for it.
AdifRecord importedContact(const AdifRecord& adif);

// One record of an ADIF file as the entry form would store it; none when it has no CALL.
std::optional<LogRecord> adifRecordToLogRecord(const AdifRecord& adif, bool timesInUtc,
                                               const QTimeZone& localZone = QTimeZone::systemTimeZone());

// What makes two contacts the same: the full call (`fullCall`, or the record's own when that is
// empty) without regard to case and the moment in UTC; a record whose date or time cannot be read
// compares by its texts.
QByteArray logRecordContactKey(const LogRecord& record, const QTimeZone& localZone = QTimeZone::systemTimeZone(),
                               const QByteArray& fullCall = {});

struct AdifImport
{
    QList<LogRecord> records; // to append, in file order
    QList<AdifRecord> extras; // their companion fields, one for each
    int withoutCall = 0;
    int duplicates = 0;
    AdifParseResult parse; // where a damaged file stopped
};

// The records of an ADIF file that are new to `existing`: a record without CALL is skipped, and so
// is one with the call (without regard to case) and the moment in UTC of a record already there or
// read earlier from the same file. Dates and times are stored as the entry form writes them: in UTC,
// or converted to local time when `timesInUtc` is off.
AdifImport adifToLogBook(const QByteArray& file, const QList<LogRecord>& existing, bool timesInUtc,
                         const QTimeZone& localZone = QTimeZone::systemTimeZone(),
                         const QList<AdifRecord>& existingExtras = {});

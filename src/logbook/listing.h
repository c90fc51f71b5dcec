// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/adif.h"
#include "logbook/logrecord.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The viewer's text: the column header, one line per record, the end line and the call search.

// The two header lines that stand over the full listing's columns.
QByteArray listingHeaderLine();
QByteArray listingHeaderText(); // both lines joined with '\n'
// Where the frequency column starts in a line that has one, and the header's words over it.
constexpr qsizetype ListingFreqColumn = 144;

// Number right-aligned in 5 columns, then Call, Name, QTH, Date, Time, Info three spaces apart.
QByteArray fullListingLine(qint32 number, const LogRecord& record);
// Number left-aligned in 5 columns, then single spaces, two before Date.
QByteArray searchResultLine(qint32 number, const LogRecord& record);

// Appended after the last record: an empty line and the end line.
QByteArray listingEndText();

// The answer compared character for character with the start of the stored, space-padded call
// (the comparison is case-sensitive; the caller capitalises the answer).
bool callStartsWith(const LogRecord& record, const QByteArray& answer);

// Latin-1 capitals, one byte for one byte (letters without a Latin-1 capital stay as they are).
QByteArray latin1Capitals(const QByteArray& text);

// The companion fields of record `number` (logbookcompanion.h); nothing extra without one.
using ListingExtras = std::function<AdifRecord(qint32 number)>;

// A record's line with its companion fields: the full call, name, QTH and comment where the companion
// has them, each at least as wide as the record's field, and, when a frequency or a band is known,
// the Date, Time and Info columns filled to their width and the frequency in kHz and the band after
// them. Without companion fields it is the record's own line.
QString fullListingText(qint32 number, const LogRecord& record, const AdifRecord& extra);
QString searchResultText(qint32 number, const LogRecord& record, const AdifRecord& extra);
// The full call of a contact starts with the answer (as callStartsWith, on the companion's call
// where there is one).
bool fullCallStartsWith(const LogRecord& record, const AdifRecord& extra, const QByteArray& answer);

// The viewer's text for a block of whole records (124 bytes each) numbered from firstNumber; lines
// end in '\n'. The caller adds the end text after the last block.
void appendFullListing(QString& text, const QByteArray& records, qint32 firstNumber,
                       const ListingExtras& extras = {});
// The search result lines for the records whose call starts with answer; returns how many matched.
qint32 appendSearchResults(QString& text, const QByteArray& records, qint32 firstNumber, const QByteArray& answer,
                           const ListingExtras& extras = {});
// The end text as the listing box shows it: an empty line, then "End of LogBookFile".
QString listingEndLines();

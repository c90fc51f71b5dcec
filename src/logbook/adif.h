// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The ADI form of ADIF: fields written as <NAME:length>value, a header of free text and fields
// closed by <EOH>, every record closed by <EOR>. The length counts the bytes of the value.

// One field; the name in capitals.
QByteArray adifField(const QByteArray& name, const QByteArray& value);

struct AdifRecord
{
    // The fields in file order; names in capitals (ADIF names are matched without regard to case).
    QList<QPair<QByteArray, QByteArray>> fields;
    // The value of the first field of that name (given in capitals); empty when there is none.
    QByteArray value(const QByteArray& name) const;
    bool has(const QByteArray& name) const;
};

struct AdifParseResult
{
    QList<AdifRecord> records; // every record closed by <EOR> before the first fault
    bool complete = true;      // false: the file is damaged from `faultOffset` on
    qsizetype faultOffset = 0; // the byte where the damaged part starts
    int faultLine = 0;         // its line, from 1
    QByteArray fault;          // what is wrong there, for the operator
};

// Reads an ADI file. A file that does not begin with '<' has a header, which ends at <EOH>; its
// fields are not records. Text between fields is ignored, and so are tags other than EOH and EOR
// that carry no length. A length running past the end, a tag that is not closed, a length that is
// no number, fields after the last <EOR> and a header without <EOH> stop the reading there.
AdifParseResult parseAdif(const QByteArray& bytes);

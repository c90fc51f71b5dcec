// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <algorithm>
#include <functional>

// The ADI form of ADIF: fields written as <NAME:length>value, a header of free text and fields
// closed by <EOH>, every record closed by <EOR>. The length counts the bytes of the value.

// Plain ASCII is the same bytes in Latin-1 and UTF-8, so a value that is needs no conversion.
inline bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

// One field; the name in capitals.
QByteArray adifField(const QByteArray& name, const QByteArray& value);

struct AdifRecord
{
    // The fields in file order; names in capitals (ADIF names are matched without regard to case).
    QList<QPair<QByteArray, QByteArray>> fields;
    // The value of the first field of that name (given in capitals); empty when there is none.
    QByteArray value(const QByteArray& name) const;
    bool has(const QByteArray& name) const;
    // Replaces the value of the first field of that name, or adds the field at the end.
    void set(const QByteArray& name, const QByteArray& value);
    // Removes every field of that name.
    void remove(const QByteArray& name);
};

struct AdifParseResult
{
    QList<AdifRecord> records; // every record closed by <EOR> before the first fault
    bool complete = true;      // false: the file is damaged from `faultOffset` on
    qsizetype faultOffset = 0; // the byte where the damaged part starts
    int faultLine = 0;         // its line, from 1
    QByteArray fault;          // what is wrong there, for the operator
};

// Reads an ADI file piece by piece as it comes, handing over each record as soon as its <EOR> is
// read, so a file of any size is read in the memory of a few pieces. A file that does not begin
// with '<' has a header, which ends at <EOH>; its fields are not records. Text between fields is
// ignored, and so are tags other than EOH and EOR that carry no length. A length running past the
// end, a tag that is not closed, a length that is no number, fields after the last <EOR> and a
// header without <EOH> stop the reading there. No record field holds more than 50 characters, so a
// value is kept to its first ValueLimit bytes (cut where a UTF-8 character begins) and the rest
// skipped; a tag is the few bytes of a name and a length, and one longer than TagLimit is taken as
// not closed.
class AdifStreamParser final
{
public:
    static constexpr qsizetype ValueLimit = 4096;
    static constexpr qsizetype TagLimit = 4096;
    using RecordSink = std::function<void(const AdifRecord&)>;

    explicit AdifStreamParser(RecordSink sink);
    // The next piece of the file. Returns false once a fault was found: later pieces are ignored.
    bool feed(QByteArrayView bytes);
    // The end of the file: a value, a tag, a record or a header still open is a fault.
    void finish();

    bool complete() const { return m_fault.isEmpty(); }
    qsizetype faultOffset() const { return m_faultOffset; }
    int faultLine() const { return m_faultLine; }
    QByteArray fault() const { return m_fault; }

private:
    void process(bool atEnd);
    void fail(qsizetype at, int line, const char* what);
    int lineAt(qsizetype index);
    void dropProcessed();

    RecordSink m_sink;
    QByteArray m_buf; // bytes not read yet; m_buf[0] is byte m_base of the file
    qsizetype m_base = 0;
    qsizetype m_pos = 0;     // index in m_buf of the next byte to read
    qsizetype m_counted = 0; // newlines are counted in m_buf up to this index
    int m_line = 1;          // the line of byte m_counted
    bool m_started = false;  // the first byte that decides on a header was seen
    bool m_inHeader = false;
    AdifRecord m_current;
    qsizetype m_recordStart = -1; // offset in the file of the first field of the record being read
    int m_recordLine = 0;
    // A value that runs on into later pieces: what of it is still to come, and where its tag began.
    qsizetype m_valueLeft = 0;
    qsizetype m_valueTag = 0;
    int m_valueTagLine = 0;
    qsizetype m_faultOffset = 0;
    int m_faultLine = 0;
    QByteArray m_fault;
};

// The whole file at once, through the reader above.
AdifParseResult parseAdif(const QByteArray& bytes);

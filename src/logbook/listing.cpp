// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/listing.h"

#include "logbook/frequency.h"
#include "logbook/logrecordio.h"

#include <QChar>

#include <algorithm>


// Turns log records into the lines of the full listing and of the search results, with header and
// end text. A record without companion fields is laid out from its stored Latin-1 bytes; one with
// them goes through columnsOf(), which puts the companion's values in place of the stored texts
// and adds frequency and band. The two append functions walk a block of fixed-size records, fetch
// each companion by record number and add one line per record or per match.
QByteArray listingHeaderLine()
{
    const QByteArray columns =
        QByteArrayLiteral("        Call       Name               QTH                    Date          Time         Info");
    // "Freq kHz" is 8 wide with 3 spaces after it, like the frequency field and its gap in
    // fullListingText().
    return columns.leftJustified(ListingFreqColumn, ' ') + "Freq kHz   Band";
}

QByteArray listingHeaderText()
{
    return listingHeaderLine() + '\n' + ' ';
}

namespace {

template<std::size_t Capacity>
void appendField(QByteArray& line, const char* gap, const LogRecord::Field<Capacity>& field)
{
    line += gap;
    // A length above Capacity counts as Capacity, so a wrong stored length cannot run past the
    // field.
    line.append(field.chars.data(), qsizetype(std::min<std::size_t>(Capacity, field.length)));
}

} // namespace

QByteArray fullListingLine(qint32 number, const LogRecord& record)
{
    // rightJustified() pads but does not cut: 42 gets three spaces, while 123456 keeps its six
    // digits and shifts the rest of the line by one.
    QByteArray line = QByteArray::number(number).rightJustified(5, ' ');
    line.reserve(5 + 3 * 6 + int(sizeof(LogRecord)));
    appendField(line, "   ", record.Call);
    appendField(line, "   ", record.Name);
    appendField(line, "   ", record.QTH);
    appendField(line, "   ", record.Date);
    appendField(line, "   ", record.Time);
    appendField(line, "   ", record.Info);
    return line;
}

QByteArray searchResultLine(qint32 number, const LogRecord& record)
{
    QByteArray line = QByteArray::number(number).leftJustified(5, ' ');
    line.reserve(5 + 7 + int(sizeof(LogRecord)));
    appendField(line, " ", record.Call);
    appendField(line, " ", record.Name);
    appendField(line, " ", record.QTH);
    appendField(line, "  ", record.Date);
    appendField(line, " ", record.Time);
    appendField(line, " ", record.Info);
    return line;
}

QByteArray listingEndText()
{
    return QByteArrayLiteral("\r\nEnd of LogBookFile");
}

bool callStartsWith(const LogRecord& record, const QByteArray& answer)
{
    return logFieldText(record.Call).startsWith(answer);
}

QByteArray latin1Capitals(const QByteArray& text)
{
    QByteArray result = text;
    for (char& c : result) {
        const QChar upper = QChar::fromLatin1(c).toUpper();
        // The capital of ÿ is U+0178, outside Latin-1, so that letter stays as it is. The length
        // does not change, which makeCapitalsOnly() needs for its cursor.
        if (upper.unicode() < 256)
            c = char(upper.unicode());
    }
    return result;
}

namespace {

void appendLatin1Line(QString& text, const QByteArray& line)
{
    text += QLatin1String(line);
    text += QLatin1Char('\n');
}

} // namespace

namespace {

// Held as QString because the widths count characters: "Jürgen" is 7 bytes in UTF-8 but fills 6
// columns.
struct Columns
{
    QString call, name, qth, date, time, info, freq, band;
    bool tuned = false; // a frequency or a band is known
};

QString fullOr(const AdifRecord& extra, const char* name, const QByteArray& recordText)
{
    // An empty companion value counts as none. Companion texts are UTF-8, the record's are
    // Latin-1.
    const QByteArray full = extra.value(name);
    return full.isEmpty() ? QString::fromLatin1(recordText) : QString::fromUtf8(full);
}

// The record's texts, padded as stored, with the companion's full values put in their place.
Columns columnsOf(const LogRecord& record, const AdifRecord& extra)
{
    Columns c;
    c.call = fullOr(extra, "CALL", logFieldText(record.Call)).leftJustified(8, QLatin1Char(' '));
    c.name = fullOr(extra, "NAME", logFieldText(record.Name)).leftJustified(16, QLatin1Char(' '));
    c.qth = fullOr(extra, "QTH", logFieldText(record.QTH)).leftJustified(20, QLatin1Char(' '));
    c.date = QString::fromLatin1(logFieldText(record.Date));
    c.time = QString::fromLatin1(logFieldText(record.Time));
    c.info = fullOr(extra, "COMMENT", logFieldText(record.Info));
    // FREQ "14.0785" parses to 14078500 Hz and shows as "14078.50"; text that is no plain number
    // is shown as it stands. A BAND given by the companion wins, otherwise the parsed frequency
    // supplies it, here "20m".
    const std::optional<qint64> hz = hzFromAdifFreq(extra.value("FREQ"));
    if (hz)
        c.freq = khzText(*hz);
    else
        c.freq = QString::fromUtf8(extra.value("FREQ"));
    c.band = QString::fromUtf8(extra.value("BAND"));
    if (c.band.isEmpty() && hz)
        c.band = QString::fromLatin1(adifBandForHz(*hz));
    c.tuned = !c.freq.isEmpty() || !c.band.isEmpty();
    // Padding matters only when more columns follow. In the full listing the frequency field then
    // starts after 144 characters (number 5, texts 8 + 16 + 20 + 12 + 12 + 50, seven gaps of 3); a
    // longer text is not cut and pushes it right.
    if (c.tuned) {
        c.date = c.date.leftJustified(12, QLatin1Char(' '));
        c.time = c.time.leftJustified(12, QLatin1Char(' '));
        c.info = c.info.leftJustified(50, QLatin1Char(' '));
    }
    return c;
}

} // namespace

QString fullListingText(qint32 number, const LogRecord& record, const AdifRecord& extra)
{
    if (extra.fields.isEmpty())
        return QString::fromLatin1(fullListingLine(number, record));
    const Columns c = columnsOf(record, extra);
    const QString gap = QStringLiteral("   ");
    QString line = QString::number(number).rightJustified(5, QLatin1Char(' '));
    line += gap + c.call + gap + c.name + gap + c.qth + gap + c.date + gap + c.time + gap + c.info;
    // Right-justified so that the decimal points line up: "7030.00" gets one space, "14078.50"
    // none. With only a band known, eight spaces hold the place.
    if (c.tuned)
        line += gap + c.freq.rightJustified(8, QLatin1Char(' ')) + gap + c.band;
    return line;
}

QString searchResultText(qint32 number, const LogRecord& record, const AdifRecord& extra)
{
    if (extra.fields.isEmpty())
        return QString::fromLatin1(searchResultLine(number, record));
    const Columns c = columnsOf(record, extra);
    const QString gap = QStringLiteral(" ");
    QString line = QString::number(number).leftJustified(5, QLatin1Char(' '));
    line += gap + c.call + gap + c.name + gap + c.qth + gap + gap + c.date + gap + c.time + gap + c.info;
    if (c.tuned)
        line += gap + c.freq.rightJustified(8, QLatin1Char(' ')) + gap + c.band;
    return line;
}

// A companion's CALL decides alone, even where the record's own text would match. The answer must
// arrive in capitals, as it is not converted here.
bool fullCallStartsWith(const LogRecord& record, const AdifRecord& extra, const QByteArray& answer)
{
    const QByteArray full = extra.value("CALL");
    if (full.isEmpty())
        return callStartsWith(record, answer);
    // The answer is Latin-1 capitals; the full call is UTF-8, its letters compared as capitals too.
    return QString::fromUtf8(full).toUpper().startsWith(QString::fromLatin1(answer));
}

namespace {

void appendTextLine(QString& text, const QString& line)
{
    text += line;
    text += QLatin1Char('\n');
}

} // namespace

void appendFullListing(QString& text, const QByteArray& records, qint32 firstNumber, const ListingExtras& extras)
{
    // The division drops an incomplete record at the end of the bytes.
    const qsizetype count = records.size() / LogRecordSize;
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 number = firstNumber + qint32(i);
        const LogRecord record = logRecordFromBytes(records.constData() + i * LogRecordSize);
        const AdifRecord extra = extras ? extras(number) : AdifRecord();
        if (extra.fields.isEmpty())
            appendLatin1Line(text, fullListingLine(number, record));
        else
            appendTextLine(text, fullListingText(number, record, extra));
    }
}

qint32 appendSearchResults(QString& text, const QByteArray& records, qint32 firstNumber, const QByteArray& answer,
                           const ListingExtras& extras)
{
    qint32 found = 0;
    const qsizetype count = records.size() / LogRecordSize;
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 number = firstNumber + qint32(i);
        const LogRecord record = logRecordFromBytes(records.constData() + i * LogRecordSize);
        // Fetched before the comparison, since the full call may be in it. Numbers count the
        // records passed over too: with firstNumber 1, a single match in the third record is
        // listed as 3 and the result is 1.
        const AdifRecord extra = extras ? extras(number) : AdifRecord();
        if (fullCallStartsWith(record, extra, answer)) {
            appendTextLine(text, searchResultText(number, record, extra));
            ++found;
        }
    }
    return found;
}

QString listingEndLines()
{
    // The end text begins with a line break of its own, which leaves one empty line before it.
    QString end = QString::fromLatin1(listingEndText());
    // The appended lines end in a bare line feed, so the carriage return is dropped to match.
    end.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return end;
}

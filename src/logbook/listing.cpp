// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/listing.h"

#include "logbook/logrecordio.h"

#include <QChar>

#include <algorithm>


QByteArray listingHeaderLine()
{
    return QByteArrayLiteral("        Call       Name               QTH                    Date          Time         Info");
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
    line.append(field.chars.data(), qsizetype(std::min<std::size_t>(Capacity, field.length)));
}

} // namespace

QByteArray fullListingLine(qint32 number, const LogRecord& record)
{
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

void appendFullListing(QString& text, const QByteArray& records, qint32 firstNumber)
{
    const qsizetype count = records.size() / LogRecordSize;
    for (qsizetype i = 0; i < count; ++i)
        appendLatin1Line(text, fullListingLine(firstNumber + qint32(i), logRecordFromBytes(records.constData() + i * LogRecordSize)));
}

qint32 appendSearchResults(QString& text, const QByteArray& records, qint32 firstNumber, const QByteArray& answer)
{
    qint32 found = 0;
    const qsizetype count = records.size() / LogRecordSize;
    for (qsizetype i = 0; i < count; ++i) {
        const LogRecord record = logRecordFromBytes(records.constData() + i * LogRecordSize);
        if (callStartsWith(record, answer)) {
            appendLatin1Line(text, searchResultLine(firstNumber + qint32(i), record));
            ++found;
        }
    }
    return found;
}

QString listingEndLines()
{
    // The end text begins with a line break of its own, which leaves one empty line before it.
    QString end = QString::fromLatin1(listingEndText());
    end.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return end;
}

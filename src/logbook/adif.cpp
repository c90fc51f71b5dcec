// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif.h"

namespace {

bool isDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

QByteArray adifField(const QByteArray& name, const QByteArray& value)
{
    return '<' + name.toUpper() + ':' + QByteArray::number(value.size()) + '>' + value;
}

QByteArray AdifRecord::value(const QByteArray& name) const
{
    for (const auto& [fieldName, fieldValue] : fields) {
        if (fieldName == name)
            return fieldValue;
    }
    return {};
}

bool AdifRecord::has(const QByteArray& name) const
{
    for (const auto& field : fields) {
        if (field.first == name)
            return true;
    }
    return false;
}

AdifParseResult parseAdif(const QByteArray& bytes)
{
    AdifParseResult result;
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    // A file that begins with anything but '<' starts with its header. A byte-order mark and blank
    // lines before the first field do not make one.
    qsizetype first = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (first < size && (bytes.at(first) == ' ' || bytes.at(first) == '\r' || bytes.at(first) == '\n' ||
                            bytes.at(first) == '\t'))
        ++first;
    bool inHeader = first < size && bytes.at(first) != '<';
    AdifRecord current;
    qsizetype recordStart = -1; // the first field of the record being read

    auto fail = [&](qsizetype at, const char* what) {
        result.complete = false;
        result.faultOffset = at;
        result.faultLine = int(bytes.left(at).count('\n')) + 1;
        result.fault = what;
        return result;
    };

    while (pos < size) {
        const qsizetype open = bytes.indexOf('<', pos);
        if (open < 0)
            break;
        const qsizetype close = bytes.indexOf('>', open + 1);
        if (close < 0)
            return fail(open, "a field tag is not closed by '>'");
        const QByteArray tag = bytes.mid(open + 1, close - open - 1);
        pos = close + 1;
        const QList<QByteArray> parts = tag.split(':');
        const QByteArray name = parts.at(0).trimmed().toUpper();
        if (parts.size() == 1) {
            if (name == "EOH") {
                // Header fields, or fields of a file without free text before them: not a record.
                inHeader = false;
                current = AdifRecord();
                recordStart = -1;
            } else if (name == "EOR") {
                if (!inHeader) {
                    result.records.append(current);
                    current = AdifRecord();
                    recordStart = -1;
                }
            }
            continue;
        }
        const QByteArray lengthText = parts.at(1).trimmed();
        if (!isDigits(lengthText) || lengthText.size() > 9)
            return fail(open, "a field length is not a number");
        const qsizetype length = lengthText.toLongLong();
        if (length > size - pos)
            return fail(open, "a field length runs past the end of the file");
        if (recordStart < 0)
            recordStart = open;
        current.fields.append({name, bytes.mid(pos, length)});
        pos += length;
    }
    if (!inHeader && recordStart >= 0)
        return fail(recordStart, "the last record is not closed by <EOR>");
    if (inHeader)
        return fail(0, "the header is not closed by <EOH>");
    return result;
}

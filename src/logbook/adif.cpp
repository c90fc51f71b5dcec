// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif.h"

#include <algorithm>

namespace {

// Writes ADIF fields, edits records and reads a file in pieces of any size. Each piece is added to
// a buffer, which process() walks tag by tag, handing every closed record to the sink; what was
// read is then dropped, and m_base keeps offsets counted from the start of the file. A tag cut by
// the end of a piece waits in the buffer, while a cut value is carried on through m_valueLeft. The
// first fault ends the reading, and finish() must come last to find what is still open.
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

bool isBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// A few bytes beyond the limit are kept, so that a cut can step back to where a character begins.
constexpr qsizetype ValueKept = AdifStreamParser::ValueLimit + 4;

void cutLongValue(QByteArray& value)
{
    if (value.size() <= AdifStreamParser::ValueLimit)
        return;
    qsizetype cut = AdifStreamParser::ValueLimit;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. With a three-byte character at 4095
    // to 4097, the cut steps back from 4096 to 4095 and drops it whole.
    while (cut > 0 && (uchar(value.at(cut)) & 0xC0) == 0x80)
        --cut;
    value.truncate(cut);
}

} // namespace

QByteArray adifField(const QByteArray& name, const QByteArray& value)
{
    return '<' + name.toUpper() + ':' + QByteArray::number(value.size()) + '>' + value;
}

QByteArray AdifRecord::value(const QByteArray& name) const
{
    for (const auto& [fieldName, fieldValue] : fields) {
        // The match is exact, so a name in small letters finds nothing. An empty result may also
        // be an empty field; has() tells the two apart.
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

void AdifRecord::set(const QByteArray& name, const QByteArray& value)
{
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    fields.append({name, value});
}

void AdifRecord::remove(const QByteArray& name)
{
    fields.removeIf([&name](const QPair<QByteArray, QByteArray>& field) { return field.first == name; });
}

AdifStreamParser::AdifStreamParser(RecordSink sink) : m_sink(std::move(sink)) {}

bool AdifStreamParser::feed(QByteArrayView bytes)
{
    if (!complete())
        return false;
    m_buf.append(bytes.data(), bytes.size());
    process(false);
    return complete();
}

void AdifStreamParser::finish()
{
    if (!complete())
        return;
    process(true);
    // process() may have found a fault itself; without this check a later one would overwrite it.
    if (!complete())
        return;
    if (m_inHeader)
        fail(0, 1, "the header is not closed by <EOH>");
    else if (m_recordStart >= 0)
        fail(m_recordStart, m_recordLine, "the last record is not closed by <EOR>");
}

void AdifStreamParser::fail(qsizetype at, int line, const char* what)
{
    m_faultOffset = at;
    m_faultLine = line;
    m_fault = what;
    // Callers return at once after this, as their indexes into the buffer no longer hold.
    m_buf.clear();
    m_pos = m_counted = 0;
}

int AdifStreamParser::lineAt(qsizetype index)
{
    // Counts only the newlines since the last call, so index must never lie before m_counted.
    m_line += int(std::count(m_buf.constData() + m_counted, m_buf.constData() + index, '\n'));
    m_counted = index;
    return m_line;
}

void AdifStreamParser::dropProcessed()
{
    // The newlines must be counted before their bytes are removed, or later line numbers would be
    // too low.
    lineAt(m_pos);
    m_buf.remove(0, m_pos);
    m_base += m_pos;
    m_counted = 0;
    m_pos = 0;
}

void AdifStreamParser::process(bool atEnd)
{
    if (m_valueLeft > 0) {
        const qsizetype take = std::min(m_valueLeft, m_buf.size() - m_pos);
        QByteArray& value = m_current.fields.last().second;
        // Only the kept part is stored, but all of it is skipped. With 3000 of 5000 bytes stored,
        // the next piece adds 1100 to reach ValueKept, while m_pos moves on by 2000.
        value.append(m_buf.constData() + m_pos, std::clamp<qsizetype>(ValueKept - value.size(), 0, take));
        m_pos += take;
        m_valueLeft -= take;
        if (m_valueLeft > 0) {
            if (atEnd)
                return fail(m_valueTag, m_valueTagLine, "a field length runs past the end of the file");
            return dropProcessed();
        }
        cutLongValue(value);
    }

    if (!m_started) {
        // A file that begins with anything but '<' starts with its header. A byte-order mark and
        // blank lines before the first field do not make one; they hold no '<', so they are read
        // past as text between fields.
        const QByteArrayView rest(m_buf.constData() + m_pos, m_buf.size() - m_pos);
        if (m_base + m_pos == 0) {
            // One or two bytes that may begin the mark stay in the buffer, so the next piece is
            // tested together with them.
            if (!atEnd && rest.size() < 3 && QByteArrayView(ByteOrderMark).startsWith(rest))
                return;
            if (rest.startsWith(QByteArrayView(ByteOrderMark)))
                m_pos += 3;
        }
        while (m_pos < m_buf.size() && isBlank(m_buf.at(m_pos)))
            ++m_pos;
        if (m_pos == m_buf.size() && !atEnd)
            return dropProcessed();
        // An empty or blank file gets here only at its end and counts as having no header, so it
        // is no fault.
        m_inHeader = m_pos < m_buf.size() && m_buf.at(m_pos) != '<';
        m_started = true;
    }

    while (true) {
        const qsizetype open = m_buf.indexOf('<', m_pos);
        if (open < 0) {
            m_pos = m_buf.size();
            break;
        }
        const qsizetype close = m_buf.indexOf('>', open + 1);
        // An unclosed tag is measured up to the end of the buffer, which bounds how much is kept
        // while waiting for '>'.
        const bool tooLong = (close < 0 ? m_buf.size() : close) - open - 1 > TagLimit;
        if (tooLong || (close < 0 && atEnd))
            return fail(m_base + open, lineAt(open), "a field tag is not closed by '>'");
        if (close < 0) {
            m_pos = open; // the rest of the tag comes with the next piece
            break;
        }
        const QByteArray tag = m_buf.mid(open + 1, close - open - 1);
        m_pos = close + 1;
        const qsizetype colon = tag.indexOf(':');
        const QByteArray name = (colon < 0 ? tag : tag.left(colon)).trimmed().toUpper();
        if (colon < 0) {
            if (name == "EOH") {
                // Header fields, or fields of a file without free text before them: not a record.
                m_inHeader = false;
                m_current = AdifRecord();
                m_recordStart = -1;
            } else if (name == "EOR" && !m_inHeader) {
                // The sink gets a reference to m_current, which is reset next, so it must copy
                // what it keeps. An <EOR> without fields before it hands over an empty record.
                m_sink(m_current);
                m_current = AdifRecord();
                m_recordStart = -1;
            }
            continue;
        }
        const qsizetype colon2 = tag.indexOf(':', colon + 1);
        // A type after the length is ignored: <QSO_DATE:8:D> gives "8".
        const QByteArray lengthText = tag.mid(colon + 1, colon2 < 0 ? -1 : colon2 - colon - 1).trimmed();
        // Nine digits at most keep the number within even a 32-bit qsizetype.
        if (!isDigits(lengthText) || lengthText.size() > 9)
            return fail(m_base + open, lineAt(open), "a field length is not a number");
        const qsizetype length = lengthText.toLongLong();
        if (m_recordStart < 0) {
            m_recordStart = m_base + open;
            m_recordLine = lineAt(open);
        }
        const qsizetype available = m_buf.size() - m_pos;
        m_current.fields.append({name, m_buf.mid(m_pos, std::min({length, available, ValueKept}))});
        // With length 10 and 4 bytes available, 6 remain for later pieces; a value that just fits
        // is finished here.
        if (length > available) {
            m_valueLeft = length - available;
            m_valueTag = m_base + open;
            m_valueTagLine = lineAt(open);
            m_pos = m_buf.size();
            if (atEnd)
                return fail(m_valueTag, m_valueTagLine, "a field length runs past the end of the file");
            break;
        }
        cutLongValue(m_current.fields.last().second);
        // Moves by the stated length, not the shortened one, so a '<' inside a value is never
        // taken for a tag.
        m_pos += length;
    }
    dropProcessed();
}

AdifParseResult parseAdif(const QByteArray& bytes)
{
    AdifParseResult result;
    AdifStreamParser parser([&result](const AdifRecord& record) { result.records.append(record); });
    parser.feed(bytes);
    parser.finish();
    result.complete = parser.complete();
    result.faultOffset = parser.faultOffset();
    result.faultLine = parser.faultLine();
    result.fault = parser.fault();
    return result;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookcontacts.h"

#include "logbook/logbookcompanion.h"
#include "logbook/logrecordio.h"
#include "logbook/logtime.h"
#include "platform/atomicfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Records read at once when the last contacts are gathered.
constexpr qint32 ReadBatch = 4096;

// Every line gets a newline, the last and the empty ones too, because a line's place is its
// record's number: "a", "" and "b" become "a\n\nb\n", which companionLines splits into the same
// three lines.
QByteArray joinedLines(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + '\n';
    return bytes;
}

// Four digits are hours and minutes, so "1234" is 12:34:00; other lengths are read as HHmmss, and
// text that does not fit gives an invalid time.
QTime adifClock(const QByteArray& text)
{
    if (text.size() == 4)
        return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HHmm"));
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HHmmss"));
}

// Whom a contact was with, in capitals, and when it began in UTC; the moment is invalid when unknown.
struct CallMoment
{
    QByteArray call;
    QDateTime at;
};

// A date or time in the companion wins over the record's, so only then is the whole contact
// merged; otherwise the record's own texts give the moment.
CallMoment callMomentOf(const LogRecord& record, const AdifRecord& extra, const QTimeZone& zone)
{
    CallMoment c;
    if (extra.has("QSO_DATE") || extra.has("TIME_ON")) {
        const AdifRecord merged = mergeContact(record, extra, zone);
        c.at = QDateTime(QDate::fromString(QString::fromLatin1(merged.value("QSO_DATE")), QStringLiteral("yyyyMMdd")),
                         adifClock(merged.value("TIME_ON")), Qt::UTC);
        c.call = merged.value("CALL");
    } else {
        // Most records hold their moment whole: no contact is built for them.
        c.at = logRecordMomentUtc(logFieldText(record.Date), logFieldText(record.Time), zone);
        c.call = extra.value("CALL");
        if (c.call.isEmpty())
            c.call = QString::fromLatin1(logFieldText(record.Call)).toUtf8();
    }
    // The call is the key of the last-contact table and must be normalised exactly as
    // lastContactWith does it, or lookups miss.
    c.call = c.call.trimmed().toUpper();
    return c;
}

} // namespace

LogBookContacts& logBookContacts()
{
    // Built on the first call, not at program start.
    static LogBookContacts instance(logBookFile());
    return instance;
}

// Only the reference is kept, so the file must outlive this object. The companion is read later,
// by attach() or by the first call that runs ensureAttached().
LogBookContacts::LogBookContacts(LogBookFile& file, QObject* parent) : QObject(parent), m_file(file) {}

// Returns false so that callers can store the text and leave in one statement. A later success
// does not clear the text, so it has meaning only right after a failure.
bool LogBookContacts::fail(const QString& error)
{
    m_error = error;
    return false;
}

// The table is dropped before the signal goes out, so a slot that calls lastContactWith gets one
// built from the new state.
void LogBookContacts::changed()
{
    m_lastValid = false;
    emit contactsChanged();
}

void LogBookContacts::ensureAttached()
{
    if (m_file.isOpen() && m_attachedTo != m_file.filePath())
        attach();
}

QString LogBookContacts::attach()
{
    // Set before changed() emits: a slot that reads a contact runs ensureAttached(), which would
    // otherwise attach again.
    m_attachedTo = m_file.filePath();
    const QString path = logBookCompanionPath(m_file.filePath());
    // The operator's answer belongs to one companion; another path starts with the question
    // unasked and nothing allowed.
    if (path != m_path) {
        m_path = path;
        m_asked = false;
        m_overwriteAllowed = false;
    }
    loadCompanion();
    changed();
    if (!m_damaged || m_reported == m_path)
        return {};
    m_reported = m_path;
    return m_error;
}

void LogBookContacts::detach()
{
    // With no path remembered, opening even the same logbook again reads its companion anew.
    // m_path stays, and with it the answer given for that companion.
    m_attachedTo.clear();
    m_lines.clear();
    m_damaged = false;
    changed();
}

void LogBookContacts::reload()
{
    // Comes first because loadCompanion compares the number of lines with the record count.
    m_file.refresh();
    if (m_attachedTo != m_file.filePath())
        attach();
    else
        loadCompanion();
    changed();
}

bool LogBookContacts::loadCompanion()
{
    m_lines.clear();
    m_damaged = false;
    QFile file(m_path);
    // No companion is the normal state of a logbook without extra values, not damage.
    if (!file.exists())
        return true;
    const QString name = QFileInfo(m_path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file counts as damaged too, so that it is not written over without a yes.
        m_damaged = true;
        return fail(QStringLiteral("The logbook's companion %1 cannot be read (%2): the values that the "
                                   "records cannot hold are not shown, and it is left as it is.")
                        .arg(name, file.errorString()));
    }
    m_lines = companionLines(file.readAll());
    qint32 damagedLine = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!parseCompanionLine(m_lines[i])) {
            // Blanked, not removed: the lines after it keep their places and so still belong to
            // their records.
            m_lines[i].clear();
            if (damagedLine < 0)
                damagedLine = qint32(i);
        }
    }
    const qint32 records = m_file.recordCount();
    if (damagedLine >= 0) {
        m_damaged = true;
        return fail(QStringLiteral("The logbook's companion %1 is damaged from line %2 on: what it holds there "
                                   "is not shown, and it is left as it is until you allow it to be written anew.")
                        .arg(name)
                        .arg(damagedLine + 1));
    }
    // Fewer lines than records is fine, since the records past the last line simply have nothing
    // extra.
    if (m_lines.size() > records) {
        // More lines than records: the logbook was changed without it, so no line can be trusted to
        // belong to its record, and a value given to the wrong contact is worse than none.
        const qsizetype lines = m_lines.size();
        m_lines.clear();
        m_damaged = true;
        return fail(QStringLiteral("The logbook's companion %1 has %2 lines, but the logbook has %3: it does "
                                   "not belong to the logbook as it is now. What it holds is not shown, and it "
                                   "is left as it is until you allow it to be written anew.")
                        .arg(name)
                        .arg(lines)
                        .arg(records == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(records)));
    }
    return true;
}

bool LogBookContacts::companionWritable()
{
    if (!m_damaged || m_overwriteAllowed)
        return true;
    // Without a question set, m_asked stays false, so one set later can still be asked. After a
    // no, the answer stands for this companion.
    if (m_asked || !m_question)
        return false;
    // Set before the question runs, so a call made while it is being answered does not ask a
    // second time.
    m_asked = true;
    const QString name = QFileInfo(m_path).fileName();
    if (!m_question(QStringLiteral("%1\n\nWrite %2 anew? A copy of it as it is now is kept as %2.damaged. "
                                   "Without it, what the records cannot hold is not kept for the contacts "
                                   "you log or change now.")
                        .arg(m_error, name)))
        return false;
    const QString copy = m_path + QStringLiteral(".damaged");
    // QFile::copy does not replace an existing file, so an older copy has to go first.
    QFile::remove(copy);
    if (!QFile::copy(m_path, copy))
        return fail(QStringLiteral("%1 could not be copied to %2; it is left as it is.").arg(name, copy));
    // Matters when damaged lines were found, as loadCompanion then returns before it compares the
    // counts; surplus lines would otherwise be written back.
    m_lines.resize(std::min<qsizetype>(m_lines.size(), m_file.recordCount()));
    AtomicFileWriter writer(m_path);
    if (!writer.open() || !writer.write(joinedLines(m_lines)) || !writer.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(name, writer.errorString()));
    // Set only once the new file is in place. The yes then holds until another companion is
    // attached or a deletion leaves this one out of step.
    m_overwriteAllowed = true;
    m_damaged = false;
    return true;
}

AdifRecord LogBookContacts::extraFields(qint32 number) const
{
    const_cast<LogBookContacts*>(this)->ensureAttached();
    if (number < 0 || number >= m_lines.size())
        return {};
    // An empty line parses to a record without fields, so blanked lines and lines with nothing
    // extra read alike.
    return parseCompanionLine(m_lines[number]).value_or(AdifRecord());
}

bool LogBookContacts::readContact(qint32 number, AdifRecord& into)
{
    ensureAttached();
    LogRecord record;
    // This moves the file's position to the record read, unlike lastContactWith, which puts it
    // back.
    if (!m_file.seek(number) || !m_file.read(record))
        return fail(m_file.errorString());
    into = mergeContact(record, extraFields(number), m_zone);
    return true;
}

// The companion line is written first and the record second: if the record fails, cutting the
// companion back to its old size undoes everything.
bool LogBookContacts::appendContact(const AdifRecord& contact)
{
    if (!m_file.isOpen())
        return fail(QStringLiteral("The logbook is not open."));
    ensureAttached();
    const StoredContact stored = storeContact(contact, m_timesInUtc, m_zone);
    // Records count from 0, so the count before the append is the new record's number.
    const qint32 number = m_file.recordCount();
    const QByteArray line = companionLine(stored.extra);
    // A contact that fits its record leaves the companion alone and asks nothing. If writing is
    // refused, the record is still logged, without its extra fields.
    const bool withLine = !line.isEmpty() && companionWritable();

    QFile companion(m_path);
    qint64 sizeBefore = 0;
    if (withLine) {
        // ReadWrite creates a missing companion. Unbuffered makes a write error show in the write
        // itself, before the record is appended.
        if (!companion.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return fail(QStringLiteral("Cannot open %1: %2").arg(m_path, companion.errorString()));
        sizeBefore = companion.size();
        QByteArray bytes;
        if (sizeBefore > 0) {
            char last = 0;
            if (!companion.seek(sizeBefore - 1) || !companion.getChar(&last))
                return fail(QStringLiteral("Cannot read %1: %2").arg(m_path, companion.errorString()));
            // A last line without a newline would otherwise run together with the new one.
            if (last != '\n')
                bytes += '\n';
        }
        // The records before it that have no line get empty ones, so that this line is the record's.
        bytes += QByteArray(std::max<qsizetype>(0, number - m_lines.size()), '\n');
        // With 3 lines and 5 records, two bare newlines fill places 3 and 4, and this line lands
        // at 5, the new record's number.
        bytes += line + '\n';
        if (!companion.seek(sizeBefore) || companion.write(bytes) != bytes.size()) {
            // Taken before the resize, which resets the file's error.
            const QString error = companion.errorString();
            companion.resize(sizeBefore);
            return fail(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(m_path).fileName(), error));
        }
    }
    qint32 count = 0;
    if (!appendLogRecord(m_file, stored.record, count)) {
        if (withLine)
            companion.resize(sizeBefore);
        return fail(m_file.errorString());
    }
    if (withLine) {
        // Pads the lines in memory with empty ones just as the file was padded.
        m_lines.resize(number);
        m_lines.append(line);
    }
    if (m_lastValid) {
        // Keeps what was gathered: a contact logged now is only compared with its own call's last.
        const CallMoment logged = callMomentOf(stored.record, stored.extra, m_zone);
        noteLastContact(logged.call, logged.at);
        // Emitted directly, because changed() would drop the table that was just brought up to
        // date and force a pass over the whole logbook.
        emit contactsChanged();
        return true;
    }
    changed();
    return true;
}

bool LogBookContacts::changeContact(qint32 number, const AdifRecord& contact)
{
    const StoredContact stored = storeContact(contact, m_timesInUtc, m_zone);
    return changeRecord(number, stored.record, stored.extra);
}

// The new companion is prepared first, then the record is changed, and the companion is committed
// last, so a failure to write the lines is met while the record is still untouched.
bool LogBookContacts::changeRecord(qint32 number, const LogRecord& record, const AdifRecord& extra)
{
    if (!m_file.isOpen())
        return fail(QStringLiteral("The logbook is not open."));
    ensureAttached();
    const StoredContact stored{record, extra};
    const QByteArray line = companionLine(stored.extra);
    const QByteArray old = number < m_lines.size() ? m_lines[number] : QByteArray();
    // Equal lines are tested first, so an edit that touches only the record never raises the
    // question.
    if (line == old || !companionWritable()) {
        if (!changeLogRecord(m_file, stored.record, number))
            return fail(m_file.errorString());
        changed();
        return true;
    }
    // Work goes on in a copy; m_lines changes only after the commit, so a failure leaves it
    // matching the file.
    QList<QByteArray> lines = m_lines;
    if (lines.size() <= number)
        lines.resize(number + 1);
    lines[number] = line;
    AtomicFileWriter writer(m_path);
    if (!writer.open() || !writer.write(joinedLines(lines)))
        return fail(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(m_path).fileName(), writer.errorString()));
    // The old record is kept so that it can be put back if the commit fails.
    LogRecord before;
    if (!m_file.seek(number) || !m_file.read(before) || !changeLogRecord(m_file, stored.record, number))
        return fail(m_file.errorString());
    if (!writer.commit()) {
        const QString error = writer.errorString();
        changeLogRecord(m_file, before, number);
        return fail(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(m_path).fileName(), error));
    }
    m_lines = lines;
    changed();
    return true;
}

bool LogBookContacts::deleteContact(qint32 number, const RecordMovedCallback& moved)
{
    if (!m_file.isOpen())
        return fail(QStringLiteral("The logbook is not open."));
    ensureAttached();
    qint32 count = m_file.recordCount();
    // A record past the last line needs no companion change: no later record has a line that would
    // have to move.
    const bool withLine = number >= 0 && number < m_lines.size() && companionWritable();
    QList<QByteArray> lines = m_lines;
    AtomicFileWriter writer(m_path);
    if (withLine) {
        lines.removeAt(number);
        if (!writer.open() || !writer.write(joinedLines(lines)))
            return fail(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(m_path).fileName(), writer.errorString()));
    }
    if (!deleteLogRecord(m_file, number, count, moved))
        return fail(m_file.errorString());
    if (withLine) {
        if (!writer.commit()) {
            // The record is gone; its line is not, so the lines after it now belong to the wrong records.
            m_damaged = true;
            // The earlier answer was given for another state of the file, so the operator is asked
            // again before it is written.
            m_asked = false;
            m_overwriteAllowed = false;
            changed();
            return fail(QStringLiteral("The contact was deleted, but %1 could not be written (%2): it is now "
                                       "out of step with the logbook.")
                            .arg(QFileInfo(m_path).fileName(), writer.errorString()));
        }
        m_lines = lines;
    }
    changed();
    return true;
}

void LogBookContacts::noteLastContact(const QByteArray& call, const QDateTime& at) const
{
    // Checked before the lookup, because operator[] adds an entry for a call it does not find.
    if (!at.isValid() || call.isEmpty())
        return;
    QDateTime& last = m_lastByCall[call];
    // The latest moment wins whatever the order of the records, so contacts logged out of order do
    // no harm.
    if (!last.isValid() || last < at)
        last = at;
}

std::optional<QDateTime> LogBookContacts::lastContactWith(const QByteArray& call) const
{
    if (!m_file.isOpen())
        return std::nullopt;
    const_cast<LogBookContacts*>(this)->ensureAttached();
    // The first question after a change reads the whole logbook; later ones are a single hash
    // lookup.
    if (!m_lastValid) {
        m_lastByCall.clear();
        // The file's position is the forms' own; gathering must not move it.
        LogBookFile& file = m_file;
        const qint32 position = file.position();
        const qint32 count = file.recordCount();
        QByteArray batch;
        for (qint32 first = 0; first < count;) {
            // The last batch is shorter: 5000 records are read as 4096 and then 904.
            const qint32 n = std::min(ReadBatch, count - first);
            if (!file.readRecords(first, n, batch))
                break;
            for (qint32 k = 0; k < n; ++k) {
                const LogRecord record = logRecordFromBytes(batch.constData() + qsizetype(k) * LogRecordSize);
                const CallMoment contact = callMomentOf(record, extraFields(first + k), m_zone);
                noteLastContact(contact.call, contact.at);
            }
            first += n;
        }
        file.seek(std::min(position, count));
        m_lastValid = true;
    }
    const auto found = m_lastByCall.constFind(call.trimmed().toUpper());
    if (found == m_lastByCall.constEnd())
        return std::nullopt;
    return *found;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/adif.h"
#include "logbook/logbookfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

// The open logbook's contacts with their full values: the records of "VkLbook.log" and the lines of
// the companion "VkLbook.adx" beside it, kept in step. Every change writes both with the log's rules:
// an append that fails leaves both files as they were, an edit or a deletion replaces the companion
// as a whole or not at all. A damaged companion never stops the logbook: its damaged lines count as
// nothing extra, it is reported once, and it is only written over when the operator says yes.
class LogBookContacts final : public QObject
{
    Q_OBJECT

public:
    explicit LogBookContacts(LogBookFile& file, QObject* parent = nullptr);

    // After the logbook file was opened: reads its companion. Returns the damage found, for the
    // operator, the first time this companion is found damaged; empty otherwise.
    QString attach();
    // The logbook file was closed.
    void detach();
    // Records and companion were written through another handle (an import): both are read anew.
    void reload();

    // How new records store their date and time (the entry form's setting) and the local zone.
    void setTimesInUtc(bool utc) { m_timesInUtc = utc; }
    bool timesInUtc() const { return m_timesInUtc; }
    void setLocalZone(const QTimeZone& zone) { m_zone = zone; }
    const QTimeZone& localZone() const { return m_zone; }

    // Asked before a damaged companion is written over; true allows it. Without one it is never written.
    using OverwriteQuestion = std::function<bool(const QString& question)>;
    void setOverwriteQuestion(OverwriteQuestion question) { m_question = std::move(question); }
    // Whether the companion may be written: asks the question once when it is damaged and, with a yes,
    // keeps a copy of the damaged file beside it ("VkLbook.adx.damaged") and writes it anew.
    bool companionWritable();
    bool companionDamaged() const { return m_damaged; }
    QString companionPath() const { return m_path; }

    qint32 recordCount() const { return m_file.recordCount(); }

    // The contact as the logbook holds it: the record and the companion line merged, the companion's
    // full values winning. Numbered from 0.
    bool readContact(qint32 number, AdifRecord& into);
    // The companion line's fields of record `number`; nothing for a record without a line.
    AdifRecord extraFields(qint32 number) const;
    // Appends a contact: what fits goes into the 124-byte record, the rest into the companion line.
    bool appendContact(const AdifRecord& contact);
    bool changeContact(qint32 number, const AdifRecord& contact);
    // The record and its companion fields as they are to be stored (the editor's own split).
    bool changeRecord(qint32 number, const LogRecord& record, const AdifRecord& extra);
    // Removes the contact, moving the later records down as deleteLogRecord does.
    bool deleteContact(qint32 number, const RecordMovedCallback& moved = {});

    // The UTC date and time of the last contact logged with exactly this call (full call, upper case);
    // empty optional when none.
    std::optional<QDateTime> lastContactWith(const QByteArray& call) const;

    // Why the last operation failed, for the error box.
    QString errorString() const { return m_error; }

signals:
    // Emitted (on the UI thread) whenever records were appended, changed, deleted or imported.
    void contactsChanged();

private:
    bool loadCompanion();
    // A logbook opened without attach() (a second handle, a test) gets its companion here.
    void ensureAttached();
    bool fail(const QString& error);
    void changed();
    // A contact with `call` at `at` (UTC) for the table of the last contacts.
    void noteLastContact(const QByteArray& call, const QDateTime& at) const;

    LogBookFile& m_file;
    QString m_path;
    QString m_attachedTo; // the logbook file the companion was read for
    QList<QByteArray> m_lines; // the companion's lines as read; a damaged one holds nothing
    bool m_damaged = false;
    bool m_overwriteAllowed = false;
    bool m_asked = false;
    QString m_reported; // the companion whose damage was told already
    bool m_timesInUtc = true;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    OverwriteQuestion m_question;
    QString m_error;
    // The last contact per full call, built when first asked and dropped on every change.
    mutable QHash<QByteArray, QDateTime> m_lastByCall;
    mutable bool m_lastValid = false;
};

// The process-wide contacts of the shared logbook file (logBookFile()).
LogBookContacts& logBookContacts();

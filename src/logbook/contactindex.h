// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// Which contacts a logbook holds, in about ten bytes each whatever their texts: a 64-bit fingerprint
// of every contact's key beside the number of the record that has it. Different keys can share a
// fingerprint, so a match is only a candidate, which the caller confirms against the record itself;
// a contact is never taken for another by its fingerprint alone.
//
// The slots are kept in tables that are never moved once made (each new one twice the one before, up
// to a ceiling), so growing never needs the old and the new slots at once.
class ContactIndex final
{
public:
    using Fingerprint = std::function<quint64(const QByteArray& key)>;
    // Tells whether the record of that number has the contact looked for.
    using Confirm = std::function<bool(qint32 record)>;

    static quint64 defaultFingerprint(const QByteArray& key);

    explicit ContactIndex(Fingerprint fingerprint = defaultFingerprint);
    ~ContactIndex();
    ContactIndex(const ContactIndex&) = delete;
    ContactIndex& operator=(const ContactIndex&) = delete;

    quint64 fingerprint(const QByteArray& key) const { return m_fingerprint(key); }
    // The first record with this fingerprint that `same` confirms, or -1.
    qint32 find(quint64 fingerprint, const Confirm& same) const;
    // False when no memory was left for it.
    bool insert(quint64 fingerprint, qint32 record);

    qint64 size() const { return m_size; }
    // The bytes the slots take.
    qint64 bytes() const;

private:
    struct FreeDeleter
    {
        void operator()(quint64* p) const { std::free(p); }
    };
    struct Table
    {
        std::unique_ptr<quint64[], FreeDeleter> cells;
        quint32 mask = 0;
        qint64 used = 0;
    };
    bool addTable();

    Fingerprint m_fingerprint;
    std::vector<Table> m_tables;
    qint64 m_size = 0;
};

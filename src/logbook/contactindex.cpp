// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/contactindex.h"

#include <algorithm>

namespace {

// The first table is small, so importing a handful of contacts into a small logbook costs little;
// later ones double up to the ceiling of 8 MB.
constexpr int FirstTableBits = 16;
constexpr int LargestTableBits = 20;
// Seven in eight slots used at most: a search then ends at an empty slot after a few steps.
constexpr qint64 fillLimit(quint32 mask)
{
    return (qint64(mask) + 1) / 8 * 7;
}

// A slot holds the fingerprint's upper half and the record's number plus one; 0 is an empty slot.
quint64 slotValue(quint64 fingerprint, qint32 record)
{
    return (fingerprint & 0xFFFFFFFF00000000ULL) | quint64(quint32(record) + 1);
}

} // namespace

quint64 ContactIndex::defaultFingerprint(const QByteArray& key)
{
    // Keys are short; an unkeyed 64-bit FNV-1a spreads them well and costs a few nanoseconds.
    quint64 h = 0xCBF29CE484222325ULL;
    for (char c : key) {
        h ^= uchar(c);
        h *= 0x100000001B3ULL;
    }
    // FNV's low bits mix poorly; they choose the slot, so the upper bits are folded in.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}

ContactIndex::ContactIndex(Fingerprint fingerprint) : m_fingerprint(std::move(fingerprint)) {}

ContactIndex::~ContactIndex() = default;

qint64 ContactIndex::bytes() const
{
    qint64 total = 0;
    for (const Table& table : m_tables)
        total += (qint64(table.mask) + 1) * qint64(sizeof(quint64));
    return total;
}

bool ContactIndex::addTable()
{
    const int bits = std::min(LargestTableBits, FirstTableBits + int(m_tables.size()));
    const std::size_t count = std::size_t(1) << bits;
    // calloc: the pages of a fresh table are mapped only as slots are written.
    auto* memory = static_cast<quint64*>(std::calloc(count, sizeof(quint64)));
    if (!memory)
        return false;
    Table table;
    table.cells.reset(memory);
    table.mask = quint32(count - 1);
    m_tables.push_back(std::move(table));
    return true;
}

qint32 ContactIndex::find(quint64 fingerprint, const Confirm& same) const
{
    const quint64 upper = fingerprint & 0xFFFFFFFF00000000ULL;
    for (const Table& table : m_tables) {
        for (quint32 i = quint32(fingerprint) & table.mask;; i = (i + 1) & table.mask) {
            const quint64 slot = table.cells[i];
            if (slot == 0)
                break;
            if ((slot & 0xFFFFFFFF00000000ULL) == upper) {
                const qint32 record = qint32(quint32(slot) - 1);
                if (same(record))
                    return record;
            }
        }
    }
    return -1;
}

bool ContactIndex::insert(quint64 fingerprint, qint32 record)
{
    if ((m_tables.empty() || m_tables.back().used >= fillLimit(m_tables.back().mask)) && !addTable())
        return false;
    Table& table = m_tables.back();
    quint32 i = quint32(fingerprint) & table.mask;
    while (table.cells[i] != 0)
        i = (i + 1) & table.mask;
    table.cells[i] = slotValue(fingerprint, record);
    ++table.used;
    ++m_size;
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The ADIF reader on arbitrary bytes, handed over in pieces of arbitrary sizes: whatever the pieces,
// the records, the fault and its place are those of the whole file read at once, and no value or
// tag is kept beyond its limit.
#include "fuzzsupport.h"

#include "logbook/adif.h"

namespace {

QByteArray described(const QList<AdifRecord>& records, const AdifStreamParser& parser)
{
    QByteArray out;
    for (const AdifRecord& record : records) {
        out += '[';
        for (const auto& [name, value] : record.fields)
            out += name + '=' + value + ';';
        out += "]\n";
    }
    out += QByteArray::number(parser.complete()) + ' ' + QByteArray::number(parser.faultOffset()) + ' ' +
           QByteArray::number(parser.faultLine()) + ' ' + parser.fault();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const QByteArray pieceSizes = in.chunk();
    const QByteArray file = in.rest();

    QList<AdifRecord> whole;
    AdifStreamParser atOnce([&whole](const AdifRecord& r) { whole.append(r); });
    atOnce.feed(file);
    atOnce.finish();

    QList<AdifRecord> pieces;
    AdifStreamParser inPieces([&pieces](const AdifRecord& r) { pieces.append(r); });
    qsizetype at = 0;
    for (qsizetype n = 0; at < file.size(); ++n) {
        const qsizetype step =
            pieceSizes.isEmpty() ? 1 : qsizetype(static_cast<unsigned char>(pieceSizes.at(n % pieceSizes.size()))) + 1;
        const qsizetype take = std::min(step, file.size() - at);
        if (!inPieces.feed(QByteArrayView(file.constData() + at, take)))
            break;
        at += take;
    }
    inPieces.finish();
    FUZZ_CHECK(described(pieces, inPieces) == described(whole, atOnce));

    for (const AdifRecord& record : whole) {
        for (const auto& field : record.fields)
            FUZZ_CHECK(field.second.size() <= AdifStreamParser::ValueLimit);
    }
    if (!atOnce.complete()) {
        FUZZ_CHECK(atOnce.faultOffset() >= 0 && atOnce.faultOffset() <= file.size());
        FUZZ_CHECK(atOnce.faultLine() == file.left(atOnce.faultOffset()).count('\n') + 1);
    }
    return 0;
}

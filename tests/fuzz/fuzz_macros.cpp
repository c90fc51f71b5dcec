// SPDX-License-Identifier: GPL-3.0-or-later
// Macro expansion with arbitrary lines and values. A value (a call or name that came over the air)
// is never read for macros: expanding with every '%' of the values swapped for another byte gives
// the same line with the swap undone. The output is bounded by what the line's macros can insert.
#include "fuzzsupport.h"

#include "transmit/macros.h"

#include <QList>

namespace {

struct Expansion
{
    QByteArray line;
    QList<quint8> sent;
};

Expansion expand(const QByteArray& line, const MacroValues& values)
{
    Expansion e;
    e.line = ExpandMacros(line, values, [&e](quint8 code) { e.sent.append(code); });
    return e;
}

// The window's way: one macro at a time, scanning on behind the inserted value.
Expansion expandStepwise(const QByteArray& line, const MacroValues& values)
{
    Expansion e;
    QByteArray current = line;
    qsizetype scan = 0;
    int steps = 0;
    while (current.indexOf("%%", scan) >= 0) {
        current = HandlePercent(current, values, [&e](quint8 code) { e.sent.append(code); }, &scan);
        FUZZ_CHECK(++steps <= line.size());
    }
    e.line = current;
    return e;
}

MacroValues swapPercent(MacroValues v, char to)
{
    for (QByteArray* value : {&v.myCall, &v.hisCall, &v.hisName, &v.date, &v.time, &v.frequency, &v.band})
        value->replace('%', to);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    MacroValues values;
    values.myCall = in.chunk();
    values.hisCall = in.chunk();
    values.hisName = in.chunk();
    values.date = in.chunk();
    values.time = in.chunk();
    values.frequency = in.chunk();
    values.band = in.chunk();
    const QByteArray line = in.rest();

    const Expansion e = expand(line, values);

    qsizetype longest = 0;
    for (const QByteArray* value : {&values.myCall, &values.hisCall, &values.hisName, &values.date, &values.time,
                                      &values.frequency, &values.band})
        longest = qMax(longest, value->size());
    const qsizetype macros = line.count("%%");
    FUZZ_CHECK(e.line.size() <= line.size() + macros * longest);

    FUZZ_CHECK(e.sent.size() <= 1);
    if (!e.sent.isEmpty()) {
        // A control-character macro sends its character and nothing of the line.
        FUZZ_CHECK(e.line == " ");
        FUZZ_CHECK(e.sent.first() <= 99);
    }
    if (macros == 0)
        FUZZ_CHECK(e.line == line && e.sent.isEmpty());

    const Expansion stepwise = expandStepwise(line, values);
    FUZZ_CHECK(stepwise.line == e.line);
    FUZZ_CHECK(stepwise.sent == e.sent);

    // A byte that occurs nowhere stands in for '%' in the values.
    QByteArray all = line + values.myCall + values.hisCall + values.hisName + values.date + values.time +
                     values.frequency + values.band;
    for (int c = 1; c < 256; ++c) {
        const char stand = char(c);
        if (stand == '%' || all.contains(stand))
            continue;
        const Expansion swapped = expand(line, swapPercent(values, stand));
        QByteArray back = swapped.line;
        back.replace(stand, '%');
        FUZZ_CHECK(back == e.line);
        FUZZ_CHECK(swapped.sent == e.sent);
        const Expansion swappedStepwise = expandStepwise(line, swapPercent(values, stand));
        back = swappedStepwise.line;
        back.replace(stand, '%');
        FUZZ_CHECK(back == e.line);
        break;
    }
    return 0;
}

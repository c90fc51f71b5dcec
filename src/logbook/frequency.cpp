// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/frequency.h"

#include <array>

namespace {

struct Band
{
    const char* name;
    qint64 lowerHz;
    qint64 upperHz;
};

// The ADIF band enumeration, its edges in Hz. Both edges belong to the band.
constexpr std::array<Band, 33> Bands{{
    {"2190m", 135'700, 137'800},
    {"630m", 472'000, 479'000},
    {"560m", 501'000, 504'000},
    {"160m", 1'800'000, 2'000'000},
    {"80m", 3'500'000, 4'000'000},
    {"60m", 5'060'000, 5'450'000},
    {"40m", 7'000'000, 7'300'000},
    {"30m", 10'100'000, 10'150'000},
    {"20m", 14'000'000, 14'350'000},
    {"17m", 18'068'000, 18'168'000},
    {"15m", 21'000'000, 21'450'000},
    {"12m", 24'890'000, 24'990'000},
    {"10m", 28'000'000, 29'700'000},
    {"8m", 40'000'000, 45'000'000},
    {"6m", 50'000'000, 54'000'000},
    {"5m", 54'000'001, 69'900'000},
    {"4m", 70'000'000, 71'000'000},
    {"2m", 144'000'000, 148'000'000},
    {"1.25m", 222'000'000, 225'000'000},
    {"70cm", 420'000'000, 450'000'000},
    {"33cm", 902'000'000, 928'000'000},
    {"23cm", 1'240'000'000, 1'300'000'000},
    {"13cm", 2'300'000'000, 2'450'000'000},
    {"9cm", 3'300'000'000, 3'500'000'000},
    {"6cm", 5'650'000'000, 5'925'000'000},
    {"3cm", 10'000'000'000, 10'500'000'000},
    {"1.25cm", 24'000'000'000, 24'250'000'000},
    {"6mm", 47'000'000'000, 47'200'000'000},
    {"4mm", 75'500'000'000, 81'000'000'000},
    {"2.5mm", 119'980'000'000, 123'000'000'000},
    {"2mm", 134'000'000'000, 149'000'000'000},
    {"1mm", 241'000'000'000, 250'000'000'000},
    {"submm", 300'000'000'000, 7'500'000'000'000},
}};

// Above any band by far, and small enough that no sum below overflows.
constexpr int MaxWholeDigits = 12;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A plain decimal number "123", "123.45", ".5", "7." as a whole number of 10^-`scale` units, the
// digits beyond the scale rounded half up.
std::optional<qint64> scaledDecimal(QByteArrayView text, int scale)
{
    const qsizetype dot = text.indexOf('.');
    const QByteArrayView whole = dot < 0 ? text : text.first(dot);
    const QByteArrayView fraction = dot < 0 ? QByteArrayView() : text.sliced(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (whole.size() > MaxWholeDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : whole) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    for (int i = 0; i < scale; ++i)
        value = value * 10 + (i < fraction.size() && isDigit(fraction[i]) ? fraction[i] - '0' : 0);
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        if (!isDigit(fraction[i]))
            return std::nullopt;
    }
    if (fraction.size() > scale && fraction[scale] >= '5')
        ++value;
    return value;
}

QByteArray padded(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

} // namespace

QByteArray adifBandForHz(qint64 hz)
{
    for (const Band& band : Bands) {
        if (hz >= band.lowerHz && hz <= band.upperHz)
            return QByteArray(band.name);
    }
    return {};
}

std::optional<qint64> hzFromAdifFreq(QByteArrayView mhz)
{
    return scaledDecimal(mhz, 6);
}

QByteArray adifFreqFromHz(qint64 hz)
{
    if (hz < 0)
        return {};
    return QByteArray::number(hz / 1'000'000) + '.' + padded(hz % 1'000'000, 6);
}

QString khzText(qint64 hz)
{
    if (hz < 0)
        return {};
    // Two decimals of kHz are tens of Hz; the rest is rounded half up.
    const qint64 tens = (hz + 5) / 10;
    return QString::number(tens / 100) + QLatin1Char('.') + QString::fromLatin1(padded(tens % 100, 2));
}

std::optional<qint64> hzFromKhzText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A typed frequency carries at most whole Hz; more decimals are a slip of the keyboard.
    const qsizetype dot = trimmed.indexOf(QLatin1Char('.'));
    if (dot >= 0 && trimmed.size() - dot - 1 > 3)
        return std::nullopt;
    for (const QChar c : trimmed) {
        if (c != QLatin1Char('.') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    return scaledDecimal(trimmed.toLatin1(), 3);
}

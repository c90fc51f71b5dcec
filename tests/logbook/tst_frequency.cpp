// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/frequency.h"

#include <QTest>

#include <optional>

using OptionalHz = std::optional<qint64>;
// Checks the conversions between a frequency in whole Hz and its other forms: the ADIF band name,
// the ADIF text in MHz and the operator's text in kHz. The slots work in pairs: one ending in
// _data fills a table, and Qt Test runs the slot of the same base name once per row, fetching the
// columns by name. A text that cannot be read is expected as an empty optional, so it stays
// distinct from 0 Hz. The metatype declaration lets that optional serve as a column type. Rows
// share no data, but khzShown changes the process-wide default locale while it runs.
Q_DECLARE_METATYPE(OptionalHz)

class TestFrequency : public QObject
{
    Q_OBJECT

private slots:
    void bandEdges_data();
    void bandEdges();
    void adifFreqRead_data();
    void adifFreqRead();
    void adifFreqWritten_data();
    void adifFreqWritten();
    void khzTyped_data();
    void khzTyped();
    void khzShown_data();
    void khzShown();
};

void TestFrequency::bandEdges_data()
{
    // Hz needs 64 bits here: from the 13cm band upwards the values exceed 2'147'483'647, the top
    // of a signed 32-bit integer.
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<QByteArray>("band");

    // The name stays a plain C string because it goes both into the printf-style row title and
    // into the expected QByteArray.
    struct Edge
    {
        const char* band;
        qint64 lower;
        qint64 upper;
    };
    // The enumeration's edges in Hz; each edge belongs to its band.
    const Edge edges[] = {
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
    };
    // Both edges are inclusive, so each entry yields two rows that expect the same band. For 20m
    // these are 14'000'000 and 14'350'000, and a comparison with < instead of <= at the upper end
    // would fail the second.
    for (const Edge& e : edges) {
        QTest::addRow("%s lower edge", e.band) << e.lower << QByteArray(e.band);
        QTest::addRow("%s upper edge", e.band) << e.upper << QByteArray(e.band);
    }
    // Just outside: one Hz below a lower edge and above an upper one, where no band touches it.
    QTest::addRow("below 2190m") << qint64(135'699) << QByteArray();
    QTest::addRow("above 2190m") << qint64(137'801) << QByteArray();
    QTest::addRow("below 160m") << qint64(1'799'999) << QByteArray();
    QTest::addRow("above 160m") << qint64(2'000'001) << QByteArray();
    QTest::addRow("above 20m") << qint64(14'350'001) << QByteArray();
    QTest::addRow("below 8m") << qint64(39'999'999) << QByteArray();
    // 6m ends at 54'000'000 and 5m starts at 54'000'001, so there is no gap here and the shared
    // boundary goes to the lower band.
    QTest::addRow("6m meets 5m") << qint64(54'000'000) << QByteArray("6m");
    // 5m stops at 69'900'000 and 4m starts at 70'000'000; the Hz right after 5m already falls in
    // that gap.
    QTest::addRow("between 5m and 4m") << qint64(69'900'001) << QByteArray();
    QTest::addRow("above 70cm") << qint64(450'000'001) << QByteArray();
    QTest::addRow("below submm") << qint64(299'999'999'999) << QByteArray();
    QTest::addRow("above submm") << qint64(7'500'000'000'001) << QByteArray();
    QTest::addRow("zero") << qint64(0) << QByteArray();
    // The magnitude is exactly the lower edge of 20m, so a lookup that dropped the sign would
    // wrongly answer 20m.
    QTest::addRow("negative") << qint64(-14'000'000) << QByteArray();
    QTest::addRow("a PACTOR calling frequency") << qint64(14'078'500) << QByteArray("20m");
}

void TestFrequency::bandEdges()
{
    QFETCH(qint64, hz);
    QFETCH(QByteArray, band);
    // An empty name stands for no band. QByteArray equality does not tell null from empty, so
    // either form passes.
    QCOMPARE(adifBandForHz(hz), band);
}

void TestFrequency::adifFreqRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<OptionalHz>("hz");

    QTest::addRow("four decimals") << QByteArray("14.0785") << OptionalHz(14'078'500);
    QTest::addRow("six decimals") << QByteArray("14.078500") << OptionalHz(14'078'500);
    QTest::addRow("whole MHz") << QByteArray("7") << OptionalHz(7'000'000);
    QTest::addRow("dot at the end") << QByteArray("7.") << OptionalHz(7'000'000);
    // Digits on one side of the dot are enough: .1357 MHz is 135'700 Hz. The row with a dot alone
    // has none and is refused.
    QTest::addRow("no leading digit") << QByteArray(".1357") << OptionalHz(135'700);
    // The seventh decimal is a tenth of a Hz: 14.0785004 MHz is 14'078'500.4 Hz and becomes
    // 14'078'500, while the next row's .5 goes up to 14'078'501.
    QTest::addRow("below a Hz rounds down") << QByteArray("14.0785004") << OptionalHz(14'078'500);
    QTest::addRow("half a Hz rounds up") << QByteArray("14.0785005") << OptionalHz(14'078'501);
    QTest::addRow("submm top") << QByteArray("7500000") << OptionalHz(7'500'000'000'000);
    QTest::addRow("empty") << QByteArray() << OptionalHz();
    QTest::addRow("a dot alone") << QByteArray(".") << OptionalHz();
    QTest::addRow("sign") << QByteArray("-14.07") << OptionalHz();
    QTest::addRow("plus") << QByteArray("+14.07") << OptionalHz();
    // General number parsers accept signs and exponents; the ADIF text may hold digits and one
    // dot, so these rows guard against handing the text to such a parser.
    QTest::addRow("exponent") << QByteArray("1.4e1") << OptionalHz();
    QTest::addRow("comma") << QByteArray("14,0785") << OptionalHz();
    QTest::addRow("two dots") << QByteArray("14.07.85") << OptionalHz();
    // Blanks are not trimmed here, unlike in hzFromKhzText, which accepts them around the number.
    QTest::addRow("blank") << QByteArray(" 14.07") << OptionalHz();
    QTest::addRow("kHz unit") << QByteArray("14078kHz") << OptionalHz();
    // Fourteen nines in MHz come to about 10^20 Hz, past the qint64 limit of about 9.2 * 10^18.
    // The result must be empty, not a wrapped number.
    QTest::addRow("too many digits to hold") << QByteArray("99999999999999") << OptionalHz();
}

void TestFrequency::adifFreqRead()
{
    QFETCH(QByteArray, text);
    QFETCH(OptionalHz, hz);
    QCOMPARE(hzFromAdifFreq(text), hz);
}

void TestFrequency::adifFreqWritten_data()
{
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<QByteArray>("text");

    // Six decimals are written even when they are zeros, because the sixth decimal of a MHz is one
    // Hz.
    QTest::addRow("20m") << qint64(14'078'500) << QByteArray("14.078500");
    QTest::addRow("one Hz") << qint64(3'583'001) << QByteArray("3.583001");
    QTest::addRow("below a MHz") << qint64(475'500) << QByteArray("0.475500");
    QTest::addRow("GHz") << qint64(10'368'100'000) << QByteArray("10368.100000");
    QTest::addRow("zero") << qint64(0) << QByteArray("0.000000");
}

void TestFrequency::adifFreqWritten()
{
    QFETCH(qint64, hz);
    QFETCH(QByteArray, text);
    QCOMPARE(adifFreqFromHz(hz), text);
    // Reading the written text back must give the same Hz, which six decimals make possible
    // without loss. For 0 the result has to be an optional holding 0, not an empty one.
    QCOMPARE(hzFromAdifFreq(text), OptionalHz(hz));
}

void TestFrequency::khzTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalHz>("hz");

    QTest::addRow("one decimal") << QStringLiteral("14078.5") << OptionalHz(14'078'500);
    QTest::addRow("two decimals") << QStringLiteral("14078.50") << OptionalHz(14'078'500);
    QTest::addRow("whole kHz") << QStringLiteral("14078") << OptionalHz(14'078'000);
    // The third decimal of a kHz is one Hz, so 3583.001 is 3'583'001 Hz and is the finest step the
    // text can carry.
    QTest::addRow("Hz as three decimals") << QStringLiteral("3583.001") << OptionalHz(3'583'001);
    QTest::addRow("blanks around") << QStringLiteral(" 7040.2 ") << OptionalHz(7'040'200);
    QTest::addRow("empty") << QString() << OptionalHz();
    QTest::addRow("comma") << QStringLiteral("14078,5") << OptionalHz();
    // A fourth decimal would be a tenth of a Hz. It is refused, whereas hzFromAdifFreq rounds such
    // a fraction.
    QTest::addRow("four decimals") << QStringLiteral("14078.5001") << OptionalHz();
    QTest::addRow("sign") << QStringLiteral("-14078") << OptionalHz();
    QTest::addRow("letters") << QStringLiteral("14078k") << OptionalHz();
    // QChar::isDigit is true for these characters, so a check built on it would let them through;
    // ASCII digits are required.
    QTest::addRow("Arabic-Indic digits") << QStringLiteral(u"\u0661\u0664") << OptionalHz();
}

void TestFrequency::khzTyped()
{
    QFETCH(QString, text);
    QFETCH(OptionalHz, hz);
    QCOMPARE(hzFromKhzText(text), hz);
}

void TestFrequency::khzShown_data()
{
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<QString>("text");

    QTest::addRow("20m") << qint64(14'078'500) << QStringLiteral("14078.50");
    QTest::addRow("whole kHz") << qint64(7'040'000) << QStringLiteral("7040.00");
    // Two decimals show steps of 10 Hz, so 3'583'004 loses its 4 Hz and the next row's 5 Hz rounds
    // up to .01.
    QTest::addRow("below ten Hz rounds down") << qint64(3'583'004) << QStringLiteral("3583.00");
    QTest::addRow("five Hz rounds up") << qint64(3'583'005) << QStringLiteral("3583.01");
    // 996 Hz rounds to 1000, so the carry has to reach the whole kHz: 3584.00, not 3583.100 or
    // 3583.00.
    QTest::addRow("up into the next kHz") << qint64(3'583'996) << QStringLiteral("3584.00");
    QTest::addRow("below a kHz") << qint64(500) << QStringLiteral("0.50");
}

void TestFrequency::khzShown()
{
    QFETCH(qint64, hz);
    QFETCH(QString, text);
    // The operator's locale never changes the dot.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under the German default a locale-aware formatter would write 14078,50, which hzFromKhzText
    // refuses because of the comma.
    QCOMPARE(khzText(hz), text);
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestFrequency)
#include "tst_frequency.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/macros.h"

#include <QDateTime>
#include <QTest>

namespace {

// Gives each field a different fixed text, so an expected line shows which macro was replaced, and
// no result depends on the clock or a rig. Tests that need an odd value change their own copy.
MacroValues Values()
{
    MacroValues v;
    v.myCall = QByteArrayLiteral("DL0MY");
    v.hisCall = QByteArrayLiteral("PA3HIS");
    v.hisName = QByteArrayLiteral("Jan");
    v.date = QByteArrayLiteral("24.12.25");
    v.time = QByteArrayLiteral("18:30:05");
    v.frequency = QByteArrayLiteral("14078.50");
    v.band = QByteArrayLiteral("20m");
    return v;
}

// Expands with the given values and records every control character sent.
struct Expansion
{
    QByteArray line;
    // Kept in the order sent, as int, to match the "sent" column that QTEST compares it with.
    QList<int> sent;
};

Expansion Expand(const QByteArray& line, const MacroValues& values)
{
    Expansion e;
    // The lambda writes into the local e by reference, which is sound because e outlives the call.
    e.line = ExpandMacros(line, values, [&e](quint8 n) { e.sent.append(n); });
    return e;
}

// The line as the step-by-step form resolves it: one macro per call, scanning on behind each value.
Expansion ExpandStepwise(const QByteArray& line, const MacroValues& values)
{
    Expansion e;
    e.line = line;
    // HandlePercent moves this behind each value it inserts, and the loop condition searches from
    // there too. A %% inside an inserted value therefore neither restarts the loop nor gets
    // expanded.
    qsizetype from = 0;
    // Bounds the loop, so a step that makes no progress ends in a failed comparison rather than a
    // hanging test.
    int guard = 0;
    while (e.line.indexOf("%%", from) >= 0 && guard++ < 10000)
        e.line = HandlePercent(
            e.line, values, [&e](quint8 n) { e.sent.append(n); }, &from);
    return e;
}

} // namespace

// Holds the two forms of macro expansion to the same rules: ExpandMacros for a whole line and
// HandlePercent for one macro per call. Qt Test runs each slot, and a slot ending in _data fills
// the table that the slot of the same name fetches row by row.
class TestMacros : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    // Shares the table, so a new row in tokens_data() is checked against both forms.
    void stepwiseAgrees_data() { tokens_data(); }
    void stepwiseAgrees();
    void valuesAreNotScanned_data();
    void valuesAreNotScanned();
    void singleStep();
    void rigMacrosWithoutARig();
    void emptySendCtrlIsAllowed();
    void dateAndTimeTexts();
};

// A token runs from %% to the next blank, CR, LF or the end of the line, and the whole of it is
// replaced, including punctuation and surplus letters. The character that ends it stays. Names
// match by their first letters in any case, and an unknown name gives nothing.
void TestMacros::tokens_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QList<int>>("sent");

    const QList<int> none;
    QTest::addRow("no macro") << QByteArray("Hello there") << QByteArray("Hello there") << none;
    QTest::addRow("his call") << QByteArray("%%HISCALL de %%MYCALL") << QByteArray("PA3HIS de DL0MY") << none;
    QTest::addRow("his name") << QByteArray("Hello %%HISNAME!") << QByteArray("Hello Jan") << none;
    QTest::addRow("comma belongs to the token") << QByteArray("Hi %%HISNAME, ok") << QByteArray("Hi Jan ok") << none;
    QTest::addRow("lower case dat") << QByteArray("on %%dat") << QByteArray("on 24.12.25") << none;
    QTest::addRow("mixed case DaTe") << QByteArray("on %%DaTe.") << QByteArray("on 24.12.25") << none;
    QTest::addRow("time, not UTC") << QByteArray("at %%TIMEUTC") << QByteArray("at 18:30:05") << none;
    // The second %% does not start a new token: DAT decides the value and "%%TIM" is swallowed
    // with the rest up to the blank.
    QTest::addRow("DAT and TIM as one token") << QByteArray("%%DAT%%TIM end") << QByteArray("24.12.25 end") << none;
    QTest::addRow("MYC is enough") << QByteArray("%%myc") << QByteArray("DL0MY") << none;
    // Five letters do not match, so the token goes as an unknown name and the blanks on both sides
    // remain.
    QTest::addRow("HISCA is not enough") << QByteArray("x %%HISCA y") << QByteArray("x  y") << none;
    QTest::addRow("lone marker and a space") << QByteArray("a %% b") << QByteArray("a  b") << none;
    QTest::addRow("lone marker at the end") << QByteArray("a %%") << QByteArray("a ") << none;
    QTest::addRow("unknown name removed") << QByteArray("a %%XYZ b") << QByteArray("a  b") << none;
    QTest::addRow("token ends at LF") << QByteArray("%%MYCALL\nnext") << QByteArray("DL0MY\nnext") << none;
    QTest::addRow("token ends at CR") << QByteArray("%%MYCALL\rnext") << QByteArray("DL0MY\rnext") << none;
    QTest::addRow("token inside a word") << QByteArray("abc%%MYCdef ghi") << QByteArray("abcDL0MY ghi") << none;
    // The marker is the first two signs, which leaves "%MYCALL" as an unknown name.
    QTest::addRow("three percent signs") << QByteArray("%%%MYCALL x") << QByteArray(" x") << none;
    QTest::addRow("single percent is text") << QByteArray("100% %MYCALL") << QByteArray("100% %MYCALL") << none;
    // The two characters behind ASC are skipped and the next two are read as a decimal number:
    // "ab" is passed over and "04" sends 4. The text before and after the token is lost too, as
    // the whole line becomes one blank.
    QTest::addRow("ASC sends and blanks the line")
        << QByteArray("before %%ASCab04 after") << QByteArray(" ") << QList<int>{4};
    QTest::addRow("ASC lower case") << QByteArray("%%ascXY27") << QByteArray(" ") << QList<int>{27};
    QTest::addRow("ASC too short sends NUL") << QByteArray("%%ASC") << QByteArray(" ") << QList<int>{0};
    QTest::addRow("ASC with one digit") << QByteArray("%%ASCxx7y") << QByteArray(" ") << QList<int>{7};
    // Reading stops at the first character that is not a digit, so the 7 behind the y is not
    // reached and 0 is sent. In the row above, "7y" gives 7.
    QTest::addRow("ASC with letter first") << QByteArray("%%ASCxxy7") << QByteArray(" ") << QList<int>{0};
    QTest::addRow("ASC reads two digits only") << QByteArray("%%ASCxx123") << QByteArray(" ") << QList<int>{12};
    QTest::addRow("ASC 99") << QByteArray("%%ASC..99") << QByteArray(" ") << QList<int>{99};
    // The blank ends the token at "ASCx", so 04 is ordinary text and there is no digit to read.
    QTest::addRow("ASC digits behind a blank do not count")
        << QByteArray("%%ASCx 04") << QByteArray(" ") << QList<int>{0};
    // The first ASC replaces the whole line, and the second one disappears with it before it can
    // send.
    QTest::addRow("only the first ASC sends")
        << QByteArray("%%MYC %%ASC..03 %%ASC..04") << QByteArray(" ") << QList<int>{3};
    QTest::addRow("macros before ASC send nothing")
        << QByteArray("%%XYZ %%HISCALL %%ASCab01") << QByteArray(" ") << QList<int>{1};
    // With 300 characters in front, the macro starts at a position that does not fit in one byte.
    QByteArray longLine(300, '.');
    QTest::addRow("macro behind the 255th character")
        << (longLine + "%%HISCALL " + longLine) << (longLine + "PA3HIS " + longLine) << none;
    QTest::addRow("ASC behind the 255th character") << (longLine + " %%ASCxx13") << QByteArray(" ") << QList<int>{13};
    // The closing bracket belongs to the BAND token and goes with it, while the opening one stands
    // before the marker and stays.
    QTest::addRow("rig frequency and band") << QByteArray("QRG %%FREQ kHz (%%BAND)") << QByteArray("QRG 14078.50 kHz (20m")
                                            << none;
    QTest::addRow("band before a blank") << QByteArray("on %%band now") << QByteArray("on 20m now") << none;
    QTest::addRow("FREQ on four letters") << QByteArray("%%FrEqUeNcY kHz") << QByteArray("14078.50 kHz") << none;
    QTest::addRow("FRE is not enough") << QByteArray("x %%FRE y") << QByteArray("x  y") << none;
    QTest::addRow("BAN is not enough") << QByteArray("x %%BAN y") << QByteArray("x  y") << none;
    QTest::addRow("many macros") << QByteArray("%%MYC %%MYC %%MYC") << QByteArray("DL0MY DL0MY DL0MY") << none;
}

void TestMacros::tokens()
{
    QFETCH(QByteArray, line);
    const Expansion e = Expand(line, Values());
    QTEST(e.line, "expected");
    QTEST(e.sent, "sent");
}

void TestMacros::stepwiseAgrees()
{
    QFETCH(QByteArray, line);
    const Expansion e = ExpandStepwise(line, Values());
    QTEST(e.line, "expected");
    QTEST(e.sent, "sent");
}

void TestMacros::valuesAreNotScanned_data()
{
    QTest::addColumn<QByteArray>("hisCall");
    QTest::addColumn<QByteArray>("hisName");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");

    // If the inserted call were scanned again, the line would become one blank and 4 would be
    // sent.
    QTest::addRow("ASC in the call") << QByteArray("%%ASC..04") << QByteArray("Jan") << QByteArray("Hello %%HISCALL")
                                     << QByteArray("Hello %%ASC..04");
    QTest::addRow("MYCALL in the call") << QByteArray("%%MYCALL") << QByteArray("Jan") << QByteArray("%%HISCALL")
                                        << QByteArray("%%MYCALL");
    QTest::addRow("ASC in the name, then a real macro")
        << QByteArray("PA3HIS") << QByteArray("%%ASCxx27") << QByteArray("%%HISNAME %%HISCALL")
        << QByteArray("%%ASCxx27 PA3HIS");
    // The token reaches to the end of the line, so %%MYC goes with it and only the value is left,
    // its percent sign untouched.
    QTest::addRow("call ending in a percent sign")
        << QByteArray("AB%") << QByteArray("Jan") << QByteArray("%%HISCALL%%MYC") << QByteArray("AB%");
    // Scanning the value again would find the same macro each time and never finish.
    QTest::addRow("value that is the token itself")
        << QByteArray("%%HISCALL") << QByteArray("Jan") << QByteArray("%%HISCALL %%HISCALL")
        << QByteArray("%%HISCALL %%HISCALL");
}

void TestMacros::valuesAreNotScanned()
{
    QFETCH(QByteArray, hisCall);
    QFETCH(QByteArray, hisName);
    QFETCH(QByteArray, line);
    MacroValues v = Values();
    v.hisCall = hisCall;
    v.hisName = hisName;

    const Expansion once = Expand(line, v);
    QTEST(once.line, "expected");
    // Checked apart from the text, since a control character that was sent leaves no trace in the
    // line.
    QVERIFY(once.sent.isEmpty());

    const Expansion stepwise = ExpandStepwise(line, v);
    QTEST(stepwise.line, "expected");
    QVERIFY(stepwise.sent.isEmpty());
}

void TestMacros::singleStep()
{
    const MacroValues v = Values();
    qsizetype from = 0;
    QByteArray line = QByteArrayLiteral("de %%MYCALL to %%HISCALL");
    line = HandlePercent(line, v, {}, &from);
    QCOMPARE(line, QByteArrayLiteral("de DL0MY to %%HISCALL"));
    // "de " is 3 characters and "DL0MY" 5, so the next search starts at 8, right behind the value.
    QCOMPARE(from, qsizetype(8));
    line = HandlePercent(line, v, {}, &from);
    QCOMPARE(line, QByteArrayLiteral("de DL0MY to PA3HIS"));
    QCOMPARE(from, line.size());
    // Without a position it resolves the first macro of the line, as the plain form does.
    QCOMPARE(HandlePercent(QByteArrayLiteral("%%XYZ %%MYC"), v, {}), QByteArrayLiteral(" %%MYC"));
    // No macro left: the line comes back unchanged.
    from = 0;
    QCOMPARE(HandlePercent(QByteArrayLiteral("plain"), v, {}, &from), QByteArrayLiteral("plain"));
    // The position moves to the end of the line, so a further search finds nothing.
    QCOMPARE(from, qsizetype(5));
}

// Without a rig that answers the rig's macros leave nothing behind.
void TestMacros::rigMacrosWithoutARig()
{
    MacroValues v = Values();
    v.frequency.clear();
    v.band.clear();
    QCOMPARE(ExpandMacros(QByteArrayLiteral("on %%FREQ kHz %%BAND."), v, {}), QByteArrayLiteral("on  kHz "));
}

// Without a function to call nothing is sent, yet the line still becomes one blank.
void TestMacros::emptySendCtrlIsAllowed()
{
    QCOMPARE(ExpandMacros(QByteArrayLiteral("%%ASCxx04"), Values(), {}), QByteArrayLiteral(" "));
}

void TestMacros::dateAndTimeTexts()
{
    // Minute and second have one digit each, so the checks for "08" and "07" also show that they
    // are padded with a zero. The hour is not checked.
    const QDateTime when(QDate(2025, 3, 7), QTime(9, 8, 7));
    const QByteArray date = MacroDate(when);
    const QByteArray time = MacroTime(when);
    QVERIFY(!date.isEmpty());
    QVERIFY2(time.contains("08") && time.contains("07"), time.constData());
    // No zone name or offset in the time.
    for (const char c : time)
        QVERIFY2(!(c >= 'A' && c <= 'Z') || c == 'A' || c == 'P' || c == 'M', time.constData());
}

QTEST_GUILESS_MAIN(TestMacros)
#include "tst_macros.moc"

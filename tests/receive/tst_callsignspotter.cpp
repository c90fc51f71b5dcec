// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/callsignspotter.h"
#include "receive/heardlist.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

// One piece of received text: its channel and bytes, as one block of the port brings it.
using Piece = QPair<int, QByteArray>;
using Pieces = QList<Piece>;
// Checks how call signs are recognised in received text and how the stations heard are kept. Data
// rows pair a word with the verdict of isCallSign and the base from baseCall, or pair pieces of
// port input with the calls a CallSignSpotter must report. A piece on channel 2 is the other
// station's text, on 1 a message of the PTC, on 3 or 4 our own echo. The heard-list tests pass
// fixed times to HeardList, so their results do not depend on the clock. Declaring Pieces as a
// metatype lets a QTest column hold it.
Q_DECLARE_METATYPE(Pieces)

class TestCallSignSpotter : public QObject
{
    Q_OBJECT

private slots:
    void callSignForm_data();
    void callSignForm();
    void receivedLines_data();
    void receivedLines();
    void heardListOrderAndCounts();
    void heardListHoldsTwoHundred();
};

void TestCallSignSpotter::callSignForm_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("call");
    QTest::addColumn<QByteArray>("base");

    QTest::addRow("two letters") << QByteArray("PA3ZZZ") << true << QByteArray("PA3ZZZ");
    QTest::addRow("one letter") << QByteArray("K1ABC") << true << QByteArray("K1ABC");
    QTest::addRow("digit and letter") << QByteArray("9A1AA") << true << QByteArray("9A1AA");
    QTest::addRow("one letter behind the digit") << QByteArray("G4X") << true << QByteArray("G4X");
    QTest::addRow("four letters behind the digit") << QByteArray("DL1ABCD") << true << QByteArray("DL1ABCD");
    // HB9 has no letter behind its digit and is no call by itself, so the base is the second part,
    // not simply what stands before the slash.
    QTest::addRow("prefix") << QByteArray("HB9/PA3ZZZ") << true << QByteArray("PA3ZZZ");
    QTest::addRow("suffix") << QByteArray("PA3ZZZ/P") << true << QByteArray("PA3ZZZ");
    QTest::addRow("prefix and suffix") << QByteArray("EA8/DL1ABC/MM") << true << QByteArray("DL1ABC");
    QTest::addRow("digit suffix") << QByteArray("W1AW/4") << true << QByteArray("W1AW");
    // Just past the limit of the DL1ABCD row: four letters behind the digit pass, five do not.
    QTest::addRow("five letters behind the digit") << QByteArray("DL1ABCDE") << false << QByteArray("DL1ABCDE");
    QTest::addRow("three letters before the digit") << QByteArray("ABC1DE") << false << QByteArray("ABC1DE");
    QTest::addRow("no letters behind the digit") << QByteArray("MP3") << false << QByteArray("MP3");
    QTest::addRow("a number") << QByteArray("599") << false << QByteArray("599");
    QTest::addRow("a word") << QByteArray("QTH") << false << QByteArray("QTH");
    QTest::addRow("two digits") << QByteArray("PA33ZZ") << false << QByteArray("PA33ZZ");
    QTest::addRow("small letters") << QByteArray("pa3zzz") << false << QByteArray("pa3zzz");
    // The whole word is refused, yet baseCall still gives PA3ZZZ. A base that looks right
    // therefore does not prove that the word was a call.
    QTest::addRow("suffix too long") << QByteArray("PA3ZZZ/PORTABLE") << false << QByteArray("PA3ZZZ");
    QTest::addRow("empty suffix") << QByteArray("PA3ZZZ/") << false << QByteArray("PA3ZZZ");
    QTest::addRow("two slashes only") << QByteArray("//") << false << QByteArray("//");
}

void TestCallSignSpotter::callSignForm()
{
    QFETCH(QByteArray, word);
    QFETCH(bool, call);
    QFETCH(QByteArray, base);
    QCOMPARE(isCallSign(word), call);
    QCOMPARE(baseCall(word), base);
}

void TestCallSignSpotter::receivedLines_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<QByteArrayList>("calls");

    // Builds a piece on channel 2. QByteArray(const char*) stops at the first NUL, so text with a
    // NUL inside must be built another way.
    auto other = [](const char* text) { return Piece{2, QByteArray(text)}; };
    // The call stands there three times but is expected once, because just the word straight
    // behind "de" is taken.
    QTest::addRow("CQ call") << Pieces{other("\rCQ CQ CQ de PA3ZZZ PA3ZZZ PA3ZZZ\rpse k\r")}
                             << QByteArrayList{"PA3ZZZ"};
    QTest::addRow("over to us") << Pieces{other("OM de DL1ABC k\r")} << QByteArrayList{"DL1ABC"};
    QTest::addRow("DE in capitals, punctuation behind")
        << Pieces{other("QRZ? DE G4XYZ, pse\r")} << QByteArrayList{"G4XYZ"};
    QTest::addRow("the PTC's connect line on its channel")
        << Pieces{{1, "\r\n*** CONNECTED TO F5ABC\r\n"}} << QByteArrayList{"F5ABC"};
    QTest::addRow("a connect line in the received text") << Pieces{other("*** CONNECTED to HB9/PA3ZZZ/P\r")}
                                                         << QByteArrayList{"HB9/PA3ZZZ/P"};
    QTest::addRow("a call without de is not taken") << Pieces{other("PA3ZZZ is here, DL1ABC too\r")}
                                                    << QByteArrayList{};
    // Each word fails for its own reason: 599 and 73 have no letters, QTH no digit, MP3 nothing
    // behind the digit, R2D2 ends in a digit and pa3zzz is in small letters. The last call is
    // good, but "De" in mixed case does not count as "de".
    QTest::addRow("words after de that look like calls but are not")
        << Pieces{other("de 599 de QTH de MP3 de 73 de R2D2 de pa3zzz De PA3ZZZ\r")} << QByteArrayList{};
    QTest::addRow("de inside a word is no de") << Pieces{other("made PA3ZZZ\r")} << QByteArrayList{};
    QTest::addRow("the own call") << Pieces{other("CQ de PA0XYZ\r")} << QByteArrayList{};
    // The own call is set as PA0XYZ, so leaving out PA0XYZ/P and DL/PA0XYZ takes a comparison of
    // base calls, not of whole words.
    QTest::addRow("the own call with a suffix") << Pieces{other("de PA0XYZ/P\r")} << QByteArrayList{};
    QTest::addRow("the own call with a prefix") << Pieces{other("de DL/PA0XYZ\r")} << QByteArrayList{};
    QTest::addRow("the own call connecting") << Pieces{{1, "*** CONNECTED TO PA0XYZ\r\n"}} << QByteArrayList{};
    QTest::addRow("our own echo is never taken") << Pieces{{3, "CQ de PA3ZZZ\r"}, {4, "de DL1ABC\r"}}
                                                 << QByteArrayList{};
    QTest::addRow("de only on the other station's channel") << Pieces{{1, "de DL1ABC\r"}} << QByteArrayList{};
    QTest::addRow("a call split across two blocks")
        << Pieces{other("CQ CQ de PA3"), other("ZZZ k\r")} << QByteArrayList{"PA3ZZZ"};
    QTest::addRow("de and the call in two blocks") << Pieces{other("CQ CQ d"), other("e"), other(" DL1"), other("ABC\r")}
                                                   << QByteArrayList{"DL1ABC"};
    // The echo on channel 3 must neither end nor extend the word begun on channel 2: "G4" and
    // "XYZ" still join to G4XYZ.
    QTest::addRow("our echo between the halves")
        << Pieces{other("CQ de G4"), {3, "hello there\r"}, other("XYZ k\r")} << QByteArrayList{"G4XYZ"};
    QTest::addRow("a connect line split, with the PTC's CR LF")
        << Pieces{{1, "\r\n*** CONNEC"}, {1, "TED TO OH9S"}, {1, "IM\r\n"}} << QByteArrayList{"OH9SIM"};
    // The CR ends the word "de" but does not cancel it, so the first word of the next line is
    // still taken.
    QTest::addRow("a call on the next line after de") << Pieces{other("best 73 de\rDL1ABC\r")}
                                                      << QByteArrayList{"DL1ABC"};
    // The backspace removes the last byte of the unfinished word: PA3ZZX becomes PA3ZZ, and the
    // next Z makes it PA3ZZZ.
    QTest::addRow("a typing error taken back") << Pieces{other("de PA3ZZX\bZ k\r")} << QByteArrayList{"PA3ZZZ"};
    // The byte after 0x1E is dropped with it, so the A does not get into the call. The literal is
    // split because A is a hex digit and would otherwise be read as part of the escape.
    QTest::addRow("a status byte inside the call is no part of it")
        << Pieces{other("de PA3\x1e" "AZZZ k\r")} << QByteArrayList{"PA3ZZZ"};
    // QByteArrayLiteral keeps the NUL, which the helper above would cut at. The NUL, 0x11 and 0x13
    // all separate words here, so "de" and PA3ZZZ are found although no blank stands around them.
    QTest::addRow("a dropped LF and flow-control bytes end a word")
        << Pieces{{2, QByteArrayLiteral("de G4XYZ\r\0de\x11PA3ZZZ\x13k\r")}} << QByteArrayList{"G4XYZ", "PA3ZZZ"};
    // No blank or line end has come yet, and the next block could still add letters, so nothing
    // may be reported.
    QTest::addRow("a call not yet ended waits") << Pieces{other("CQ de PA3ZZZ")} << QByteArrayList{};
    // The overlong word uses up the "de". Neither its call-like beginning nor the proper call
    // behind it may be reported.
    QTest::addRow("a long word is no call")
        << Pieces{other("de PA3ZZZABCDEFGHIJKLMNOPQRSTUVWXYZ PA3ZZZ\r")} << QByteArrayList{};
    QTest::addRow("several in one block") << Pieces{other("G4XYZ de PA3ZZZ k\rPA3ZZZ de G4XYZ k\r")}
                                          << QByteArrayList{"PA3ZZZ", "G4XYZ"};
}

void TestCallSignSpotter::receivedLines()
{
    QFETCH(Pieces, pieces);
    QFETCH(QByteArrayList, calls);
    CallSignSpotter spotter;
    spotter.setOwnCall("PA0XYZ");
    QByteArrayList found;
    // One spotter takes all pieces in order, because half a word or a "de" must carry over from
    // one block to the next. The calls gather in one list, so the comparison covers their order
    // and any duplicates.
    for (const Piece& piece : pieces)
        spotter.feed(quint8(piece.first), piece.second, found);
    QCOMPARE(found, calls);
}

void TestCallSignSpotter::heardListOrderAndCounts()
{
    HeardList list;
    QSignalSpy changed(&list, &HeardList::changed);
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    list.note({"PA3ZZZ"}, t0);
    list.note({"G4XYZ", "DL1ABC"}, t0.addSecs(60));
    list.note({}, t0.addSecs(90));
    list.note({"PA3ZZZ", "PA3ZZZ"}, t0.addSecs(120));
    // Four notes but three signals: the empty list changes nothing and must not announce a change.
    QCOMPARE(changed.size(), 3);

    const QList<HeardList::Station>& s = list.stations();
    QCOMPARE(s.size(), 3);
    // Newest first: the one heard last leads, the others keep their order.
    QCOMPARE(s.at(0).call, QByteArray("PA3ZZZ"));
    // Both calls came in one note with the same time. The later one in the list goes in front, so
    // DL1ABC leads G4XYZ.
    QCOMPARE(s.at(1).call, QByteArray("DL1ABC"));
    QCOMPARE(s.at(2).call, QByteArray("G4XYZ"));
    // One from the first note and two from the last, as a call repeated within one note counts
    // each time.
    QCOMPARE(s.at(0).count, 3);
    QCOMPARE(s.at(0).firstHeard, t0);
    QCOMPARE(s.at(0).lastHeard, t0.addSecs(120));
    QCOMPARE(s.at(1).count, 1);
    QCOMPARE(s.at(1).firstHeard, s.at(1).lastHeard);
    // Kept in UTC whatever zone the moment came in.
    list.note({"G4XYZ"}, t0.addSecs(180).toTimeZone(QTimeZone("Europe/Berlin")));
    // The moment passed in reads 12:03 in Berlin, which is on summer time in May, and must come
    // back as 10:03 UTC.
    QCOMPARE(list.stations().at(0).lastHeard.timeSpec(), Qt::UTC);
    QCOMPARE(list.stations().at(0).lastHeard.time(), QTime(10, 3));
}

void TestCallSignSpotter::heardListHoldsTwoHundred()
{
    HeardList list;
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    // Gives a different call for each n used here: the digit is n % 10, the next-to-last letter
    // steps every 10 and the last every 260. So 0 gives G0AAA, 10 gives G0ABA and 200 gives G0AUA.
    auto call = [](int n) { return "G" + QByteArray::number(n % 10) + "A" + QByteArray(1, char('A' + n / 10 % 26)) +
                                   QByteArray(1, char('A' + n / 260)); };
    for (int n = 0; n < HeardList::Limit; ++n)
        list.note({call(n)}, t0.addSecs(n));
    QCOMPARE(list.stations().size(), 200);
    // The first one is heard again, so the second is now the one heard longest ago.
    list.note({call(0)}, t0.addSecs(500));
    // The list is full, so this new call pushes one out. Hearing call(0) again moved it to the
    // front, which leaves call(1) at the end to be dropped and call(2) as the new last.
    list.note({call(200)}, t0.addSecs(501));
    QCOMPARE(list.stations().size(), 200);
    QCOMPARE(list.stations().first().call, call(200));
    QCOMPARE(list.stations().at(1).call, call(0));
    QCOMPARE(list.stations().last().call, call(2));
    for (const HeardList::Station& s : list.stations())
        QVERIFY2(s.call != call(1), "the call heard longest ago is dropped");
}

QTEST_GUILESS_MAIN(TestCallSignSpotter)
#include "tst_callsignspotter.moc"

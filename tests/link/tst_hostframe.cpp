// SPDX-License-Identifier: GPL-3.0-or-later
// The host mode's frames on their own: the CRC, the exact bytes of a frame, and the decoder taking the
// line's bytes in any pieces, past garbage and broken frames.
#include "link/hostmode/hostcrc.h"
#include "link/hostmode/hostframe.h"

#include <QRandomGenerator>
#include <QTest>

using Kind = HostFrameDecoder::Event::Kind;

// Lets the type be a column of a test table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(HostDirection)
Q_DECLARE_METATYPE(HostFrame)

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Feeds one decoder throughout, so its state carries over from piece to piece. Whatever the sizes
// leave over goes in as the last piece: 10 bytes with sizes 3 and 4 are fed as 3, 4 and 3, and an
// empty list feeds everything at once. The sizes may not add up to more than the bytes, as
// sliced() would run past the end.
QList<HostFrameDecoder::Event> decodeInPieces(HostDirection from, const QByteArray& bytes, const QList<int>& sizes)
{
    HostFrameDecoder decoder(from);
    QList<HostFrameDecoder::Event> events;
    qsizetype at = 0;
    for (int size : sizes) {
        events += decoder.feed(QByteArrayView(bytes).sliced(at, size));
        at += size;
    }
    events += decoder.feed(QByteArrayView(bytes).sliced(at));
    return events;
}

} // namespace

// Checks hostFrameBytes() and HostFrameDecoder first against bytes written out by hand, then
// against each other. Fixed bytes catch an error that both sides share, which a round trip alone
// would let pass; the round trip covers the long and odd frames that nobody writes out.
class TestHostFrame : public QObject
{
    Q_OBJECT

private slots:
    void crcOfTheTestVector();

    void frameBytes_data();
    void frameBytes();

    void roundTrip_data();
    void roundTrip();

    void faultyLine_data();
    void faultyLine();
};

void TestHostFrame::crcOfTheTestVector()
{
    // The CRC covers the channel, the code, the length byte and the info, without the two AA of
    // the header. The length byte holds the length minus one: 01 for the two bytes 47 47.
    const QByteArray vector = hex("0401014747");
    QCOMPARE(HostCrc::of(vector), quint16(0x99D5));
    // Low byte first; the register over the bytes and their CRC ends on the residue of a whole block.
    QCOMPARE(HostCrc::update(HostCrc::Initial, vector + hex("D599")), HostCrc::GoodResidue);
    // D4 differs from D5 in a single bit, which must be enough to miss the residue.
    QVERIFY(HostCrc::update(HostCrc::Initial, vector + hex("D499")) != HostCrc::GoodResidue);
}

void TestHostFrame::frameBytes_data()
{
    QTest::addColumn<HostDirection>("direction");
    QTest::addColumn<HostFrame>("frame");
    QTest::addColumn<QByteArray>("bytes");

    // Reads as header AA AA, channel FF, code C1, length 00 for one byte, 47 for "G", then the
    // CRC. The next row has the code without its two top bits, which changes the CRC as well.
    QTest::addRow("the first poll: channel list, command, counter and force bits")
        << HostDirection::ToPtc << HostFrame{255, 0xC1, "G"} << hex("AAAAFFC10047F15F");
    QTest::addRow("a later poll") << HostDirection::ToPtc << HostFrame{255, 0x01, "G"} << hex("AAAAFF0100476B55");
    // After the header, each AA is followed by a 00, so that two AA in a row can mean nothing but
    // a new header.
    QTest::addRow("info whose CRC is AA AA: both CRC bytes stuffed")
        << HostDirection::ToPtc << HostFrame{4, 0x00, hex("C41A")} << hex("AAAA040001C41AAA00AA00");
    // The length byte counts the info before stuffing: 02 for three bytes, although six go over
    // the line.
    QTest::addRow("info of AA bytes only")
        << HostDirection::ToPtc << HostFrame{4, 0x00, hex("AAAAAA")} << hex("AAAA040002AA00AA00AA0027FA");
    // Frames from the PTC have a shape that depends on the code: this one carries neither length
    // nor info, the next row ends its info with a NUL, and the last one has a length byte. The
    // decoder therefore has to know the direction.
    QTest::addRow("the PTC's success: code and CRC")
        << HostDirection::FromPtc << HostFrame{4, 0, {}} << hex("AAAA04002768");
    QTest::addRow("the PTC's channel list: text and NUL")
        << HostDirection::FromPtc << HostFrame{255, 1, hex("05")} << hex("AAAAFF010500681D");
    QTest::addRow("the PTC's data: counted")
        << HostDirection::FromPtc << HostFrame{4, 7, "AB"} << hex("AAAA040701414232D1");
}

void TestHostFrame::frameBytes()
{
    QFETCH(HostDirection, direction);
    QFETCH(HostFrame, frame);
    QFETCH(QByteArray, bytes);
    // Compared as spaced hex so that a failure prints readable bytes.
    QCOMPARE(hostFrameBytes(frame, direction).toHex(' '), bytes.toHex(' '));

    const QList<HostFrameDecoder::Event> events = decodeInPieces(direction, bytes, {});
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().kind, Kind::Frame);
    QCOMPARE(events.first().frame, frame);
}

void TestHostFrame::roundTrip_data()
{
    QTest::addColumn<HostDirection>("direction");
    QTest::addColumn<QList<HostFrame>>("frames");

    // Fixed seeds give the same noise in every run, so a failure can be repeated.
    QRandomGenerator random(26);
    QByteArray noise(HostFrame::MaxInfo, Qt::Uninitialized);
    for (char& c : noise)
        c = char(random.bounded(256));
    // Info that ends at a NUL cannot hold one, so the random bytes do not fit that shape. This
    // text has full length and one AA in the middle to be stuffed.
    QByteArray text(HostFrame::MaxInfo, 'x');
    text[7] = char(0xAA);

    // Channel 170 is 0xAA itself, so the first byte after the header must not be taken for another
    // header byte.
    QTest::addRow("to the PTC: random, only AA, CRC of AA AA, one byte")
        << HostDirection::ToPtc
        << QList<HostFrame>{{4, 0x80, noise},
                            {4, 0x00, QByteArray(HostFrame::MaxInfo, char(0xAA))},
                            {4, 0x00, hex("C41A")},
                            {170, 0xC1, "G"}};
    QTest::addRow("from the PTC: every shape")
        << HostDirection::FromPtc
        << QList<HostFrame>{{4, 7, noise}, {0, 4, "fm DL1ABC to CQ ctl UI^"}, {0, 6, hex("AAAA")},
                            {4, 0, {}},    {255, 1, hex("0105FF")},           {4, 3, "CONNECTED to DL1ABC"},
                            {4, 1, text},  {254, 7, hex("A30304F4")}};
}

void TestHostFrame::roundTrip()
{
    QFETCH(HostDirection, direction);
    QFETCH(QList<HostFrame>, frames);
    // The frames stand back to back without a gap, so the decoder has to find each end by itself.
    QByteArray line;
    for (const HostFrame& frame : frames)
        line += hostFrameBytes(frame, direction);

    QList<int> oneByOne(line.size(), 1);
    QList<int> random;
    QRandomGenerator generator(4);
    for (qsizetype left = line.size(); left > 0;) {
        // Pieces of 1 to 39 bytes, as the upper bound of bounded() is left out, and the last one
        // cut to what remains.
        const int size = int(std::min<qsizetype>(left, generator.bounded(1, 40)));
        random.append(size);
        left -= size;
    }
    for (const QList<int>& pieces : {QList<int>{}, oneByOne, random}) {
        const QList<HostFrameDecoder::Event> events = decodeInPieces(direction, line, pieces);
        // Comparing the counts first also keeps the at() calls below within the list.
        QCOMPARE(events.size(), frames.size());
        for (qsizetype i = 0; i < frames.size(); ++i) {
            QCOMPARE(events.at(i).kind, Kind::Frame);
            QCOMPARE(events.at(i).frame, frames.at(i));
        }
    }
}

void TestHostFrame::faultyLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Kind>>("kinds");

    const QByteArray good = hostFrameBytes({4, 7, "AB"}, HostDirection::FromPtc);
    QByteArray flipped = good;
    // Byte 5 is the "A" in AA AA 04 07 01 41 42 32 D1. Header, code and length stay right, so the
    // CRC alone can show the damage.
    flipped[5] = 'C';
    const QByteArray request = hostRequestPacket();

    // Each AA in the garbage is followed by something other than AA, so no header begins, and
    // nothing is reported as damaged before the frame.
    QTest::addRow("garbage before a frame") << hex("00AA41AA00FF0D") + good << QList<Kind>{Kind::Frame};
    QTest::addRow("request packet") << request << QList<Kind>{Kind::Request};
    QTest::addRow("request packet then a frame") << request + good << QList<Kind>{Kind::Request, Kind::Frame};
    QTest::addRow("a flipped byte: damaged, and the next frame whole")
        << flipped + good << QList<Kind>{Kind::Damaged, Kind::Frame};
    QTest::addRow("AA and neither 00 nor AA inside a frame")
        << hex("AAAA0407AA41") + good << QList<Kind>{Kind::Damaged, Kind::Frame};
    // Five bytes are header, channel, code and length. The next AA AA starts afresh, and the piece
    // cut off is dropped without an event.
    QTest::addRow("a header cuts a frame short: only the new one counts")
        << good.left(5) + good << QList<Kind>{Kind::Frame};
    QTest::addRow("a code the PTC does not send") << hex("AAAA0409") + good << QList<Kind>{Kind::Damaged, Kind::Frame};
    // The text has no NUL within the allowed length. It must be reported once, and the rest of the
    // x bytes skipped until the next header.
    QTest::addRow("text longer than a frame holds")
        << hex("AAAA0401") + QByteArray(300, 'x') + good << QList<Kind>{Kind::Damaged, Kind::Frame};
    // The first AA of the next header arrives where the second CRC byte is due. As no 00 follows
    // it, the second AA still makes it a header.
    QTest::addRow("a lost CRC byte: the next header still starts a frame")
        << good.left(good.size() - 1) + good << QList<Kind>{Kind::Frame};
}

void TestHostFrame::faultyLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Kind>, kinds);
    // Each line is decoded whole and byte by byte, because the events may not depend on how the
    // bytes were cut.
    for (const QList<int>& pieces : {QList<int>{}, QList<int>(bytes.size(), 1)}) {
        const QList<HostFrameDecoder::Event> events = decodeInPieces(HostDirection::FromPtc, bytes, pieces);
        QList<Kind> got;
        for (const HostFrameDecoder::Event& event : events)
            got.append(event.kind);
        QCOMPARE(got, kinds);
        // Finding a frame again is not enough: it must be the intact one, not something pieced
        // together from the broken bytes.
        if (kinds.last() == Kind::Frame)
            QCOMPARE(events.last().frame, (HostFrame{4, 7, "AB"}));
    }
}

// No application object is made; encoder and decoder are called directly and need no event loop.
QTEST_APPLESS_MAIN(TestHostFrame)
#include "tst_hostframe.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/statustables.h"
#include "receive/streamdecoder.h"

#include <QTest>

#include <memory>

namespace {

// A pane made of bytes, with the channel digit of each character's colour beside it.
class FakePane final : public ReceiveSink
{
public:
    // Runs parallel to colours: append, delete and trim change both by the same number of bytes,
    // so text[i] was shown in the colour whose digit is colours[i].
    QByteArray text;
    QByteArray colours;
    // Takes the bytes that reached the log. Backspaces and trims leave it alone, so it can differ
    // from the pane text.
    QByteArray logged;
    // Keeps the order of the calls across the pane, log light and status line, which the separate
    // counters below cannot show.
    QByteArrayList events;
    QByteArray statusBytes;  // every status byte decoded, in order
    int trims = 0;
    int markResets = 0;
    // statusByteDecoded() dereferences this, so a test must set it before feeding a block that
    // holds a status marker.
    const StreamDecoder* decoder = nullptr; // whose status byte is noted
    bool logIsOpen = true;
    int portPaneResets = 0;
    int typed = 0;
    // The comparison in logPass() counts bytes in the log. A negative value switches the failure
    // off.
    int failLogAfter = -1; // the write after this many fails
    int logCalls = 0;

    // Turns a run's colour back into its channel by trying channels 1 to 4. '0' marks a colour
    // that belongs to none of them, which would show up as a mismatch in the expected digits.
    static char digit(const QColor& c)
    {
        for (quint8 ch = 1; ch <= 4; ++ch)
            if (StreamDecoder::channelColour(ch) == c)
                return char('0' + ch);
        return '0';
    }

    int paneLength() const override { return int(text.size()); }
    bool paneEndsWithLineBreak() const override
    {
        // The emptiness test has to come first, because back() may not be called on an empty
        // array. An empty pane counts as not ending in a break.
        return !text.isEmpty() && (text.back() == '\r' || text.back() == '\n');
    }
    void typedCharacter() override { ++typed; }
    void appendText(const QByteArray& run, const QColor& colour) override
    {
        // An empty run would add no text yet still leave an "append" event. QVERIFY marks the test
        // as failed and returns from this method alone; the decoder that called it keeps running.
        QVERIFY(!run.isEmpty());
        text += run;
        colours += QByteArray(run.size(), digit(colour));
        events << "append";
    }
    void deleteLastCharacter() override
    {
        // The decoder has to find out for itself that the pane is empty; a delete call on an empty
        // pane is a test failure, not a no-op.
        QVERIFY(!text.isEmpty());
        text.chop(1);
        colours.chop(1);
        events << "delete";
    }
    void trimOldestTenth() override
    {
        // Integer division: 25 or 27 characters lose 2, and fewer than 10 lose none, although the
        // trim is still counted.
        const int n = int(text.size()) / 10;
        text.remove(0, n);
        colours.remove(0, n);
        ++trims;
        events << "trim";
    }
    void resetScrollMark() override { ++markResets; }
    bool logOpen() const override { return logIsOpen; }
    bool logPass(const QByteArray& bytes) override
    {
        // Counted before the failure check, so a failed write shows up in logCalls too.
        ++logCalls;
        // A disk that fills takes what fits, then fails.
        if (failLogAfter >= 0 && logged.size() + bytes.size() > failLogAfter) {
            // With failLogAfter at 2 and an empty log, a write of 7 bytes keeps the first 2 and
            // reports failure.
            logged += bytes.left(qMax<qsizetype>(0, failLogAfter - logged.size()));
            return false;
        }
        logged += bytes;
        return true;
    }
    void diskLed(int state) override { events << "led" + QByteArray::number(state); }
    // The effects argument is ignored and the byte is read from the decoder, so the decoder must
    // have stored the new status byte before it makes this call.
    void statusByteDecoded(const StatusByteEffects&) override
    {
        statusBytes += char(decoder->statusByte().StatusByte);
        events << "status";
    }
    void resetPortPane() override { ++portPaneResets; }
    void showReceiveBufferLength(int length) override { events << "pane6:" + QByteArray::number(length); }
    void statusLine() override { events << "statusline"; }
};

// One call stands for one read from the line, that is, one pass of the decoder. A string literal
// passed here is converted up to its first NUL, so a block containing a NUL must be built with
// bytes().
void feed(StreamDecoder& decoder, const QByteArray& block)
{
    decoder.decode(block);
}

// Keeps the entries as separate passes instead of joining them, so that a CR, a status marker or a
// channel choice has to survive from one block to the next.
void feedAll(StreamDecoder& decoder, const QByteArrayList& blocks)
{
    for (const QByteArray& b : blocks)
        feed(decoder, b);
}

// Takes the length explicitly, because a QByteArray made from a plain C string would stop at a NUL
// byte.
QByteArray bytes(const char* s, qsizetype n)
{
    return QByteArray(s, n);
}

} // namespace

// Each test builds a FakePane and a StreamDecoder of its own on top of the shared pause, link
// status and settings, sets receive channel 2, and then compares what the pane collected. Unless a
// block switches channel, text therefore shows the colour digit 2.
class TestStreamDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row. settings() is shared
    // by the whole program and the pause and link status are changed by tests, so without a fresh
    // start one row's hold, call or limit would leak into the next. The wrap and buffer limits are
    // large enough that no test wraps or trims unless it lowers them.
    void init()
    {
        settings() = Settings{};
        Settings& s = settings();
        s.MaxLengthRecvBuffer = 32000;
        s.WrapLineLength = 70;
        s.MaxLineLength = 80;
        s.MessagesOnScreen = true;
        m_pause = std::make_unique<ReceivePause>();
        m_linkStatus = std::make_unique<LinkStatus>();
    }

    // The values of a row must follow the order of the columns. Pane and log are separate columns
    // because hidden channels and backspaces make them differ.
    void walksTheStream_data()
    {
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<int>("ptcType");
        QTest::addColumn<bool>("messagesOnScreen");
        QTest::addColumn<bool>("duplex");
        QTest::addColumn<QByteArray>("pane");
        QTest::addColumn<QByteArray>("colours");
        QTest::addColumn<QByteArray>("log");

        QTest::addRow("plain text") << QByteArrayList{"hello"} << 3 << true << false
                                    << QByteArray("hello") << QByteArray("22222") << QByteArray("hello");
        // The LF that follows a CR disappears from both pane and log, leaving the CR as the single
        // break.
        QTest::addRow("CR LF in one block is one break, CR logged")
            << QByteArrayList{"ab\r\ncd"} << 3 << true << false << QByteArray("ab\rcd")
            << QByteArray("22222") << QByteArray("ab\rcd");
        // Here the LF is the first byte of its block, so the decoder must still know that a CR
        // came last. Compare the row below where the LF follows text and is kept.
        QTest::addRow("CR LF split across blocks is one break, CR logged")
            << QByteArrayList{"ab\r", "\ncd"} << 3 << true << false << QByteArray("ab\rcd")
            << QByteArray("22222") << QByteArray("ab\rcd");
        QTest::addRow("CR LF split across blocks in 1-byte reads")
            << QByteArrayList{"a", "\r", "\n", "b", "\r", "\n"} << 3 << true << false << QByteArray("a\rb\r")
            << QByteArray("2222") << QByteArray("a\rb\r");
        QTest::addRow("LF first in a block after text is a break")
            << QByteArrayList{"ab", "\ncd"} << 3 << true << false << QByteArray("ab\ncd")
            << QByteArray("22222") << QByteArray("ab\ncd");
        QTest::addRow("lone LF is a break") << QByteArrayList{"a\nb"} << 3 << true << false
                                            << QByteArray("a\nb") << QByteArray("222") << QByteArray("a\nb");
        // 'A' is the status value, so it vanishes together with the marker. The literal is split
        // because a hex escape takes in every hex digit after it: "\x1EA" would be one oversized
        // escape.
        QTest::addRow("status byte never shown") << QByteArrayList{"ab\x1E" "Acd"} << 3 << true << false
                                                 << QByteArray("abcd") << QByteArray("2222") << QByteArray("abcd");
        QTest::addRow("marker last in block: next block's first byte is its value")
            << QByteArrayList{"ab\x1E", "Xcd"} << 3 << true << false << QByteArray("abcd")
            << QByteArray("2222") << QByteArray("abcd");
        // The value is 0x0D on purpose: after a marker it is a status byte and must not start a
        // new line.
        QTest::addRow("marker alone in a block")
            << QByteArrayList{"ab", "\x1E", "\x0D" "cd"} << 3 << true << false << QByteArray("abcd")
            << QByteArray("2222") << QByteArray("abcd");
        // The backspace works on the pane alone. The log keeps the 'c' and does not receive the
        // backspace byte itself.
        QTest::addRow("backspace deletes the last character")
            << QByteArrayList{"abc\x08" "d"} << 3 << true << false << QByteArray("abd") << QByteArray("222")
            << QByteArray("abcd");
        QTest::addRow("backspace in a later block")
            << QByteArrayList{"abc", "\x08\x08"} << 3 << true << false << QByteArray("a") << QByteArray("2")
            << QByteArray("abc");
        QTest::addRow("backspace after a line break deletes nothing")
            << QByteArrayList{"ab\r\x08" "c"} << 3 << true << false << QByteArray("ab\rc")
            << QByteArray("2222") << QByteArray("ab\rc");
        // The LF has been swallowed, so the pane ends in CR when the backspace arrives, and a line
        // break is never rubbed out.
        QTest::addRow("backspace after a line break in a later block")
            << QByteArrayList{"ab\r\n", "\x08"} << 3 << true << false << QByteArray("ab\r")
            << QByteArray("222") << QByteArray("ab\r");
        // FakePane fails the test if it is asked to delete from an empty pane, so this row also
        // checks that no such request is made.
        QTest::addRow("backspace on an empty pane") << QByteArrayList{"\x08", "\x08" "a"} << 3 << true << false
                                                    << QByteArray("a") << QByteArray("2") << QByteArray("a");
        // Bytes 0x01 to 0x04 choose the channel for the text after them and appear in neither pane
        // nor log.
        QTest::addRow("channel colours") << QByteArrayList{"\x01" "a\x02" "b\x03" "c\x04" "d"} << 3 << true << false
                                         << QByteArray("abcd") << QByteArray("1234") << QByteArray("abcd");
        QTest::addRow("channel carries over to the next block")
            << QByteArrayList{"a\x03", "b"} << 3 << true << false << QByteArray("ab") << QByteArray("23")
            << QByteArray("ab");
        // With type 1 the byte 0x04 is still removed but does not switch, so 'b' stays in channel
        // 3's colour.
        QTest::addRow("Z80 PTC: 0x04 dropped, channel kept")
            << QByteArrayList{"\x03" "a\x04" "b"} << 1 << true << false << QByteArray("ab") << QByteArray("33")
            << QByteArray("ab");
        // The CR inside the hidden text is hidden with it, so the pane shows "ok" without a break
        // in front while the log has the full line.
        QTest::addRow("channel 1 hidden but logged")
            << QByteArrayList{"\x01" "msg\r\x02" "ok"} << 3 << false << false << QByteArray("ok")
            << QByteArray("22") << QByteArray("msg\rok");
        QTest::addRow("channel 3 hidden with duplex, logged")
            << QByteArrayList{"\x03" "echo\x02" "ok"} << 3 << true << true << QByteArray("ok")
            << QByteArray("22") << QByteArray("echook");
        // The second byte is NUL, hence the explicit length: 'a', twelve control bytes and 'b'
        // make 14. Tab (0x09) is among the dropped ones.
        QTest::addRow("other control bytes dropped")
            << QByteArrayList{bytes("a\x00\x05\x06\x07\x09\x0B\x0C\x0E\x11\x13\x1D\x1F" "b", 14)} << 3 << true
            << false << QByteArray("ab") << QByteArray("22") << QByteArray("ab");
        // Where char is signed these bytes are negative, so a decoder comparing plain chars with
        // 0x20 would take them for control bytes and drop them.
        QTest::addRow("bytes above 0x7F are text") << QByteArrayList{"\xE9\xFF"} << 3 << true << false
                                                   << QByteArray("\xE9\xFF") << QByteArray("22")
                                                   << QByteArray("\xE9\xFF");
    }

    void walksTheStream()
    {
        QFETCH(QByteArrayList, blocks);
        QFETCH(int, ptcType);
        QFETCH(bool, messagesOnScreen);
        QFETCH(bool, duplex);
        QFETCH(QByteArray, pane);
        QFETCH(QByteArray, colours);
        QFETCH(QByteArray, log);
        m_linkStatus->setPtcType(quint8(ptcType));
        m_linkStatus->setDuplex(duplex);
        settings().MessagesOnScreen = messagesOnScreen;

        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        // Sink and decoder refer to each other: the decoder takes the sink in its constructor, so
        // the sink's pointer can be filled in only afterwards, but before the first block.
        sink.decoder = &decoder;
        feedAll(decoder, blocks);
        QCOMPARE(sink.text, pane);
        QCOMPARE(sink.colours, colours);
        QCOMPARE(sink.logged, log);
    }

    // The decoded column lists status bytes in order of arrival; an empty one means that no status
    // was reported.
    void statusMarker_data()
    {
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<bool>("scrollBack");
        QTest::addColumn<QByteArray>("decoded");

        QTest::addRow("one status byte") << QByteArrayList{"\x1E\x20"} << false << QByteArray("\x20");
        // The first marker is complete inside its block, the second waits for 0x27. The text in
        // between must not disturb either.
        QTest::addRow("marker last in block takes its value from the next block")
            << QByteArrayList{"\x1E\x23" "ab\x1E", "\x27"} << false << QByteArray("\x23\x27");
        QTest::addRow("marker alone waits for its value")
            << QByteArrayList{"\x1E"} << false << QByteArray();
        // The byte after a marker is its value whatever it is, so the last 0x1E is decoded as a
        // status and does not open another marker.
        QTest::addRow("marker and value in two blocks of one byte")
            << QByteArrayList{"\x1E", "\x20", "\x1E", "\x1E"} << false << QByteArray("\x20\x1E");
        QTest::addRow("reading back: no status decoded") << QByteArrayList{"\x1E\x20"} << true << QByteArray();
        // The 'a' is handled before the marker, and by then the hold no longer applies, so the
        // status in the same block is decoded.
        QTest::addRow("text before the marker ends reading back")
            << QByteArrayList{"a\x1E\x20"} << true << QByteArray("\x20");
    }

    void statusMarker()
    {
        QFETCH(QByteArrayList, blocks);
        QFETCH(bool, scrollBack);
        QFETCH(QByteArray, decoded);
        scrollBack ? m_pause->hold(ReceivePause::Reason::ScrollBack) : m_pause->release(ReceivePause::Reason::ScrollBack);
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feedAll(decoder, blocks);
        QCOMPARE(sink.statusBytes, decoded);
    }

    // One status byte has to reach two places: the decoder's own record, with its traffic text,
    // and the LinkStatus that was passed in, which changes mode and connection.
    void statusByteChangesTheLinkState()
    {
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "\x1E\x20");
        QCOMPARE(decoder.statusByte().StatusByte, quint8(0x20));
        QCOMPARE(m_linkStatus->modeStatus(), QByteArray("CONNECT"));
        QVERIFY(m_linkStatus->connected());
        QCOMPARE(decoder.statusByte().TrafficText, QByteArray("ERROR"));
    }

    void connectCall_data()
    {
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<QByteArray>("hisCall");

        QTest::addRow("six-character call") << QByteArrayList{"*** CONNECTED TO DL1ABC\r\n"} << QByteArray("DL1ABC");
        // The call is cut at eight characters, so the final 'F' is lost.
        QTest::addRow("nine characters cut to eight")
            << QByteArrayList{"CONNECTED TO DL1ABCDEF\r"} << QByteArray("DL1ABCDE");
        // No CR or LF follows the call here; the end of the block ends it as well.
        QTest::addRow("call at the very end of the block") << QByteArrayList{"CONNECTED TO PA3X"} << QByteArray("PA3X");
        // The first "TO" in the block counts, even inside a word. It stands at index 0, the call
        // is read from index 3, and eight characters from there give "ONTO CON".
        QTest::addRow("earlier TO inside a word wins")
            << QByteArrayList{"TORONTO CONNECTED TO VE3ABC\r"} << QByteArray("ONTO CON");
        // Status 0x77 clears the call, and nothing after it in the block brings it back. The next
        // two rows change that order.
        QTest::addRow("status after the message clears the call")
            << QByteArrayList{"CONNECTED TO DL1ABC\r\x1E\x77"} << QByteArray();
        QTest::addRow("status before the message")
            << QByteArrayList{"\x1E\x77" "CONNECTED TO DL1ABC\r"} << QByteArray("DL1ABC");
        // A single character after the status is enough to set the call again, because the message
        // earlier in the same block still counts.
        QTest::addRow("text after the clearing status takes the call again")
            << QByteArrayList{"CONNECTED TO DL1ABC\r\x1E\x77" "x"} << QByteArray("DL1ABC");
        // Neither block holds the whole message, so the call set before the test stays as it was.
        QTest::addRow("message split across blocks is not seen")
            << QByteArrayList{"CONNECTED ", "TO DL1ABC\r"} << QByteArray("OLD");
        QTest::addRow("hidden channel still counts")
            << QByteArrayList{"\x03" "CONNECTED TO G4XYZ\r"} << QByteArray("G4XYZ");
    }

    void connectCall()
    {
        QFETCH(QByteArrayList, blocks);
        QFETCH(QByteArray, hisCall);
        // A call set beforehand tells "left alone" (still OLD) from "cleared" (empty). Duplex is
        // switched on so that the channel 3 row really is hidden.
        m_linkStatus->callFromConnectMessage("OLD");
        m_linkStatus->setDuplex(true);
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feedAll(decoder, blocks);
        QCOMPARE(m_linkStatus->hisCall(), hisCall);
    }

    // Ordinary text must not reset the port pane. For the disconnect message the test asks for at
    // least one reset and leaves open how many there are.
    void disconResetsThePortPane()
    {
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "ab");
        QCOMPARE(sink.portPaneResets, 0);
        feed(decoder, "*** DISCONNECTED\r");
        QVERIFY(sink.portPaneResets >= 1);
    }

    // The rows run with a wrap length of 5 and a maximum of 8. In "abcd efg" the space is the
    // fifth character, so the break goes before it; in "0123456789" there is no space, and the
    // break comes before the ninth character, '8'.
    void wordWrap_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("txWrapped");
        QTest::addColumn<QByteArray>("pane");
        QTest::addColumn<QByteArray>("colours");

        // The byte that makes the line too long gets the break in front of it.
        QTest::addRow("break before the space that reaches the wrap length")
            << QByteArray("abcd efg") << false << QByteArray("abcd\r efg") << QByteArray("222222222");
        QTest::addRow("our own break already made") << QByteArray("abcd efg") << true << QByteArray("abcd efg")
                                                    << QByteArray("22222222");
        QTest::addRow("line without spaces breaks before the byte over the maximum")
            << QByteArray("0123456789") << false << QByteArray("01234567\r89") << QByteArray("22222222222");
        // The break is made before the channel switch is reached, so break and space both have
        // colour 2 and only the 'e' has colour 3.
        QTest::addRow("break in the colour before the byte")
            << QByteArray("\x02" "abcd \x03" "e") << false << QByteArray("abcd\r e") << QByteArray("2222223");
    }

    void wordWrap()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, txWrapped);
        QFETCH(QByteArray, pane);
        QFETCH(QByteArray, colours);
        settings().WrapLineLength = 5;
        settings().MaxLineLength = 8;
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        // Tells the decoder that the line has already been broken on the sending side, so the
        // space that would wrap passes without a second break.
        if (txWrapped)
            decoder.noteSentLineBroken();
        feed(decoder, block);
        QCOMPARE(sink.text, pane);
        QCOMPARE(sink.colours, colours);
        // The break is the pane's, not the station's: the log has the bytes as received.
        QCOMPARE(sink.logged, QByteArray(block).replace('\x02', "").replace('\x03', ""));
        // Both flags must be down after the block. A leftover one would suppress or add a break in
        // a later line.
        QVERIFY(!decoder.sentLineBroken());
        QVERIFY(!decoder.receiveWrapPending());
    }

    // Hidden text still counts towards the line length. The space in fifth place triggers the
    // break, and that break alone reaches the pane, in channel 1's colour.
    void wrapBreakShownEvenOnAHiddenChannel()
    {
        settings().WrapLineLength = 5;
        settings().MaxLineLength = 8;
        settings().MessagesOnScreen = false;
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "\x01" "abcd e");
        QCOMPARE(sink.text, QByteArray("\r"));
        QCOMPARE(sink.colours, QByteArray("1"));
    }

    // 25 characters exceed the limit of 20, but without a CR nothing is trimmed. At the CR the
    // pane holds 27, so a tenth, rounded down to 2, goes from the front: "01" is gone and the CR
    // is appended afterwards.
    void trimsAtTheNextCr()
    {
        settings().MaxLengthRecvBuffer = 20;
        m_pause->hold(ReceivePause::Reason::ScrollBack);
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "0123456789012345678901234");
        QCOMPARE(sink.trims, 0);
        QCOMPARE(sink.text.size(), 25);
        QCOMPARE(sink.markResets, 0);
        feed(decoder, "ab\r");
        QCOMPARE(sink.trims, 1);
        QCOMPARE(sink.text, QByteArray("23456789012345678901234ab\r"));
        // The trim shifts the text, so the scroll mark is reset with it, and the hold set at the
        // start must be gone as well.
        QCOMPARE(sink.markResets, 1);
        QVERIFY(!m_pause->holds(ReceivePause::Reason::ScrollBack));
    }

    // Both CRs arrive in one block. The first finds 25 characters and trims 2, leaving 23; with
    // the CR and "abc" that makes 27, and the second trims 2 more. FakePane trims what it has been
    // given, so text still waiting in the decoder must be appended before each trim, or too little
    // would be removed.
    void trimCountsTextNotYetHandedOver()
    {
        settings().MaxLengthRecvBuffer = 20;
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "0123456789012345678901234\r" "abc\r");
        // 25 characters before the first CR, 27 before the second: both are over the limit.
        QCOMPARE(sink.trims, 2);
        QCOMPARE(sink.text, QByteArray("456789012345678901234\rabc\r"));
    }

    // The limit itself is allowed: the first CR finds 5 characters, not more than 5. It is then
    // added, so the second CR finds 6 and trims. A tenth of 6 is 0, so here the count is the thing
    // to check, not the text.
    void noTrimAtTheLimitItself()
    {
        settings().MaxLengthRecvBuffer = 5;
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "abcde\r");
        QCOMPARE(sink.trims, 0);
        feed(decoder, "\r");
        QCOMPARE(sink.trims, 1);
    }

    void endOfPass()
    {
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "abc");
        // The log light goes on before the text is appended and off after the new length is shown,
        // with the status line last. The extra parentheses keep the commas in the braces from
        // splitting the macro's arguments.
        QCOMPARE(sink.events, (QByteArrayList{"led1", "append", "pane6:3", "led0", "statusline"}));
        // Three characters in the block give one call, not three.
        QCOMPARE(sink.typed, 1);
    }

    void nothingWhileTimersStopped()
    {
        m_pause->hold(ReceivePause::Reason::Timers);
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        // Holds one of each thing that could leave a trace: text, a status byte, a channel switch
        // and a connect message. The checks below look for each of them.
        const QByteArray block = "ab\x1E\x20\x03" "CONNECTED TO X\r";
        feed(decoder, block);
        QVERIFY(sink.events.isEmpty());
        QVERIFY(sink.logged.isEmpty());
        QCOMPARE(decoder.receiveChannel(), quint8(2));
        QCOMPARE(decoder.statusByte().StatusByte, quint8(0));
        QVERIFY(m_linkStatus->hisCall().isEmpty());
    }

    // An empty block must not even touch the light or the status line, unlike a block with text,
    // which ends its pass with both.
    void nothingWithoutABlock()
    {
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, QByteArray());
        QVERIFY(sink.events.isEmpty());
    }

    void eachBlockOnce()
    {
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        decoder.decode("abc");
        QCOMPARE(sink.text, QByteArray("abc"));
        // Nothing of a block stays behind for the next one.
        decoder.decode("xy");
        QCOMPARE(sink.text, QByteArray("abcxy"));
        QCOMPARE(sink.logged, QByteArray("abcxy"));
        QCOMPARE(sink.logCalls, 2); // one write a pass
    }

    // The log accepts 2 of the 7 bytes and reports failure, yet the pane must still receive the
    // whole line.
    void logWriteFailureKeepsDisplaying()
    {
        FakePane sink;
        sink.failLogAfter = 2;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "abcdef\r");
        QCOMPARE(sink.text, QByteArray("abcdef\r"));
        QCOMPARE(sink.logged, QByteArray("ab"));
        QCOMPARE(sink.logCalls, 1); // the pass's bytes go in one write
    }

    // With the log closed the light is never switched on, but the end of the pass still sends the
    // off state.
    void noLogWhenClosed()
    {
        FakePane sink;
        sink.logIsOpen = false;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "abc");
        QCOMPARE(sink.logCalls, 0);
        QVERIFY(!sink.events.contains("led1"));
        QVERIFY(sink.events.contains("led0"));
    }

    // Choosing the channel already in use does not end a run: "aabb" goes out as one append, then
    // "cc", then "dd", which makes three.
    void runsSplitAtColourChanges()
    {
        FakePane sink;
        StreamDecoder decoder(sink, *m_pause, *m_linkStatus, settings());
        decoder.setReceiveChannel(2);
        sink.decoder = &decoder;
        feed(decoder, "\x02" "aa\x02" "bb\x03" "cc\x02" "dd");
        QCOMPARE(sink.events.count("append"), 3);
        QCOMPARE(sink.colours, QByteArray("22223322"));
    }

private:
    // Held by pointer so that init() can replace both objects. Decoders are built on references to
    // them, which stays valid because each decoder is local to its test and is gone before the
    // next init().
    std::unique_ptr<ReceivePause> m_pause;
    std::unique_ptr<LinkStatus> m_linkStatus;
};

// Runs without a GUI application. QColor is a plain value type and works without one.
QTEST_GUILESS_MAIN(TestStreamDecoder)
#include "tst_streamdecoder.moc"

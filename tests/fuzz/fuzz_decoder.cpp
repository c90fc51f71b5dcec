// SPDX-License-Identifier: GPL-3.0-or-later
// The receive decoder on arbitrary byte streams cut into arbitrary blocks, with the pane, the log
// and the settings that steer it taken from the input as well.
//
// Input: a flags byte, MaxLengthRecvBuffer, WrapLineLength, MaxLineLength, the first channel, the
// number of cuts, then per cut its block length (and, with changing settings, a settings byte),
// then the stream; what follows the last cut is the last block.
#include "fuzzsupport.h"

#include "app/colours.h"
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/streamdecoder.h"

#include <QList>

namespace {

constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char Backspace = 0x08;
constexpr char StatusMarker = 0x1E;

// The pane as the decoder sees it, with the rules a real pane relies on checked at every call.
class ModelPane final : public ReceiveSink
{
public:
    QByteArray text;
    QByteArray logged;
    int trims = 0;
    bool inPass = false;
    bool loggedThisPass = false;
    QByteArray failLogAt; // per pass's write: fail when the byte at that index is odd
    qsizetype logCalls = 0;
    bool logIsOpen = false;

    int paneLength() const override { return int(text.size()); }
    bool paneEndsWithLineBreak() const override
    {
        return !text.isEmpty() && (text.back() == CR || text.back() == LF);
    }
    void typedCharacter() override { FUZZ_CHECK(inPass); }
    void appendText(const QByteArray& run, const QColor& colour) override
    {
        FUZZ_CHECK(inPass);
        FUZZ_CHECK(!run.isEmpty());
        for (const char c : run)
            FUZZ_CHECK(c == CR || c == LF || static_cast<unsigned char>(c) >= 0x20);
        FUZZ_CHECK(colour == Colours::Black || colour == Colours::Blue || colour == Colours::Green
                   || colour == Colours::Red || colour == Colours::Fuchsia);
        text += run;
    }
    void deleteLastCharacter() override
    {
        FUZZ_CHECK(inPass);
        // The decoder never eats into an earlier line or past the start.
        FUZZ_CHECK(!text.isEmpty());
        FUZZ_CHECK(!paneEndsWithLineBreak());
        text.chop(1);
    }
    void trimOldestTenth() override
    {
        FUZZ_CHECK(inPass);
        // The pending run is handed over before a trim, so the pane itself is over the limit.
        FUZZ_CHECK(text.size() > settings().MaxLengthRecvBuffer);
        text.remove(0, text.size() / 10);
        ++trims;
    }
    void resetScrollMark() override { FUZZ_CHECK(inPass); }
    bool logOpen() const override { return logIsOpen; }
    bool logPass(const QByteArray& bytes) override
    {
        // Once a pass, with what the pass logged.
        FUZZ_CHECK(inPass);
        FUZZ_CHECK(!bytes.isEmpty());
        FUZZ_CHECK(logIsOpen);
        FUZZ_CHECK(!loggedThisPass);
        loggedThisPass = true;
        const qsizetype n = logCalls++;
        if (n < failLogAt.size() && (failLogAt.at(n) & 1)) {
            logIsOpen = false; // the real pane closes the log
            return false;
        }
        logged += bytes;
        return true;
    }
    void diskLed(int state) override { FUZZ_CHECK(state == 0 || state == 1); }
    void statusByteDecoded(const StatusByteEffects&) override { FUZZ_CHECK(inPass); }
    void resetPortPane() override { FUZZ_CHECK(inPass); }
    void beginPass() override
    {
        FUZZ_CHECK(!inPass);
        inPass = true;
        loggedThisPass = false;
    }
    void endPass() override
    {
        FUZZ_CHECK(inPass);
        inPass = false;
    }
    void showReceiveBufferLength(int length) override
    {
        FUZZ_CHECK(!inPass);
        FUZZ_CHECK(length == paneLength());
    }
    void statusLine() override { FUZZ_CHECK(!inPass); }
};

struct Setup
{
    bool changingSettings = false;
    bool messagesOnScreen = false;
    bool duplex = false;
    bool logOpen = false;
    quint8 ptcType = 0;
    qint32 maxLength = 0;
    quint8 wrap = 0;
    quint8 maxLine = 0;
    quint8 channel = 0;
};

void applySetup(const Setup& s)
{
    ResetGlobalState();
    Settings& st = settings();
    st.MessagesOnScreen = s.messagesOnScreen;
    st.MaxLengthRecvBuffer = s.maxLength;
    st.WrapLineLength = s.wrap;
    st.MaxLineLength = s.maxLine;
}

// A decoder as the window builds it, started on the setup's channel for the setup's PTC.
struct DecoderUnderTest
{
    DecoderUnderTest(ModelPane& sink, const Setup& s) : decoder(sink, pause, linkStatus, settings())
    {
        sink.logIsOpen = s.logOpen;
        linkStatus.setDuplex(s.duplex);
        linkStatus.setPtcType(s.ptcType);
        decoder.setReceiveChannel(s.channel);
    }
    ReceivePause pause;
    LinkStatus linkStatus;
    StreamDecoder decoder;
};

// Indexes of the bytes the decoder takes as status bytes when it sees the block whole.
QList<bool> statusBytePositions(const QByteArray& block)
{
    QList<bool> status(block.size(), false);
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (block.at(i) == StatusMarker) {
            if (i + 1 < block.size())
                status[i + 1] = true;
            ++i;
        }
    }
    return status;
}

void feed(StreamDecoder& decoder, const ReceivePause& pause, ModelPane& pane, const QByteArray& block)
{
    const qsizetype before = pane.text.size();
    const int trimsBefore = pane.trims;
    const qint32 limit = settings().MaxLengthRecvBuffer;
    const bool stopped = pause.holds(ReceivePause::Reason::Timers);

    decoder.decode(block);

    if (stopped || block.isEmpty()) {
        FUZZ_CHECK(pane.text.size() == before);
        return;
    }
    // Every byte adds at most itself and one wrap break.
    FUZZ_CHECK(pane.text.size() <= before + 2 * block.size());

    // A pane over its limit is cut at the first received line end, unless a backspace came first.
    if (before > limit) {
        const QList<bool> status = statusBytePositions(block);
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (status.at(i))
                continue;
            if (block.at(i) == Backspace)
                break;
            if (block.at(i) == CR) {
                FUZZ_CHECK(pane.trims > trimsBefore);
                break;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A block count is 16 bits; the fuzzer's inputs are far shorter.
    if (size > 60000)
        return 0;
    FuzzInput in(data, size);
    Setup s;
    const std::uint8_t flags = in.byte();
    s.changingSettings = flags & 0x01;
    s.messagesOnScreen = flags & 0x02;
    s.duplex = flags & 0x04;
    s.logOpen = flags & 0x08;
    s.ptcType = quint8((flags >> 4) % 6);
    s.maxLength = qint32(static_cast<std::int8_t>(in.byte())) * 16;
    s.wrap = in.byte();
    s.maxLine = in.byte();
    s.channel = in.byte() % 6;

    struct Cut
    {
        qsizetype length;
        std::uint8_t settingsByte;
    };
    QList<Cut> cuts;
    const int cutCount = in.byte() % 32;
    for (int i = 0; i < cutCount; ++i) {
        Cut c{in.byte(), 0};
        if (s.changingSettings)
            c.settingsByte = in.byte();
        cuts.append(c);
    }
    const QByteArray logFailures = s.changingSettings ? in.chunk() : QByteArray();
    const QByteArray stream = in.rest();

    QByteArrayList blocks;
    QList<std::uint8_t> settingsBytes;
    qsizetype pos = 0;
    for (const Cut& c : cuts) {
        blocks.append(stream.mid(pos, c.length));
        settingsBytes.append(c.settingsByte);
        pos = qMin(stream.size(), pos + c.length);
    }
    blocks.append(stream.mid(pos));
    settingsBytes.append(0);

    applySetup(s);
    ModelPane pane;
    pane.failLogAt = logFailures;
    {
        DecoderUnderTest tested(pane, s);
        StreamDecoder& decoder = tested.decoder;
        for (qsizetype b = 0; b < blocks.size(); ++b) {
            if (s.changingSettings) {
                // The operator's switches and the menu may change between two reads.
                const std::uint8_t x = settingsBytes.at(b);
                Settings& st = settings();
                if (x & 0x01)
                    st.MessagesOnScreen = !st.MessagesOnScreen;
                if (x & 0x02)
                    tested.linkStatus.setDuplex(!tested.linkStatus.duplex());
                if (x & 0x04)
                    pane.logIsOpen = !pane.logIsOpen;
                if (x & 0x08)
                    st.MaxLengthRecvBuffer = qint32(x) * 8 - 1000;
                if (x & 0x10)
                    st.WrapLineLength = x, st.MaxLineLength = quint8(x * 3);
                if ((x & 0xE0) == 0xE0)
                    tested.pause.hold(ReceivePause::Reason::Timers);
                else
                    tested.pause.release(ReceivePause::Reason::Timers);
                if (x & 0x20)
                    tested.pause.hold(ReceivePause::Reason::ScrollBack);
            }
            feed(decoder, tested.pause, pane, blocks.at(b));
        }
    }
    if (s.changingSettings)
        return 0;

    // With fixed settings the cuts change nothing, except where the PTC's own rules depend on the
    // block: a CR LF pair cut in two is two line breaks, and a status marker that ends a block
    // leaves the next block's first byte as text.
    QList<bool> statusPos = statusBytePositions(stream);
    qsizetype at = 0;
    for (qsizetype b = 0; b + 1 < blocks.size(); ++b) {
        const qsizetype blockStart = at;
        at += blocks.at(b).size();
        if (blocks.at(b).isEmpty() || at >= stream.size())
            continue;
        if (stream.at(at - 1) == CR && stream.at(at) == LF)
            return 0;
        const QList<bool> inBlock = statusBytePositions(blocks.at(b));
        for (qsizetype i = 0; i < blocks.at(b).size(); ++i) {
            if (inBlock.at(i) != statusPos.at(blockStart + i))
                return 0;
        }
        if (blocks.at(b).back() == StatusMarker && !inBlock.back())
            return 0;
    }

    const QByteArray cutText = pane.text;
    const QByteArray cutLog = pane.logged;
    applySetup(s);
    ModelPane whole;
    {
        DecoderUnderTest tested(whole, s);
        feed(tested.decoder, tested.pause, whole, stream);
    }
    FUZZ_CHECK(whole.text == cutText);
    FUZZ_CHECK(whole.logged == cutLog);
    return 0;
}

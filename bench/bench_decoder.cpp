// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the receive path behind the serial read: a PTC stream in 2048-byte blocks through
// StreamDecoder into a receive pane, with the pane repainted whenever ~16 ms of work have passed
// (as the event loop would between bursts). Prints bytes/s for the real pane and for the
// alternatives it was chosen over. BENCH_QUICK=1 runs only the real pane and the decoder alone;
// BENCH_NOPAINT=1 leaves out the event-loop turns (layout and paint then never catch up). Both the
// real pane and the decoder alone are measured again with the heard list reading the text.
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/heardlist.h"
#include "receive/heardstations.h"
#include "receive/receivelogwriter.h"
#include "receive/receivepane.h"
#include "receive/statustables.h"
#include "receive/streamdecoder.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdio>
#include <memory>

namespace {

// Compares receive widgets by sending the same generated PTC stream through a StreamDecoder into
// different sinks. The decoder does the parsing and calls the sink for each pane operation:
// ReceivePane is the real one, DocumentSink does the work on a Qt text widget, and NullSink only
// counts characters, which leaves the decoder's own cost. run() makes a new decoder for each
// measurement, while the pause, the link status and the global settings are shared, so main()
// fills in the settings first. Slow variants get only the beginning of the stream, and bytes per
// second keeps the figures comparable.
QByteArray makeStream(qsizetype size)
{
    static const char* const words[] = {"the", "station", "is", "running", "100", "watts", "into", "a",
        "dipole", "at", "15", "metres", "name", "here", "is", "Jan", "and", "QTH", "near", "Utrecht",
        "tnx", "for", "the", "report", "pse", "kn", "RST", "599", "weather", "cloudy", "73", "de"};
    // The fixed seed makes the same bytes each time, so figures from separate runs can be
    // compared.
    QRandomGenerator rng(4711);
    QByteArray s;
    // Only whole lines are written, so the result can run past size by somewhat less than 100
    // bytes; the 256 spare bytes avoid a reallocation for that.
    s.reserve(size + 256);
    qsizetype nextStatus = 300;
    char channel = 2;
    while (s.size() < size) {
        // Our own echo comes on channel 3, the other station on 2, PTC messages now and then on 1.
        const int pick = rng.bounded(10);
        const char wanted = pick < 6 ? 2 : pick < 9 ? 3 : 1;
        // The channel byte goes out only on a change, so consecutive lines on one channel follow
        // each other without it.
        if (wanted != channel) {
            channel = wanted;
            s.append(channel);
        }
        const int lineLength = 40 + rng.bounded(36);
        qsizetype lineStart = s.size();
        while (s.size() - lineStart < lineLength) {
            s.append(words[rng.bounded(int(std::size(words)))]);
            // After about one word in forty comes a stray letter and the ASCII backspace that
            // takes it back.
            if (rng.bounded(40) == 0) {
                s.append('x');
                s.append(char(0x08));
            }
            s.append(' ');
        }
        s.append("\r\n");
        // The pair is due 200 to 399 bytes after the last one but waits for a line end: with 1000
        // bytes written and a draw of 150 it is due at 1350, and follows the first line that ends
        // there or later.
        if (s.size() >= nextStatus) {
            s.append(char(0x1E));
            s.append(char(rng.bounded(2) ? 0x23 : 0x22));
            nextStatus = s.size() + 200 + rng.bounded(200);
        }
    }
    return s;
}

// The same pane operations as ReceivePane, on any widget that has a QTextDocument.
template <typename Edit>
class DocumentSink final : public ReceiveSink
{
public:
    explicit DocumentSink(Edit& edit, bool perCharacter) : m_edit(edit), m_perCharacter(perCharacter) {}
    // QTextDocument counts its closing paragraph separator too, so an empty document has a count
    // of 1 and "ab" one of 3.
    int paneLength() const override { return m_edit.document()->characterCount() - 1; }
    bool paneEndsWithLineBreak() const override
    {
        const int n = paneLength();
        // The document stores a line break as a paragraph separator, so a comparison with '\n'
        // would never match.
        return n > 0 && m_edit.document()->characterAt(n - 1) == QChar::ParagraphSeparator;
    }
    void typedCharacter() override {}
    void appendText(const QByteArray& run, const QColor& colour) override
    {
        QTextCharFormat f;
        f.setForeground(colour);
        QTextCursor c(m_edit.document());
        c.movePosition(QTextCursor::End);
        // Moving the widget's cursor and scrolling after each character is the cost this variant
        // is there to show; the other way inserts the whole run at once and leaves the scrolling
        // to endPass().
        if (m_perCharacter) {
            for (char b : run) {
                c.insertText(QString(QLatin1Char(b == '\r' ? '\n' : b)), f);
                m_edit.setTextCursor(c);
                m_edit.ensureCursorVisible();
            }
            return;
        }
        // Latin-1 gives one character for each byte, and a '\n' becomes a new paragraph on
        // insertion.
        QString t = QString::fromLatin1(run);
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        c.insertText(t, f);
    }
    void deleteLastCharacter() override
    {
        QTextCursor c(m_edit.document());
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
    void trimOldestTenth() override
    {
        QTextCursor c(m_edit.document());
        // A new cursor stands at 0, so keeping the anchor there selects the oldest text: 6550
        // characters of 65500.
        c.setPosition(paneLength() / 10, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    void resetScrollMark() override {}
    bool logPass(const QByteArray&) override { return true; }
    bool logOpen() const override { return false; }
    void diskLed(int) override {}
    void statusByteDecoded(const StatusByteEffects&) override {}
    void resetPortPane() override {}
    void endPass() override
    {
        QTextCursor c = m_edit.textCursor();
        c.movePosition(QTextCursor::End);
        m_edit.setTextCursor(c);
        m_edit.ensureCursorVisible();
    }
    void showReceiveBufferLength(int) override {}
    void statusLine() override {}

private:
    // Not owned: the widget has to outlive the sink, so main() declares it first.
    Edit& m_edit;
    bool m_perCharacter;
};

// The decoder alone, for the share of the pane in the figures above.
class NullSink final : public ReceiveSink
{
public:
    int paneLength() const override { return m_length; }
    // The text isn't kept, so the answer is no after a line end as well.
    bool paneEndsWithLineBreak() const override { return false; }
    void typedCharacter() override {}
    // The length is kept up so that paneLength() still answers with a real figure, which the trim
    // below reduces by a tenth.
    void appendText(const QByteArray& run, const QColor&) override { m_length += int(run.size()); }
    void deleteLastCharacter() override { --m_length; }
    void trimOldestTenth() override { m_length -= m_length / 10; }
    void resetScrollMark() override {}
    bool logPass(const QByteArray&) override { return true; }
    bool logOpen() const override { return false; }
    void diskLed(int) override {}
    void statusByteDecoded(const StatusByteEffects&) override {}
    void resetPortPane() override {}
    void showReceiveBufferLength(int) override {}
    void statusLine() override {}

private:
    int m_length = 0;
};

// What the window hands the decoder and the pane; each run starts on a fresh decoder, unpaused.
struct Owners
{
    ReceivePause pause;
    LinkStatus linkStatus;
    // Never started, so the panes that get it write no log.
    ReceiveLogWriter noLog;
};

double run(Owners& owners, const char* name, ReceiveSink& sink, QWidget& widget, const QByteArray& stream,
           ReceivedTextTap* tap = nullptr)
{
    // The pause is shared by all the runs, so a reason still held from the last one would carry
    // over into this figure.
    owners.pause.release(ReceivePause::Reason::ScrollBack);
    owners.pause.release(ReceivePause::Reason::Timers);
    StreamDecoder decoder(sink, owners.pause, owners.linkStatus, settings());
    decoder.setReceivedTextTap(tap);
    widget.resize(800, 500);
    widget.show();
    // The first show and layout are dealt with here, before the clock starts.
    QCoreApplication::processEvents();
    QElapsedTimer total, sincePaint;
    total.start();
    sincePaint.start();
    int paints = 0;
    // Blocks are cut without regard to content, so a status pair can be split over two decode()
    // calls; mid() shortens the last block.
    for (qsizetype pos = 0; pos < stream.size(); pos += 2048) {
        decoder.decode(stream.mid(pos, 2048));
        if (sincePaint.elapsed() >= 16 && !qEnvironmentVariableIsSet("BENCH_NOPAINT")) {
            QCoreApplication::processEvents();
            ++paints;
            // Restarted after the events, so the 16 ms count decoding and not the painting itself;
            // the total includes both.
            sincePaint.restart();
        }
    }
    // Painting still owed is done inside the measured time, though it isn't counted among the
    // repaints.
    widget.repaint();
    const double seconds = total.nsecsElapsed() / 1e9;
    const double rate = stream.size() / seconds;
    std::printf("%-44s %10.0f bytes/s  (%lld bytes in %.2f s, %d repaints)\n", name, rate,
                static_cast<long long>(stream.size()), seconds, paints);
    std::fflush(stdout);
    widget.hide();
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    Owners owners;
    Settings& s = settings();
    s.MaxLengthRecvBuffer = 65500;
    s.WrapLineLength = 70;
    s.MaxLineLength = 80;
    s.MessagesOnScreen = true;

    const QByteArray stream = makeStream(16 * 1024 * 1024);
    const bool quick = qEnvironmentVariableIsSet("BENCH_QUICK");

    {
        // Each variant has its own block, so its widget is gone before the next one is measured.
        TVkRichEdit pane;
        ReceivePane sink(pane, owners.pause, owners.noLog, settings());
        run(owners, "TVkRichEdit (its own text and rows), runs", sink, pane, stream);
    }
    {
        NullSink sink;
        // run() needs a widget to show and repaint; an empty one adds next to nothing.
        QWidget none;
        run(owners, "decoder alone (no pane)", sink, none, stream);
    }
    // The heard list reading the received text, against the two figures above.
    {
        HeardList list;
        HeardStations heard(list);
        NullSink sink;
        QWidget none;
        run(owners, "decoder alone, heard list on", sink, none, stream, &heard);
    }
    {
        // A new list, so that this run too starts with no stations heard.
        HeardList list;
        HeardStations heard(list);
        TVkRichEdit pane;
        ReceivePane sink(pane, owners.pause, owners.noLog, settings());
        run(owners, "TVkRichEdit, runs, heard list on", sink, pane, stream, &heard);
    }
    if (quick)
        return 0;
    {
        // Declared first and so destroyed last: the folder is removed only after the log has been
        // stopped.
        QTemporaryDir dir;
        ReceiveLogWriter log;
        auto file = std::make_unique<QFile>(dir.filePath(QStringLiteral("Varnek.log")));
        file->open(QIODevice::WriteOnly);
        log.start(std::move(file));
        TVkRichEdit pane;
        ReceivePane sink(pane, owners.pause, log, settings());
        run(owners, "TVkRichEdit, runs, receive log open", sink, pane, stream.left(4 * 1024 * 1024));
        log.stop();
    }
    {
        QPlainTextEdit edit;
        // With undo on, the document would record each insertion and keep the trimmed text as
        // well.
        edit.setUndoRedoEnabled(false);
        DocumentSink<QPlainTextEdit> sink(edit, false);
        run(owners, "QPlainTextEdit, runs", sink, edit, stream);
    }
    {
        QTextEdit edit;
        edit.setUndoRedoEnabled(false);
        DocumentSink<QTextEdit> sink(edit, false);
        run(owners, "QTextEdit, runs", sink, edit, stream.left(4 * 1024 * 1024));
    }
    {
        QTextEdit edit;
        edit.setUndoRedoEnabled(false);
        DocumentSink<QTextEdit> sink(edit, true);
        run(owners, "QTextEdit, one character at a time", sink, edit, stream.left(256 * 1024));
    }
    return 0;
}

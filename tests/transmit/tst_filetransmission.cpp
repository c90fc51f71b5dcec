// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a file on the terminal's owners: the bytes of each line, the echo, the end steps, the
// PTC holding the file back with XOFF, the Esc abort and a second file started inside the first.
#include "app/settings.h"
#include "files/splashform.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "splashcatcher.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "everypass.h"
#include "owners.h"
#include "receive/statusmodel.h"
#include "transmit/transmitpath.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

#include <unistd.h>

using namespace TestSupport;

namespace {

const QByteArray EscClr = QByteArrayLiteral("\x1b"
                                            "CLR\r");

QByteArray numberedLines(const char* prefix, int count, const QByteArray& end = "\r\n")
{
    QByteArray file;
    for (int i = 1; i <= count; ++i)
        file += prefix + QByteArray::number(i).rightJustified(3, '0') + end;
    return file;
}

// The lines as they go to the PTC: each ends in CR.
QByteArray onTheLine(const QByteArray& fileWithCrLf)
{
    QByteArray sent = fileWithCrLf;
    return sent.replace("\r\n", "\r");
}

struct Fixture
{
    Owners owners;
    Owners& w = owners;

    Fixture()
    {
        owners.takeSent();
        owners.beeps().reset();
        OperatorDialogs::takeAsked();
    }

    void connect()
    {
        owners.receive(QByteArrayLiteral("\x1e\x20"));
        QVERIFY(owners.linkStatus().connected());
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        owners.station().writeFile(name, bytes);
        return owners.station().file(name);
    }
    QByteArray send(const QByteArray& bytes)
    {
        w.transmit().SendFile(write(QStringLiteral("file.txt"), bytes));
        w.showFrameNow();
        return owners.takeSent();
    }
    QString pane() const { return (&w.transmitPane())->toPlainText(); }
};

} // namespace

class TestFileTransmission : public QObject
{
    Q_OBJECT

private slots:
    void linesAsRead_data();
    void linesAsRead();
    void emptyFileStillShowsTheReadingText();
    void emptyCqTextStillEndsWithItsEndByte();
    void notConnectedTheLinesAreSentButNotShown();
    void maildropCheckEchoesAndEndsWithEsc();
    void cqTextEchoesAndEndsWithItsEndByte();
    void missingFileDoesNothing();
    void unreadableFileIsReportedAndNothingSent();
    void folderIsRefusedWithAWarning();
    void xoffHoldsTheLinesBackWhileReceivingGoesOn();
    void longLineGoesOutInPiecesUnderXoff();
    void textReadDuringAPauseIsShownWhenItEnds();
    void escAbortsAfterTheCurrentLine_data();
    void escAbortsAfterTheCurrentLine();
    void escEndsATransmissionThePtcHoldsBack();
    void longFileEmptiesThePaneAtItsLimit();
    void longFileKeepsWhatTheOperatorHasNotSent();
    void typingDuringALongFileKeepsNoEchoAtTheLimit();
    void progressShowsTheLastLineOfABurst();
    void secondFileRunsToItsEndInsideTheFirst();
    void progressShowsInTheTransmitBar();
    void portNotTakingDataStopsTheFileAndSaysSo();
};

void TestFileTransmission::linesAsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("echo");

    QTest::addRow("CR LF lines") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\rtwo\r")
                                 << QStringLiteral("one\ntwo\n");
    QTest::addRow("CR lines") << QByteArray("one\rtwo\r") << QByteArray("one\rtwo\r") << QStringLiteral("one\ntwo\n");
    QTest::addRow("last line without an end")
        << QByteArray("one\r\ntwo") << QByteArray("one\rtwo\r") << QStringLiteral("one\ntwo\n");
    QTest::addRow("0x1A in line 3 ends the file") << QByteArray("l1\r\nl2\r\nl3a\x1al3b\r\nl4\r\n")
                                                  << QByteArray("l1\rl2\rl3a\r") << QStringLiteral("l1\nl2\nl3a\n");
    QTest::addRow("LF ends a line as CR and CR LF do")
        << QByteArray("a\nb\r\nc\rd\n") << QByteArray("a\rb\rc\rd\r") << QStringLiteral("a\nb\nc\nd\n");
    QTest::addRow("a file made on Linux") << QByteArray("line one\nline two\n\nend\n")
                                          << QByteArray("line one\rline two\r\rend\r")
                                          << QStringLiteral("line one\nline two\n\nend\n");
    QTest::addRow("empty lines are sent as CR")
        << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\r\rb\r") << QStringLiteral("a\n\nb\n");
}

void TestFileTransmission::linesAsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sent);
    QFETCH(QString, echo);

    Fixture f;
    f.connect();
    f.owners.takeSent();
    QCOMPARE(f.send(file), sent);
    QCOMPARE(f.pane(), echo);
    QVERIFY(!f.w.transmit().FileSendAborted());
    // Idle again: the 1 ms poll stops once the transmission is over and nothing waits.
    QTRY_VERIFY(!(&f.w.link())->PollActive());
}

void TestFileTransmission::emptyFileStillShowsTheReadingText()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    QCOMPARE(f.send(QByteArray()), QByteArray());
    QCOMPARE(f.owners.status().text(StatusModel::Pane5), QString::fromLatin1(settings().FileReadingText));
    QCOMPARE(f.pane(), QString());
}

void TestFileTransmission::emptyCqTextStillEndsWithItsEndByte()
{
    Fixture f;
    f.w.transmit().beginCqCall();
    QCOMPARE(f.send(QByteArray()), QByteArray("\x04"));
    QVERIFY(!f.w.transmit().cqSending());
}

void TestFileTransmission::notConnectedTheLinesAreSentButNotShown()
{
    Fixture f;
    QCOMPARE(f.send("one\r\ntwo\r\n"), QByteArray("one\rtwo\r"));
    QCOMPARE(f.pane(), QString());
}

void TestFileTransmission::maildropCheckEchoesAndEndsWithEsc()
{
    Fixture f;
    (&f.w.maildropCheck())->setChecked(true);
    QVERIFY(f.w.transmit().FileTransmitAllowed());
    QCOMPARE(f.send("one\r\ntwo\r\n"), QByteArray("one\rtwo\r\x1b"));
    QCOMPARE(f.pane(), QStringLiteral("one\ntwo\n"));
}

void TestFileTransmission::cqTextEchoesAndEndsWithItsEndByte()
{
    Fixture f;
    f.w.transmit().beginCqCall();
    QCOMPARE(f.send("CQ CQ\r\npse k\r\n"), QByteArray("CQ CQ\rpse k\r\x04"));
    QCOMPARE(f.pane(), QStringLiteral("CQ CQ\npse k\n"));
    QVERIFY(!f.w.transmit().cqSending());
    QVERIFY(!f.w.linkStatus().connected());
}

void TestFileTransmission::missingFileDoesNothing()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    const QString before = f.owners.status().text(StatusModel::Pane5);
    f.w.transmit().SendFile(f.owners.station().file(QStringLiteral("nothere.txt")));
    QCOMPARE(f.owners.takeSent(), QByteArray());
    QCOMPARE(f.owners.status().text(StatusModel::Pane5), before);
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
}

void TestFileTransmission::unreadableFileIsReportedAndNothingSent()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    f.w.transmit().beginCqCall();
    const QString path = f.write(QStringLiteral("secret.txt"), "never\r\n");
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // Permissions count for root only through an unprivileged effective user.
    const bool dropped = ::geteuid() == 0 && ::seteuid(65534) == 0;
    if (::geteuid() == 0)
        QSKIP("cannot drop privileges here");
    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.w.transmit().SendFile(path);
    if (dropped && ::seteuid(0) != 0)
        qFatal("cannot return to root");
    QCOMPARE(f.owners.takeSent(), QByteArray());
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::Message);
    QVERIFY(asked.first().text.contains(QStringLiteral("secret.txt")));
    // No state has changed.
    QVERIFY(f.w.transmit().cqSending());
}

// A folder is no text: the file-not-found style warning says so, and nothing is sent.
void TestFileTransmission::folderIsRefusedWithAWarning()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    QVERIFY(QDir(f.owners.station().path()).mkdir(QStringLiteral("adir")));
    SplashCatcher splashes;
    f.w.transmit().SendFile(f.owners.station().file(QStringLiteral("adir")));
    QCOMPARE(f.owners.takeSent(), QByteArray());
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QCOMPARE(splashes.shown().size(), 1);
    QCOMPARE(splashes.shown().first().lines.value(3), QStringLiteral("adir is not a regular file"));
}

void TestFileTransmission::xoffHoldsTheLinesBackWhileReceivingGoesOn()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    const QByteArray file = numberedLines("line ", 200);

    int stage = 0;
    int heldPasses = 0;
    bool pollRan = true;
    QByteArray beforeHold;
    QByteArray duringHold;
    EveryPass watcher([&] {
        // The watcher may also run once the file has ended, in the same turn of the event loop.
        pollRan = pollRan && (!f.w.transmit().FileTransmissionRunning() || (&f.w.link())->PollActive());
        switch (stage) {
        case 0:
            if (f.pane().contains(QStringLiteral("line 005"))) {
                f.owners.ptc().setHoldXoff(true);
                stage = 1;
            }
            break;
        case 1:
            if ((&f.w.link())->PtcXoff()) {
                beforeHold = f.owners.takeSentSoFar();
                f.owners.ptc().inject("held back text\r");
                stage = 2;
            }
            break;
        case 2:
            duringHold += f.owners.takeSentSoFar();
            ++heldPasses;
            // Long enough that lines would have gone out; the receive side keeps showing text.
            if ((heldPasses >= 50 && (&f.w.receivePane())->toPlainText().contains(QStringLiteral("held back text"))) ||
                heldPasses > 20000) {
                f.owners.ptc().setHoldXoff(false);
                stage = 3;
            }
            break;
        default:
            break;
        }
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("long.txt"), file));
    const QByteArray rest = f.owners.takeSent();

    QCOMPARE(stage, 3);
    QVERIFY(heldPasses >= 50 && heldPasses <= 20000);
    QVERIFY(pollRan);
    QCOMPARE(duringHold, QByteArray());
    QVERIFY(beforeHold.contains("line 005\r"));
    QVERIFY(!beforeHold.contains("line 200\r"));
    QCOMPARE(beforeHold + rest, onTheLine(file));
    QVERIFY(!(&f.w.link())->PtcXoff());
    QVERIFY(f.owners.beeps().count() >= 1);
}

// A line longer than a piece (no line end for 200 KiB) goes out piece by piece with one CR at its
// end; an XOFF after the first piece holds the rest back until the XON.
void TestFileTransmission::longLineGoesOutInPiecesUnderXoff()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    QByteArray line;
    for (int i = 0; line.size() < 200 * 1024; ++i)
        line += "word" + QByteArray::number(i) + ' ';
    const QByteArray file = "first\n" + line + "\nlast\n";

    int stage = 0;
    int heldPasses = 0;
    QByteArray sent;
    QByteArray duringHold;
    EveryPass watcher([&] {
        switch (stage) {
        case 0:
            sent += f.owners.takeSentSoFar();
            if (sent.size() > 1000) {
                f.owners.ptc().setHoldXoff(true);
                stage = 1;
            }
            break;
        case 1:
            if ((&f.w.link())->PtcXoff()) {
                sent += f.owners.takeSentSoFar();
                stage = 2;
            }
            break;
        case 2:
            duringHold += f.owners.takeSentSoFar();
            if (++heldPasses >= 50) {
                f.owners.ptc().setHoldXoff(false);
                stage = 3;
            }
            break;
        default:
            break;
        }
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("long.txt"), file));
    const QByteArray rest = f.owners.takeSent();

    // Varnek's own flow control towards the PTC may go out meanwhile; it is not the file's.
    auto fileBytes = [](QByteArray bytes) { return bytes.replace('\x11', "").replace('\x13', ""); };
    QCOMPARE(stage, 3);
    // The piece on its way when the XOFF came may still go out, but no further piece starts: the
    // rest of the line waited for the XON.
    const QByteArray heldText = fileBytes(duringHold).replace('\r', "");
    QVERIFY2(heldText.size() <= 64 * 1024, qPrintable(QString::number(heldText.size())));
    const QByteArray beforeRelease = fileBytes(sent + duringHold).replace('\r', "");
    QVERIFY(beforeRelease.size() < file.size() - 64 * 1024);
    sent = fileBytes(sent + duringHold + rest);
    // The word wrap breaks the long line as it does any typed line; apart from its breaks, the
    // line goes out as it stands in the file.
    QVERIFY(sent.startsWith("first\r"));
    QVERIFY(sent.endsWith("\rlast\r"));
    QCOMPARE(sent.replace('\r', ""), "first" + line + "last");
}

// The transmission reads the port between its lines also while the receive side is paused (to see
// the PTC's XOFF); what it reads then is shown when the pause ends, not dropped.
void TestFileTransmission::textReadDuringAPauseIsShownWhenItEnds()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    int stage = 0;
    int pausedPasses = 0;
    bool shownDuringThePause = false;
    EveryPass watcher([&] {
        switch (stage) {
        case 0:
            if (f.pane().contains(QStringLiteral("line 005"))) {
                f.w.linkControl().StopTimers();
                f.owners.ptc().inject("\x02" "said during the pause\r\n");
                f.owners.ptc().settle();
                stage = 1;
            }
            break;
        case 1:
            shownDuringThePause = shownDuringThePause ||
                                  (&f.w.receivePane())->toPlainText().contains(QStringLiteral("said during the pause"));
            // Long enough for the transmission to have read the text many times over.
            if (++pausedPasses >= 300) {
                f.w.linkControl().StartTimers();
                stage = 2;
            }
            break;
        default:
            break;
        }
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("long.txt"), numberedLines("line ", 1000)));
    f.owners.takeSent(); // the file has ended
    QCOMPARE(stage, 2);
    QVERIFY(!shownDuringThePause);
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::Timers));
    f.owners.settle();
    const QString received = (&f.w.receivePane())->toPlainText();
    QCOMPARE(received.count(QStringLiteral("said during the pause")), 1);
}

void TestFileTransmission::escAbortsAfterTheCurrentLine_data()
{
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("cq");
    QTest::addColumn<QByteArray>("endBytes");

    QTest::addRow("Esc tapped between two passes") << true << false << QByteArray();
    QTest::addRow("Esc held down") << false << false << QByteArray();
    QTest::addRow("Esc during the CQ text") << true << true << QByteArray("\x04");
}

void TestFileTransmission::escAbortsAfterTheCurrentLine()
{
    QFETCH(bool, release);
    QFETCH(bool, cq);
    QFETCH(QByteArray, endBytes);

    Fixture f;
    f.connect();
    f.owners.takeSent();
    if (cq)
        f.w.transmit().beginCqCall();
    (&f.w.transmitPane())->setFocus();
    const QByteArray file = numberedLines("line ", 100);

    bool pressed = false;
    QByteArray beforeEsc;
    EveryPass watcher([&] {
        if (pressed || !f.pane().contains(QStringLiteral("line 010")))
            return;
        pressed = true;
        beforeEsc = f.owners.takeSentSoFar();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent((&f.w.transmitPane()), &press);
        if (release) {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            QCoreApplication::sendEvent((&f.w.transmitPane()), &up);
        }
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("long.txt"), file));
    const QByteArray rest = f.owners.takeSent();
    if (!release) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent((&f.w.transmitPane()), &up);
    }

    QVERIFY(pressed);
    const QByteArray all = onTheLine(file);
    QVERIFY(all.startsWith(beforeEsc));
    const int linesBefore = int(beforeEsc.count('\r'));
    QVERIFY(linesBefore >= 10);
    // The line of the pass in which Esc came in, and the line of the pass that found it; then the
    // PTC's transmit buffer is cleared. The Esc key itself is not sent as a byte.
    const QList<QByteArray> lines = all.split('\r');
    const QByteArray expected = lines.at(linesBefore) + '\r' + lines.at(linesBefore + 1) + '\r' + EscClr + endBytes;
    QCOMPARE(rest, expected);
    QCOMPARE(f.owners.beeps().count(), 1);
    QVERIFY(!f.w.transmit().FileSendAborted());
    QVERIFY(!f.w.transmit().cqSending());

    // The next transmission is not aborted by that press.
    QCOMPARE(f.send("again\r\n"), QByteArray("again\r"));
}

void TestFileTransmission::escEndsATransmissionThePtcHoldsBack()
{
    Fixture f;
    f.connect();
    f.owners.ptc().setHoldXoff(true);
    f.owners.settle();
    QTRY_VERIFY((&f.w.link())->PtcXoff());
    f.owners.takeSent();

    int passes = 0;
    EveryPass watcher([&] {
        // Well past the point where a line would have gone out, had the PTC let it.
        if (++passes != 30)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent((&f.w.transmitPane()), &press);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent((&f.w.transmitPane()), &up);
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("held.txt"), "never\r\nsent\r\n"));
    QCOMPARE(f.owners.takeSent(), EscClr);
    QVERIFY(passes > 30);
    QVERIFY(!(&f.w.link())->PtcXoff());
    f.owners.ptc().setHoldXoff(false);
}

void TestFileTransmission::longFileEmptiesThePaneAtItsLimit()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    // 600 lines of 50 characters in the pane (49 and the line break): 30000 characters.
    QByteArray file;
    QStringList paneLines;
    for (int i = 1; i <= 600; ++i) {
        const QByteArray line = "line " + QByteArray::number(i).rightJustified(4, '0') + ' ' + QByteArray(39, 'x');
        file += line + "\r\n";
        if (i > 401)
            paneLines << QString::fromLatin1(line);
    }
    int longest = 0;
    QObject::connect((&f.w.transmitPane()), &QPlainTextEdit::textChanged, (&f.w.transmitPane()),
                     [&] { longest = std::max(longest, (&f.w.transmitPane())->TextLength()); });
    QCOMPARE(f.send(file), onTheLine(file));
    // Line 401 takes the pane past 20000 characters and empties it; lines 402 to 600 remain.
    QCOMPARE(f.pane(), paneLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(longest, 20050);
}

// The limit of the echo takes every line but what the operator typed and has not sent with Enter.
void TestFileTransmission::longFileKeepsWhatTheOperatorHasNotSent()
{
    Fixture f;
    f.connect();
    (&f.w.transmitPane())->setFocus();
    QTest::keyClicks((&f.w.transmitPane()), QStringLiteral("unsent words"));
    f.owners.takeSent();
    QByteArray file;
    QStringList paneLines;
    for (int i = 1; i <= 600; ++i) {
        const QByteArray line = "line " + QByteArray::number(i).rightJustified(4, '0') + ' ' + QByteArray(39, 'x');
        file += line + "\r\n";
        if (i > 400)
            paneLines << QString::fromLatin1(line);
    }
    QCOMPARE(f.send(file), onTheLine(file));
    // With the typed words (and the line break behind them) line 400 takes the pane past the limit.
    QCOMPARE(f.pane(), QStringLiteral("unsent words\n") + paneLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Typed before and in the middle of a long file, without Enter: the limit keeps what was typed, as it
// went to the PTC, but none of the echoed lines between, so the pane stays bounded.
void TestFileTransmission::typingDuringALongFileKeepsNoEchoAtTheLimit()
{
    Fixture f;
    f.connect();
    (&f.w.transmitPane())->setFocus();
    QTest::keyClicks((&f.w.transmitPane()), QStringLiteral("unsent words"));
    f.owners.takeSent();
    QByteArray file;
    for (int i = 1; i <= 600; ++i)
        file += "line " + QByteArray::number(i).rightJustified(4, '0') + ' ' + QByteArray(39, 'x') + "\r\n";
    bool typed = false;
    int longest = 0;
    EveryPass watcher([&] {
        longest = std::max(longest, (&f.w.transmitPane())->TextLength());
        if (!typed && f.pane().contains(QStringLiteral("line 0200"))) {
            typed = true;
            QTest::keyClicks((&f.w.transmitPane()), QStringLiteral(" more"));
        }
    });
    QByteArray sent = f.send(file);
    QVERIFY(typed);
    QCOMPARE(sent.count(" more"), 1);
    QCOMPARE(sent.replace(" more", ""), onTheLine(file));
    const QString pane = f.pane();
    QVERIFY2(pane.startsWith(QStringLiteral("unsent words more\nline ")), qPrintable(pane.left(80)));
    QVERIFY(pane.endsWith(QStringLiteral("line 0600 ") + QString(39, QLatin1Char('x')) + QLatin1Char('\n')));
    QVERIFY(longest <= 20000 + 50 + 20);
}

// The progress is shown a few times a second; the last state of a burst of lines is shown too,
// also when the PTC then holds the rest back for a long time.
void TestFileTransmission::progressShowsTheLastLineOfABurst()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    bool held = false;
    EveryPass watcher([&] {
        if (!held && f.pane().contains(QStringLiteral("line 020"))) {
            f.owners.ptc().setHoldXoff(true);
            held = true;
        }
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("burst.txt"), numberedLines("line ", 500)));
    QTRY_VERIFY((&f.w.link())->PtcXoff());
    const QByteArray sent = f.owners.takeSentSoFar();
    const qsizetype lines = sent.count('\r');
    QVERIFY(lines >= 20 && lines < 500);
    QTRY_COMPARE(f.w.status().text(StatusModel::TransmitBar),
                 QStringLiteral("Sending burst.txt: line %1 of 500 (Esc stops)").arg(lines));
    f.owners.ptc().setHoldXoff(false);
    QCOMPARE(sent + f.owners.takeSent(), onTheLine(numberedLines("line ", 500)));
}

void TestFileTransmission::secondFileRunsToItsEndInsideTheFirst()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    const QByteArray outer = numberedLines("a", 10);
    const QByteArray inner = numberedLines("b", 3);
    const QString innerPath = f.write(QStringLiteral("inner.txt"), inner);
    f.w.transmit().beginCqCall();

    bool started = false;
    int depthSeen = 0;
    EveryPass watcher([&] {
        if (started || !f.pane().contains(QStringLiteral("a003")))
            return;
        started = true;
        depthSeen = (&f.w.link())->PollActive() ? 1 : 0;
        f.w.transmit().SendFile(innerPath);
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("outer.txt"), outer));
    const QByteArray sent = f.owners.takeSent();

    QVERIFY(started);
    QCOMPARE(depthSeen, 1);
    const QByteArray a = onTheLine(outer);
    const qsizetype split = sent.indexOf("b001");
    QVERIFY(split > 0);
    QVERIFY(a.left(split).endsWith('\r'));
    // The inner file with the CQ end byte (its end steps clear CqSending for both), then the rest
    // of the outer file with no end byte of its own.
    QCOMPARE(sent, a.left(split) + onTheLine(inner) + '\x04' + a.mid(split));
    QVERIFY(!f.w.transmit().cqSending());
    QTRY_VERIFY(!(&f.w.link())->PollActive());
}

void TestFileTransmission::progressShowsInTheTransmitBar()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    const QString before = f.w.status().text(StatusModel::TransmitBar);
    QStringList shown;
    EveryPass watcher([&] {
        if (shown.isEmpty() || shown.last() != f.w.status().text(StatusModel::TransmitBar))
            shown << f.w.status().text(StatusModel::TransmitBar);
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("five.txt"), numberedLines("line ", 5)));
    QCOMPARE(f.owners.takeSent(), onTheLine(numberedLines("line ", 5)));
    QVERIFY2(shown.contains(QStringLiteral("Sending five.txt: line 0 of 5 (Esc stops)")), qPrintable(shown.join(u'|')));
    // Back to what the bar said before, once the file has ended.
    QCOMPARE(f.w.status().text(StatusModel::TransmitBar), before);
}

void TestFileTransmission::portNotTakingDataStopsTheFileAndSaysSo()
{
    Fixture f;
    f.connect();
    f.owners.takeSent();
    int passes = 0;
    EveryPass watcher([&] {
        // What the link reports when the port has taken nothing for its time-out.
        if (++passes == 1 || !f.w.transmit().FileTransmissionRunning() ||
            !f.pane().contains(QStringLiteral("line 003")))
            return;
        if (!(&f.w.receivePane())->toPlainText().contains(QStringLiteral("does not take")))
            emit (&f.w.link())->sendStalled(42);
    });
    f.w.transmit().SendFile(f.write(QStringLiteral("long.txt"), numberedLines("line ", 100)));
    const QByteArray sent = f.owners.takeSent();
    QVERIFY(!f.w.transmit().FileTransmissionRunning());
    QVERIFY(!sent.contains("line 100"));
    const QString pane = (&f.w.receivePane())->toPlainText();
    QCOMPARE(pane.count(QStringLiteral("The PTC does not take data: 42 bytes not sent")), 1);
    const int lines = int(sent.count('\r'));
    QVERIFY2(pane.contains(QStringLiteral("File stopped after line %1 of 100").arg(lines)), qPrintable(pane));
    QVERIFY(!f.w.transmit().FileSendAborted());
    QTRY_VERIFY(!(&f.w.link())->PollActive());
}

QTEST_MAIN(TestFileTransmission)
#include "tst_filetransmission.moc"

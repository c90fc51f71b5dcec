// SPDX-License-Identifier: GPL-3.0-or-later
// The PTC simulator, driven like a modem: through its real pseudo-terminal, on a manual clock.
#include "ptcsim/simulator.h"
#include "simulatorline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using ptcsim::Model;
using ptcsim::Simulator;

namespace {

// The size is passed along so that zero bytes in the simulator's output survive.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray byte(int value)
{
    return QByteArray(1, static_cast<char>(value));
}

// Channel bytes and the prompts, spelled once: a hex escape in a literal swallows following hex letters.
const QByteArray kPrompt = byte(0x04) + QByteArrayLiteral("cmd: ");
// The prompt's channel byte followed by a bare CR. It comes when a command line ends and the PTC
// goes back to text or starts a call, so no new prompt follows.
const QByteArray kPromptClosed = byte(0x04) + QByteArrayLiteral("\r");
const QByteArray kAnswer = byte(0x01) + QByteArrayLiteral("\r\n");

// Status reports are two bytes, the marker 0x1E and the state. The tests look for the pair, as the
// state byte alone could be mistaken for other output.
QByteArray status(int value)
{
    return byte(0x1E) + byte(value);
}

// The computer's end of the line, with the steps most tests begin with.
struct Line : TestSupport::SimulatorLine
{
    using SimulatorLine::SimulatorLine;

    // Split-screen terminal mode with status reports, as a terminal sets the PTC up.
    void terminalMode() { exchange(QByteArrayLiteral("MYC DL1ABC\rTerm 4\rST 2\r")); }

    // A link to `call`, established and idle, with what the simulator said on the way.
    QByteArray connect(const QByteArray& call)
    {
        // Sent without ESC, so the PTC must be in standby; during a contact the same line would be
        // text for the other station.
        QByteArray said = exchange(QByteArrayLiteral("C ") + call + '\r');
        // Two cycles are not enough and the third brings the contact, as
        // contactFromCallToDisconnect checks step by step.
        said += advance(3 * ptcsim::Ptc::kCycleMs);
        return said;
    }
};

// True when the parts occur in `data` in this order (other bytes may lie between them).
bool inOrder(const QByteArray& data, const QList<QByteArray>& parts)
{
    // The search for each part starts behind the end of the one before, so parts cannot overlap
    // and a part listed twice must occur twice. Taking the earliest match leaves the most room for
    // the rest.
    qsizetype from = 0;
    for (const QByteArray& part : parts) {
        qsizetype at = data.indexOf(part, from);
        if (at < 0) {
            // Prints both sides in hex, since the caller's QVERIFY would only say that the result
            // was false.
            qWarning("missing %s in %s", part.toHex(' ').constData(), data.toHex(' ').constData());
            return false;
        }
        from = at + part.size();
    }
    return true;
}

// At 100 characters per second, five times the 20 that the other tests count with, the stations'
// long texts fit into the simulated time the demo tests allow.
Simulator::Options demoOptions()
{
    Simulator::Options options;
    options.demo = true;
    options.cps = 100;
    return options;
}

} // namespace

// Most slots build a fresh Line and so a fresh simulator; only the tests of the separate program
// run it through QProcess. Simulated time moves with advance(), so a wait of a minute there costs
// no real minute.
class TestPtcSim : public QObject
{
    Q_OBJECT

private slots:
    void opensRawLineAndLink();
    void keepsLineWhenPortReopens();
    void receivedIsExact();
    void hostModeOnTheLine();
    void commandAnswers_data();
    void commandAnswers();
    void plainModeHasNoChannelBytes();
    void lineEditing_data();
    void lineEditing();
    void statusOnChangeAndRequest();
    void contactFromCallToDisconnect();
    void disconnectVariants_data();
    void disconnectVariants();
    void escapeAllowsOneCommand();
    void unproto();
    void flowControlLevels_data();
    void flowControlLevels();
    void honoursComputerXoff();
    void holdXoffOnDemand();
    void models_data();
    void models();
    void biosKnowsOnlyHelp();
    void silentNeverAnswers();
    void modelChangesAtRuntime();
    void mailbox();
    void z80ListsWithDir();
    void demoStationTalks();
    void demoCqWhileListening();
    void demoStationsCallCqAndCallUs();
    void closeMasterHangsUp();
    void programRunsUntilSignal();
    void lineVanishesAndComesBackWithTheLinkUp();
    void programVanishesOnTimeAndOnSignal();
    void helpListsEveryOption();
};

void TestPtcSim::opensRawLineAndLink()
{
    QTemporaryDir dir;
    QByteArray link = QFile::encodeName(dir.filePath(QStringLiteral("ptc")));
    {
        // Lives in an inner block because its destructor has to remove the link before the checks
        // below.
        Simulator sim;
        std::string slave = sim.open(link.toStdString());
        QVERIFY2(!slave.empty(), sim.error().c_str());
        QCOMPARE(QFileInfo(QFile::decodeName(link)).symLinkTarget(), QFile::decodeName(bytes(slave)));
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, where
        // a hang-up would send the test a signal.
        int fd = ::open(link.constData(), O_RDWR | O_NOCTTY);
        QVERIFY(fd >= 0);
        termios tio{};
        QCOMPARE(::tcgetattr(fd, &tio), 0);
        // With ECHO on, the simulator's own output would come back to it as typed input; with
        // ICANON on, reads would wait for a whole line.
        QVERIFY(!(tio.c_lflag & (ECHO | ICANON)));
        ::close(fd);
    }
    // QFileInfo::exists follows links and is false for a dangling one too, so the second check is
    // what proves that the link itself is gone.
    QVERIFY(!QFileInfo::exists(QFile::decodeName(link)));
    QVERIFY(!QFileInfo(QFile::decodeName(link)).isSymLink());

    // A plain file in the way is not ours to replace.
    QFile plain(QFile::decodeName(link));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    Simulator sim;
    // An empty path is how open() reports failure; the reason is then in error().
    QVERIFY(sim.open(link.toStdString()).empty());
    QVERIFY(!sim.error().empty());
    QVERIFY(QFileInfo(plain.fileName()).isFile());
}

// A terminal program may close the port and open it again. The simulator must take the moment
// without any open port in its stride and answer on the same path.
void TestPtcSim::keepsLineWhenPortReopens()
{
    Line line;
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).contains("PTC-IIpro"));
    ::close(line.fd);
    line.openPort();
    QVERIFY(line.fd >= 0);
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).contains("PTC-IIpro"));
}

void TestPtcSim::receivedIsExact()
{
    Line line;
    // Everything a terminal might send, with a piece that looks like the start of settle's marker.
    QByteArray data;
    // All 256 values, so control bytes such as ESC, XON and XOFF must appear in the record even
    // where the PTC acts on them.
    for (int i = 0; i < 256; ++i)
        data += static_cast<char>(i);
    // The literal has six characters; the length 7 takes in its closing zero byte as well, so the
    // data is 263 bytes long.
    data += QByteArray("\xFF\x01\x02ptc", 7);
    line.exchange(data);
    QCOMPARE(QByteArray::fromStdString(line.sim.received()), data);
    // A lone 0xFF could be the start of the marker and must not stay held back when nothing
    // follows it.
    line.exchange(QByteArray("\xFF", 1));
    // The record grows over both exchanges, and takeReceived hands it over and empties it, which
    // the next line checks.
    QCOMPARE(QByteArray::fromStdString(line.sim.takeReceived()), data + QByteArray("\xFF", 1));
    QVERIFY(line.sim.received().empty());
    line.exchange(QByteArrayLiteral("L 1\r"));
    line.sim.clearReceived();
    QVERIFY(line.sim.received().empty());
}

// The answer column holds only the text between the opening channel byte with its line break and
// the closing line break with the prompt; commandAnswers adds both ends.
void TestPtcSim::commandAnswers_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("answer");

    QTest::addRow("MYC sets the call in capitals")
        << QByteArrayLiteral("MYC dl2xyz") << QByteArrayLiteral("Mycall: >DL2XYZ<");
    // The expected call is the one commandAnswers sets before every row.
    QTest::addRow("MYC alone tells the call") << QByteArrayLiteral("MYC") << QByteArrayLiteral("Mycall: >DL1ABC<");
    QTest::addRow("MYCALL in full") << QByteArrayLiteral("mycall pa9xx") << QByteArrayLiteral("Mycall: >PA9XX<");
    QTest::addRow("L 1") << QByteArrayLiteral("L 1") << QByteArrayLiteral("*** LISTEN-MODE: 1");
    QTest::addRow("listen in full, lower case")
        << QByteArrayLiteral("listen 0") << QByteArrayLiteral("*** LISTEN-MODE: 0");
    QTest::addRow("ST 1") << QByteArrayLiteral("ST 1") << QByteArrayLiteral("*** STATUS-LEVEL: 1");
    QTest::addRow("Pd 0") << QByteArrayLiteral("Pd 0") << QByteArrayLiteral("*** PACTOR DUPLEX: 0");
    QTest::addRow("Pd 1") << QByteArrayLiteral("Pd 1") << QByteArrayLiteral("*** PACTOR DUPLEX: 1");
    // A two-line answer has one channel byte at its start, not one for each line.
    QTest::addRow("Myl answers two lines")
        << QByteArrayLiteral("Myl 3") << QByteArrayLiteral("*** MYLEVEL: 3\r\n*** PACTOR LEVELS 1-3 ENABLED");
    QTest::addRow("Esc 27") << QByteArrayLiteral("Esc 27") << QByteArrayLiteral("*** ESCAPE-CHARACTER: 27");
    QTest::addRow("PAC MON 0") << QByteArrayLiteral("PAC MON 0") << QByteArrayLiteral("*** PAC MON: 0");
    QTest::addRow("PAC S 1") << QByteArrayLiteral("PAC S 1") << QByteArrayLiteral("*** PAC S: 1");
    QTest::addRow("PTC 4") << QByteArrayLiteral("PTC 4") << QByteArrayLiteral("*** PTC: 4");
    QTest::addRow("REM 1") << QByteArrayLiteral("REM 1") << QByteArrayLiteral("*** REMOTE: 1");
    QTest::addRow("CM 1") << QByteArrayLiteral("CM 1") << QByteArrayLiteral("*** CMSG: 1");
    QTest::addRow("Box 1") << QByteArrayLiteral("Box 1") << QByteArrayLiteral("*** BOX: 1");
    // A fresh simulator starts with 0, and asking for a value must not change it.
    QTest::addRow("Box alone tells the value") << QByteArrayLiteral("Box") << QByteArrayLiteral("*** BOX: 0");
    QTest::addRow("CLR") << QByteArrayLiteral("CLR") << QByteArrayLiteral("*** TRANSMIT BUFFER CLEARED");
    QTest::addRow("Term keeps channel bytes on")
        << QByteArrayLiteral("Term 4") << QByteArrayLiteral("*** TERMINAL-MODE: 4");
    QTest::addRow("Version") << QByteArrayLiteral("Version")
                             << QByteArrayLiteral("PTC-IIpro Multimode Controller (simulated)\r\n"
                                                  "Firmware version 3.8, PACTOR levels 1-3\r\nSerial number 0000-SIM");
    QTest::addRow("V is Version") << QByteArrayLiteral("v")
                                  << QByteArrayLiteral(
                                         "PTC-IIpro Multimode Controller (simulated)\r\n"
                                         "Firmware version 3.8, PACTOR levels 1-3\r\nSerial number 0000-SIM");
    // The prompt expected after the restart still carries its channel byte, so the terminal mode
    // survives RESET.
    QTest::addRow("RESET") << QByteArrayLiteral("RESET")
                           << QByteArrayLiteral("*** RESTART\r\nPTC-IIpro Multimode Controller (simulated)");
    QTest::addRow("D without a link") << QByteArrayLiteral("D") << QByteArrayLiteral("*** NOT CONNECTED");
    QTest::addRow("DD without a link") << QByteArrayLiteral("DD") << QByteArrayLiteral("*** NOT CONNECTED");
    QTest::addRow("unknown command") << QByteArrayLiteral("FOO 1") << QByteArrayLiteral("*** ERROR: PSE TYPE HELP");
    // Commands may be shortened, but only down to a fixed length: V passes for Version, while RES
    // is refused for RESET.
    QTest::addRow("too short an abbreviation")
        << QByteArrayLiteral("RES") << QByteArrayLiteral("*** ERROR: PSE TYPE HELP");
    // The reverse case: a word that merely begins with a command's name is refused.
    QTest::addRow("abbreviation longer than the name")
        << QByteArrayLiteral("LISTENS 1") << QByteArrayLiteral("*** ERROR: PSE TYPE HELP");
    QTest::addRow("value out of range") << QByteArrayLiteral("L 7")
                                        << QByteArrayLiteral("*** ERROR: VALUE OUT OF RANGE");
    QTest::addRow("value not a number") << QByteArrayLiteral("ST x")
                                        << QByteArrayLiteral("*** ERROR: VALUE OUT OF RANGE");
    QTest::addRow("C without a call") << QByteArrayLiteral("C") << QByteArrayLiteral("*** ERROR: CALL MISSING");
    QTest::addRow("U out of range") << QByteArrayLiteral("U 11") << QByteArrayLiteral("*** ERROR: VALUE OUT OF RANGE");
    QTest::addRow("Read of a missing message")
        << QByteArrayLiteral("REA 99") << QByteArrayLiteral("*** ERROR: NO SUCH MESSAGE");
}

void TestPtcSim::commandAnswers()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, answer);
    Line line;
    // The status level stays untouched, so no status bytes mix with the answers and the whole
    // reply can be compared exactly.
    line.exchange(QByteArrayLiteral("MYC DL1ABC\rTerm 4\r"));
    QCOMPARE(line.exchange(command + '\r'), kAnswer + answer + "\r\n" + kPrompt);
}

void TestPtcSim::plainModeHasNoChannelBytes()
{
    Line line;
    // An empty line gives the bare prompt, without a line break before it.
    QCOMPARE(line.exchange(QByteArrayLiteral("\r")), QByteArrayLiteral("cmd: "));
    QCOMPARE(line.exchange(QByteArrayLiteral("L 1\r")), QByteArrayLiteral("\r\n*** LISTEN-MODE: 1\r\ncmd: "));
    line.exchange(QByteArrayLiteral("Term 4\r"));
    // Q leaves the terminal mode again.
    QCOMPARE(line.exchange(QByteArrayLiteral("Q\r")), QByteArrayLiteral("\r\n*** TERMINAL-MODE: 0\r\ncmd: "));
}

void TestPtcSim::lineEditing_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("answer");
    // The backspace turns L 7 into L 1. Were it ignored or kept as text, the answer would be an
    // error instead.
    QTest::addRow("backspace") << QByteArrayLiteral("L 7\b1\r") << QByteArrayLiteral("*** LISTEN-MODE: 1");
    // The literal is split because the digit 1 would otherwise be read as part of the hex escape.
    QTest::addRow("delete key") << QByteArrayLiteral("L 7\x7f"
                                                     "1\r")
                                << QByteArrayLiteral("*** LISTEN-MODE: 1");
    // Two backspaces with nothing to delete must leave an empty line, not eat into what follows.
    QTest::addRow("backspace on an empty line")
        << QByteArrayLiteral("\b\bL 1\r") << QByteArrayLiteral("*** LISTEN-MODE: 1");
    QTest::addRow("line feed ignored") << QByteArrayLiteral("L\n 1\r\n") << QByteArrayLiteral("*** LISTEN-MODE: 1");
    QTest::addRow("escape in standby ignored")
        << QByteArrayLiteral("\x1bL 1\r") << QByteArrayLiteral("*** LISTEN-MODE: 1");
    QTest::addRow("blanks around words") << QByteArrayLiteral("  L   1  \r") << QByteArrayLiteral("*** LISTEN-MODE: 1");
}

void TestPtcSim::lineEditing()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, answer);
    Line line;
    line.exchange(QByteArrayLiteral("Term 4\r"));
    QCOMPARE(line.exchange(typed), kAnswer + answer + "\r\n" + kPrompt);
}

// With status level 2 a report comes on a change of state or on request. 0x87 stands for idle
// standby and 0xE7 for the same with listening on, the two states this test switches between.
void TestPtcSim::statusOnChangeAndRequest()
{
    Line line;
    line.exchange(QByteArrayLiteral("Term 4\r"));
    // The level switched on reports the state once: standby, nothing going on.
    QVERIFY(line.exchange(QByteArrayLiteral("ST 2\r")).endsWith(status(0x87)));
    QVERIFY(line.exchange(QByteArrayLiteral("L 1\r")).contains(status(0xE7)));
    // No change, no status byte; and never one by the clock alone.
    QVERIFY(!line.exchange(QByteArrayLiteral("L 1\r")).contains(byte(0x1E)));
    // A minute of simulated time with listening on; the PTC must stay quiet as long as nothing
    // changes.
    QVERIFY(line.advance(60000).isEmpty());
    // On request, even without a change.
    QCOMPARE(line.exchange(byte(0x1E)), status(0xE7));
    QCOMPARE(line.exchange(byte(0x1E)), status(0xE7));
    QVERIFY(line.exchange(QByteArrayLiteral("L 0\r")).contains(status(0x87)));
    // Level 0: silence, also on request after level 1 is gone.
    QVERIFY(!line.exchange(QByteArrayLiteral("ST 0\rL 1\r")).contains(byte(0x1E)));
    // Asking is pointless at level 0: the request byte is swallowed without an answer.
    QVERIFY(line.exchange(byte(0x1E)).isEmpty());
}

// Walks through one contact in order, and each comparison relies on the state the previous one
// left. Most replies are compared whole, so an extra prompt, line break or status byte fails the
// test as well.
void TestPtcSim::contactFromCallToDisconnect()
{
    Line line;
    line.terminalMode();
    QCOMPARE(line.sim.statusByte(), std::uint8_t(0x87));

    // The leading ESC does nothing in standby. The literal is split because C is a hex digit and
    // would join the escape.
    QByteArray calling = line.exchange(QByteArrayLiteral("\x1b"
                                                         "C pa9sim\r"));
    QCOMPARE(calling, kAnswer + "*** NOW CALLING PA9SIM\r\n" + kPromptClosed + status(0x89));

    // The mode stays standby (calling) until the other side answers after a few cycles.
    QVERIFY(line.advance(2 * ptcsim::Ptc::kCycleMs).isEmpty());
    QByteArray connected = line.advance(ptcsim::Ptc::kCycleMs);
    // The closed prompt ended the line, so the message needs no line break of its own.
    QCOMPARE(connected, byte(0x01) + "*** CONNECTED TO PA9SIM\r\n" + status(0xAB));

    // Typed text is buffered (no echo yet) and goes out at 20 characters per second on channel 3.
    QCOMPARE(line.exchange(QByteArrayLiteral("Hello\r")), status(0xAA));
    // Five letters and the CR; the line end counts as a character in the buffer.
    QCOMPARE(line.sim.transmitBuffered(), std::size_t(6));
    // At 20 characters per second a character takes 50 ms, so 100 ms let out two.
    QCOMPARE(line.advance(100), byte(0x03) + "He");
    // The remaining four characters take the next 200 ms. The CR is echoed as CR LF, and the
    // status returns to 0xAB once the buffer is empty.
    QCOMPARE(line.advance(200), QByteArrayLiteral("llo\r\n") + status(0xAB));

    // Changeover: the other side sends; BEL at each change of direction.
    QCOMPARE(line.exchange(byte(0x19)), status(0xAC));
    QCOMPARE(line.advance(ptcsim::Ptc::kCycleMs), byte(0x07) + status(0xA3));
    // Four cycles are enough for the other side to finish and hand back: its own changeover
    // status, the BEL, then 0xAB for our turn.
    QByteArray back = line.advance(4 * ptcsim::Ptc::kCycleMs);
    QVERIFY(inOrder(back, {status(0xA4), byte(0x07), status(0xAB)}));

    // D sends what is buffered, then disconnects.
    QCOMPARE(line.exchange(QByteArrayLiteral("73\r\x1b"
                                             "D\r")),
             status(0xAA) + kPrompt + kPromptClosed);
    QByteArray end = line.advance(10 * ptcsim::Ptc::kCycleMs);
    // The sent text must come before the disconnect message. XON goes out just before the standby
    // line, so a computer that was held may send again.
    QVERIFY(inOrder(end, {byte(0x03) + "73\r\n", byte(0x01) + "*** DISCONNECTED: PA9SIM\r\n\r\n" + byte(0x11) +
                                                     "*** STBY >> \r\n" + kPrompt}));
    QVERIFY(end.endsWith(status(0x87)));
    // Back in standby every line is a command again.
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).contains("PTC-IIpro"));
}

// The rows differ in two ways that do not follow from each other: whether the buffered text is
// still sent, and whether the link ends before any simulated time passes.
void TestPtcSim::disconnectVariants_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("textGoesOut");
    QTest::addColumn<bool>("immediate");
    QTest::addRow("D sends the buffer first") << QByteArrayLiteral("buffered\r\x1b"
                                                                   "D\r")
                                              << true << false;
    // As a single control byte it works during a contact without ESC and without a CR behind it.
    QTest::addRow("byte 0x04 sends the buffer first") << QByteArrayLiteral("buffered\r\x04") << true << false;
    QTest::addRow("DD at once") << QByteArrayLiteral("buffered\r\x1b"
                                                     "DD\r")
                                << false << true;
    // Each command needs an ESC of its own, as one ESC admits just one command. With the buffer
    // cleared, D has nothing left to send but still ends the link in the normal way.
    QTest::addRow("CLR then D") << QByteArrayLiteral("buffered\r\x1b"
                                                     "CLR\r\x1b"
                                                     "D\r")
                                << false << false;
}

void TestPtcSim::disconnectVariants()
{
    QFETCH(QByteArray, typed);
    QFETCH(bool, textGoesOut);
    QFETCH(bool, immediate);
    Line line;
    line.terminalMode();
    QVERIFY(line.connect("G9XSM").contains("*** CONNECTED TO G9XSM"));
    // What comes before the clock moves is kept apart, because only DD may disconnect at this
    // point.
    QByteArray now = line.exchange(typed);
    QCOMPARE(now.contains("*** DISCONNECTED: G9XSM"), immediate);
    // The first answer is included, so the count below proves one disconnect message over the
    // whole course, whether it came at once or later.
    QByteArray later = now + line.advance(10 * ptcsim::Ptc::kCycleMs);
    QCOMPARE(later.contains("buffered"), textGoesOut);
    QCOMPARE(later.count("*** DISCONNECTED: G9XSM"), 1);
    QVERIFY(inOrder(later, {"*** DISCONNECTED: G9XSM\r\n\r\n" + byte(0x11) + "*** STBY >> \r\n" + kPrompt}));
    QCOMPARE(line.sim.statusByte(), std::uint8_t(0x87));
}

void TestPtcSim::escapeAllowsOneCommand()
{
    Line line;
    line.terminalMode();
    line.connect("G9XSM");
    // The reply holds the prompt opened by ESC, the answer, and then the closed prompt that marks
    // the return to text.
    QCOMPARE(line.exchange(QByteArrayLiteral("\x1b"
                                             "L 1\r")),
             kPrompt + kAnswer + "*** LISTEN-MODE: 1\r\n" + kPromptClosed);
    // The next line is text again, not a command.
    QCOMPARE(line.exchange(QByteArrayLiteral("L 0\r")), status(0xAA));
    // L 0 and its CR are four characters waiting to be sent. Had the line been taken as a command,
    // the buffer would be empty.
    QCOMPARE(line.sim.transmitBuffered(), std::size_t(4));
    // ESC and a bare CR just return to converse.
    QCOMPARE(line.exchange(QByteArrayLiteral("\x1b\r")), kPrompt + kPromptClosed);
}

// Sending without a contact takes text just as a contact does. 0x04 lets the waiting text out
// first, while DD drops it and ends at once.
void TestPtcSim::unproto()
{
    Line line;
    line.terminalMode();
    QCOMPARE(line.exchange(QByteArrayLiteral("U 3\r")), kAnswer + "*** UNPROTO: 3\r\n" + kPromptClosed + status(0xCB));
    // The ending byte arrives while CQ is still in the buffer, so only the status change to 0xCA
    // shows here and the end message has to wait.
    QCOMPARE(line.exchange(QByteArrayLiteral("CQ\r\x04")), status(0xCA));
    QByteArray out = line.advance(1000);
    QVERIFY(inOrder(out, {byte(0x03) + "CQ\r\n",
                          "*** END OF UNPROTO\r\n\r\n" + byte(0x11) + "*** STBY >> \r\n" + kPrompt, status(0x87)}));
    QVERIFY(line.exchange(QByteArrayLiteral("U 1\rtext\r\x1b"
                                            "DD\r"))
                .contains("*** END OF UNPROTO"));
    // Waits on after DD to show that the dropped text does not go out late.
    QVERIFY(!line.advance(2000).contains("text"));
}

// XOFF is due above 2000 buffered bytes, so 2000 and 2001 sit on either side of the limit; 5000
// shows that going far beyond it changes nothing.
void TestPtcSim::flowControlLevels_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("xoff");
    QTest::addRow("2000 bytes buffered") << 2000 << false;
    QTest::addRow("2001 bytes buffered") << 2001 << true;
    QTest::addRow("5000 bytes buffered") << 5000 << true;
}

void TestPtcSim::flowControlLevels()
{
    QFETCH(int, typed);
    QFETCH(bool, xoff);
    Line line;
    line.exchange(QByteArrayLiteral("Term 4\r"));
    line.connect("G9XSM");
    QByteArray answer = line.exchange(QByteArray(typed, 'a'));
    // One XOFF at the crossing and no more, even when 3000 further bytes follow it.
    QCOMPARE(answer.count(byte(0x13)), xoff ? 1 : 0);
    QVERIFY(!answer.contains(byte(0x11)));
    // Without an XOFF there is no XON to wait for.
    if (!xoff)
        return;
    // XON only once the buffer has drained to 500 bytes: 20 characters per second, 50 ms each.
    std::int64_t untilLevel501 = (typed - 501) * 50;
    // For 2001 bytes the wait is 1500 characters of 50 ms, or 75 s; for 5000 bytes it is 4499
    // characters, or 224.95 s.
    QByteArray drained;
    // Advances at most 10 s at a time and collects the output of each piece. The last piece is cut
    // to the remainder, so the buffer stands at exactly 501.
    for (std::int64_t done = 0; done < untilLevel501; done += 10000)
        drained += line.advance(std::min<std::int64_t>(10000, untilLevel501 - done));
    QCOMPARE(line.sim.transmitBuffered(), std::size_t(501));
    QVERIFY(!drained.contains(byte(0x11)));
    // One more character, 50 ms, brings the buffer to 500, and XON comes right there.
    QVERIFY(line.advance(50).contains(byte(0x11)));
    QCOMPARE(line.sim.transmitBuffered(), std::size_t(500));
    // The last 500 characters need 25 s, so the buffer runs empty well within this minute, and no
    // second XON may follow.
    QVERIFY(!line.advance(60000).contains(byte(0x11)));
}

void TestPtcSim::honoursComputerXoff()
{
    Line line;
    line.exchange(QByteArrayLiteral("Term 4\rST 2\r"));
    // Held: no text comes, but the status byte does.
    QCOMPARE(line.exchange(byte(0x13) + QByteArrayLiteral("L 1\r")), status(0xE7));
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).isEmpty());
    // Both answers were kept in full and in order. No status byte follows, because it was already
    // delivered during the hold.
    QCOMPARE(line.exchange(byte(0x11)), kAnswer + "*** LISTEN-MODE: 1\r\n" + kPrompt + kAnswer +
                                            "PTC-IIpro Multimode Controller (simulated)\r\n"
                                            "Firmware version 3.8, PACTOR levels 1-3\r\nSerial number 0000-SIM\r\n" +
                                            kPrompt);
    // Flow-control bytes from the computer are not text of a command line.
    QCOMPARE(line.exchange(QByteArrayLiteral("L\x13\x11 0\r")),
             kAnswer + "*** LISTEN-MODE: 0\r\n" + kPrompt + status(0x87));
    // The record of received bytes still has them, as it is taken before the PTC interprets
    // anything.
    QVERIFY(line.sim.received().find("L\x13\x11 0\r") != std::string::npos);
}

void TestPtcSim::holdXoffOnDemand()
{
    Line line;
    // Lets a test stop the computer without filling the buffer. XOFF goes out only when the hold
    // is switched on, so setting it twice sends one byte.
    line.sim.setHoldXoff(true);
    QCOMPARE(line.readNow(), byte(0x13));
    line.sim.setHoldXoff(true);
    QVERIFY(line.readNow().isEmpty());
    line.sim.setHoldXoff(false);
    QCOMPARE(line.readNow(), byte(0x11));
    // Injected bytes reach the computer unchanged, flow control and channel bytes among them, with
    // no prompt or line break added.
    line.sim.inject(QByteArrayLiteral("\x13\x01raw").toStdString());
    QCOMPARE(line.readNow(), QByteArrayLiteral("\x13\x01raw"));
}

// The name of each row is also the name the model functions use, so renaming a row breaks the last
// two checks of models().
void TestPtcSim::models_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QByteArrayList>("absent");
    QTest::addRow("pro") << int(Model::Pro) << QByteArrayLiteral("PTC-IIpro")
                         << QByteArrayList{"Systemtest", "Plus", "Zelko", "PTC-IIe"};
    QTest::addRow("iie") << int(Model::IIe) << QByteArrayLiteral("PTC-IIe")
                         << QByteArrayList{"Systemtest", "Plus", "Zelko", "PTC-IIpro"};
    // PTC-II is the beginning of PTC-IIe and PTC-IIpro, so finding it proves little; the absent
    // list has to rule out the two longer names.
    QTest::addRow("ii") << int(Model::II) << QByteArrayLiteral("PTC-II")
                        << QByteArrayList{"Systemtest", "Plus", "Zelko", "PTC-IIe", "PTC-IIpro"};
    QTest::addRow("plus") << int(Model::Plus) << QByteArrayLiteral("Plus")
                          << QByteArrayList{"Systemtest", "Zelko", "PTC-II"};
    QTest::addRow("z80") << int(Model::Z80) << QByteArrayLiteral("Zelko")
                         << QByteArrayList{"Systemtest", "Plus", "PTC-II"};
    QTest::addRow("bios") << int(Model::Bios) << QByteArrayLiteral("Systemtest")
                          << QByteArrayList{"Plus", "Zelko", "PTC-II"};
}

void TestPtcSim::models()
{
    QFETCH(int, model);
    QFETCH(QByteArray, marker);
    QFETCH(QByteArrayList, absent);
    Simulator::Options options;
    options.model = Model(model);
    Line line(options);
    QByteArray answer = line.exchange(QByteArrayLiteral("Version\r"));
    QVERIFY2(answer.contains(marker), answer.constData());
    for (const QByteArray& word : absent)
        QVERIFY2(!answer.contains(word), word.constData());
    // Checks both directions of the naming; the lookup is given capitals to show that it ignores
    // case.
    QCOMPARE(bytes(ptcsim::modelName(Model(model))), QByteArray(QTest::currentDataTag()));
    QVERIFY(ptcsim::modelFromName(QByteArray(QTest::currentDataTag()).toUpper().toStdString()) == Model(model));
}

// This model answers anything but help with the same refusal, so the setup commands must not
// switch on channel bytes or status reports.
void TestPtcSim::biosKnowsOnlyHelp()
{
    Simulator::Options options;
    options.model = Model::Bios;
    Line line(options);
    for (const QByteArray& command : {QByteArrayLiteral("\r"), QByteArrayLiteral("Term 4\r"),
                                      QByteArrayLiteral("ST 2\r"), QByteArrayLiteral("L 1\r")}) {
        QByteArray answer = line.exchange(command);
        QVERIFY2(answer.contains("Systemtest"), command.constData());
        QVERIFY(answer.contains("not available"));
        QVERIFY(!answer.contains(byte(0x01)) && !answer.contains(byte(0x04)) && !answer.contains(byte(0x1E)));
    }
    QByteArray help = line.exchange(QByteArrayLiteral("He\r"));
    QVERIFY(help.contains("Systemtest") && help.contains("He ") && !help.contains("not available"));
    // It must not speak of its own accord either.
    QVERIFY(line.advance(10000).isEmpty());
}

void TestPtcSim::silentNeverAnswers()
{
    Simulator::Options options;
    options.model = Model::Silent;
    Line line(options);
    // Holds a bare CR, an escape, ordinary commands and a status request, each of which draws some
    // answer from the other models or changes their state.
    QByteArray typed = QByteArrayLiteral("\rVersion\r\x1bMYC DL1ABC\rTerm 4\rST 2\r\x1e"
                                         "C G9XSM\r");
    QVERIFY(line.exchange(typed).isEmpty());
    QVERIFY(line.advance(60000).isEmpty());
    // The silent model still reads its line: the bytes are recorded, only the answers are missing.
    QCOMPARE(QByteArray::fromStdString(line.sim.received()), typed);
}

void TestPtcSim::modelChangesAtRuntime()
{
    Line line;
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).contains("PTC-IIpro"));
    // The change takes effect on the open line; the port is not opened again.
    line.sim.setModel(Model::Plus);
    QVERIFY(line.sim.model() == Model::Plus);
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).contains("Plus"));
    line.sim.setModel(Model::Silent);
    QVERIFY(line.exchange(QByteArrayLiteral("V\r")).isEmpty());
}

void TestPtcSim::mailbox()
{
    Line line;
    line.terminalMode();
    QByteArray list = line.exchange(QByteArrayLiteral("LI\r"));
    QVERIFY(list.startsWith(kAnswer + "Nr  To"));
    // The list keeps one line for each message, so the count gives the number of stored messages
    // plus the two fixed line breaks.
    QCOMPARE(list.count("\r\n"), 5); // heading, three messages, and the one before the answer
    // Lines until ESC, no prompt in between.
    QCOMPARE(line.exchange(QByteArrayLiteral("Write G9XSM Antenna report\r")),
             kAnswer + "*** ENTER TEXT FOR G9XSM, END WITH ESC\r\n");
    QVERIFY(line.exchange(QByteArrayLiteral("First line\rSecond line\r")).isEmpty());
    // The new number follows the three messages already there. ESC ends the text here and, unlike
    // in a contact, does not open a command line.
    QCOMPARE(line.exchange(QByteArrayLiteral("\x1b")), byte(0x01) + "*** MESSAGE 4 STORED\r\n" + kPrompt);
    list = line.exchange(QByteArrayLiteral("LI\r"));
    // The sender is the call that terminalMode set, so a message carries the current MYC.
    QVERIFY(list.contains("4   G9XSM    DL1ABC"));
    QVERIFY(list.contains("Antenna report"));
    QByteArray read = line.exchange(QByteArrayLiteral("READ 4\r"));
    QVERIFY(inOrder(read, {"From: DL1ABC  To: G9XSM", "Title: Antenna report", "First line\r\nSecond line\r\n"}));
}

void TestPtcSim::z80ListsWithDir()
{
    Simulator::Options options;
    options.model = Model::Z80;
    Line line(options);
    line.exchange(QByteArrayLiteral("Term 4\r"));
    // On this model the listing command has another name, and the one the other mailbox test uses
    // must be refused as unknown.
    QCOMPARE(line.exchange(QByteArrayLiteral("LI\r")), kAnswer + "*** ERROR: PSE TYPE HELP\r\n" + kPrompt);
    QVERIFY(line.exchange(QByteArrayLiteral("DIR\r")).contains("Antenna test tonight"));
}

// In demo mode the called station takes turns by itself: it greets, hands over, quotes what we
// sent when it gets the turn, and says goodbye before the link ends.
void TestPtcSim::demoStationTalks()
{
    Line line(demoOptions());
    line.terminalMode();
    QVERIFY(line.connect("G9XSM").contains("*** CONNECTED TO G9XSM"));
    // The called station takes the first turn for its greeting.
    QByteArray greeting = line.advance(20 * ptcsim::Ptc::kCycleMs);
    // The two BELs are the change to the station and the change back. inOrder needs a separate one
    // for each, so the text must lie between them.
    QVERIFY(inOrder(greeting, {byte(0x07), byte(0x02), "My call is G9XSM, my name is Harold and my QTH is Lowmoor.",
                               "DL1ABC de G9XSM k", byte(0x07)}));
    // The turn is ours again and nothing waits to be sent, which the next text relies on.
    QCOMPARE(line.sim.statusByte(), std::uint8_t(0xAB));

    // The changeover byte at the end hands over the turn once the text is out; the station replies
    // only then.
    QVERIFY(line.exchange(QByteArrayLiteral("Hi Harold, nice antenna\r\x19")).isEmpty() == false);
    QByteArray reply = line.advance(20 * ptcsim::Ptc::kCycleMs);
    QVERIFY(
        inOrder(reply, {byte(0x03) + "Hi Harold", byte(0x07), byte(0x02), "\"Hi Harold, nice antenna\"", byte(0x07)}));

    line.exchange(QByteArrayLiteral("\x1b"
                                    "D\r"));
    // D does not cut the station off: its farewell arrives as received text ahead of the
    // disconnect message.
    QByteArray bye = line.advance(20 * ptcsim::Ptc::kCycleMs);
    QVERIFY(inOrder(bye, {byte(0x02), "goodbye from Harold in Lowmoor", "*** DISCONNECTED: G9XSM"}));

    // Any other call gets a partner of the table under that call.
    line.connect("DL0ZZZ");
    QVERIFY(line.advance(20 * ptcsim::Ptc::kCycleMs).contains("My call is DL0ZZZ, my name is "));
}

void TestPtcSim::demoCqWhileListening()
{
    Line line(demoOptions());
    line.terminalMode();
    // Two minutes without listening must pass in silence, although the demo is on and stations
    // would otherwise be calling.
    QVERIFY(line.advance(120000).isEmpty());
    line.exchange(QByteArrayLiteral("L 1\r"));
    // The first CQ comes 30 s after listening starts, so 40 s leave time for its text as well.
    QByteArray heard = line.advance(40000);
    // The status shows reception before the text and goes back to idle listening after it.
    QVERIFY(inOrder(heard, {status(0xE2), byte(0x02), "CQ CQ CQ de ", "pse k", status(0xE7)}));
    line.exchange(QByteArrayLiteral("L 0\r"));
    QVERIFY(!line.advance(120000).contains("CQ"));
}

void TestPtcSim::demoStationsCallCqAndCallUs()
{
    Line line(demoOptions());
    line.terminalMode();
    line.exchange(QByteArrayLiteral("L 1\r"));
    // Three CQs of three stations, 30 s after listen and then every 45 s, then the fourth calls us.
    QByteArray heard = line.advance(160000);
    QVERIFY(inOrder(heard, {"CQ CQ CQ de G9XSM", "CQ CQ CQ de DL9QSM", "CQ CQ CQ de F9ZSM"}));
    // The word is also part of DISCONNECTED, so this rules out both messages.
    QVERIFY(!heard.contains("CONNECTED"));
    // Runs on to 170 s, past the call at 165 s; at the demo's speed the whole short contact fits
    // in.
    QByteArray call = line.advance(10000);
    // The connect status (connected, receiving), the PTC's line, the station's text, the disconnect.
    QVERIFY(inOrder(call, {byte(0x01), "*** CONNECTED TO OH9SIM\r\n", status(0xA2), byte(0x02), "DL1ABC de OH9SIM",
                           "My name is Mikko and my QTH is Jarvela.", "DL1ABC de OH9SIM sk",
                           "*** DISCONNECTED: OH9SIM", "*** STBY >> ", status(0xE7)}));
    QCOMPARE(line.sim.statusByte(), std::uint8_t(0xE7));
    // Listening goes on: CQs come again.
    QVERIFY(line.advance(40000).contains("CQ CQ CQ de EA9DMO"));
}

void TestPtcSim::closeMasterHangsUp()
{
    Line line;
    line.sim.closeMaster();
    pollfd p{line.fd, POLLIN, 0};
    // The comma expression polls afresh on every try. POLLHUP and POLLERR are reported without
    // being asked for, so waiting for POLLIN is enough.
    QTRY_VERIFY_WITH_TIMEOUT((::poll(&p, 1, 0), (p.revents & (POLLHUP | POLLERR)) != 0), 5000);
    char c;
    // End of file and an error both count as hung up; only data would be wrong.
    QVERIFY(::read(line.fd, &c, 1) <= 0);
    // Nothing blocks on a line that is gone.
    line.sim.settle();
    line.sim.advance(1000);
    line.sim.inject("x");
}

void TestPtcSim::programRunsUntilSignal()
{
    // The program lands in the top build directory, beside the tests' folder.
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ptcsim");
    // Skipped rather than failed, so the tests can also be run where the program was not built.
    if (!QFileInfo(program).isExecutable())
        QSKIP("the ptcsim program is not built beside the tests");
    QTemporaryDir dir;
    QString link = dir.filePath(QStringLiteral("ttyPTC"));
    QString log = dir.filePath(QStringLiteral("trace.log"));
    QProcess process;
    process.start(program, {QStringLiteral("--link"), link, QStringLiteral("--model"), QStringLiteral("iie"),
                            QStringLiteral("--log"), log});
    QVERIFY(process.waitForStarted());
    // The QTRY macros run the event loop while they wait, which QProcess needs to take in the
    // program's output.
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    // The first line the program prints is the path of its terminal, which a caller can read
    // instead of using the link.
    QString slave = QString::fromLocal8Bit(process.readLine().trimmed());
    QCOMPARE(QFileInfo(link).symLinkTarget(), slave);

    // Non-blocking, so the read in the loop below returns at once when nothing has arrived and the
    // time limit can take effect.
    int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    QVERIFY(::write(fd, "Version\r", 8) == 8);
    QByteArray answer;
    // The answer may arrive in pieces, so each try adds what is there. The prompt closes an answer
    // and shows that it is complete; a read of -1 just means try again.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            char buffer[512];
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                answer.append(buffer, n);
            return answer.contains("cmd: ");
        }(),
        10000);
    QVERIFY(answer.contains("PTC-IIe"));
    ::close(fd);

    // terminate() sends SIGTERM. A normal exit with code 0 shows that the program handles it, and
    // the link's absence that it cleaned up instead of being killed.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
    QFile trace(log);
    // Read only after the program has ended, so the log is complete.
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QByteArray text = trace.readAll();
    // The log names the direction of the bytes and spells out control characters, here the CR that
    // ended the command.
    QVERIFY(text.contains("PC  -> PTC Version<CR>"));
    QVERIFY(text.contains("PTC -> PC  PTC-IIe Multimode Controller"));
}

// Pulls the simulated adapter during a contact. The terminal goes, but the PTC behind it keeps
// running, and its contact must still be there on return.
void TestPtcSim::lineVanishesAndComesBackWithTheLinkUp()
{
    Line line;
    line.terminalMode();
    line.connect(QByteArrayLiteral("PA9SIM"));
    QCOMPARE(line.sim.statusByte(), std::uint8_t(0xAB));

    line.sim.vanish();
    QVERIFY(!line.sim.isLineUp());
    // The computer's port sees the hang-up a pulled adapter gives.
    pollfd p{line.fd, POLLIN, 0};
    QCOMPARE(::poll(&p, 1, 1000), 1);
    QVERIFY(p.revents & POLLHUP);
    ::close(line.fd);
    // Marks the port as closed, so the old descriptor number is not used or closed a second time.
    line.fd = -1;
    // Time goes on while the line is gone; what the PTC said meanwhile is lost.
    line.sim.advance(2 * ptcsim::Ptc::kCycleMs);

    const std::string back = line.sim.comeBack();
    QVERIFY(!back.empty());
    QVERIFY(line.sim.isLineUp());
    QCOMPARE(line.sim.slavePath(), back);
    // The returning line is a new pseudo-terminal and may have another path, so the test's end has
    // to take it over before opening.
    line.path = bytes(back);
    line.openPort();
    QVERIFY(line.fd >= 0);
    // Output from the time without a line must not turn up now.
    QVERIFY(line.readNow().isEmpty());
    // The link is still up: typed text goes out over it.
    QCOMPARE(line.sim.statusByte(), std::uint8_t(0xAB));
    QCOMPARE(line.exchange(QByteArrayLiteral("Hello\r")), status(0xAA));
    QCOMPARE(line.sim.transmitBuffered(), std::size_t(6));
    // A second return while up changes nothing.
    QCOMPARE(line.sim.comeBack(), back);
}

void TestPtcSim::programVanishesOnTimeAndOnSignal()
{
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ptcsim");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the ptcsim program is not built beside the tests");
    QTemporaryDir dir;
    QString link = dir.filePath(QStringLiteral("ttyPTC"));
    QProcess process;
    // The line goes by itself after the first time and comes back after the second, without any
    // signal from the test.
    process.start(program, {QStringLiteral("--link"), link, QStringLiteral("--vanish-after"), QStringLiteral("0.2"),
                            QStringLiteral("--back-after"), QStringLiteral("0.3")});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    const QString first = QString::fromLocal8Bit(process.readLine().trimmed());
    QCOMPARE(QFileInfo(link).symLinkTarget(), first);
    // Gone with its link, then back on the terminal it prints, under the same link.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(link).isSymLink(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    const QString second = QString::fromLocal8Bit(process.readLine().trimmed());
    QVERIFY(second.startsWith(QStringLiteral("/dev/pts/")));
    // Tried repeatedly, because the path may be printed a moment before the link points to it.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(link).symLinkTarget(), second, 10000);

    // SIGUSR1 toggles.
    QCOMPARE(::kill(pid_t(process.processId()), SIGUSR1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(link).isSymLink(), 10000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGUSR1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    const QString third = QString::fromLocal8Bit(process.readLine().trimmed());
    // Printed path and link must agree after every return, not just after the timed one.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(link).symLinkTarget(), third, 10000);

    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

void TestPtcSim::hostModeOnTheLine()
{
    Line line;
    line.terminalMode();
    // In host mode every byte is a frame's, XON and XOFF and the status marker among them.
    QCOMPARE(line.exchange(QByteArrayLiteral("\x1bJHOST4\r")), QByteArray());
    const QByteArray forcedPoll = QByteArray::fromHex("AAAAFFC10047F15F");
    QCOMPARE(line.exchange(forcedPoll).toHex(' '), QByteArray::fromHex("AAAAFF0100E719").toHex(' '));
    // In host mode the PTC speaks only when polled, so even three cycles bring nothing.
    QCOMPARE(line.advance(3 * ptcsim::Ptc::kCycleMs), QByteArray());
    const QByteArray info = QByteArray::fromHex("AAAA04000211131E1A47");
    // The codes of the three frames, C1, 00 and 81, turn the counter each time, so none is taken
    // for a repeat. This one is acknowledged, which shows that the control bytes in it were not
    // acted on.
    QCOMPARE(line.exchange(info).toHex(' '), QByteArray::fromHex("AAAA04002768").toHex(' '));
    // JHOST0's reaction, then the terminal mode's prompt; a command in the same write is the terminal
    // mode's.
    const QByteArray answer = line.exchange(QByteArray::fromHex("AAAA0081054A484F53543019F6") + "MYC\r");
    QVERIFY2(answer.startsWith(QByteArray::fromHex("AAAA0000470F")), answer.toHex(' ').constData());
    QVERIFY(inOrder(answer, {"cmd: ", "Mycall: >DL1ABC<"}));
    // The record holds host frames byte for byte as well.
    QVERIFY(bytes(line.sim.received()).contains(info));
}

void TestPtcSim::helpListsEveryOption()
{
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ptcsim");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the ptcsim program is not built beside the tests");
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n');
    for (const char* option : {"--link", "--model", "--demo", "--cps", "--log", "--vanish-after", "--back-after",
                               "--replay", "--host-faults", "--stream", "--stream-chunk", "--help"}) {
        const QString name = QString::fromLatin1(option);
        // Counts indented lines that have the option as a word of its own. This keeps --stream
        // from matching --stream-chunk, and a usage line at the margin does not count.
        int described = 0;
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("  ")) && l.split(u' ', Qt::SkipEmptyParts).contains(name))
                ++described;
        // Exactly one, so an option that is missing and one that is described twice both fail.
        QVERIFY2(described == 1, option);
    }
    // Every option it takes is one it describes: an unknown one is refused.
    process.start(program, {QStringLiteral("--no-such-option")});
    QVERIFY(process.waitForFinished(10000));
    // Code 2 sets a wrong command line apart from the 0 of a normal end and of --help.
    QCOMPARE(process.exitCode(), 2);
}

// The tests need a QCoreApplication for QProcess and for applicationDirPath(), but no display.
QTEST_GUILESS_MAIN(TestPtcSim)
#include "tst_ptcsim.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The record of every byte through the whole program: "Save Line Record...", the Line Record setting
// with Varnek.rec, and a contact recorded on the simulated PTC that the simulator's replay plays back.
#include "app/settings.h"
#include "files/linerecordcontrol.h"
#include "link/linerecordfile.h"
#include "link/linerecordformat.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "platform/uucplock.h"
#include "ptcsim/replay.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace TestSupport;

namespace {

// Holds a record's text taken apart. The runs of each direction are joined end to end, so a
// comparison doesn't depend on how the bytes were cut into lines.
struct Runs
{
    QByteArray toPtc;
    QByteArray fromPtc;
    QList<QByteArray> header;
    int count = 0;
};

// The record's runs as the test reads the format, independently of the replay's reader.
Runs readRecord(const QByteArray& text)
{
    Runs runs;
    // The piece after the last newline is empty. It splits into one field and is dropped by the
    // field count below.
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith('#')) {
            runs.header += line;
            continue;
        }
        // A data line has exactly three fields with one space between them: the second is the
        // direction, the third the bytes in hex. With ">" and "1B53" two bytes go to toPtc; with
        // another direction field they go to fromPtc.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        ++runs.count;
        (fields[1] == ">" ? runs.toPtc : runs.fromPtc) += QByteArray::fromHex(fields[2]);
    }
    return runs;
}

// The link on a port, the bytes it read gathered.
struct LinkOnPort
{
    PtcLink link;
    QByteArray read;
    explicit LinkOnPort(const std::string& path)
    {
        // The device path has to be in place before the test calls PortConnect.
        link.driver().setDevicePath(QString::fromStdString(path));
        // The lambda captures this, so the object must stay at the address where it was built. The
        // link is also the connection's context, so the connection ends with it.
        QObject::connect(&link, &PtcLink::blockRead, &link, [this](const QByteArray& block) { read += block; });
    }
};

// A contact step: what the operator sends, and how long the PTC then takes (the simulator's clock).
struct Step
{
    QByteArray send;
    int advanceMs = 0;
};

// Both halves of contactRecordReplays use this one list, so the replay is offered the same texts
// in the same order as were recorded. A change in a text moves the offsets that
// contactRecordReplays_data names.
QList<Step> contactSteps()
{
    // A step with 0 is answered without moving the clock. The others need simulated time to pass
    // before the whole answer is there, which costs the test no real waiting.
    return {
        {QByteArrayLiteral("\033TERM 4\r"), 0},     {QByteArrayLiteral("\033ST 2\r"), 0},
        {QByteArrayLiteral("\033C DK5XY\r"), 4000}, {QByteArrayLiteral("tnx fer call, name is Jan\r"), 2500},
        {QByteArrayLiteral("\x19"), 2500},          {QByteArrayLiteral("\033D\r"), 2500},
    };
}

} // namespace

// Qt Test calls the private slots in the order declared. The one ending in _data only fills a
// table, and contactRecordReplays then runs once for each row.
class TestLineRecordProgram : public QObject
{
    Q_OBJECT

private slots:
    void saveLineRecordWritesEverythingWithTheHeader();
    void saveLineRecordThatCannotBeWrittenSaysWhy();
    void lineRecordSettingWritesVarnekRecFromTheOpening();
    void lineRecordItemAsksBeforeItSwitchesOn();
    void fullDiskEndsVarnekRecWithOneLine();
    void contactRecordReplays_data();
    void contactRecordReplays();
};

// Saves the record through the menu entry and compares its bytes with what the simulated PTC
// itself counted as received, so the record is checked against the other end of the line.
void TestLineRecordProgram::saveLineRecordWritesEverythingWithTheHeader()
{
    Terminal terminal;
    terminal.settle();
    const QString path = terminal.station().file(QStringLiteral("line.txt"));
    // The file name is queued before the trigger because the dialog is answered while the trigger
    // runs; the questions are read right after it without waiting.
    OperatorDialogs::queueOpenFile(path);
    terminal.action("MenuSaveLineRecord")->trigger();
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, OperatorDialogs::Kind::OpenFile);

    const Runs runs = readRecord(terminal.station().readFile(QStringLiteral("line.txt")));
    QVERIFY(runs.header.contains("# Program: Varnek 1.0"));
    QVERIFY(runs.header.contains("# PTC: PTC II Pro"));
    QVERIFY(runs.header.contains("# It holds everything sent and received, passwords typed to a mailbox included."));
    // The header is compared as raw bytes, so the path is encoded the way the system encodes file
    // names.
    const QByteArray settingsLine =
        "# Settings: " + QFile::encodeName(terminal.station().file(QStringLiteral("Varnek.ini")));
    QVERIFY2(runs.header.contains(settingsLine), runs.header.join('\n').constData());
    // Only the beginning and the end of the port line are compared; what stands in the parentheses
    // is left open. One matching line is enough.
    bool port = false;
    for (const QByteArray& line : runs.header)
        port = port || (line.startsWith("# Port: COM1 (") && line.endsWith(" at 9600 baud"));
    QVERIFY(port);
    // Every byte the program sent, the start-up included, and what the PTC answered.
    QCOMPARE(runs.toPtc, QByteArray::fromStdString(terminal.ptc().received()));
    // Shows that the other direction is recorded too: this word comes from the PTC's answers.
    QVERIFY(runs.fromPtc.contains("Mycall"));
    // Once the save is done, the receive side must not be left held.
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    // The entry says what a record holds.
    QVERIFY(terminal.action("MenuSaveLineRecord")->statusTip().contains(QStringLiteral("passwords")));
}

void TestLineRecordProgram::saveLineRecordThatCannotBeWrittenSaysWhy()
{
    Terminal terminal;
    // The folder doesn't exist, so the file can't be created there.
    const QString path = terminal.station().file(QStringLiteral("no such folder/line.txt"));
    OperatorDialogs::queueOpenFile(path);
    // The failed save brings a message box after the file dialog, so a second answer must be
    // ready.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    terminal.action("MenuSaveLineRecord")->trigger();
    const auto asked = OperatorDialogs::takeAsked();
    // The first question is the file dialog, the second the message, which has to name the path
    // that failed.
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[1].text.contains(path), qPrintable(asked[1].text));
    QVERIFY(!QFile::exists(path));
}

void TestLineRecordProgram::lineRecordSettingWritesVarnekRecFromTheOpening()
{
    Terminal::Options options;
    // The setting is in the file before the program starts, so the record must cover the opening
    // as well as what is sent later.
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "Line Record", "ON");
    Terminal terminal(options);
    terminal.settle();
    QVERIFY(terminal.window().findChild<QAction*>(QStringLiteral("MenuLineRecord"))->isChecked());
    terminal.window().Link()->Send("hello\r");
    terminal.settle();
    // The file may run behind the link, so it is read again until it holds everything the PTC
    // received. The checks after this rely on that.
    QTRY_COMPARE(readRecord(terminal.station().readFile(QStringLiteral("Varnek.rec"))).toPtc,
                 QByteArray::fromStdString(terminal.ptc().received()));
    const Runs runs = readRecord(terminal.station().readFile(QStringLiteral("Varnek.rec")));
    QVERIFY(runs.toPtc.endsWith("hello\r"));
    QVERIFY(runs.header.contains("# Program: Varnek 1.0"));
    QVERIFY(terminal.closeWindow());
    // The settings file is read after the window has closed, and the setting must still be on in
    // it.
    QVERIFY(terminal.station().settingsFile().contains("Line Record=ON"));
}

void TestLineRecordProgram::lineRecordItemAsksBeforeItSwitchesOn()
{
    Terminal terminal;
    QAction* item = terminal.action("MenuLineRecord");
    QVERIFY(!item->isChecked());
    QVERIFY(item->statusTip().contains(QStringLiteral("passwords")));

    // The first pass answers no: the item must stay unchecked and the setting off, although the
    // item was triggered.
    OperatorDialogs::queueConfirm(false);
    item->trigger();
    auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.contains(QStringLiteral("passwords typed to a mailbox")), qPrintable(asked[0].text));
    QVERIFY(!item->isChecked());
    QVERIFY(!settings().LineRecordOn);

    OperatorDialogs::queueConfirm(true);
    item->trigger();
    // takeAsked hands over the questions since it was last called, so this 1 counts the second
    // trigger alone.
    QCOMPARE(OperatorDialogs::takeAsked().size(), 1);
    QVERIFY(item->isChecked());
    QVERIFY(settings().LineRecordOn);
    // What the ring held since the opening is in the file: the start-up's bytes.
    QTRY_VERIFY(readRecord(terminal.station().readFile(QStringLiteral("Varnek.rec"))).toPtc ==
                QByteArray::fromStdString(terminal.ptc().received()));

    // Off goes without a question.
    item->trigger();
    // Nothing was queued for this trigger, and an empty list shows that nothing was asked.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QVERIFY(!item->isChecked());
    QVERIFY(!settings().LineRecordOn);
    QVERIFY(terminal.closeWindow());
    QVERIFY(terminal.station().settingsFile().contains("Line Record=OFF"));
}

void TestLineRecordProgram::fullDiskEndsVarnekRecWithOneLine()
{
    // On Linux each write to this device fails with "No space left on device", which gives a full
    // disk without filling one.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    Terminal terminal;
    LineRecordFile& file = terminal.window().lineRecord().file();
    // The path and header are set before the file is switched on, so that the writes meet the full
    // device from the start.
    file.setPath(QStringLiteral("/dev/full"));
    file.setHeader("# header\n");
    file.setOn(true);
    // Several sends give the record several occasions to fail, so the count of 1 below shows that
    // the message isn't repeated.
    for (int i = 0; i < 3; ++i) {
        terminal.window().Link()->Send("x");
        terminal.settle();
    }
    // The failure may come to light after the send has returned, so it is waited for before the
    // pane is read.
    QTRY_VERIFY(file.failed());
    const QString pane = terminal.window().ReceiveWindow()->toPlainText();
    QCOMPARE(pane.count(QStringLiteral("Line Record:")), 1);
    QVERIFY2(pane.contains(QStringLiteral("No space left on device")), qPrintable(pane));
    // The program goes on: the PTC still gets what is sent.
    terminal.ptc().clearReceived();
    terminal.window().Link()->Send("still here\r");
    terminal.settle();
    // An exact comparison works because the simulator's list was cleared just before the send.
    QCOMPARE(terminal.ptc().received(), std::string("still here\r"));
}

void TestLineRecordProgram::contactRecordReplays_data()
{
    QTest::addColumn<int>("changedAt"); // the offset among the bytes to the PTC changed in the record; -1: none
    QTest::addRow("the record as it was") << -1;
    // Counting the bytes of contactSteps alone, the typed text starts at offset 23, so 30 is the
    // space after "fer".
    QTest::addRow("one byte of the typed text changed") << 30;
    // The third step starts at offset 14 with the escape byte, so 19 is the 5 in DK5XY.
    QTest::addRow("one byte of the call changed") << 19;
}

// Works in two halves: a contact is recorded against the simulator, then the same steps are sent
// to a replay of that record. In between, one byte of the record may be changed, and the replay
// must then report exactly that byte.
void TestLineRecordProgram::contactRecordReplays()
{
    QFETCH(int, changedAt);
    // Port locks go to a folder of the test's own. It is declared first, so it outlives both
    // ports.
    QTemporaryDir lockDir;
    UucpLock::setFolder(lockDir.path());

    // A contact on the simulated PTC, through the real driver on a pseudo-terminal.
    QByteArray recordText;
    QByteArray sentOriginally;
    QList<qsizetype> readAfterStep;
    {
        // The block ends the simulator and the first link before the replay opens its own port;
        // only the record text, the sent bytes and the read marks are carried over.
        ptcsim::Simulator sim;
        const std::string path = sim.open();
        QVERIFY(!path.empty());
        LinkOnPort port(path);
        QVERIFY(port.link.PortConnect());
        for (const Step& step : contactSteps()) {
            port.link.Send(step.send);
            // The simulator takes in the step before its clock moves, and settles again to deliver
            // what the elapsed time brought. Without the first settle the time could pass before
            // the command had arrived.
            sim.settle();
            if (step.advanceMs > 0) {
                sim.advance(step.advanceMs);
                sim.settle();
            }
            // The mark below must cover the step's whole answer, so nothing may be left waiting at
            // the port and no poll may be under way.
            QTRY_COMPARE(port.link.PortWaiting(), 0);
            QTRY_VERIFY(!port.link.PollActive());
            // The mark is a running total, not the size of one answer. The second half compares it
            // with its own total.
            readAfterStep += port.read.size();
        }
        QVERIFY(port.read.contains("CONNECTED"));
        port.link.PortDisconnect();
        // The record must agree with the simulator's own count before it is used as the model for
        // the replay.
        QCOMPARE(readRecord(LineRecordFormat::document(port.link.lineRecord(), {})).toPtc,
                 QByteArray::fromStdString(sim.received()));
        recordText = LineRecordFormat::document(port.link.lineRecord(), {});
        sentOriginally = QByteArray::fromStdString(sim.received());
    }

    // One byte among those sent changed: the record no longer matches what the program sends.
    QByteArray expectedByte;
    // Finds the run that holds the offset by adding up the lengths of the runs to the PTC. If
    // these were 8, 6, 9 and 26 bytes, offset 30 would fall in the fourth, which starts at 23, and
    // its byte 7 would change.
    if (changedAt >= 0) {
        QList<QByteArray> lines = recordText.split('\n');
        qsizetype offset = 0;
        for (QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 3 || fields[1] != ">")
                continue;
            QByteArray bytes = QByteArray::fromHex(fields[2]);
            if (changedAt < offset + bytes.size()) {
                char& byte = bytes[changedAt - offset];
                // The new value must differ from the old one, so a byte that is already Z becomes
                // Y.
                byte = byte == 'Z' ? 'Y' : 'Z';
                expectedByte = QByteArray(1, byte);
                // The first field and the direction are kept, so the line differs from the
                // recorded one in its bytes only.
                line = fields[0] + ' ' + fields[1] + ' ' + bytes.toHex().toUpper();
                break;
            }
            offset += bytes.size();
        }
        // An offset beyond the last byte sent would leave the record unchanged, and the row would
        // then test nothing.
        QVERIFY(!expectedByte.isEmpty());
        recordText = lines.join('\n');
    }

    std::vector<ptcsim::RecordRun> runs;
    std::string error;
    std::istringstream in(recordText.toStdString());
    // From here the record is read by the replay's own reader, not by readRecord.
    QVERIFY2(ptcsim::parseRecord(in, runs, error), error.c_str());
    ptcsim::Replay::Options options;
    options.tailMs = 200;
    ptcsim::Replay replay(std::move(runs), options);
    const std::string path = replay.open();
    QVERIFY2(!path.empty(), replay.error().c_str());

    // The same contact against the record: each step waits for what the PTC said after it.
    LinkOnPort port(path);
    QVERIFY(port.link.PortConnect());
    const QList<Step> steps = contactSteps();
    // A replay that has met a difference is finished, and the remaining steps are then not sent.
    for (int i = 0; i < steps.size() && !replay.finished(); ++i) {
        port.link.Send(steps[i].send);
        // A finished replay may never reach the mark, so the wait also ends on that; otherwise a
        // changed record would run into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(port.read.size() >= readAfterStep[i] || replay.finished(), 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(replay.finished(), 20000);
    const ptcsim::Replay::Result result = replay.result();
    if (changedAt < 0) {
        QVERIFY2(result.outcome == ptcsim::Replay::Result::Outcome::Matched, result.text().c_str());
        // With a matching record the program must also have read exactly the bytes recorded from
        // the PTC.
        QCOMPARE(port.read, readRecord(recordText).fromPtc);
        QVERIFY(QByteArray::fromStdString(result.text()).startsWith("no difference"));
        return;
    }
    QVERIFY2(result.outcome == ptcsim::Replay::Result::Outcome::Differs, result.text().c_str());
    // The replay counts offsets over the bytes to the PTC, as the change above did, so the numbers
    // can be compared directly.
    QCOMPARE(result.offset, quint64(changedAt));
    // The cast to uchar keeps a byte above 127 from becoming a negative int.
    QCOMPARE(result.expected, int(uchar(expectedByte[0])));
    QCOMPARE(result.got, int(uchar(sentOriginally[changedAt])));
    QVERIFY2(QByteArray::fromStdString(result.text()).contains("offset " + QByteArray::number(changedAt)),
             result.text().c_str());
}

// The moc include after this is needed because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(TestLineRecordProgram)
#include "tst_linerecordprogram.moc"

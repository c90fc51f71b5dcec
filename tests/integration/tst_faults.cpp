// SPDX-License-Identifier: GPL-3.0-or-later
// Faults that real stations meet, through the whole program: a port that vanishes, a port that cannot
// be opened, a station folder that cannot be written, damaged and hostile input.
#include "app/settings.h"
#include "files/filecommands.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "logbook/logbookcontroller.h"
#include "modes/calling.h"
#include "platform/atomicfile.h"
#include "platform/commportdriver.h"
#include "platform/uucplock.h"
#include "smalldisk.h"
#include "splashcatcher.h"
#include "testsupport.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTimer>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace TestSupport;

namespace {
// Runs the event loop for a while so that anything that would spin or fire late gets its chance.
void runEventLoop(int ms)
{
    // A plain sleep would block the event loop, so a timer or poll still running after a loss
    // would go unseen.
    QTest::qWait(ms);
}

// Both conditions are needed: a stopped poll with the port still open, or a closed port with the
// poll still ticking, counts as busy.
bool pollIsIdle(TestSupport::Window& w)
{
    // Nothing left that would wake the receive side: no 1 ms ticks, no port to watch.
    return !w.Link()->PollActive() && !w.Link()->isOpen();
}

// Drops to an unprivileged user for the scope, so that file permissions count also for root.
class Unprivileged
{
public:
    // Only the effective user id changes. The real id stays root, which is what lets the
    // destructor switch back.
    Unprivileged()
    {
        // A process that was not started as root has nothing to drop: m_dropped stays false and
        // the destructor leaves the ids alone.
        if (geteuid() == 0)
            m_dropped = seteuid(65534) == 0;
    }
    ~Unprivileged()
    {
        // Going on under the wrong user would spoil the tests that follow in this process, so a
        // failed return ends the run.
        if (m_dropped && seteuid(0) != 0)
            qFatal("cannot return to root");
    }
    // True after a successful drop, and also when the process was not root to begin with. It is
    // false when root could not drop, and then file permissions would not count.
    bool works() const { return m_dropped || geteuid() != 0; }

private:
    // Set when the constructor's seteuid succeeded, so that the destructor undoes just what was
    // done here.
    bool m_dropped = false;
};
} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name without that ending then runs once per row. The tests build their own
// Terminal, so one test's lost port or damaged folder is not carried into the next.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void vanishingPortMidStreamIsReportedOnceAndGoesQuiet();
    void closeAfterThePortVanishedEndsAtOnce();
    void portHeldByAnotherProgramIsReported();
    void portLockedByAnotherProgramIsReported();
    void unwritableLockFolderIsSaidOnce();
    void readOnlyStationKeepsTheWindowOpenUntilWritable();
    void fullDiskAtCloseKeepsTheSettingsAndOffersAChoice();
    void settingsFilesOfAnyShapeStart_data();
    void settingsFilesOfAnyShapeStart();
    void hostileStreamSendsNothingAndRunsNothing();
    void portVanishingDuringAFileEndsTheFile();
    void oddTextFilesAreRefusedWithAWarning_data();
    void oddTextFilesAreRefusedWithAWarning();
    void damagedLogbookOpensWithItsWholeRecords_data();
    void damagedLogbookOpensWithItsWholeRecords();
};

// The master side closes right behind 200 injected lines, so the loss arrives while the program
// still has a stream to read. The reason must then appear once, and the receive side must come to
// rest.
void TestFaults::vanishingPortMidStreamIsReportedOnceAndGoesQuiet()
{
    Terminal terminal;
    terminal.takeSent();
    QByteArray stream;
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and the C of CQ is one.
    for (int i = 0; i < 200; ++i)
        stream += "\x02" "CQ CQ de PA0ABC line " + QByteArray::number(i) + "\r\n";
    terminal.ptc().inject(stream.toStdString());
    terminal.ptc().closeMaster();
    QTRY_VERIFY(terminal.window().Link()->driver().isDeviceLost());
    // A report that repeated on later ticks would show up during this wait. Without it the count
    // of 1 below would prove little.
    runEventLoop(100);
    const QString text = terminal.window().ReceiveWindow()->toPlainText();
    QCOMPARE(text.count(terminal.window().Link()->driver().deviceLostReason()), 1);
    QVERIFY(pollIsIdle(terminal.window()));
    QVERIFY(terminal.window().linkControl().portError());
}

// Closing normally talks to the PTC. With the port gone, the waits recorded during the close show
// whether any send still waited for it.
void TestFaults::closeAfterThePortVanishedEndsAtOnce()
{
    Terminal terminal;
    terminal.takeSent();
    terminal.ptc().closeMaster();
    QTRY_VERIFY(terminal.window().Link()->driver().isDeviceLost());
    // Drops the waits recorded during start-up, so that the list compared below holds those of the
    // close alone.
    terminal.sleeps().clear();
    QVERIFY(terminal.closeWindow());
    // Only the close sequence's own waits; no send waited for a port that is gone.
    QCOMPARE(terminal.sleeps().durations(), QList<int>({1000, 500}));
    // The settings are still written at the close, with the port setting kept although the port
    // itself is gone.
    QVERIFY(terminal.station().settingsFile().contains("Portnumber=COM1"));
}

// The other program is played by a second driver object in this same process, which holds the
// simulator's slave device open while the Terminal starts.
void TestFaults::portHeldByAnotherProgramIsReported()
{
    ptcsim::Simulator sim;
    const std::string slave = sim.open();
    QVERIFY(!slave.empty());
    TCommPortDriver holder;
    holder.setDevicePath(QString::fromStdString(slave));
    // The holder must have the port before the Terminal is built, because the checks below look at
    // the result of the start-up without waiting.
    QVERIFY(holder.PortConnect());

    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Port", "Portnumber", QByteArray::fromStdString(slave));
    Terminal terminal(options);
    QVERIFY(terminal.window().linkControl().portError());
    const QString text = terminal.window().ReceiveWindow()->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Serial Port not found !")));
    QVERIFY2(text.contains(QStringLiteral("in use by another program")), qPrintable(text));
    // Nothing may have been written to the line: not by the holder, which only opened it, and not
    // by the program that was refused.
    QCOMPARE(sim.received(), std::string());
}

// The lock file names a process that really runs, so the report can give its name as well as its
// number.
void TestFaults::portLockedByAnotherProgramIsReported()
{
    ptcsim::Simulator sim;
    const std::string slave = sim.open();
    QVERIFY(!slave.empty());
    QTemporaryDir locks;
    QProcess holder;
    // Thirty seconds is meant to outlast the test; the process is killed at the end and not waited
    // out.
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    {
        // The inner block closes the file at its end. QFile buffers writes, so the number has to
        // be flushed to disk before the Terminal looks in the folder.
        QFile lock(locks.filePath(UucpLock::lockFileName(QString::fromStdString(slave))));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The process number is padded on the left to ten characters and ended by a newline: 4321
        // becomes six spaces, the four digits and the newline, 11 bytes in all.
        lock.write(QByteArray::number(holder.processId()).rightJustified(10, ' ') + '\n');
    }

    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Port", "Portnumber", QByteArray::fromStdString(slave));
    options.lockFolder = locks.path();
    Terminal terminal(options);
    QVERIFY(terminal.window().linkControl().portError());
    // Split into lines because the lock report must be a line of its own, with nothing before or
    // after it.
    const QStringList lines = terminal.window().ReceiveWindow()->toPlainText().split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Serial Port not found !"));
    QVERIFY2(lines.contains(QStringLiteral("%1 is locked by sleep (process %2)")
                                .arg(QString::fromStdString(slave))
                                .arg(holder.processId())),
             qPrintable(lines.join(u'|')));
    // Not a byte reached the line that another program holds.
    QCOMPARE(sim.received(), std::string());
    // Ended and waited for here, because a QProcess destroyed while its program still runs prints
    // a warning and kills it then.
    holder.kill();
    holder.waitForFinished();
}

// A lock folder that cannot be written is a warning and not a port error: the port opens all the
// same, and the text appears once.
void TestFaults::unwritableLockFolderIsSaidOnce()
{
    Terminal::Options options;
    options.lockFolder = QStringLiteral("/nonexistent/lock");
    Terminal terminal(options);
    QVERIFY(!terminal.window().linkControl().portError());
    const QString text = terminal.window().ReceiveWindow()->toPlainText();
    const QString warning = QStringLiteral("No lock file could be written in /nonexistent/lock; other programs may open ") +
                            QString::fromStdString(terminal.ptc().slavePath());
    QCOMPARE(text.count(warning), 1);
}

void TestFaults::readOnlyStationKeepsTheWindowOpenUntilWritable()
{
    Terminal terminal;
    terminal.takeSent();
    // A changed value marks the new settings: its presence in the file later tells whether a save
    // went through.
    settings().MyCall = "PA9RO";
    const QString dir = terminal.station().path();
    // The folder loses its write permission but keeps the execute bit, without which the names
    // inside it could not be reached at all.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::ExeOther);
    // The file itself stays writable, so the refusal expected below can only come from the folder:
    // saving has to need a change there, not just in the file.
    QFile::setPermissions(terminal.station().file(QStringLiteral("Varnek.ini")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    {
        // Lives only for the refused close. Its destructor restores the user before the checks and
        // before the folder's permissions are set back.
        Unprivileged nobody;
        if (!nobody.works())
            QSKIP("cannot drop privileges here");
        // The answer is queued beforehand because the box comes up inside closeWindow, where the
        // test has no chance to press a button.
        OperatorDialogs::queueButton(QMessageBox::Ok); // the error box
        QVERIFY(!terminal.closeWindow());
    }
    const auto asked = OperatorDialogs::takeAsked();
    QVERIFY(!asked.isEmpty());
    QVERIFY2(asked.last().text.startsWith(QStringLiteral("Unable to write to ")), qPrintable(asked.last().text));
    QVERIFY(terminal.window().isVisible());
    // The refused save must leave the old file, without the new call.
    QVERIFY(!terminal.station().settingsFile().contains("PA9RO"));

    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(terminal.closeWindow());
    // The call changed before the refused close is still in memory and reaches the file now. The
    // other two checks look for further parts of the file, so that a save cut short would be
    // noticed.
    const QByteArray written = terminal.station().settingsFile();
    QVERIFY(written.contains("Call=PA9RO"));
    QVERIFY(written.contains("[Text]"));
    QVERIFY(written.contains("ShutDown_32="));
}

// The settings file stays whole when the disk is full; the operator stays (the receive side goes
// on, and a second close does not tell the PTC its close commands again) or quits without saving.
void TestFaults::fullDiskAtCloseKeepsTheSettingsAndOffersAChoice()
{
    Terminal terminal;
    terminal.takeSent();
    const QByteArray before = terminal.station().settingsFile();
    settings().MyCall = "PA9FD";
    // Set after the Terminal has started and the file has been read into before, so the start-up
    // still writes through the normal function.
    setWriteBudget(100);
    AtomicFileWriter::setWriteFunction(&writeUntilFull);
    // The write function is shared by the whole process, and a failed QVERIFY or QCOMPARE returns
    // at once. The guard puts the normal function back on every way out.
    const auto restore = qScopeGuard([] { AtomicFileWriter::setWriteFunction(nullptr); });

    OperatorDialogs::queueConfirm(true);
    OperatorDialogs::queueButton(QMessageBox::Cancel); // Stay
    // QWidget::close returns false when the window refuses to close, which is what choosing Stay
    // must lead to.
    QVERIFY(!terminal.window().close());
    auto asked = OperatorDialogs::takeAsked();
    QVERIFY(!asked.isEmpty());
    const auto box = asked.last();
    QCOMPARE(box.text, QStringLiteral("Unable to write to ") + terminal.station().file(QStringLiteral("Varnek.ini")));
    QCOMPARE(box.buttons, QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(box.buttonTexts.size(), 2);
    QCOMPARE(box.buttonTexts.at(0).text, QStringLiteral("Quit without saving"));
    QCOMPARE(box.buttonTexts.at(1).text, QStringLiteral("Stay"));
    QCOMPARE(terminal.station().settingsFile(), before);
    // The wildcard would also find a half-written file left beside the settings under a name that
    // begins with Varnek.ini.
    QCOMPARE(QDir(terminal.station().path()).entryList({QStringLiteral("Varnek.ini*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Varnek.ini")});
    QVERIFY(terminal.window().isVisible());
    // The pause must have been lifted when the operator chose to stay; otherwise the text sent in
    // below would be held back.
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    // The first attempt did send the close commands. takeSent also empties the record, so the
    // check after the second close sees only what that one sends.
    QVERIFY(terminal.takeSent().endsWith("Reset\r"));

    // Received text reaches the pane again while the window stays.
    terminal.receive("\x02" "still here\r\n");
    QVERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("still here")));

    setWriteBudget(0);
    OperatorDialogs::queueConfirm(true);
    OperatorDialogs::queueButton(QMessageBox::Discard); // Quit without saving
    QVERIFY(terminal.window().close());
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(terminal.station().settingsFile(), before);
}

// The columns after the file are the values expected from it. A number that the file does not give
// is expected to read as 0, and a text as ERROR.
void TestFaults::settingsFilesOfAnyShapeStart_data()
{
    QTest::addColumn<QByteArray>("settingsFile");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QByteArray>("callingText");

    // Without a NUL byte: one in the first 4 KB marks a file in another encoding, which is refused.
    QByteArray binary;
    // As 131 is odd, any 256 steps in a row go through all byte values, and the one zero among
    // them becomes 1. For example, i = 0 gives 7, while i = 211 gives 27648, which is 108 times
    // 256, so its low byte 0 is replaced by 1.
    for (int i = 0; i < 4096; ++i)
        binary += char(((i * 131 + 7) & 0xFF) | (((i * 131 + 7) & 0xFF) == 0 ? 1 : 0));
    QTest::addRow("empty") << QByteArray("") << 0 << 0 << QByteArray("ERROR");
    QTest::addRow("binary") << binary << 0 << 0 << QByteArray("ERROR");
    // The wrap length comes after the long line, so reading 60 shows that the line was passed over
    // whole and did not swallow what follows.
    QTest::addRow("100000-character line")
        << QByteArray("[Program]\r\nEditor=" + QByteArray(100000, 'x') + "\r\nWrapLineLength=60\r\n") << 60 << 0
        << QByteArray("ERROR");
    // The first occurrence wins, and section names match regardless of case: 62 is expected, not
    // the 99 of the repeated key nor the 98 of the second section.
    QTest::addRow("duplicate sections and keys")
        << QByteArray("[Program]\r\nWrapLineLength=62\r\nWrapLineLength=99\r\n[Text]\r\nCallingtext=first\r\n"
                      "[program]\r\nWrapLineLength=98\r\n[TEXT]\r\nCallingtext=second\r\n")
        << 62 << 0 << QByteArray("first");
    // Numbers too large for their field keep their low bits: 300 in 8 bits becomes 44, and 70000
    // in 16 bits becomes 4464.
    QTest::addRow("integers far out of range")
        << QByteArray("[Program]\r\nWrapLineLength=300\r\nTransmitscreen Height=70000\r\n") << (300 & 0xFF)
        << (70000 & 0xFFFF) << QByteArray("ERROR");
}

void TestFaults::settingsFilesOfAnyShapeStart()
{
    QFETCH(QByteArray, settingsFile);
    QFETCH(int, wrap);
    QFETCH(int, screenHeight);
    QFETCH(QByteArray, callingText);

    Terminal::Options options;
    options.settingsFile = settingsFile;
    Terminal terminal(options);
    QVERIFY(terminal.created());
    // The casts bring the narrower settings fields to int, because QCOMPARE wants both sides to be
    // of one type.
    QCOMPARE(int(settings().WrapLineLength), wrap);
    QCOMPARE(int(settings().TransmitscreenHeight), screenHeight);
    QCOMPARE(settings().Callingtext, callingText);
    QVERIFY(terminal.window().isVisible());
    // The window still lays itself out: the receive pane keeps room above the transmit bar.
    QVERIFY(terminal.window().ReceiveWindow()->height() > 0);
}

void TestFaults::hostileStreamSendsNothingAndRunsNothing()
{
    Terminal terminal;
    terminal.takeSent();
    // Compared after the stream, this list shows whether the received text made the program create
    // or remove a file.
    const QStringList before = QDir(terminal.station().path()).entryList(QDir::Files);
    // The stream mixes %% words, escape sequences and lines that look like a mail command. The
    // literals are split before D because a hex escape would otherwise take that letter as another
    // digit.
    terminal.receive(QByteArrayLiteral("\x02" "*** CONNECTED TO %%ASCxx04\x1b" "D\r\n"
                                       "%%MYCALL %%DAT %%ASCxx27 \x1b" "DD\r\n"
                                       "mail\r\nPA0X\r\nsubject\r\n\x1b[2J\x1b]0;title\x07"));
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(QDir(terminal.station().path()).entryList(QDir::Files), before);
    // The call from the connect line is taken literally and cut at its first control byte.
    QCOMPARE(terminal.window().linkStatus().hisCall(), QByteArray("%%ASCxx0"));
}

void TestFaults::portVanishingDuringAFileEndsTheFile()
{
    Terminal terminal;
    terminal.receive(QByteArray("\x1e\x2b", 2)); // connected, the PTC sending
    QVERIFY(terminal.window().linkStatus().connected());
    // Long enough that sending is still under way when the port goes after 20 ms.
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + QByteArray::number(i) + " of a long file\r\n";
    terminal.station().writeFile(QStringLiteral("Varnek.tx4"), text);
    terminal.takeSent();

    // Part of the way through, the adapter is pulled.
    QTimer::singleShot(20, &terminal.window(), [&terminal] { terminal.ptc().closeMaster(); });
    // The 4 picks the Varnek.tx4 written above. The timer is started first, so the loss can arrive
    // while the file is going out.
    terminal.window().transmitPath().TransmitTextFile(4);
    // The file goes out on the poll's ticks; the loss ends it at once and says how far it got.
    QTRY_VERIFY(!terminal.window().transmitPath().FileTransmissionRunning());
    QVERIFY(terminal.window().Link()->driver().isDeviceLost());
    const QString pane = terminal.window().ReceiveWindow()->toPlainText();
    static const QRegularExpression stopped(QStringLiteral("File stopped after line (\\d+) of 2000"));
    const QRegularExpressionMatch match = stopped.match(pane);
    QVERIFY2(match.hasMatch(), qPrintable(pane.right(300)));
    // A number below 2000 shows that the file really was interrupted and did not finish before the
    // port went.
    QVERIFY(match.captured(1).toInt() < 2000);
    QCOMPARE(pane.count(QStringLiteral("File stopped")), 1);
    QCOMPARE(
        terminal.window().ReceiveWindow()->toPlainText().count(terminal.window().Link()->driver().deviceLostReason()),
        1);
    runEventLoop(100);
    QVERIFY(pollIsIdle(terminal.window()));

    // Empties the record again, so that a send waiting for the lost port would stand out beside
    // the two waits of the close.
    terminal.sleeps().clear();
    QVERIFY(terminal.closeWindow());
    QCOMPARE(terminal.sleeps().durations(), QList<int>({1000, 500}));
}

void TestFaults::oddTextFilesAreRefusedWithAWarning_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("kind");
    const QList<QPair<QString, QString>> readers = {{QStringLiteral("stored text"), QStringLiteral("Varnek.tx3")},
                                                    {QStringLiteral("file sent"), QStringLiteral("picked.txt")},
                                                    {QStringLiteral("CQ text"), QStringLiteral("Varnek.CQP")},
                                                    {QStringLiteral("call list"), QStringLiteral("Varnek.cal")},
                                                    {QStringLiteral("help"), QStringLiteral("Varnek.hlp")}};
    // Five readers times three kinds make 15 pairs; the help file with 17 MB is left out, which
    // gives 14 rows.
    for (const auto& [reader, fileName] : readers)
        for (const QString& kind : {QStringLiteral("link to /dev/zero"), QStringLiteral("FIFO"), QStringLiteral("17 MB")})
            if (reader != QStringLiteral("help") || kind != QStringLiteral("17 MB"))
                QTest::addRow("%s, %s", qPrintable(reader), qPrintable(kind)) << reader << fileName << kind;
}

// Each of these used to hang the window (reading /dev/zero for ever, or blocking in open() on a
// FIFO); now the warning names what is wrong and nothing is sent.
void TestFaults::oddTextFilesAreRefusedWithAWarning()
{
    QFETCH(QString, reader);
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    Terminal terminal;
    terminal.receive(QByteArrayLiteral("\x1e\x20")); // connected, so files may be sent
    QVERIFY(terminal.window().linkStatus().connected());
    terminal.takeSent();
    const QString path = terminal.station().file(fileName);
    // Holds for the link and the FIFO; the branch for the large file replaces it.
    QByteArray expected = fileName.toLatin1() + " is not a regular file";
    if (kind == QStringLiteral("FIFO")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (kind == QStringLiteral("link to /dev/zero")) {
        // QFile::link takes the target first and the name of the link second.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing the data: 17825792 bytes, against the 16777216
        // of 16 MB.
        QVERIFY(big.resize(17 * 1024 * 1024));
        expected = fileName.toLatin1() + " is larger than 16 MB";
    }

    // Made before the reader is called, because the notice comes up during that call.
    SplashCatcher splashes;
    TestSupport::Window& w = terminal.window();
    // Only SendFile is given the path. The other readers find their file by its fixed name in the
    // station folder, so the names in the data table must match them.
    if (reader == QStringLiteral("stored text"))
        w.transmitPath().TransmitTextFile(3);
    else if (reader == QStringLiteral("file sent"))
        w.transmitPath().SendFile(path);
    else if (reader == QStringLiteral("CQ text"))
        w.calling().PactorCQClick();
    else if (reader == QStringLiteral("call list"))
        w.calling().MenuCallAListStationClick();
    else
        w.fileCommands().Help1Click();

    // Only the notices of this run: the closing splash of an earlier test may still be up.
    QList<SplashCatcher::Shown> warnings;
    // The second line of a notice carries the warning heading and the fourth the message. value()
    // gives an empty string for a line that is not there, so shorter notices are passed over
    // without harm.
    for (const auto& shown : splashes.shown())
        if (shown.lines.value(1) == QString::fromLatin1(settings().Warningtext))
            warnings.append(shown);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().lines.value(3), QString::fromLatin1(expected));
    QCOMPARE(warnings.first().ms, 3000);
    QCOMPARE(terminal.takeSent(), QByteArray());
    // The warning is a notice that goes away by itself; no box may wait for the operator.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
}

void TestFaults::damagedLogbookOpensWithItsWholeRecords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("notice");

    // A record is 124 bytes. Byte 0 holds the length of the first text, 8, and the text padded
    // with spaces fills bytes 1 to 8.
    QByteArray record(124, ' ');
    record[0] = 8;
    record.replace(1, 8, "PA0ABC  ");
    QByteArray damagedLengths = record;
    // These are the length bytes of six text fields. 255 is far more than fits: the first field
    // has 8 bytes before the next length byte at offset 9, the second 16 bytes before offset 26.
    for (int offset : {0, 9, 26, 47, 60, 73})
        damagedLengths[offset] = char(0xFF);
    QByteArray random;
    // 637 bytes: five whole records and 17 bytes over, hence 5 records and a notice in the last
    // row.
    for (int i = 0; i < 124 * 5 + 17; ++i)
        random += char((i * 197 + 11) & 0xFF);
    QTest::addRow("length bytes over their capacity") << damagedLengths + record << 2 << false;
    QTest::addRow("a partial record at the end") << record + record + QByteArray(50, 'x') << 2 << true;
    QTest::addRow("random bytes") << random << 5 << true;
}

// The number of records must be the file's size divided by 124, rounded down, whatever the bytes
// say; a remainder brings the notice about a partial record.
void TestFaults::damagedLogbookOpensWithItsWholeRecords()
{
    QFETCH(QByteArray, file);
    QFETCH(int, records);
    QFETCH(bool, notice);

    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    options.show = false;
    // The logbook lies in the station folder before the program starts.
    {
        Station station(QByteArray{});
        Q_UNUSED(station);
    }
    // The station folder exists only once the Terminal is built, so the damaged file is prepared
    // elsewhere and copied in later.
    QTemporaryDir staging;
    QFile seed(staging.filePath(QStringLiteral("VkLbook.log")));
    QVERIFY(seed.open(QIODevice::WriteOnly));
    seed.write(file);
    // Closing flushes the buffered bytes, without which the copy could be short.
    seed.close();
    OperatorDialogs::queueButton(QMessageBox::Ok);
    Terminal terminal(options);
    // The station of the terminal is new; put the damaged file there and switch the logbook on again.
    terminal.window().logBook().Sub_MenuLogBookUitClick();
    // QFile::copy does not overwrite, so a logbook made at the start has to go first.
    QFile::remove(terminal.station().file(QStringLiteral("VkLbook.log")));
    QVERIFY(QFile::copy(seed.fileName(), terminal.station().file(QStringLiteral("VkLbook.log"))));
    // Throws away what was asked up to here, so that the check below sees only the questions from
    // opening the damaged file.
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueButton(QMessageBox::Ok);
    terminal.window().logBook().Sub_MenuLogBookAanClick();
    QCOMPARE(terminal.window().logBook().position().LogRecordCount, records);
    const auto asked = OperatorDialogs::takeAsked();
    // Checked both ways: a file of whole records must open without a question, even when its
    // length bytes are wrong.
    QCOMPARE(!asked.isEmpty(), notice);
    if (notice)
        QVERIFY(asked.first().text.contains(QStringLiteral("partial record")));
    // Nothing that was a whole record is lost.
    QCOMPARE(QFileInfo(terminal.station().file(QStringLiteral("VkLbook.log"))).size(), qint64(file.size()));
    // The logbook stays usable in every row, the random bytes included.
    QVERIFY(terminal.window().MenuShowLogbook()->isEnabled());
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"

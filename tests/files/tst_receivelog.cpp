// SPDX-License-Identifier: GPL-3.0-or-later
// The receive log, the buffer save, the clearing of the receive pane and the "Disk" light, on the
// terminal's owners with real files in the station folder.
#include "app/colours.h"
#include "app/settings.h"
#include "files/disklight.h"
#include "files/filecommands.h"
#include "files/fileexistsform.h"
#include "files/menuhousekeeping.h"
#include "files/receivelogcontrol.h"
#include "link/receivepause.h"
#include "fileexistsanswer.h"
#include "owners.h"
#include "platform/atomicfile.h"
#include "receive/housekeeping.h"
#include "receive/receivelogwriter.h"
#include "receive/statusbar.h"
#include "receive/statusmodel.h"
#include "smalldisk.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace TestSupport;
using OperatorDialogs::Kind;

namespace {


// The receive log's control with its entries and button, the file commands and the menu-open step,
// on the owners; the general file dialog's title and filter as the window starts them.
struct Fixture
{
    // Must stay the first member: the controls below take references to its parts, and destruction
    // in reverse order removes them before it goes.
    Owners owners;
    QAction openLogEntry;
    QAction closeLogEntry;
    // The starting text is a literal, while the texts after opening and closing come from the
    // settings. A test that finds "Open Log" from here knows the button was not touched.
    TVkSpeedButton openLogButton{QStringLiteral("Open Log")};
    ReceiveLogControl log{owners.context(), owners.logWriter(), owners.status(),
                          ReceiveLogControl::Controls{owners.host(), openLogEntry, closeLogEntry, openLogButton}};
    QAction hintsOn;
    QAction hintsOff;
    QString dialogTitle = QStringLiteral("Pelgrin");
    QString dialogFilter = QStringLiteral("All files(*.*)");
    FileCommands files{owners.context(),
                       FileCommands::Controls{owners.host(), owners.receivePane(), owners.keyCatcher(), hintsOn,
                                              hintsOff},
                       FileCommands::FileDialog{dialogTitle, dialogFilter}};
    // The list of menus is empty, so no menu closing ends the pause that MainmenuFileClick()
    // starts; a test that calls it releases the Menu reason itself.
    MenuHousekeeping steps{owners.context(),
                           MenuHousekeeping::Controls{owners.receivePane(), owners.keyCatcher(), owners.transmitPane()},
                           {}};
    // One dialog serves both the log and the buffer save, which set it up differently:
    // existingLog() sees Append enabled, saveBuffer() sees it disabled.
    TFileBestaatForm fileExists{&owners.host()};
    Fixture()
    {
        log.setDialog(fileExists);
        files.setDialog(fileExists);
        // As the window starts: the Close entry is offered once a log is open.
        closeLogEntry.setEnabled(false);
        // Start-up traffic and questions are dropped here, so the counts and indexes in the tests
        // begin with the test's own actions.
        owners.takeSent();
        OperatorDialogs::takeAsked();
    }
    QString file(const char* name) { return owners.station().file(QString::fromLatin1(name)); }
    // A file that cannot be opened gives "<missing>", not an empty array, so a comparison with
    // QByteArray() passes for an empty file and fails for an absent one.
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // reported: the message box that follows gets its OK queued too.
    void openLog(const QString& path, bool reported = false)
    {
        // Answers are queued before the click because the dialogs are answered while the click is
        // still running: first the file, then the OK of an error box.
        OperatorDialogs::queueOpenFile(path);
        if (reported)
            OperatorDialogs::queueButton(QMessageBox::Ok);
        log.MenuOpenLogFileClick();
    }
    // Counts with asked(), which leaves the questions in place, so a test can still look at the
    // text of the last one afterwards.
    int messages()
    {
        int n = 0;
        for (const auto& q : OperatorDialogs::asked())
            n += q.kind == Kind::Message;
        return n;
    }
    // Entries, button and state of a closed log.
    void verifyClosed()
    {
        // A failed check in here is recorded but returns from this helper alone; the calling test
        // goes on with its next line.
        QVERIFY(!log.log().isOpen());
        QVERIFY(!log.log().file());
        QVERIFY(openLogEntry.isEnabled());
        QVERIFY(!closeLogEntry.isEnabled());
    }
};

} // namespace

class TestReceiveLog : public QObject
{
    Q_OBJECT

private slots:
    void newLogIsCreatedAndMarkedOpen();
    void logHoldsTheReceivedText_data();
    void logHoldsTheReceivedText();
    void existingLog_data();
    void existingLog();
    void cancelledDialogOpensNothing();
    void logThatCannotBeOpened_data();
    void logThatCannotBeOpened();
    void logRemovedWhileOpen();
    void closeAndTheButtonToggle();
    void saveBuffer_data();
    void saveBuffer();
    void saveBufferThatCannotBeWritten();
    void saveBufferOnAFullDiskKeepsTheOldFile();
    void clearReceivePane_data();
    void clearReceivePane();
    void diskLed_data();
    void diskLed();
};

void TestReceiveLog::newLogIsCreatedAndMarkedOpen()
{
    Fixture f;
    // The log light follows the state of the log when StatusLine() runs, so it is called before
    // the colour is read, here and again after the log is opened.
    f.owners.statusBar().StatusLine();
    QCOMPARE(f.owners.status().fill(StatusModel::LogLight), Colours::Lime);
    QCOMPARE(f.openLogButton.text(), QStringLiteral("Open Log"));

    f.openLog(f.file("new.log"));
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].caption, QStringLiteral("Ostravo"));
    // The proposed path is plain joining of ProgramDir and the name, with no separator added in
    // between.
    QCOMPARE(asked[0].defaultText, QString::fromLocal8Bit(settings().ProgramDir + "Varnek.log"));
    // The preselected filter is the first entry of the list checked below.
    QCOMPARE(asked[0].text, QStringLiteral("Log Files (*.log)"));
    QCOMPARE(asked[0].filters,
             QStringList({QStringLiteral("Log Files (*.log)"), QStringLiteral("Buffer file (*.buf)"),
                          QStringLiteral("CQ Files (*.CQ*)"), QStringLiteral("CallList File (*.cal)"),
                          QStringLiteral("Mailbox Backup Files(*.bac)"), QStringLiteral("Text files(*.txt)"),
                          QStringLiteral("All Files (*.*)")}));

    // The file must exist as soon as the log is opened, before a single byte has been received.
    QVERIFY(QFile::exists(f.file("new.log")));
    QVERIFY(f.log.log().isOpen());
    // The pointer is tested first; verifyClosed() expects it to be null while no log is open.
    QVERIFY(f.log.log().file() && f.log.log().file()->isOpen());
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!f.openLogEntry.isEnabled());
    QVERIFY(f.closeLogEntry.isEnabled());
    QCOMPARE(f.openLogButton.text(), QString::fromLatin1(settings().CloseLogFileText));
    QCOMPARE(f.openLogButton.toolTip(), QString::fromLatin1(settings().CloseLogFileText));
    f.owners.statusBar().StatusLine();
    QCOMPARE(f.owners.status().fill(StatusModel::LogLight), Colours::Red);
    QCOMPARE(f.owners.status().textColour(StatusModel::LogLight), Colours::White);
}

void TestReceiveLog::logHoldsTheReceivedText_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("logged");
    QTest::addColumn<QString>("shown");
    // The log keeps the carriage return as it was received, while the pane shows a line break in
    // its place.
    QTest::addRow("plain line") << QByteArray("hello world\r") << QByteArray("hello world\r")
                                << QStringLiteral("hello world\n");
    // The line feed after a carriage return is dropped: 8 bytes come in and 7 are logged. The pane
    // gets one line break, not two.
    QTest::addRow("CR LF within one read") << QByteArray("abc\r\ndef") << QByteArray("abc\rdef")
                                           << QStringLiteral("abc\ndef");
    // The pane rubs out the x and shows "abc". The log cannot take a character back, so it keeps
    // the x and leaves out just the backspace itself.
    QTest::addRow("backspace stays out of the log") << QByteArray("abx\bc") << QByteArray("abxc")
                                                    << QStringLiteral("abc");
    // The bytes 0xE9 and 0xFF reach the file unchanged, and the pane shows them as the Latin-1
    // characters of the same codes.
    QTest::addRow("bytes above 0x7F") << QByteArray("caf\xe9 \xff") << QByteArray("caf\xe9 \xff")
                                      << QString::fromLatin1("caf\xe9 \xff");
}

void TestReceiveLog::logHoldsTheReceivedText()
{
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, logged);
    QFETCH(QString, shown);
    Fixture f;
    f.openLog(f.file("rx.log"));
    QVERIFY(f.log.log().isOpen());
    f.owners.receive(received);
    // Received text arrives through the event loop, hence the polling. The end of the pane is
    // compared because earlier text may stand before it.
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(shown));
    // Flushed byte by byte: the file holds it while the log is still open.
    QCOMPARE(f.read(f.file("rx.log")), logged);
}

void TestReceiveLog::existingLog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("content");
    // Going by the expected contents, "Noknop" is the button that appends and "YesKnop" the one
    // that empties the file: "old" and "new" here, "new" alone in the next row.
    QTest::addRow("Append keeps the old text") << QStringLiteral("Noknop") << true << QByteArray("old\rnew\r");
    QTest::addRow("Delete empties it first") << QStringLiteral("YesKnop") << true << QByteArray("new\r");
    QTest::addRow("Cancel opens nothing") << QStringLiteral("CancelKnop") << false << QByteArray("old\r");
    QTest::addRow("close box is Cancel") << QStringLiteral("close") << false << QByteArray("old\r");
}

void TestReceiveLog::existingLog()
{
    QFETCH(QString, button);
    QFETCH(bool, opened);
    QFETCH(QByteArray, content);
    Fixture f;
    f.owners.station().writeFile(QStringLiteral("existing.log"), "old\r");
    // Must be in place before the log is opened, as the dialog comes up and is answered inside
    // that call.
    FileExistsAnswer answer(button);
    f.openLog(f.file("existing.log"));
    QVERIFY(answer.shown);
    // The caption is the bare file name, without its folder.
    QCOMPARE(answer.caption, QStringLiteral("existing.log"));
    QCOMPARE(answer.label1, QString::fromLatin1(settings().DeleteText));
    QCOMPARE(answer.label2, QString::fromLatin1(settings().AppendText));
    QVERIFY(answer.appendEnabled);

    QCOMPARE(f.log.log().isOpen(), opened);
    QCOMPARE(f.openLogEntry.isEnabled(), !opened);
    QCOMPARE(f.closeLogEntry.isEnabled(), opened);
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
    // Text is received in the cancelled rows too. There it must reach the pane while the file
    // still holds the old line alone.
    f.owners.receive("new\r");
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(QStringLiteral("new\n")));
    QCOMPARE(f.read(f.file("existing.log")), content);
}

void TestReceiveLog::cancelledDialogOpensNothing()
{
    Fixture f;
    OperatorDialogs::Answer cancel;
    cancel.kind = Kind::OpenFile;
    cancel.accepted = false;
    OperatorDialogs::queueAnswer(cancel);
    f.log.MenuOpenLogFileClick();
    f.verifyClosed();
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
    // Nothing may be created under the proposed name either, since the dialog was cancelled before
    // any file was chosen.
    QVERIFY(!QFile::exists(f.file("Varnek.log")));
}

void TestReceiveLog::logThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button"); // the answer to the file-exists dialog, if it comes
    // Nothing exists under this path, so the file-exists dialog does not come up and no button is
    // named. The two folder rows do exist and pass through that dialog first.
    QTest::addRow("folder that does not exist") << QStringLiteral("no such folder/rx.log") << QString();
    QTest::addRow("a folder, not a file") << QStringLiteral("folder") << QStringLiteral("YesKnop");
    QTest::addRow("a folder, appended to") << QStringLiteral("folder") << QStringLiteral("Noknop");
}

void TestReceiveLog::logThatCannotBeOpened()
{
    QFETCH(QString, name);
    QFETCH(QString, button);
    Fixture f;
    QDir(f.owners.station().path()).mkdir(QStringLiteral("folder"));
    // Held by pointer because one row has no such dialog, while in the others the answer must live
    // until openLog() has returned.
    std::unique_ptr<FileExistsAnswer> answer;
    if (!button.isEmpty())
        answer = std::make_unique<FileExistsAnswer>(button);
    // The second argument queues an OK for the error box that follows the failed opening.
    f.openLog(f.owners.station().file(name), true);

    // Reported, nothing marked open, and the receive side runs again.
    QCOMPARE(f.messages(), 1);
    // The operator must be able to see which file failed, so the name has to appear in the
    // message.
    QVERIFY(OperatorDialogs::asked().constLast().text.contains(name));
    f.verifyClosed();
    QCOMPARE(f.openLogButton.text(), QStringLiteral("Open Log"));
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
    // A failed opening must not leave the receive side waiting, so text is sent through to prove
    // it still runs.
    f.owners.receive("still receiving\r");
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(QStringLiteral("still receiving\n")));
}

void TestReceiveLog::logRemovedWhileOpen()
{
    // The open file lives on without its name: writes go on succeeding, so the operator is not
    // told anything and the pane gets everything.
    Fixture f;
    f.openLog(f.file("gone.log"));
    f.owners.receive("one\r");
    // Waits for the first line to be in the file, which shows that the log was really being
    // written before its name is removed.
    QTRY_COMPARE(f.read(f.file("gone.log")), QByteArray("one\r"));
    // On Unix this removes the name while the open file itself lives on, so the following writes
    // still succeed.
    QVERIFY(QFile::remove(f.file("gone.log")));
    f.owners.receive("two\r");
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(QStringLiteral("one\ntwo\n")));
    QVERIFY(f.log.log().isOpen());
    QCOMPARE(f.messages(), 0);
    f.log.MenuCloseLogFileClick();
    f.verifyClosed();
    // Closing must not bring the file back under its old name.
    QVERIFY(!QFile::exists(f.file("gone.log")));
}

void TestReceiveLog::closeAndTheButtonToggle()
{
    Fixture f;
    // One answer is queued for two clicks: the first click opens the log and uses it up, the
    // second closes the log and asks nothing.
    OperatorDialogs::queueOpenFile(f.file("button.log"));
    f.log.OpenLogFileClick();
    QVERIFY(f.log.log().isOpen());
    // The light is switched on by hand so that the Lime found after closing proves that closing
    // switched it off.
    DiskLed(f.owners.status(), 1);

    f.log.OpenLogFileClick();
    f.verifyClosed();
    QCOMPARE(f.openLogButton.text(), QString::fromLatin1(settings().OpenLogText));
    QCOMPARE(f.openLogButton.toolTip(), QString::fromLatin1(settings().OpenLogText));
    QCOMPARE(f.owners.status().fill(StatusModel::DiskLight), Colours::Lime);
    f.owners.statusBar().StatusLine();
    QCOMPARE(f.owners.status().fill(StatusModel::LogLight), Colours::Lime);

    // Closing when nothing is open changes nothing.
    f.log.MenuCloseLogFileClick();
    f.verifyClosed();
    f.owners.receive("after close\r");
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(QStringLiteral("after close\n")));
    // The log was opened and closed with nothing received in between. An empty file is expected,
    // which read() tells apart from a missing one.
    QCOMPARE(f.read(f.file("button.log")), QByteArray());
}

void TestReceiveLog::saveBuffer_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("saved");
    QTest::addRow("new file") << false << QString() << true;
    QTest::addRow("existing, Delete overwrites") << true << QStringLiteral("YesKnop") << true;
    QTest::addRow("existing, Cancel") << true << QStringLiteral("CancelKnop") << false;
    QTest::addRow("existing, close box") << true << QStringLiteral("close") << false;
}

void TestReceiveLog::saveBuffer()
{
    QFETCH(bool, exists);
    QFETCH(QString, button);
    QFETCH(bool, saved);
    Fixture f;
    // The old content has its own wording and line ends, so anything left of it after the save
    // would break the comparison with the pane's bytes.
    const QByteArray old = "an older and longer buffer file\r\nwith two lines\r\n";
    if (exists)
        f.owners.station().writeFile(QStringLiteral("Save.buf"), old);
    f.owners.receivePane().appendRun("line one\rline two", Colours::Blue);
    std::unique_ptr<FileExistsAnswer> answer;
    if (exists)
        answer = std::make_unique<FileExistsAnswer>(button);
    OperatorDialogs::queueOpenFile(f.file("Save.buf"));
    f.files.SaveBufferClick();

    const OperatorDialogs::Question q = OperatorDialogs::takeAsked().value(0);
    // Compared with the fixture's current title, because FileCommands can change that string while
    // it runs.
    QCOMPARE(q.caption, f.dialogTitle);
    QCOMPARE(q.defaultText, QString::fromLocal8Bit(settings().ProgramDir + "Varnek.buf"));
    QVERIFY(q.text.startsWith(QStringLiteral("Buffer Files")));
    // The buffer filter must be the third entry of the list, index 2.
    QCOMPARE(q.filters.value(2), q.text);
    if (answer) {
        QVERIFY(answer->shown);
        QCOMPARE(answer->caption, QStringLiteral("Save.buf"));
        // A buffer save replaces the file as a whole, so the dialog offers no Append and shows
        // neither of the two explaining texts that the log's dialog has.
        QVERIFY(!answer->appendEnabled);
        QVERIFY(answer->label1.isEmpty());
        QVERIFY(answer->label2.isEmpty());
    }
    const QByteArray content = f.read(f.file("Save.buf"));
    if (saved) {
        QCOMPARE(content, f.owners.receivePane().textBytes());
        // The run was added with a bare carriage return between its lines; in the file that
        // becomes CR LF.
        QVERIFY(content.endsWith("line one\r\nline two"));
        QVERIFY(!content.contains("\n\n"));
        // With equal counts, every line feed in the file has a carriage return before it, not just
        // the one in the appended text.
        QCOMPARE(content.count('\n'), content.count("\r\n"));
    } else {
        QCOMPARE(content, old);
    }
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestReceiveLog::saveBufferThatCannotBeWritten()
{
    Fixture f;
    // A folder stands where the file should go: it exists, so the overwrite question comes up, and
    // then the writing fails even though the answer was to overwrite.
    QDir(f.owners.station().path()).mkdir(QStringLiteral("folder"));
    FileExistsAnswer answer(QStringLiteral("YesKnop"));
    OperatorDialogs::queueOpenFile(f.file("folder"));
    // Queued after the file name, in the order in which the two boxes are asked.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.files.SaveBufferClick();
    QVERIFY(answer.shown);
    QCOMPARE(f.messages(), 1);
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestReceiveLog::saveBufferOnAFullDiskKeepsTheOldFile()
{
    Fixture f;
    // The file system is kept small, 64 * 1024 = 65536 bytes, so that it can be filled up. Where
    // it cannot be mounted, the file goes to the station folder instead.
    TestSupport::SmallDisk disk(64 * 1024);
    const QString path = disk.mounted() ? disk.file(QStringLiteral("Varnek.buf")) : f.file("Varnek.buf");
    const QByteArray old = "the buffer saved yesterday\r\n";
    {
        // The block closes the file at its end, so the old content is written out before the disk
        // is filled.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // A real full file system where that may be mounted, otherwise writes that run out of room.
    if (disk.mounted())
        disk.fill();
    TestSupport::setWriteBudget(10);
    // Stands in for a full disk when none could be mounted; both ways must lead to the same
    // message and leave the same old file.
    if (!disk.mounted())
        AtomicFileWriter::setWriteFunction(&TestSupport::writeUntilFull);
    // The write function is static and would stay replaced for later tests. The guard clears it
    // however this test ends, also when a check fails and returns early.
    const auto restore = qScopeGuard([] { AtomicFileWriter::setWriteFunction(nullptr); });
    f.owners.receivePane().appendRun(QByteArray(20000, 'x'), Colours::Blue);

    FileExistsAnswer answer(QStringLiteral("YesKnop"));
    OperatorDialogs::queueOpenFile(path);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.files.SaveBufferClick();
    QVERIFY(answer.shown);
    const auto asked = OperatorDialogs::takeAsked();
    // The file dialog and the error box make two; the file-exists dialog is answered by its own
    // helper and is not in this list.
    QCOMPARE(asked.size(), 2);
    // The message ends with the full path and, on a line of its own, the system's text for a full
    // disk, so the operator learns both the file and the reason.
    QVERIFY2(asked.last().text.endsWith(path + QStringLiteral("\nNo space left on device")),
             qPrintable(asked.last().text));
    QCOMPARE(f.read(path), old);
    // The pattern with a trailing star, with hidden files included, would also find a half-written
    // file named after the target; the old file must be the one left.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("Varnek.buf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Varnek.buf")});
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestReceiveLog::clearReceivePane_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Clear RX button") << QStringLiteral("button");
    QTest::addRow("Clear Rx Screen + Buffer") << QStringLiteral("menu");
}

void TestReceiveLog::clearReceivePane()
{
    QFETCH(QString, how);
    Fixture f;
    f.openLog(f.file("kept.log"));
    QByteArray lines;
    // Two hundred lines make the pane long enough to scroll, which the bar positions 56 and 10
    // below depend on.
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + '\r';
    f.owners.receive(lines);
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(QStringLiteral("line 199\n")));
    // Copies the text to the key catcher, so there is something to clear in it, and puts the
    // receive side on hold for the menu.
    f.steps.MainmenuFileClick();
    QVERIFY(f.owners.keyCatcher().toPlainText().size() > 0);
    // Two ticks at position 56 leave the scroll-back mark just above it, wherever it was.
    f.owners.receivePane().verticalScrollBar()->setValue(56);
    f.owners.housekeeping().Tick();
    f.owners.housekeeping().Tick();
    // One less than the bar's position, 56 - 1 = 55. A mark above zero is needed here, or its
    // reset to 0 would prove nothing.
    QCOMPARE(f.owners.housekeeping().scrollMark(), 55);
    // Away from the top, so that the final value 0 comes from the clearing. The two holds that
    // follow set up the pauses whose release is checked.
    f.owners.receivePane().verticalScrollBar()->setValue(10);
    f.owners.pause().hold(ReceivePause::Reason::ScrollBack);
    f.owners.pause().hold(ReceivePause::Reason::Timers);

    if (how == QStringLiteral("button"))
        f.files.SpeedRxClearClick();
    else
        f.files.MenuClearRxScreenClick();

    QCOMPARE(f.owners.receivePane().textLength(), 0);
    QCOMPARE(f.owners.keyCatcher().toPlainText(), QString());
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
    QCOMPARE(f.owners.housekeeping().scrollMark(), 0);
    QCOMPARE(f.owners.receivePane().verticalScrollBar()->value(), 0);
    // Clearing the pane concerns the screen and the buffer: the log stays open and still holds all
    // 200 lines.
    QVERIFY(f.log.log().isOpen());
    QCOMPARE(f.read(f.file("kept.log")), lines);
    // Checked for the button alone, which ends the scroll-back pause at once.
    if (how == QStringLiteral("button"))
        QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::ScrollBack));

    // Receiving goes on into the empty pane (the menu leaves reading back to the next tick).
    f.owners.pause().release(ReceivePause::Reason::ScrollBack);
    f.owners.pause().release(ReceivePause::Reason::Menu);
    f.owners.receive("fresh\r");
    // The whole text is compared, not its end, so a remainder of the cleared lines would be
    // noticed.
    QTRY_COMPARE(f.owners.receivePane().toPlainText(), QStringLiteral("fresh\n"));
}

void TestReceiveLog::diskLed_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::addRow("on") << 1 << Colours::Red << Colours::White;
    QTest::addRow("off") << 0 << Colours::Lime << Colours::Black;
    // The expected colours are the ones the test sets beforehand, so the value 2 must leave both
    // the fill and the text colour alone.
    QTest::addRow("other values change nothing") << 2 << Colours::Yellow << Colours::Blue;
}

void TestReceiveLog::diskLed()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    Fixture f;
    // The light shows the status model's Disk light.
    f.owners.status().setColours(StatusModel::DiskLight, Colours::Yellow, Colours::Blue);
    DiskLed(f.owners.status(), quint8(state));
    f.owners.showFrameNow();
    QCOMPARE(f.owners.status().fill(StatusModel::DiskLight), fill);
    QCOMPARE(f.owners.status().textColour(StatusModel::DiskLight), text);
}

QTEST_MAIN(TestReceiveLog)
#include "tst_receivelog.moc"

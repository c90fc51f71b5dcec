// SPDX-License-Identifier: GPL-3.0-or-later
// The receive log, the buffer save, the clearing of the receive pane and the "Disk" light, through
// the real main window with real files in the station folder.
#include "app/colours.h"
#include "app/settings.h"
#include "files/disklight.h"
#include "files/filecommands.h"
#include "files/fileexistsform.h"
#include "files/menuhousekeeping.h"
#include "files/receivelogcontrol.h"
#include "platform/atomicfile.h"
#include "receive/housekeeping.h"
#include "receive/statusbar.h"
#include "smalldisk.h"
#include "files/receivelogcontrol.h"
#include "receive/receivelogwriter.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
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

// Answers the next file-exists dialog with one of its buttons, or "close" for its close box, and
// remembers what it showed.
class FileExistsAnswer final
{
public:
    explicit FileExistsAnswer(const QString& button) : m_button(button)
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { tryAnswer(); });
        m_poll.start();
    }
    bool shown = false;
    QString caption, label1, label2;
    bool appendEnabled = false;

private:
    void tryAnswer()
    {
        auto* form = qobject_cast<TFileBestaatForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        m_poll.stop();
        shown = true;
        caption = form->windowTitle();
        label1 = form->Label1->text();
        label2 = form->Label2->text();
        appendEnabled = form->Noknop->isEnabled();
        if (m_button == QStringLiteral("close"))
            form->close();
        else
            form->findChild<TVkSpeedButton*>(m_button)->click();
    }
    QString m_button;
    QTimer m_poll;
};

struct Fixture
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    Fixture()
    {
        terminal.takeSent();
        w.Error()->stop();
        OperatorDialogs::takeAsked();
    }
    QString file(const char* name) { return terminal.station().file(QString::fromLatin1(name)); }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // reported: the message box that follows gets its OK queued too.
    void openLog(const QString& path, bool reported = false)
    {
        OperatorDialogs::queueOpenFile(path);
        if (reported)
            OperatorDialogs::queueButton(QMessageBox::Ok);
        terminal.action("MenuOpenLogFile")->trigger();
    }
    QColor fill(QLabel* label) { return label->palette().color(QPalette::Window); }
    QColor text(QLabel* label) { return label->palette().color(QPalette::WindowText); }
    int messages()
    {
        int n = 0;
        for (const auto& q : OperatorDialogs::asked())
            n += q.kind == Kind::Message;
        return n;
    }
    // Menus, button and state of a closed log.
    void verifyClosed()
    {
        QVERIFY(!terminal.window().receiveLog().log().isOpen());
        QVERIFY(!terminal.window().receiveLog().log().file());
        QVERIFY(w.MenuOpenLogFile()->isEnabled());
        QVERIFY(!w.MenuCloseLogFile()->isEnabled());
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
    void fullDiskClosesTheLogOnce();
    void logRemovedWhileOpen();
    void closeAndTheButtonToggle();
    void saveBuffer_data();
    void saveBuffer();
    void saveBufferThatCannotBeWritten();
    void saveBufferOnAFullDiskKeepsTheOldFile();
    void failingLogWriteClosesTheLogAndSaysSoAfterThePass();
    void clearReceivePane_data();
    void clearReceivePane();
    void diskLed_data();
    void diskLed();
};

void TestReceiveLog::newLogIsCreatedAndMarkedOpen()
{
    Fixture f;
    TestSupport::statusBar(f.w).StatusLine();
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.logLed()), Colours::Lime);
    QCOMPARE(f.w.OpenLogFile()->text(), QStringLiteral("Open Log"));

    f.openLog(f.file("new.log"));
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].caption, QStringLiteral("Ostravo"));
    QCOMPARE(asked[0].defaultText, QString::fromLocal8Bit(settings().ProgramDir + "Varnek.log"));
    QCOMPARE(asked[0].text, QStringLiteral("Log Files (*.log)"));
    QCOMPARE(asked[0].filters,
             QStringList({QStringLiteral("Log Files (*.log)"), QStringLiteral("Buffer file (*.buf)"),
                          QStringLiteral("CQ Files (*.CQ*)"), QStringLiteral("CallList File (*.cal)"),
                          QStringLiteral("Mailbox Backup Files(*.bac)"), QStringLiteral("Text files(*.txt)"),
                          QStringLiteral("All Files (*.*)")}));

    QVERIFY(QFile::exists(f.file("new.log")));
    QVERIFY(f.w.receiveLog().log().isOpen());
    QVERIFY(f.w.receiveLog().log().file() && f.w.receiveLog().log().file()->isOpen());
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!f.w.MenuOpenLogFile()->isEnabled());
    QVERIFY(f.w.MenuCloseLogFile()->isEnabled());
    QCOMPARE(f.w.OpenLogFile()->text(), QString::fromLatin1(settings().CloseLogFileText));
    QCOMPARE(f.w.OpenLogFile()->toolTip(), QString::fromLatin1(settings().CloseLogFileText));
    TestSupport::statusBar(f.w).StatusLine();
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.logLed()), Colours::Red);
    QCOMPARE(f.text(f.w.logLed()), Colours::White);
}

void TestReceiveLog::logHoldsTheReceivedText_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("logged");
    QTest::addColumn<QString>("shown");
    QTest::addRow("plain line") << QByteArray("hello world\r") << QByteArray("hello world\r")
                                << QStringLiteral("hello world\n");
    QTest::addRow("CR LF within one read") << QByteArray("abc\r\ndef") << QByteArray("abc\rdef")
                                           << QStringLiteral("abc\ndef");
    QTest::addRow("backspace stays out of the log") << QByteArray("abx\bc") << QByteArray("abxc")
                                                    << QStringLiteral("abc");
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
    QVERIFY(f.w.receiveLog().log().isOpen());
    f.terminal.receive(received);
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(shown));
    // Flushed byte by byte: the file holds it while the log is still open.
    QCOMPARE(f.read(f.file("rx.log")), logged);
}

void TestReceiveLog::existingLog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("content");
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
    f.terminal.station().writeFile(QStringLiteral("existing.log"), "old\r");
    FileExistsAnswer answer(button);
    f.openLog(f.file("existing.log"));
    QVERIFY(answer.shown);
    QCOMPARE(answer.caption, QStringLiteral("existing.log"));
    QCOMPARE(answer.label1, QString::fromLatin1(settings().DeleteText));
    QCOMPARE(answer.label2, QString::fromLatin1(settings().AppendText));
    QVERIFY(answer.appendEnabled);

    QCOMPARE(f.w.receiveLog().log().isOpen(), opened);
    QCOMPARE(f.w.MenuOpenLogFile()->isEnabled(), !opened);
    QCOMPARE(f.w.MenuCloseLogFile()->isEnabled(), opened);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    f.terminal.receive("new\r");
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("new\n")));
    QCOMPARE(f.read(f.file("existing.log")), content);
}

void TestReceiveLog::cancelledDialogOpensNothing()
{
    Fixture f;
    OperatorDialogs::Answer cancel;
    cancel.kind = Kind::OpenFile;
    cancel.accepted = false;
    OperatorDialogs::queueAnswer(cancel);
    f.terminal.action("MenuOpenLogFile")->trigger();
    f.verifyClosed();
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!QFile::exists(f.file("Varnek.log")));
}

void TestReceiveLog::logThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button"); // the answer to the file-exists dialog, if it comes
    QTest::addRow("folder that does not exist") << QStringLiteral("no such folder/rx.log") << QString();
    QTest::addRow("a folder, not a file") << QStringLiteral("folder") << QStringLiteral("YesKnop");
    QTest::addRow("a folder, appended to") << QStringLiteral("folder") << QStringLiteral("Noknop");
}

void TestReceiveLog::logThatCannotBeOpened()
{
    QFETCH(QString, name);
    QFETCH(QString, button);
    Fixture f;
    QDir(f.terminal.station().path()).mkdir(QStringLiteral("folder"));
    std::unique_ptr<FileExistsAnswer> answer;
    if (!button.isEmpty())
        answer = std::make_unique<FileExistsAnswer>(button);
    f.openLog(f.terminal.station().file(name), true);

    // Reported, nothing marked open, and the receive side runs again.
    QCOMPARE(f.messages(), 1);
    QVERIFY(OperatorDialogs::asked().constLast().text.contains(name));
    f.verifyClosed();
    QCOMPARE(f.w.OpenLogFile()->text(), QStringLiteral("Open Log"));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    f.terminal.receive("still receiving\r");
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("still receiving\n")));
}

void TestReceiveLog::fullDiskClosesTheLogOnce()
{
    Fixture f;
    FileExistsAnswer answer(QStringLiteral("Noknop"));
    f.openLog(QStringLiteral("/dev/full"));
    QVERIFY(answer.shown);
    QVERIFY(f.w.receiveLog().log().isOpen());
    OperatorDialogs::takeAsked();

    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.terminal.receive("first line\r");
    QTRY_COMPARE(f.messages(), 1);
    f.verifyClosed();
    QCOMPARE(f.w.OpenLogFile()->text(), QString::fromLatin1(settings().OpenLogText));
    QCOMPARE(f.fill(f.w.LeesLed()), Colours::Lime);

    f.terminal.receive("second line\r");
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("second line\n")));
    QCoreApplication::processEvents();
    QCOMPARE(f.messages(), 1);
    // Nothing received was lost from the pane because the disk failed.
    QVERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("first line\nsecond line\n")));

    // A new log can be opened afterwards and works.
    f.openLog(f.file("after.log"));
    QVERIFY(f.w.receiveLog().log().isOpen());
    f.terminal.receive("third\r");
    QTRY_COMPARE(f.read(f.file("after.log")), QByteArray("third\r"));
}

void TestReceiveLog::logRemovedWhileOpen()
{
    // The open file lives on without its name: writes go on succeeding, so the operator is not
    // told anything and the pane gets everything.
    Fixture f;
    f.openLog(f.file("gone.log"));
    f.terminal.receive("one\r");
    QTRY_COMPARE(f.read(f.file("gone.log")), QByteArray("one\r"));
    QVERIFY(QFile::remove(f.file("gone.log")));
    f.terminal.receive("two\r");
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("one\ntwo\n")));
    QVERIFY(f.w.receiveLog().log().isOpen());
    QCOMPARE(f.messages(), 0);
    f.terminal.action("MenuCloseLogFile")->trigger();
    f.verifyClosed();
    QVERIFY(!QFile::exists(f.file("gone.log")));
}

void TestReceiveLog::closeAndTheButtonToggle()
{
    Fixture f;
    OperatorDialogs::queueOpenFile(f.file("button.log"));
    f.w.OpenLogFile()->click();
    QVERIFY(f.w.receiveLog().log().isOpen());
    DiskLed(f.w.Status(), 1);

    f.w.OpenLogFile()->click();
    f.verifyClosed();
    QCOMPARE(f.w.OpenLogFile()->text(), QString::fromLatin1(settings().OpenLogText));
    QCOMPARE(f.w.OpenLogFile()->toolTip(), QString::fromLatin1(settings().OpenLogText));
    QCOMPARE(f.fill(f.w.LeesLed()), Colours::Lime);
    TestSupport::statusBar(f.w).StatusLine();
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.logLed()), Colours::Lime);

    // Closing when nothing is open changes nothing.
    f.w.receiveLog().MenuCloseLogFileClick();
    f.verifyClosed();
    f.terminal.receive("after close\r");
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("after close\n")));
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
    const QByteArray old = "an older and longer buffer file\r\nwith two lines\r\n";
    if (exists)
        f.terminal.station().writeFile(QStringLiteral("Save.buf"), old);
    f.w.ReceiveWindow()->appendRun("line one\rline two", Colours::Blue);
    std::unique_ptr<FileExistsAnswer> answer;
    if (exists)
        answer = std::make_unique<FileExistsAnswer>(button);
    OperatorDialogs::queueOpenFile(f.file("Save.buf"));
    f.w.SaveBuffer()->click();

    const OperatorDialogs::Question q = OperatorDialogs::takeAsked().value(0);
    QCOMPARE(q.caption, f.w.OpenfileDialogTitle());
    QCOMPARE(q.defaultText, QString::fromLocal8Bit(settings().ProgramDir + "Varnek.buf"));
    QVERIFY(q.text.startsWith(QStringLiteral("Buffer Files")));
    QCOMPARE(q.filters.value(2), q.text);
    if (answer) {
        QVERIFY(answer->shown);
        QCOMPARE(answer->caption, QStringLiteral("Save.buf"));
        QVERIFY(!answer->appendEnabled);
        QVERIFY(answer->label1.isEmpty());
        QVERIFY(answer->label2.isEmpty());
    }
    const QByteArray content = f.read(f.file("Save.buf"));
    if (saved) {
        QCOMPARE(content, f.w.ReceiveWindow()->textBytes());
        QVERIFY(content.endsWith("line one\r\nline two"));
        QVERIFY(!content.contains("\n\n"));
        QCOMPARE(content.count('\n'), content.count("\r\n"));
    } else {
        QCOMPARE(content, old);
    }
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
}

void TestReceiveLog::saveBufferThatCannotBeWritten()
{
    Fixture f;
    QDir(f.terminal.station().path()).mkdir(QStringLiteral("folder"));
    FileExistsAnswer answer(QStringLiteral("YesKnop"));
    OperatorDialogs::queueOpenFile(f.file("folder"));
    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.w.fileCommands().SaveBufferClick();
    QVERIFY(answer.shown);
    QCOMPARE(f.messages(), 1);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
}

void TestReceiveLog::saveBufferOnAFullDiskKeepsTheOldFile()
{
    Fixture f;
    TestSupport::SmallDisk disk(64 * 1024);
    const QString path = disk.mounted() ? disk.file(QStringLiteral("Varnek.buf")) : f.file("Varnek.buf");
    const QByteArray old = "the buffer saved yesterday\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // A real full file system where that may be mounted, otherwise writes that run out of room.
    if (disk.mounted())
        disk.fill();
    TestSupport::setWriteBudget(10);
    if (!disk.mounted())
        AtomicFileWriter::setWriteFunction(&TestSupport::writeUntilFull);
    const auto restore = qScopeGuard([] { AtomicFileWriter::setWriteFunction(nullptr); });
    f.w.ReceiveWindow()->appendRun(QByteArray(20000, 'x'), Colours::Blue);

    FileExistsAnswer answer(QStringLiteral("YesKnop"));
    OperatorDialogs::queueOpenFile(path);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.w.fileCommands().SaveBufferClick();
    QVERIFY(answer.shown);
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.last().text.endsWith(path + QStringLiteral("\nNo space left on device")),
             qPrintable(asked.last().text));
    QCOMPARE(f.read(path), old);
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("Varnek.buf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Varnek.buf")});
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
}

// A device that takes no byte (a full disk): the log is closed inside the decoder pass that found
// it, so nothing more is written to it, and the operator is told once that pass has ended.
void TestReceiveLog::failingLogWriteClosesTheLogAndSaysSoAfterThePass()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    Fixture f;
    FileExistsAnswer answer(QStringLiteral("Noknop"));
    f.openLog(QStringLiteral("/dev/full"));
    QTRY_VERIFY(answer.shown);
    QVERIFY(f.w.receiveLog().log().isOpen());
    OperatorDialogs::takeAsked();

    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.terminal.receive("a line for the log\r");
    QTRY_VERIFY(!f.w.receiveLog().log().isOpen());
    QTRY_COMPARE(f.messages(), 1);
    const OperatorDialogs::Question q = OperatorDialogs::takeAsked().value(0);
    QCOMPARE(q.caption, QStringLiteral("Warning"));
    QVERIFY2(q.text.startsWith(QStringLiteral("The receive log could not be written and has been closed.\n")),
             qPrintable(q.text));
    QVERIFY2(q.text.endsWith(QStringLiteral("No space left on device")), qPrintable(q.text));
    f.verifyClosed();

    // Once told, a later failure is told again.
    FileExistsAnswer again(QStringLiteral("Noknop"));
    f.openLog(QStringLiteral("/dev/full"));
    QTRY_VERIFY(again.shown);
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueButton(QMessageBox::Ok);
    f.terminal.receive("another line\r");
    QTRY_COMPARE(f.messages(), 1);
    f.verifyClosed();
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
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + '\r';
    f.terminal.receive(lines);
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("line 199\n")));
    f.w.menuHousekeeping().MainmenuFileClick();
    QVERIFY(f.w.TempMemo()->toPlainText().size() > 0);
    // Two ticks at position 56 leave the scroll-back mark just above it, wherever it was.
    f.w.ReceiveWindow()->verticalScrollBar()->setValue(56);
    f.w.housekeeping().Tick();
    f.w.housekeeping().Tick();
    QCOMPARE(f.w.housekeeping().scrollMark(), 55);
    f.w.ReceiveWindow()->verticalScrollBar()->setValue(10);
    f.w.receivePause().hold(ReceivePause::Reason::ScrollBack);
    f.w.receivePause().hold(ReceivePause::Reason::Timers);

    if (how == QStringLiteral("button"))
        f.w.SpeedRxClear()->click();
    else
        f.terminal.action("MenuClearRxScreen")->trigger();

    QCOMPARE(f.w.ReceiveWindow()->textLength(), 0);
    QCOMPARE(f.w.TempMemo()->toPlainText(), QString());
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QCOMPARE(f.w.housekeeping().scrollMark(), 0);
    QCOMPARE(f.w.ReceiveWindow()->verticalScrollBar()->value(), 0);
    QVERIFY(f.w.receiveLog().log().isOpen());
    QCOMPARE(f.read(f.file("kept.log")), lines);
    if (how == QStringLiteral("button"))
        QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));

    // Receiving goes on into the empty pane (the menu leaves reading back to the next tick).
    f.w.receivePause().release(ReceivePause::Reason::ScrollBack);
    f.w.receivePause().release(ReceivePause::Reason::Menu);
    f.terminal.receive("fresh\r");
    QTRY_COMPARE(f.w.ReceiveWindow()->toPlainText(), QStringLiteral("fresh\n"));
}

void TestReceiveLog::diskLed_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::addRow("on") << 1 << Colours::Red << Colours::White;
    QTest::addRow("off") << 0 << Colours::Lime << Colours::Black;
    QTest::addRow("other values change nothing") << 2 << Colours::Yellow << Colours::Blue;
}

void TestReceiveLog::diskLed()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    Fixture f;
    // The light shows the status model's Disk light.
    f.w.Status().setColours(StatusModel::DiskLight, Colours::Yellow, Colours::Blue);
    DiskLed(f.w.Status(), quint8(state));
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.LeesLed()), fill);
    QCOMPARE(f.text(f.w.LeesLed()), text);
}

QTEST_MAIN(TestReceiveLog)
#include "tst_receivelog.moc"

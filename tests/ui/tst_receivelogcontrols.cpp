// SPDX-License-Identifier: GPL-3.0-or-later
// The receive log's controls on the window: the button's first caption and its toggle, the Log and
// Disk lights as painted, and a log that fails on a full disk, closed once with one message.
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
#include "fileexistsanswer.h"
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


// A running terminal with the start's traces removed, plus shorthands for the log's controls. Each
// test builds its own, so an open log or a lit lamp does not carry over to the next one.
struct Fixture
{
    Terminal terminal;
    // Must stay below terminal: members are initialised in the order of declaration, and this
    // reference is taken from the finished terminal.
    TestSupport::Window& w = terminal.window();
    Fixture()
    {
        // Bytes sent and questions asked during the start are thrown away, so what the tests count
        // afterwards comes from their own steps.
        terminal.takeSent();
        w.Error()->stop();
        OperatorDialogs::takeAsked();
    }
    QString file(const char* name) { return terminal.station().file(QString::fromLatin1(name)); }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives a marker instead of an empty array, so a comparison
        // can tell a missing log from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // reported: the message box that follows gets its OK queued too.
    void openLog(const QString& path, bool reported = false)
    {
        // The answers have to be in the queue before the action is triggered, because the file
        // dialog is asked for while trigger() runs.
        OperatorDialogs::queueOpenFile(path);
        if (reported)
            OperatorDialogs::queueButton(QMessageBox::Ok);
        terminal.action("MenuOpenLogFile")->trigger();
    }
    // Reads the label's palette, not the status model. A change in the model therefore shows here
    // only once a frame has been painted, which is why the tests call showFrameNow() first.
    QColor fill(QLabel* label) { return label->palette().color(QPalette::Window); }
    QColor text(QLabel* label) { return label->palette().color(QPalette::WindowText); }
    int messages()
    {
        int n = 0;
        // Looks at the questions without taking them, so it can be polled by QTRY_COMPARE. The
        // count runs from the last takeAsked(); file dialogs are in the list too and are left out
        // by their kind.
        for (const auto& q : OperatorDialogs::asked())
            n += q.kind == Kind::Message;
        return n;
    }
    // Menus, button and state of a closed log.
    void verifyClosed()
    {
        // A check that fails in here leaves only this helper; the test is marked as failed, but
        // its remaining lines still run.
        QVERIFY(!terminal.window().receiveLog().log().isOpen());
        QVERIFY(!terminal.window().receiveLog().log().file());
        QVERIFY(w.MenuOpenLogFile()->isEnabled());
        QVERIFY(!w.MenuCloseLogFile()->isEnabled());
    }
};

} // namespace

// The tests drive the log from the menu, the button and received text. Colours take two steps:
// StatusLine() or DiskLed() sets the light, then showFrameNow() brings it to the label that is
// read.
class TestReceiveLogControls : public QObject
{
    Q_OBJECT

private slots:
    void buttonAndLightsFollowTheLog();
    void fullDiskClosesTheLogOnce();
    void failingLogWriteClosesTheLogAndSaysSoAfterThePass();
    void diskLed_data();
    void diskLed();
};

void TestReceiveLogControls::buttonAndLightsFollowTheLog()
{
    Fixture f;
    TestSupport::statusBar(f.w).StatusLine();
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.logLed()), Colours::Lime);
    // The first caption is compared with fixed text; after a toggle the captions come from
    // CloseLogFileText and OpenLogText in the settings.
    QCOMPARE(f.w.OpenLogFile()->text(), QStringLiteral("Open Log"));

    f.openLog(f.file("new.log"));
    QVERIFY(f.w.receiveLog().log().isOpen());
    QVERIFY(!f.w.MenuOpenLogFile()->isEnabled());
    QVERIFY(f.w.MenuCloseLogFile()->isEnabled());
    QCOMPARE(f.w.OpenLogFile()->text(), QString::fromLatin1(settings().CloseLogFileText));
    TestSupport::statusBar(f.w).StatusLine();
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.logLed()), Colours::Red);
    QCOMPARE(f.text(f.w.logLed()), Colours::White);
    // Turns the Disk light red by hand. Without this it could already be lime, and the check after
    // the closing would prove nothing.
    DiskLed(f.w.Status(), 1);

    f.w.OpenLogFile()->click();
    f.verifyClosed();
    QCOMPARE(f.w.OpenLogFile()->text(), QString::fromLatin1(settings().OpenLogText));
    // The Disk light is checked before StatusLine() runs again, so closing the log must put it out
    // by itself. The Log light is looked at after that call.
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.LeesLed()), Colours::Lime);
    TestSupport::statusBar(f.w).StatusLine();
    TestSupport::showFrameNow(f.w);
    QCOMPARE(f.fill(f.w.logLed()), Colours::Lime);

    // Queued directly instead of through openLog(), which uses the menu: here the button opens and
    // the menu closes, the reverse of what the first half began with.
    OperatorDialogs::queueOpenFile(f.file("button.log"));
    f.w.OpenLogFile()->click();
    QVERIFY(f.w.receiveLog().log().isOpen());
    f.terminal.action("MenuCloseLogFile")->trigger();
    f.verifyClosed();
}

void TestReceiveLogControls::fullDiskClosesTheLogOnce()
{
    Fixture f;
    // /dev/full exists already, so opening it brings up the question about an existing file; this
    // answers it with the button Noknop. It has to be in place before openLog().
    FileExistsAnswer answer(QStringLiteral("Noknop"));
    f.openLog(QStringLiteral("/dev/full"));
    QVERIFY(answer.shown);
    // Opening /dev/full succeeds on Linux; it is writing that fails, with "no space left". The log
    // is therefore open until the first received line is written to it.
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
    // Gives a second message box, had one been posted, the chance to appear before the count is
    // checked. The log is closed by now, so this line must not cause another failure.
    QCoreApplication::processEvents();
    QCOMPARE(f.messages(), 1);
    // Nothing received was lost from the pane because the disk failed.
    QVERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("first line\nsecond line\n")));

    // A new log can be opened afterwards and works.
    f.openLog(f.file("after.log"));
    QVERIFY(f.w.receiveLog().log().isOpen());
    // The log gets the bytes as received, "third" with its carriage return, whereas the pane above
    // shows the same line end as a newline.
    f.terminal.receive("third\r");
    QTRY_COMPARE(f.read(f.file("after.log")), QByteArray("third\r"));
}

// A device that takes no byte (a full disk): the log is closed inside the decoder pass that found
// it, so nothing more is written to it, and the operator is told once that pass has ended.
void TestReceiveLogControls::failingLogWriteClosesTheLogAndSaysSoAfterThePass()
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
    // The closing and the message are awaited separately, since the message follows only after the
    // decoder pass.
    QTRY_VERIFY(!f.w.receiveLog().log().isOpen());
    QTRY_COMPARE(f.messages(), 1);
    // Takes the question out, so messages() is back at 0 for the second round. value(0) yields an
    // empty Question if the list is empty, where at(0) would assert.
    const OperatorDialogs::Question q = OperatorDialogs::takeAsked().value(0);
    QCOMPARE(q.caption, QStringLiteral("Warning"));
    // The start is the program's own sentence and the end is the system's reason for the failed
    // write; what stands between them is left open.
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

// Yellow and blue are the colours the test sets beforehand. Neither state uses them, so on the
// last row their survival proves that the value 2 touched nothing.
void TestReceiveLogControls::diskLed_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::addRow("on") << 1 << Colours::Red << Colours::White;
    QTest::addRow("off") << 0 << Colours::Lime << Colours::Black;
    QTest::addRow("other values change nothing") << 2 << Colours::Yellow << Colours::Blue;
}

void TestReceiveLogControls::diskLed()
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

QTEST_MAIN(TestReceiveLogControls)
#include "tst_receivelogcontrols.moc"

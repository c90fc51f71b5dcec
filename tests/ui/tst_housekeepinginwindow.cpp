// SPDX-License-Identifier: GPL-3.0-or-later
// The housekeeping tick as the window runs it: pane 1 while reading back, what a resize or a drag of
// the transmit bar does to the scroll-back mark, the pointers over the window's parts, and a press
// or a double click in the receive pane with the logbook.
#include "app/colours.h"
#include "app/settings.h"
#include "files/filecommands.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookinvulform.h"
#include "logbook/logrecordio.h"
#include "receive/housekeeping.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace TestSupport;

namespace {

QByteArray manyLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "received line " + QByteArray::number(i) + '\r';
    return text;
}

// The window with a pane of many lines, the housekeeping timer left to the test's own calls.
struct Fixture
{
    // Must stay declared before w: members are initialised in declaration order, and w is bound to
    // the window this object hands out.
    Terminal terminal;
    TestSupport::Window& w = terminal.window();

    // Brings the window to a known, quiet state: start-up traffic settled, timer stopped, 300
    // lines in the pane, and the window active.
    Fixture()
    {
        terminal.takeSent();
        // The PTC's answers to the start-up are in the pane before the test's own lines, so that
        // nothing arrives later while a test compares the pane's text.
        terminal.settle();
        // From here a housekeeping tick comes from tick(), unless a test does something that
        // starts the timer again.
        w.Error()->stop();
        // Enough lines to give the scroll bar a range; the tests move 5, 10 or 20 steps up from
        // the bottom, and setValue() would clamp those moves in a pane that fits its view.
        w.ReceiveWindow()->appendRun(manyLines(300), Colours::Blue);
        w.ReceiveWindow()->settleView();
        // hasFocus() is true only in an active window, so the focus checks depend on this. A
        // failure here only warns, which lets the tests without focus checks still count.
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("main window not active; focus checks may fail");
    }
    QScrollBar* bar() { return w.ReceiveWindow()->verticalScrollBar(); }
    // Read afresh on each call, because the maximum moves when text is added or the pane changes
    // size.
    int bottom() { return bar()->maximum(); }
    void scrollTo(int value) { bar()->setValue(value); }
    // Runs one housekeeping tick synchronously, by calling the timer's handler. The timer is
    // stopped afterwards, so that no second tick can slip in while a test compares its results.
    void tick()
    {
        w.ErrorTimer();
        w.Error()->stop();
        TestSupport::showFrameNow(w);
    }
    QColor fill(QLabel* label) { return label->palette().color(QPalette::Window); }
    QColor text(QLabel* label) { return label->palette().color(QPalette::WindowText); }
    // Where the test's own lines begin (the PTC's start-up answers come first).
    int firstLine() { return int(w.ReceiveWindow()->toPlainText().indexOf(QStringLiteral("received line 0"))); }
    bool caretAtEnd() { return w.ReceiveWindow()->caretPosition() == w.ReceiveWindow()->textLength(); }
};

} // namespace

// Each test builds its own Fixture and sets the settings it depends on after that. The slots
// ending in _data feed their rows to the test of the same name.
class TestHousekeepingInWindow : public QObject
{
    Q_OBJECT

private slots:
    void scrollBackMarksPaneOne();
    void markResetKeepsNextTickOutOfScrollBack_data();
    void markResetKeepsNextTickOutOfScrollBack();
    void logbookClickKeepsFocusInReceivePane();
    void mousePointers_data();
    void mousePointers();
    void mousePressInReceivePane();
    void doubleClickPicksTheWord();
    void doubleClickWithLogbookOnOpensTheFormAndSaves();
};

// Three ticks show that the mark follows movement between ticks, not position: at the bottom there
// is no mark, five steps up sets it, and a tick with the bar left where it was releases it again.
void TestHousekeepingInWindow::scrollBackMarksPaneOne()
{
    Fixture f;
    // A known caption shows that a tick at the bottom leaves the text alone.
    f.w.Pane1()->setText(QStringLiteral("STBY"));
    f.scrollTo(f.bottom());
    f.tick();
    QCOMPARE(f.fill(f.w.Pane1()), Colours::Silver);
    QCOMPARE(f.w.Pane1()->text(), QStringLiteral("STBY"));

    f.scrollTo(f.bottom() - 5);
    f.tick();
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(f.w.Pane1()->text(), QStringLiteral("SCROLL BACK"));
    QCOMPARE(f.fill(f.w.Pane1()), Colours::Red);
    QCOMPARE(f.text(f.w.Pane1()), Colours::White);
    // While the mark is held the keyboard sits in TempMemo; the tick that releases it gives the
    // focus to the transmit window, as checked at the end.
    QVERIFY(f.w.TempMemo()->hasFocus());

    f.tick();
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(f.fill(f.w.Pane1()), Colours::Silver);
    QCOMPARE(f.text(f.w.Pane1()), Colours::Black);
    // The caption stays until the status bar is next refreshed.
    QCOMPARE(f.w.Pane1()->text(), QStringLiteral("SCROLL BACK"));
    QVERIFY(f.w.TransmitWindow()->hasFocus());
}

// The event names must match the strings compared in the test. A name that matches no branch would
// do nothing and behave like "none", the one row that expects the scroll-back hold.
void TestHousekeepingInWindow::markResetKeepsNextTickOutOfScrollBack_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("readingBack");
    QTest::addRow("nothing happened") << QStringLiteral("none") << true;
    QTest::addRow("pane trimmed") << QStringLiteral("trim") << false;
    QTest::addRow("pane cleared") << QStringLiteral("clear") << false;
    QTest::addRow("window resized") << QStringLiteral("resize") << false;
    QTest::addRow("transmit bar dragged") << QStringLiteral("drag") << false;
}

// Each row takes a tick at the bottom, lets one event happen, then scrolls ten steps up and ticks
// again. Without an event that is reading back; after a trim, clear, resize or drag the same
// movement must not count as such.
void TestHousekeepingInWindow::markResetKeepsNextTickOutOfScrollBack()
{
    QFETCH(QString, event);
    QFETCH(bool, readingBack);
    Fixture f;
    f.scrollTo(f.bottom());
    f.tick();

    if (event == QStringLiteral("trim")) {
        // The limit goes ten characters under the present length, so the next text must cause a
        // trim. With 5000 characters the limit is 4990, and the ten characters of "more text\r"
        // would otherwise make 5010.
        settings().MaxLengthRecvBuffer = f.w.ReceiveWindow()->textLength() - 10;
        f.terminal.receive("more text\r");
        QVERIFY(f.w.ReceiveWindow()->textLength() < settings().MaxLengthRecvBuffer);
    } else if (event == QStringLiteral("clear")) {
        f.w.fileCommands().MenuClearRxScreenClick();
        QCOMPARE(f.w.ReceiveWindow()->textLength(), 0);
        // An empty pane has nothing to scroll, so it is filled again before the step upwards.
        f.w.ReceiveWindow()->appendRun(manyLines(300), Colours::Blue);
        f.w.ReceiveWindow()->settleView();
    } else if (event == QStringLiteral("resize")) {
        f.w.resize(f.w.width() + 30, f.w.height());
        // Called directly, so the layout code has run before the next tick whether or not the
        // resize event has been delivered.
        f.w.layout().FormResize();
    } else if (event == QStringLiteral("drag")) {
        // Press, move and release in the order of a real drag, ending ten pixels above the bar's
        // present position.
        f.w.layout().TransmitBalkMouseDown();
        f.w.layout().TransmitbalkMouseMove(f.w.Transmitbalk()->y() - 10);
        f.w.layout().TransmitbalkMouseUp();
    }
    // The event may have started the timer; a tick of its own before the scroll would use up the
    // reset that is being tested.
    f.w.Error()->stop();
    f.scrollTo(f.bottom() - 10);
    f.tick();
    QCOMPARE(f.w.receivePause().holds(ReceivePause::Reason::ScrollBack), readingBack);
}

// Two scrolls upwards, each followed by a tick: the first moves the focus to TempMemo, the second,
// with the logbook click set, has to leave it in the receive pane.
void TestHousekeepingInWindow::logbookClickKeepsFocusInReceivePane()
{
    Fixture f;
    settings().LogBookOn = true;
    f.scrollTo(f.bottom());
    f.tick();
    f.scrollTo(f.bottom() - 10);
    f.tick();
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
    QVERIFY(f.w.TempMemo()->hasFocus());

    // Still further up, with a press in the pane for the logbook: the pane keeps the keyboard.
    f.w.housekeeping().setLogBookClick(true);
    // A marker text: if the tick wrote its caption again, the "x" would be gone.
    f.w.Pane1()->setText(QStringLiteral("x"));
    // Has to be higher than the previous ten steps, since a tick without movement would release
    // the hold.
    f.scrollTo(f.bottom() - 20);
    f.tick();
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
    QVERIFY(f.w.ReceiveWindow()->hasFocus());
    QCOMPARE(f.w.Pane1()->text(), QStringLiteral("x"));
}

// Pointer shapes travel as int, so the test casts the actual shapes to int as well. Maildrop
// affects only the bar's pointer and the logbook only the pane's.
void TestHousekeepingInWindow::mousePointers_data()
{
    QTest::addColumn<bool>("maildrop");
    QTest::addColumn<bool>("logbook");
    QTest::addColumn<int>("barPointer");
    QTest::addColumn<int>("panePointer");
    QTest::addRow("neither") << false << false << int(Qt::SplitVCursor) << int(Qt::ArrowCursor);
    QTest::addRow("maildrop on") << true << false << int(Qt::ArrowCursor) << int(Qt::ArrowCursor);
    QTest::addRow("logbook on") << false << true << int(Qt::SplitVCursor) << int(Qt::PointingHandCursor);
}

void TestHousekeepingInWindow::mousePointers()
{
    QFETCH(bool, maildrop);
    QFETCH(bool, logbook);
    QFETCH(int, barPointer);
    QFETCH(int, panePointer);
    Fixture f;
    settings().MaildropOn = maildrop;
    settings().LogBookOn = logbook;
    // The pointers are set by the tick, so both settings must be in place before it.
    f.tick();
    QCOMPARE(int(f.w.Transmitbalk()->cursor().shape()), barPointer);
    // The text area of a scrolling widget is its viewport, which carries its own cursor.
    QCOMPARE(int(f.w.ReceiveWindow()->viewport()->cursor().shape()), panePointer);
}

// One sequence in which each step starts from the state the previous one left, so the order of the
// blocks matters.
void TestHousekeepingInWindow::mousePressInReceivePane()
{
    Fixture f;
    LogBookController& logBook = f.w.logBook();

    // The right button changes nothing, MenuOpen included.
    f.w.receivePause().hold(ReceivePause::Reason::Menu);
    f.w.receivePause().hold(ReceivePause::Reason::Timers);
    logBook.setPickedText("old");
    f.w.ReceiveWindowMouseDown(Qt::RightButton);
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QCOMPARE(logBook.pickedText(), QByteArray("old"));
    QVERIFY(!f.w.Error()->isActive());

    // Left button, logbook off: the selection is remembered and the receive side runs again.
    settings().LogBookOn = false;
    // "received line" is 13 characters long, so the selection stops just before the space and the
    // number.
    f.w.ReceiveWindow()->setSelection(f.firstLine(), f.firstLine() + 13);
    f.w.ReceiveWindowMouseDown(Qt::LeftButton);
    QCOMPARE(logBook.pickedText(), QByteArray("received line"));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QVERIFY(f.w.Error()->isActive());

    // Logbook on, nothing selected: no form opens and nothing is held back for one; the receive
    // side runs on.
    settings().LogBookOn = true;
    // The selection of the previous step would otherwise still be there to be picked up.
    f.w.ReceiveWindow()->clearSelection();
    f.w.receivePause().hold(ReceivePause::Reason::Menu);
    // Stopped, with the Menu hold set again, so that the checks below prove what this press does
    // and not what the last one left behind.
    f.w.Error()->stop();
    f.w.ReceiveWindowMouseDown(Qt::LeftButton);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QVERIFY(f.w.housekeeping().logBookClick());
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QVERIFY(f.w.Error()->isActive());
    // The form may not have been created yet, hence the null test before isVisible().
    QVERIFY(!f.w.logBook().invulForm() || !f.w.logBook().invulForm()->isVisible());
    f.terminal.ptc().inject("running\r");
    f.terminal.settle();
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("running\n")));

    // A press with the logbook off restarts a receive side held meanwhile.
    f.w.receivePause().hold(ReceivePause::Reason::Timers);
    f.terminal.ptc().inject("paused\r");
    f.terminal.settle();
    // Text that arrives during the hold must not reach the pane yet; after the press below it does
    // appear, so the hold delays it without losing it.
    QVERIFY(!f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("paused\n")));
    settings().LogBookOn = false;
    f.w.ReceiveWindowMouseDown(Qt::LeftButton);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("paused\n")));
    f.w.Error()->stop();
}

void TestHousekeepingInWindow::doubleClickPicksTheWord()
{
    Fixture f;
    // The first test line must be in view, because the click goes to a point on the screen. Two
    // characters past its start lies inside "received".
    f.scrollTo(0);
    const QPoint inWord = f.w.ReceiveWindow()->caretRect(f.firstLine() + 2).center();
    QTest::mouseDClick(f.w.ReceiveWindow()->viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    QTRY_COMPARE(f.w.logBook().pickedText(), QByteArray("received"));
    f.w.Error()->stop();
}

// Goes the whole way from a double click in the pane, through the form, to the record in the
// logbook file.
void TestHousekeepingInWindow::doubleClickWithLogbookOnOpensTheFormAndSaves()
{
    Fixture f;
    f.w.logBook().Sub_MenuLogBookAanClick();
    QVERIFY(settings().LogBookOn);
    const qint32 before = f.w.logBook().position().LogRecordCount;
    f.scrollTo(0);
    // The click below goes to the window itself, so the point is converted from viewport to window
    // coordinates.
    const QPoint inWord =
        f.w.ReceiveWindow()->viewport()->mapTo(&f.w, f.w.ReceiveWindow()->caretRect(f.firstLine() + 2).center());

    bool formSeen = false;
    // Starts as true, so the check on it can only pass if the poll really saw the form.
    bool pausedInForm = true;
    QByteArray picked;
    QTimer poll;
    poll.setInterval(10);
    // Stops itself before acting, so the form is handled once even if the clicks let other events
    // run. The word is read before the click on Label1, which moves it into Call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TLogBookInvulForm* form = f.w.logBook().invulForm();
        if (!form || !form->isVisible())
            return;
        poll.stop();
        formSeen = true;
        picked = form->Tempmemo->toPlainText().toLatin1();
        pausedInForm = f.w.receivePause().holds(ReceivePause::Reason::Timers);
        QTest::mouseClick(form->Label1, Qt::LeftButton);
        QTest::mouseClick(form->LogInvulSaveKnop, Qt::LeftButton);
    });
    // Started before the double click, so the form is dealt with even if it opens before that call
    // returns.
    poll.start();
    QTest::mouseDClick(f.w.windowHandle(), Qt::LeftButton, {}, inWord);
    QTRY_VERIFY(formSeen);
    QTRY_VERIFY(!f.w.logBook().invulForm()->isVisible());
    // One form for the one double click, beside the window: the receive side ran on while it was
    // open, and the word stood as received until it went into Call.
    QVERIFY(!pausedInForm);
    QCOMPARE(picked, QByteArray("received"));
    QCOMPARE(f.w.logBook().position().LogRecordCount, before + 1);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));

    const QByteArray file = f.terminal.station().readFile(QStringLiteral("VkLbook.log"));
    // The file is nothing but records of 124 bytes, so three records make 372 bytes and the newest
    // is the last 124.
    QCOMPARE(file.size(), qsizetype(f.w.logBook().position().LogRecordCount) * 124);
    const QByteArray record = file.right(124);
    // A length byte comes before the text: 8 for the eight letters of "RECEIVED", which is stored
    // in capitals. The next length byte is at 9, and its 16 characters, all spaces here, fill
    // bytes 10 to 25.
    QCOMPARE(record.at(0), char(8));
    QCOMPARE(record.mid(1, 8), QByteArray("RECEIVED"));
    QCOMPARE(quint8(record.at(9)), quint8(16));
    QCOMPARE(record.mid(10, 16), QByteArray(16, ' '));
    f.w.logBook().Sub_MenuLogBookUitClick();
    f.w.Error()->stop();
}

QTEST_MAIN(TestHousekeepingInWindow)
#include "tst_housekeepinginwindow.moc"

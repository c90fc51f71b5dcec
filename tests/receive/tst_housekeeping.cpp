// SPDX-License-Identifier: GPL-3.0-or-later
// The housekeeping tick, the scroll-back rule, the key catcher and the receive pane's keys, on the
// terminal's owners against the simulated PTC.
#include "app/colours.h"
#include "app/settings.h"
#include "receive/housekeeping.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "owners.h"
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
#include <QTextCursor>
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

// The owners with a pane of many lines, the housekeeping tick left to the test's own calls.
struct Fixture
{
    Owners owners;
    Owners& w = owners;

    Fixture()
    {
        owners.takeSent();
        // The PTC's answers to the start-up are in the pane before the test's own lines, so that
        // nothing arrives later while a test compares the pane's text.
        owners.settle();
        w.receivePane().appendRun(manyLines(300), Colours::Blue);
        w.receivePane().settleView();
        w.host().show();
        QApplication::setActiveWindow(&w.host());
        if (!QTest::qWaitForWindowActive(&w.host()))
            qWarning("host not active; focus checks may fail");
    }
    QScrollBar* bar() { return (&w.receivePane())->verticalScrollBar(); }
    int bottom() { return bar()->maximum(); }
    void scrollTo(int value) { bar()->setValue(value); }
    void tick()
    {
        w.housekeeping().Tick();
        w.showFrameNow();
    }
    QColor fill(QLabel* label) { return label->palette().color(QPalette::Window); }
    QColor text(QLabel* label) { return label->palette().color(QPalette::WindowText); }
    // Where the test's own lines begin (the PTC's start-up answers come first).
    int firstLine() { return int((&w.receivePane())->toPlainText().indexOf(QStringLiteral("received line 0"))); }
    bool caretAtEnd() { return (&w.receivePane())->caretPosition() == (&w.receivePane())->textLength(); }
};

} // namespace

class TestHousekeeping : public QObject
{
    Q_OBJECT

private slots:
    void scrollBackRule_data();
    void scrollBackRule();
    void tickGivesFocusToTransmitPaneUnlessSelected();
    void transmitPaneLimit_data();
    void transmitPaneLimit();
    void transmitPaneTrimKeepsWhatWasNotSent_data();
    void transmitPaneTrimKeepsWhatWasNotSent();
    void scrollBackPausesAndEndResumesReceiving();
    void keyCatcherKeys_data();
    void keyCatcherKeys();
    void keysInReceivePane();
    void herstelReceiveWindow();
};

void TestHousekeeping::scrollBackRule_data()
{
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QString>("readingBack");

    // Each move is how far the pane goes down (+) or up (-) before one tick; one letter per tick.
    QTest::addRow("one position up starts nothing") << QList<int>{-1} << QStringLiteral("n");
    QTest::addRow("two positions up start scroll-back") << QList<int>{-2} << QStringLiteral("y");
    QTest::addRow("a page up starts scroll-back") << QList<int>{-30} << QStringLiteral("y");
    QTest::addRow("held still after scrolling up ends it") << QList<int>{-2, 0} << QStringLiteral("yn");
    QTest::addRow("one position further each tick keeps it") << QList<int>{-2, -1, -1, 0} << QStringLiteral("yyyn");
    QTest::addRow("one up twice never starts it") << QList<int>{-1, -1, -1} << QStringLiteral("nnn");
    QTest::addRow("moving down again ends it") << QList<int>{-3, 1} << QStringLiteral("yn");
    QTest::addRow("staying at the end") << QList<int>{0, 0} << QStringLiteral("nn");
}

void TestHousekeeping::scrollBackRule()
{
    QFETCH(QList<int>, moves);
    QFETCH(QString, readingBack);
    Fixture f;
    const Housekeeping& housekeeping = f.w.housekeeping();
    f.scrollTo(f.bottom());
    f.tick();
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(housekeeping.scrollPos(), f.bottom());
    QCOMPARE(housekeeping.scrollMark(), f.bottom() - 1);

    int position = f.bottom();
    for (int i = 0; i < moves.size(); ++i) {
        position += moves[i];
        f.scrollTo(position);
        f.tick();
        QCOMPARE(f.w.pause().holds(ReceivePause::Reason::ScrollBack), readingBack[i] == QLatin1Char('y'));
        QCOMPARE(housekeeping.scrollPos(), position);
    }
}




void TestHousekeeping::tickGivesFocusToTransmitPaneUnlessSelected()
{
    Fixture f;
    f.scrollTo(f.bottom());
    (&f.w.receivePane())->setFocus();
    f.tick();
    QVERIFY((&f.w.transmitPane())->hasFocus());

    (&f.w.receivePane())->setSelection(5, 12);
    f.scrollTo(f.bottom());
    (&f.w.receivePane())->setFocus();
    f.tick();
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QVERIFY((&f.w.receivePane())->hasFocus());
}


void TestHousekeeping::transmitPaneLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("after");
    QTest::addRow("4000 characters stay") << 4000 << 4000;
    // The oldest text goes in whole lines: one line of 4001 characters goes as a whole, of lines of
    // 51 characters (with their line breaks) the first.
    QTest::addRow("4001 characters on one line go") << 4001 << 0;
    QTest::addRow("with line breaks counted") << 4001 << 3950;
}

void TestHousekeeping::transmitPaneLimit()
{
    QFETCH(int, length);
    QFETCH(int, after);
    Fixture f;
    QString text(length, QLatin1Char('x'));
    if (QTest::currentDataTag() == QByteArray("with line breaks counted"))
        for (int i = 50; i < length; i += 51)
            text[i] = QLatin1Char('\n');
    (&f.w.transmitPane())->setPlainText(text);
    QCOMPARE((&f.w.transmitPane())->TextLength(), length);
    f.scrollTo(f.bottom());
    f.tick();
    QCOMPARE((&f.w.transmitPane())->TextLength(), after);
}

namespace {
QString numberedPaneLines(const QString& prefix, int count, int width)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (prefix + QString::number(i)).leftJustified(width, QLatin1Char('.')) + QLatin1Char('\n');
    return text;
}
} // namespace

void TestHousekeeping::transmitPaneTrimKeepsWhatWasNotSent_data()
{
    QTest::addColumn<int>("oldLines");
    QTest::addColumn<int>("pastedLines");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enterAfter");
    QTest::addColumn<bool>("pasteKept");

    // Old lines of 40 characters with their line break, pasted lines of 50.
    QTest::addRow("a paste of 5000 characters over the limit on its own") << 20 << 100 << QString() << false << true;
    QTest::addRow("a paste and typing behind it, old lines make it too long")
        << 70 << 30 << QStringLiteral("and typed") << false << true;
    QTest::addRow("text typed into an old line keeps that line") << 120 << 0 << QStringLiteral("x") << false << false;
    QTest::addRow("after Enter the paste is old text like any other") << 20 << 100 << QString() << true << false;
}

// The limit takes the oldest lines, but what the operator typed or pasted since the last Enter, and
// what stands behind it, is never lost to it.
void TestHousekeeping::transmitPaneTrimKeepsWhatWasNotSent()
{
    QFETCH(int, oldLines);
    QFETCH(int, pastedLines);
    QFETCH(QString, typed);
    QFETCH(bool, enterAfter);
    QFETCH(bool, pasteKept);

    Fixture f;
    TTransmitWindow& pane = *(&f.w.transmitPane());
    pane.setFocus();
    const QString old = numberedPaneLines(QStringLiteral("old "), oldLines, 39);
    for (const QString& line : old.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        pane.AppendLine(line);
    const QString pasted = numberedPaneLines(QStringLiteral("pasted "), pastedLines, 49);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&pane, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY(pane.toPlainText().endsWith(pasted));
    }
    if (!typed.isEmpty() && pastedLines == 0) {
        // Into the middle of an old line, far from the end.
        QTextCursor c = pane.textCursor();
        c.setPosition(int(pane.toPlainText().indexOf(QStringLiteral("old 10."))) + 4);
        pane.setTextCursor(c);
    }
    if (!typed.isEmpty())
        QTest::keyClicks(&pane, typed);
    if (enterAfter)
        QTest::keyClick(&pane, Qt::Key_Return);
    const QString before = pane.toPlainText();
    QVERIFY(pane.TextLength() > 4000);

    f.scrollTo(f.bottom());
    f.tick();
    const QString after = pane.toPlainText();
    // Only whole lines from the start went.
    QVERIFY(after.size() < before.size());
    QVERIFY(before.endsWith(after));
    QVERIFY(after.isEmpty() || before.at(before.size() - after.size() - 1) == QLatin1Char('\n'));
    if (pasteKept) {
        QVERIFY2(after.contains(pasted + typed) || after.startsWith(pasted), qPrintable(after.left(200)));
        QVERIFY(after.size() >= pasted.size());
    }
    if (pastedLines == 0 && !typed.isEmpty())
        QVERIFY2(after.startsWith(QStringLiteral("old x10.")), qPrintable(after.left(80)));
    if (enterAfter)
        QVERIFY(pane.TextLength() <= 4000);
    // Where nothing unsent holds it back, the limit is kept.
    if (!pasteKept && typed.isEmpty())
        QVERIFY(pane.TextLength() <= 4000);
    // A second tick takes nothing more of what stays.
    f.tick();
    QCOMPARE(pane.toPlainText(), after);
}



void TestHousekeeping::scrollBackPausesAndEndResumesReceiving()
{
    Fixture f;
    f.scrollTo(f.bottom());
    f.tick();
    f.scrollTo(f.bottom() - 10);
    f.tick();
    QVERIFY(f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    const int length = (&f.w.receivePane())->textLength();

    // Reading back: what the PTC sends waits in the serial input.
    f.owners.ptc().inject("while reading back\r");
    f.owners.settle();
    QCOMPARE((&f.w.receivePane())->textLength(), length);

    f.tick();
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QTRY_VERIFY((&f.w.receivePane())->toPlainText().endsWith(QStringLiteral("while reading back\n")));
    QVERIFY(f.caretAtEnd());
}

void TestHousekeeping::keyCatcherKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("scrollBack");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("scrolled");  // -1 up, 0 not moved, +1 down; 2: to the end, -2: to the start
    QTest::addColumn<bool>("toTransmit"); // focus to the transmit pane
    QTest::addColumn<bool>("hisCallCleared");

    const int none = int(Qt::NoModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::addRow("Esc") << int(Qt::Key_Escape) << none << true << false << 2 << true << false;
    QTest::addRow("Esc with a selection") << int(Qt::Key_Escape) << none << true << true << 2 << true << false;
    QTest::addRow("Page Up reading back") << int(Qt::Key_PageUp) << none << true << false << -1 << false << false;
    QTest::addRow("Page Up otherwise") << int(Qt::Key_PageUp) << none << false << false << 0 << false << false;
    QTest::addRow("Page Down reading back") << int(Qt::Key_PageDown) << none << true << false << 1 << false << false;
    QTest::addRow("Page Down otherwise") << int(Qt::Key_PageDown) << none << false << false << 0 << false << false;
    QTest::addRow("Home reading back") << int(Qt::Key_Home) << none << true << false << -2 << false << false;
    QTest::addRow("Home otherwise") << int(Qt::Key_Home) << none << false << false << 0 << false << false;
    QTest::addRow("Up reading back") << int(Qt::Key_Up) << none << true << false << -1 << false << false;
    QTest::addRow("Up otherwise") << int(Qt::Key_Up) << none << false << false << 0 << false << false;
    QTest::addRow("Down reading back") << int(Qt::Key_Down) << none << true << false << 1 << false << false;
    QTest::addRow("Down otherwise") << int(Qt::Key_Down) << none << false << false << 0 << false << false;
    QTest::addRow("other key") << int(Qt::Key_A) << none << true << false << 2 << true << false;
    QTest::addRow("other key with a selection") << int(Qt::Key_A) << none << true << true << 0 << false << false;
    QTest::addRow("Ctrl+Ins with a selection") << int(Qt::Key_Insert) << ctrl << true << true << 2 << true << true;
    QTest::addRow("Ctrl+Ins without a selection") << int(Qt::Key_Insert) << ctrl << true << false << 2 << true << false;
    QTest::addRow("Ctrl+Shift+Ins with a selection")
        << int(Qt::Key_Insert) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << true << 0 << false << false;
}

void TestHousekeeping::keyCatcherKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, scrollBack);
    QFETCH(bool, selected);
    QFETCH(int, scrolled);
    QFETCH(bool, toTransmit);
    QFETCH(bool, hisCallCleared);
    Fixture f;
    f.w.linkStatus().callFromConnectMessage("PA3ABC");
    QApplication::clipboard()->setText(QStringLiteral("before"));

    const int anchor = selected ? f.firstLine() + 17 : 0;
    (&f.w.receivePane())->setSelection(anchor, selected ? f.firstLine() + 30 : anchor);
    const QString selection = (&f.w.receivePane())->toPlainText().mid(anchor, selected ? 13 : 0);
    const int middle = f.bottom() / 2;
    f.scrollTo(middle);
    (scrollBack) ? f.w.pause().hold(ReceivePause::Reason::ScrollBack) : f.w.pause().release(ReceivePause::Reason::ScrollBack);
    (&f.w.keyCatcher())->setFocus();

    QTest::keyClick((&f.w.keyCatcher()), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const int value = f.bar()->value();
    switch (scrolled) {
    case -2:
        QCOMPARE(value, 0);
        QCOMPARE((&f.w.receivePane())->caretPosition(), 0);
        break;
    case -1:
        QVERIFY(value < middle);
        break;
    case 0:
        QCOMPARE(value, middle);
        break;
    case 1:
        QVERIFY(value > middle);
        break;
    case 2:
        QCOMPARE(value, f.bottom());
        QVERIFY(f.caretAtEnd());
        break;
    }
    QCOMPARE((&f.w.transmitPane())->hasFocus(), toTransmit);
    if (!toTransmit)
        QVERIFY((&f.w.keyCatcher())->hasFocus());
    QCOMPARE(f.w.linkStatus().hisCall().isEmpty(), hisCallCleared);
    QCOMPARE(QApplication::clipboard()->text(), hisCallCleared ? selection : QStringLiteral("before"));
    // Only the next tick or the move to the end ends the reading back.
    QCOMPARE(f.w.pause().holds(ReceivePause::Reason::ScrollBack), scrollBack);
}



// The operator's way: the logbook on, a double click on a word as the display delivers it, a click on
// "Call" in the form that opens, then "Save"; the file holds the word in capitals, padded to 8.

void TestHousekeeping::keysInReceivePane()
{
    Fixture f;
    f.w.housekeeping().setLogBookClick(true);
    f.w.pause().hold(ReceivePause::Reason::ScrollBack);
    (&f.w.receivePane())->CaretToStart();
    (&f.w.receivePane())->setFocus();
    QTest::keyClick((&f.w.receivePane()), Qt::Key_Left);
    QVERIFY(!f.w.housekeeping().logBookClick());
    QVERIFY((&f.w.transmitPane())->hasFocus());
    // A key that types nothing does not move the pane to its end.
    QVERIFY(f.w.pause().holds(ReceivePause::Reason::ScrollBack));

    const QString before = (&f.w.receivePane())->toPlainText();
    (&f.w.receivePane())->setFocus();
    QTest::keyClick((&f.w.receivePane()), Qt::Key_K);
    // Typing in the pane never changes the received text.
    QCOMPARE((&f.w.receivePane())->toPlainText(), before);
    QVERIFY((&f.w.transmitPane())->hasFocus());
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QVERIFY(f.caretAtEnd());
    QCOMPARE(f.bar()->value(), f.bottom());

    for (const auto& key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return}) {
        (&f.w.receivePane())->setFocus();
        QTest::keyClick((&f.w.receivePane()), key);
        QCOMPARE((&f.w.receivePane())->toPlainText(), before);
    }
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    (&f.w.receivePane())->setFocus();
    QTest::keySequence((&f.w.receivePane()), QKeySequence::Paste);
    QCOMPARE((&f.w.receivePane())->toPlainText(), before);
}

void TestHousekeeping::herstelReceiveWindow()
{
    Fixture f;
    (&f.w.receivePane())->CaretToStart();
    (&f.w.receivePane())->setFocus();
    settings().LogBookOn = true;
    f.w.pause().hold(ReceivePause::Reason::ScrollBack);
    f.w.housekeeping().HerstelReceiveWindow();
    QCOMPARE((&f.w.receivePane())->caretPosition(), 0);
    QVERIFY((&f.w.transmitPane())->hasFocus());

    settings().LogBookOn = false;
    (&f.w.receivePane())->setFocus();
    f.w.housekeeping().HerstelReceiveWindow();
    QVERIFY(f.caretAtEnd());
    QVERIFY((&f.w.transmitPane())->hasFocus());
    // It leaves the reading-back state alone.
    QVERIFY(f.w.pause().holds(ReceivePause::Reason::ScrollBack));
}

QTEST_MAIN(TestHousekeeping)
#include "tst_housekeeping.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit pane in the window: its focus at the start and out of the Tab order, the menu's keys
// that never reach it, and the tool bar's buttons that clear the PTC's buffer or the pane.
#include "app/colours.h"
#include "app/settings.h"
#include "link/ptclink.h"
#include "testsupport.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

using namespace TestSupport;

namespace {

// A terminal with the start-up bytes dropped and the transmit pane focused in the active window.
struct Fixture
{
    Terminal terminal;
    TestSupport::Window& w;

    Fixture() : w(terminal.window())
    {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the main window did not become active");
        w.TransmitWindow()->setFocus();
        terminal.takeSent();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        if (text.isNull())
            QTest::keyClick(w.TransmitWindow(), Qt::Key(k), mods);
        else
            QTest::sendKeyEvent(QTest::Click, w.TransmitWindow(), Qt::Key(k), text, mods);
    }
    void type(const char* letters) { QTest::keyClicks(w.TransmitWindow(), QString::fromLatin1(letters)); }
    QString pane() const { return w.TransmitWindow()->toPlainText(); }
    QByteArray sent() { return terminal.takeSent(); }
};

} // namespace

class TestTransmitPaneInWindow : public QObject
{
    Q_OBJECT

private slots:
    void paneHasTheFocusAtStartAndTabSkipsIt();
    void menuShortcutsNeverReachThePane();
    void clrSendsTheClearCommandOnly();
    void clearTxEmptiesThePaneOnly_data();
    void clearTxEmptiesThePaneOnly();
};

void TestTransmitPaneInWindow::paneHasTheFocusAtStartAndTabSkipsIt()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.TransmitWindow()));

    // The pane is no Tab stop: moving the focus on with Tab or back with Shift+Tab from the mode
    // page's tabs does not land in it.
    for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
        w.PageControl()->tabBar()->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.PageControl()->tabBar()));
        QTest::keyClick(w.PageControl()->tabBar(), mods ? Qt::Key_Backtab : Qt::Key_Tab, mods);
        QVERIFY(QApplication::focusWidget() != w.TransmitWindow());
    }
}

void TestTransmitPaneInWindow::menuShortcutsNeverReachThePane()
{
    Fixture f;
    f.type("abc");
    QTextCursor c = f.w.TransmitWindow()->textCursor();
    c.setPosition(1);
    f.w.TransmitWindow()->setTextCursor(c);
    f.sent();

    // End belongs to the changeover: the pane's caret stays and the pane sends nothing of its own,
    // only what the menu entry sends.
    f.key(Qt::Key_End);
    const QByteArray byEnd = f.sent();
    QCOMPARE(f.w.TransmitWindow()->textCursor().position(), 1);
    QVERIFY(f.pane().startsWith(QStringLiteral("abc")));
    f.w.MenuChangeOver()->trigger();
    QCOMPARE(byEnd, f.sent());

    const QString before = f.pane();
    f.key(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.sent(), QByteArray());
    QCOMPARE(f.pane(), before);
}

void TestTransmitPaneInWindow::clrSendsTheClearCommandOnly()
{
    Fixture f;
    f.type("kept");
    f.sent();
    f.w.receivePause().hold(ReceivePause::Reason::ScrollBack);
    QTest::mouseClick(f.w.ClearTransmitBuffer(), Qt::LeftButton);
    QCOMPARE(f.sent(), QByteArray("\x1b"
                                  "CLR\r"));
    QCOMPARE(f.pane(), QStringLiteral("kept"));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
}

void TestTransmitPaneInWindow::clearTxEmptiesThePaneOnly_data()
{
    QTest::addColumn<bool>("button");
    QTest::addRow("menu entry") << false;
    QTest::addRow("Clear TX button") << true;
}

void TestTransmitPaneInWindow::clearTxEmptiesThePaneOnly()
{
    QFETCH(bool, button);
    Fixture f;
    f.type("some text");
    f.key(Qt::Key_Return);
    f.sent();
    if (button)
        QTest::mouseClick(f.w.SpeedTxClear(), Qt::LeftButton);
    else
        f.terminal.action("MenuClearTxScreen")->trigger();
    QCOMPARE(f.pane(), QString());
    QCOMPARE(f.sent(), QByteArray());
}

QTEST_MAIN(TestTransmitPaneInWindow)
#include "tst_transmitpaneinwindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The menu-open step on the terminal's owners: the key catcher takes the receive pane's text, look
// and caret, the scroll-back ends, the keys go to the transmit pane, and the receive side waits
// until the menu closes or the pointer moves over the pane.
#include "app/colours.h"
#include "files/menuhousekeeping.h"
#include "link/linkcontrol.h"
#include "link/receivepause.h"
#include "owners.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

using namespace TestSupport;

namespace {
struct Fixture
{
    Owners owners;
    QMenu menu;
    MenuHousekeeping steps{owners.context(),
                           MenuHousekeeping::Controls{owners.receivePane(), owners.keyCatcher(), owners.transmitPane()},
                           {&menu}};
    Fixture()
    {
        owners.takeSent();
        owners.host().show();
        QApplication::setActiveWindow(&owners.host());
        if (!QTest::qWaitForWindowActive(&owners.host()))
            qWarning("host not active; focus checks may fail");
    }
};
} // namespace

class TestMenuHousekeeping : public QObject
{
    Q_OBJECT

private slots:
    void menuOpenStepCopiesThePaneAndPauses();
    void menuClosedEndsThePause();
};

void TestMenuHousekeeping::menuOpenStepCopiesThePaneAndPauses()
{
    Fixture f;
    f.owners.receivePane().appendRun("first\rsecond\rthird", Colours::Green);
    QPalette p = f.owners.receivePane().palette();
    p.setColor(QPalette::Base, Colours::Yellow);
    f.owners.receivePane().setPalette(p);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(17);
    f.owners.receivePane().setFont(font);
    f.owners.receivePane().CaretToStart();
    f.owners.pause().hold(ReceivePause::Reason::ScrollBack);
    f.owners.receivePane().setFocus();

    f.steps.MainmenuFileClick();

    QCOMPARE(f.owners.keyCatcher().toPlainText(), f.owners.receivePane().toPlainText());
    QCOMPARE(f.owners.keyCatcher().palette().color(QPalette::Base), Colours::Yellow);
    QCOMPARE(f.owners.keyCatcher().font().pixelSize(), 17);
    QCOMPARE(f.owners.keyCatcher().textCursor().position(), 0);
    QVERIFY(!f.owners.keyCatcher().textCursor().hasSelection());
    QCOMPARE(f.owners.keyCatcher().viewport()->x(), 6);
    QVERIFY(f.owners.pause().holds(ReceivePause::Reason::Menu));
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(f.owners.receivePane().caretPosition(), f.owners.receivePane().textLength());
    QVERIFY(f.owners.transmitPane().hasFocus());

    // While the menu is open the receive side waits; a mouse move over the pane lets it go on.
    const int length = f.owners.receivePane().textLength();
    f.owners.ptc().inject("during the menu\r");
    f.owners.settle();
    QCOMPARE(f.owners.receivePane().textLength(), length);
    QTest::mouseMove(f.owners.receivePane().viewport(), QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 21), f.owners.receivePane().viewport()->mapToGlobal(QPointF(21, 21)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.owners.receivePane().viewport(), &move);
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Menu));
    f.owners.linkControl().ScheduleReceivePoll();
    QTRY_VERIFY(f.owners.receivePane().toPlainText().endsWith(QStringLiteral("during the menu\n")));
}

void TestMenuHousekeeping::menuClosedEndsThePause()
{
    Fixture f;
    f.steps.MainmenuFileClick();
    QVERIFY(f.owners.pause().holds(ReceivePause::Reason::Menu));
    f.steps.MainMenuClosed(&f.menu);
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Menu));
    // The step for a shortcut leaves the receive side running: no menu is on screen to close.
    f.steps.MenuOpenStep();
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Menu));
}

QTEST_MAIN(TestMenuHousekeeping)
#include "tst_menuhousekeeping.moc"

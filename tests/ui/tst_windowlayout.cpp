// SPDX-License-Identifier: GPL-3.0-or-later
// The main window laid out at real sizes, and the transmit bar dragged with the mouse: every rectangle
// worked out here from the window's outer size and client height, apart from the layout code.
#include "app/settings.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "ui/windowlayout.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <cmath>

using namespace TestSupport;

namespace {

// The layout's figures, worked out again from the window's own measures.
struct Expected
{
    int W = 0;
    int H = 0;
    int CH = 0;
    int splitTop = 0;

    // The share is the transmit side's part of the client height in thousandths. With CH 500 and
    // share 300 it gets 150 pixels and splitTop is 350. Build this after resizeTo(), since it
    // copies the window's measures once.
    Expected(const TestSupport::Window& w, int share)
    {
        W = w.frameGeometry().width();
        H = w.frameGeometry().height();
        CH = w.centralWidget()->height();
        // round() of the window system: halves go to the even neighbour.
        splitTop = CH - int(std::nearbyint(CH * (share / 1000.0)));
        // At least 70 pixels stay below the split: 23 for the bar, 19 for the status bar and 28
        // for the pane. Share 0 with CH 500 starts at 500 and is counted down to 430.
        while (splitTop > CH - 70)
            --splitTop;
    }
};

// Makes the window's OUTER size width x height (the layout works from the outer size).
void resizeTo(TestSupport::Window& w, int width, int height)
{
    // What the window system's frame adds around the window; resize() takes the size without it,
    // so it is subtracted.
    const QSize frame = w.frameGeometry().size() - w.size();
    w.resize(width - frame.width(), height - frame.height());
    // Wait until the resize reached the window and its layout pass ran.
    QTRY_COMPARE(w.frameGeometry().size(), QSize(width, height));
    QTRY_COMPARE(w.centralWidget()->height(), w.height() - w.menuBar()->height());
}

// Compares the live widgets with the figures in e, which must come from the window's present size
// and the share now in force. A failed check returns from here, and the calling test goes on.
void checkLayout(TestSupport::Window& w, const Expected& e)
{
    const WindowLayout& l = w.layout();
    QCOMPARE(l.splitTop(), e.splitTop);

    // Mode buttons 2 x 9 points + 5 high, the tab control three rows and 10 more.
    QCOMPARE(w.PactorStandby()->height(), 23);
    // The division drops the remainder, and the tab control gets it: at W 800 the button bar is
    // 266 wide and the tab control 534, so the two meet without a gap.
    QCOMPARE(w.PageControl()->geometry(), QRect(0, 1, e.W - e.W / 3, 79));
    QCOMPARE(w.KnoppenBalk()->geometry(), QRect(e.W - e.W / 3, 1, e.W / 3, 79));

    QCOMPARE(w.Receivebar()->geometry(), QRect(1, 79, e.W - 10, 23));
    // The receive pane takes what is left between its bar, which ends at 102, and the split;
    // moving the split changes its height but not its top.
    QCOMPARE(w.ReceiveWindow()->geometry(), QRect(2, 79 + 23, e.W - 8, e.splitTop - (79 + 23)));
    QCOMPARE(w.TempMemo()->geometry(), w.ReceiveWindow()->geometry());
    QCOMPARE(w.Versie()->x(), (e.W - 10) - 150);
    QCOMPARE(w.PtcTekst()->x(), 1 + 60);

    QCOMPARE(w.Transmitbalk()->geometry(), QRect(1, e.splitTop, e.W - 10, 23));
    const int barWidth = e.W - 10;
    // The lights are placed from the bar's right end in steps of 45. At W 800 the bar is 790 wide
    // and they stand at 745, 700, 655 and 610, with the Navtex light at 555 after a wider gap.
    QCOMPARE(w.V24DataLed()->x(), barWidth - 40 - 5);
    QCOMPARE(w.logLed()->x(), barWidth - 2 * 45);
    QCOMPARE(w.LeesLed()->x(), barWidth - 3 * 45);
    QCOMPARE(w.XOnLed()->x(), barWidth - 4 * 45);
    QCOMPARE(w.NavtexLed()->x(), barWidth - 4 * 45 - 40 - 15);
    for (QLabel* led : {w.NavtexLed(), w.XOnLed(), w.LeesLed(), w.logLed(), w.V24DataLed()}) {
        // Inside the bar, not cut by its edges.
        QVERIFY2(led->geometry().top() >= 0 && led->geometry().bottom() < w.Transmitbalk()->height(),
                 qPrintable(led->objectName()));
        QVERIFY2(led->x() >= 0, qPrintable(led->objectName()));
    }

    const int transmitTop = e.splitTop + 23;
    QCOMPARE(w.TransmitWindow()->geometry(), QRect(2, transmitTop, e.W - 8, e.CH - transmitTop - 19));

    // Eight equal panes with 3 pixels between them: at W 800 each is 792 / 8 - 3 = 96 wide, the
    // first at x 3 and the last at 696.
    const int paneWidth = (e.W - 8) / 8 - 3;
    QLabel* panes[8] = {w.Pane1(), w.Pane2(), w.Pane3(), w.Pane4(), w.Pane5(), w.Pane6(), w.Pane7(), w.Pane8()};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(panes[i]->width(), paneWidth);
        QCOMPARE(panes[i]->x(), 3 + i * (paneWidth + 3));
    }
    // The status bar is the client area's bottom 19 pixels.
    QCOMPARE(w.Statusbalk()->geometry().bottom(), e.CH - 1);
    QCOMPARE(w.Statusbalk()->height(), 19);

    for (TVkSpeedButton* b :
         {w.Pactor3Button(), w.PactorListen(), w.PactorUnpro(), w.PactorCQ(), w.PactorConnect(), w.PactorListConnect(),
          w.PactorDuplex(), w.PactorDisconnect(), w.PactorHardDisconnect(), w.SpeedTxClear(), w.SpeedRxClear(),
          w.SpeedHiscall(), w.SpeedCho(), w.SaveBuffer(), w.ClearTransmitBuffer(), w.XmitFile(), w.OpenLogFile()})
        QCOMPARE(b->height(), 23);
}

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void layoutAtSize_data();
    void layoutAtSize();
    void splitterDragWithTheMouse_data();
    void splitterDragWithTheMouse();
    void splitterDragThroughTheWindowSystem_data();
    void splitterDragThroughTheWindowSystem();
    void splitterStopsAtItsLimits_data();
    void splitterStopsAtItsLimits();
    void releaseWithoutMoveKeepsTheSplit();
    void maildropBarIsNoSplitter();
};

// Share 226 gives a split that is no round fraction of the height, and share 0 reaches the loop in
// Expected that keeps 70 pixels free.
void TestWindowLayout::layoutAtSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("share");
    QTest::addRow("800 x 600") << QSize(800, 600) << 300;
    QTest::addRow("1024 x 768") << QSize(1024, 768) << 300;
    QTest::addRow("734 x 520, share 226") << QSize(734, 520) << 226;
    QTest::addRow("no stored share: 70-pixel floor") << QSize(800, 600) << 0;
}

void TestWindowLayout::layoutAtSize()
{
    QFETCH(QSize, size);
    QFETCH(int, share);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    // Set before the resize, so that the layout passes that follow work with this share. The
    // explicit FormResize() covers a window that has the size already and gets no resize event.
    settings().TransmitscreenHeight = quint16(share);
    resizeTo(w, size.width(), size.height());
    w.layout().FormResize();
    checkLayout(w, Expected(w, share));
}

void TestWindowLayout::splitterDragWithTheMouse_data()
{
    QTest::addColumn<int>("dy");
    QTest::addRow("up 60") << -60;
    QTest::addRow("down 45") << 45;
}

void TestWindowLayout::splitterDragWithTheMouse()
{
    QFETCH(int, dy);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    resizeTo(w, 800, 600);
    w.layout().FormResize();
    const WindowLayout& l = w.layout();
    const int before = l.splitTop();
    const int CH = w.centralWidget()->height();

    // Grabbed in the middle of its caption, away from the lights.
    const QPoint grab(100, 10);
    QTest::mousePress(w.Transmitbalk(), Qt::LeftButton, {}, grab);
    QVERIFY(l.splitDragging());
    // The position is relative to the bar, which has not moved yet, so dy is also the pointer's
    // way on the screen.
    QTest::mouseMove(w.Transmitbalk(), grab + QPoint(0, dy));
    // The bar's top goes where the pointer is; the panes follow the split of the previous move.
    QCOMPARE(w.Transmitbalk()->y(), before + grab.y() + dy);
    QCOMPARE(l.splitTop(), before + grab.y() + dy);
    // The receive pane still ends at the old split, one move behind the bar; the full check has to
    // wait for the release.
    QCOMPARE(w.ReceiveWindow()->height(), before - w.ReceiveWindow()->y());
    // The release position plays no part in the result: the split stays where the last move put
    // the bar.
    QTest::mouseRelease(w.Transmitbalk(), Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(!l.splitDragging());

    const int released = before + grab.y() + dy;
    // Storing whole thousandths cuts off the fraction, so the split can shift on release. With CH
    // 570 and the bar at 350 the share is 385, which lays the bar out at 351; hence the tolerance
    // of one pixel below.
    const int share = (CH - released) * 1000 / CH;
    QCOMPARE(int(settings().TransmitscreenHeight), share);
    const Expected e(w, share);
    QVERIFY(std::abs(e.splitTop - released) <= 1);
    checkLayout(w, e);
    QVERIFY(!l.splitTooHigh() && !l.splitTooLow());
}

void TestWindowLayout::splitterDragThroughTheWindowSystem_data()
{
    QTest::addColumn<bool>("onLight");
    QTest::addColumn<int>("dy");
    QTest::addRow("caption, up 50") << false << -50;
    QTest::addRow("Log light, down 30") << true << 30;
}

// The events as the display delivers them: the press picks the widget under the pointer (a light is a
// child of the bar), the moves follow the pointer's grab.
void TestWindowLayout::splitterDragThroughTheWindowSystem()
{
    QFETCH(bool, onLight);
    QFETCH(int, dy);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    resizeTo(w, 800, 600);
    w.layout().FormResize();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const WindowLayout& l = w.layout();
    const int before = l.splitTop();
    const int CH = w.centralWidget()->height();

    // A light's geometry is relative to the bar, its parent, so both cases give a point in the
    // bar's own coordinates. Its y enters the expected split, because the bar's top jumps to the
    // pointer.
    const QPoint inBar = onLight ? w.logLed()->geometry().center() : QPoint(100, 10);
    QWindow* window = w.windowHandle();
    const QPoint start = w.Transmitbalk()->mapTo(&w, inBar);
    // Sent to the QWindow and not to the bar, so Qt itself looks up the widget under the pointer.
    // A press on a light must still reach the bar and start the drag.
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QVERIFY(l.splitDragging());
    QTest::mouseMove(window, start + QPoint(0, dy));
    QTRY_COMPARE(w.Transmitbalk()->y(), before + inBar.y() + dy);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, dy));
    QTRY_VERIFY(!l.splitDragging());

    const int share = (CH - (before + inBar.y() + dy)) * 1000 / CH;
    QCOMPARE(int(settings().TransmitscreenHeight), share);
    checkLayout(w, Expected(w, share));
}

void TestWindowLayout::splitterStopsAtItsLimits_data()
{
    QTest::addColumn<bool>("up");
    QTest::addRow("dragged above the upper limit") << true;
    QTest::addRow("dragged below the lower limit") << false;
}

void TestWindowLayout::splitterStopsAtItsLimits()
{
    QFETCH(bool, up);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    resizeTo(w, 800, 600);
    w.layout().FormResize();
    const WindowLayout& l = w.layout();
    const int H = w.frameGeometry().height();
    // Both limits come from the outer height: at H 600 with the tab control 79 high, the upper one
    // is 100 + 79 = 179 and the lower one 600 - 150 = 450.
    const int upper = H / 6 + w.PageControl()->height();
    const int lower = H - H / 4;

    const QPoint grab(100, 10);
    QTest::mousePress(w.Transmitbalk(), Qt::LeftButton, {}, grab);
    // First past the limit, then once more: the bar stays stuck where the limit caught it.
    const int target = up ? upper - 20 : lower + 20;
    // Subtracting the bar's present y turns the target into the bar's own coordinates. The bar
    // does go 20 pixels past the limit, to 159 or 470 in that example, and is held there.
    QTest::mouseMove(w.Transmitbalk(), QPoint(100, target - w.Transmitbalk()->y()));
    QCOMPARE(w.Transmitbalk()->y(), target);
    QTest::mouseMove(w.Transmitbalk(), QPoint(100, up ? -50 : 50));
    QCOMPARE(w.Transmitbalk()->y(), target);
    QVERIFY(up ? l.splitTooHigh() : l.splitTooLow());
    QTest::mouseRelease(w.Transmitbalk(), Qt::LeftButton, {}, grab);

    // The release brings the bar back inside the limits, 5 pixels below the upper one or 15 above
    // the lower one: 184 or 435 at H 600. The stored share is worked out from that place.
    const int landed = up ? upper + 5 : lower - 15;
    const int CH = w.centralWidget()->height();
    const int share = (CH - landed) * 1000 / CH;
    QCOMPARE(int(settings().TransmitscreenHeight), share);
    checkLayout(w, Expected(w, share));
    QVERIFY(!l.splitTooHigh() && !l.splitTooLow());
}

void TestWindowLayout::releaseWithoutMoveKeepsTheSplit()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    resizeTo(w, 800, 600);
    w.layout().FormResize();
    const int before = w.layout().splitTop();
    // The click lands 10 pixels below the bar's top. Treating it as a move would shift the split
    // by those 10 pixels, so a press and release alone must leave it untouched.
    QTest::mouseClick(w.Transmitbalk(), Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(w.layout().splitTop(), before);
    QCOMPARE(w.Transmitbalk()->y(), before);
}

void TestWindowLayout::maildropBarIsNoSplitter()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    resizeTo(w, 800, 600);
    w.layout().FormResize();
    const int before = w.layout().splitTop();
    const quint16 share = settings().TransmitscreenHeight;
    // With the maildrop on, the press must not start a drag, and the move and release after it
    // must change neither the bar nor the stored share.
    settings().MaildropOn = true;
    QTest::mousePress(w.Transmitbalk(), Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(!w.layout().splitDragging());
    QTest::mouseMove(w.Transmitbalk(), QPoint(100, -60));
    QTest::mouseRelease(w.Transmitbalk(), Qt::LeftButton, {}, QPoint(100, -60));
    QCOMPARE(w.Transmitbalk()->y(), before);
    QCOMPARE(settings().TransmitscreenHeight, share);
    settings().MaildropOn = false;
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/layoutmath.h"

#include <QTest>

using namespace LayoutMath;

// Checks the window's layout arithmetic on plain numbers, without any widget. The split between
// receive and transmit panes is kept as a share of the client height in thousandths, counted from
// the bottom; one group of tests turns a share into a pixel position, another turns a released
// position back into a share, and one joins the two to show that nothing drifts. The full layout
// then uses the same split with the button, bar and lamp sizes. The wrap dialog's lengths are
// tested separately.
class TestLayoutMath : public QObject
{
    Q_OBJECT

private slots:
    void splitTopRaw_data();
    void splitTopRaw();
    void splitTopKeepsReceivePane_data();
    void splitTopKeepsReceivePane();
    void releaseWithoutMoveKeepsSplit();
    void ratioAfterRelease_data();
    void ratioAfterRelease();
    void buttons();
    void splitter();
    void fullLayout();
    void wrapDialog_data();
    void wrapDialog();
};

// The result is the client height less the transmit part, which is the share rounded to whole
// pixels but at least 70. For 400 at 300 that is 400 - 120 = 280.
void TestLayoutMath::splitTopRaw_data()
{
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("splitTop");

    QTest::addRow("400 at 300") << 400 << 300 << 280;
    QTest::addRow("no setting: 70-pixel floor") << 400 << 0 << 330;
    QTest::addRow("floor exactly reached") << 700 << 100 << 630;
    // 517 * 226 / 1000 = 116.84, rounded to 117, and 517 - 117 = 400. The release test below
    // depends on this pair.
    QTest::addRow("517 at 226") << 517 << 226 << 400;
    // Exact halves go to the even neighbour, so 100.5 gives 100 and 101.5 gives 102. Rounding
    // halves up would move the bar by a pixel in the first case.
    QTest::addRow("half 100.5 rounds to 100") << 1005 << 100 << 905;
    QTest::addRow("half 101.5 rounds to 102") << 1015 << 100 << 913;
    // The raw value has no lower limit: 5 - 70 = -65. Keeping the bar on the window is left to
    // SplitTop.
    QTest::addRow("tiny window stays under the floor") << 5 << 100 << -65;
    QTest::addRow("half 116.5 rounds to 116") << 233 << 500 << 117;
    QTest::addRow("half 117.5 rounds to 118") << 235 << 500 << 117;
    QTest::addRow("above half rounds up") << 1001 << 300 << 701; // 300.3 -> 300
    QTest::addRow("1000 thousandths") << 600 << 1000 << 0;
    QTest::addRow("above 1000") << 600 << 2000 << -600;
}

void TestLayoutMath::splitTopRaw()
{
    QFETCH(int, clientHeight);
    QFETCH(int, ratio);
    QFETCH(int, splitTop);
    QCOMPARE(SplitTopRaw(clientHeight, quint16(ratio)), splitTop);
}

void TestLayoutMath::splitTopKeepsReceivePane_data()
{
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("splitTop");

    // Receive pane from 102 (tab control 79 + receive bar 23); it keeps at least 45 pixels.
    QTest::addRow("ordinary share unchanged") << 400 << 300 << 280;
    QTest::addRow("floor unchanged") << 400 << 0 << 330;
    // The raw split would be 0; the receive pane's 45 pixels push it down to 102 + 45 = 147.
    QTest::addRow("share 1000 clamped") << 600 << 1000 << 147;
    QTest::addRow("share 65535 clamped") << 600 << 65535 << 147;
    QTest::addRow("share 950 clamped") << 600 << 950 << 147;
    QTest::addRow("share 700 free") << 600 << 700 << 180;
    // Both minimums cannot be met in 180 pixels: 147 would leave only 33 below the bar, so the
    // split stays at 180 - 70 = 110 and the receive pane gets just 8.
    QTest::addRow("window too small: floor wins") << 180 << 1000 << 110;
}

void TestLayoutMath::splitTopKeepsReceivePane()
{
    QFETCH(int, clientHeight);
    QFETCH(int, ratio);
    QFETCH(int, splitTop);
    QCOMPARE(SplitTop(clientHeight, quint16(ratio), 102), splitTop);
    QVERIFY(SplitTop(clientHeight, quint16(ratio), 102) <= clientHeight - BottomFloor);
}

// A click on the bar without a move must not shift it. The share is cut down, 117 * 1000 / 517 =
// 226.3 to 226, and the rounding on the way back makes up for the loss.
void TestLayoutMath::releaseWithoutMoveKeepsSplit()
{
    const quint16 ratio = RatioAfterRelease(517, 400);
    QCOMPARE(ratio, quint16(226));
    QCOMPARE(SplitTopRaw(517, ratio), 400);
    QCOMPARE(SplitTop(517, ratio, 102), 400);
}

void TestLayoutMath::ratioAfterRelease_data()
{
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("splitTop");
    QTest::addColumn<int>("ratio");

    QTest::addRow("400 at 280") << 400 << 280 << 300;
    // 200 * 1000 / 300 = 666.67 is cut to 666, not rounded.
    QTest::addRow("truncates") << 300 << 100 << 666;
    QTest::addRow("bar below the client area") << 300 << 400 << 0;
    // 350 of 300 pixels would be 1166 thousandths; a share from a release is held between 0 and
    // 1000.
    QTest::addRow("bar above the client area") << 300 << -50 << 1000;
    // With height 0 there is nothing to divide by, so the third argument, 250 in all these rows,
    // comes back.
    QTest::addRow("no client area keeps the old share") << 0 << 10 << 250;
}

void TestLayoutMath::ratioAfterRelease()
{
    QFETCH(int, clientHeight);
    QFETCH(int, splitTop);
    QFETCH(int, ratio);
    QCOMPARE(RatioAfterRelease(clientHeight, splitTop, 250), quint16(ratio));
}

void TestLayoutMath::buttons()
{
    QCOMPARE(ButtonHeight(9), 23);
    QCOMPARE(TabBarHeight(ButtonHeight(9)), 79);
    QCOMPARE(ButtonWidth(8, 7), 63);
    // The widths fit 9 pixels a character for a first argument of 8: 7 * 9 = 63 and 2 * 9 = 18.
    // The flag adds 20, so 8 * 9 + 20 = 92.
    QCOMPARE(ButtonWidth(8, int(qstrlen("Open Log")), true), 92);
    QCOMPARE(ButtonWidth(8, int(qstrlen("CQ"))), 18);
}

void TestLayoutMath::splitter()
{
    const SplitterLimits limits = splitterLimits(600, 79);
    // A sixth of the height below the tab bar, 100 + 79, and a quarter above the bottom, 600 -
    // 150. The release positions lie inside these limits, by 5 pixels at the top and 15 at the
    // bottom.
    QCOMPARE(limits.upper, 179);
    QCOMPARE(limits.lower, 450);
    QCOMPARE(limits.upperRelease, 184);
    QCOMPARE(limits.lowerRelease, 435);

    // Both divisions drop the remainder: 601 / 6 is 100 and 601 / 4 is 150.
    const SplitterLimits odd = splitterLimits(601, 79);
    QCOMPARE(odd.upper, 100 + 79);
    QCOMPARE(odd.lower, 601 - 150);
}

void TestLayoutMath::fullLayout()
{
    LayoutInput in;
    in.outerWidth = 734;
    in.outerHeight = 460;
    in.clientHeight = 400;
    in.tabFontPoints = 9;
    in.receiveBarHeight = 23;
    in.statusBarHeight = 19;
    in.ledWidth = 40;
    // Despite its name a share in thousandths, not pixels: 300 of 400 gives 120, hence the split
    // at 280.
    in.transmitscreenHeight = 300;
    const Layout l = computeLayout(in);

    QCOMPARE(l.buttonHeight, 23);
    QCOMPARE(l.pageControl, QRect(0, 1, 490, 79));
    QCOMPARE(l.knoppenBalk, QRect(490, 1, 244, 79));
    QCOMPARE(l.receiveBar, QRect(1, 79, 724, 23));
    QCOMPARE(l.splitTop, 280);
    // The parts stack without gaps: 79 + 23 = 102 is the top, and 280 - 102 = 178 the height down
    // to the transmit bar.
    QCOMPARE(l.receiveWindow, QRect(2, 102, 726, 178));
    QCOMPARE(l.transmitBar, QRect(1, 280, 724, 23));
    QCOMPARE(l.transmitWindow, QRect(2, 303, 726, 400 - 303 - 19));
    QCOMPARE(l.versieLeft, 574);
    QCOMPARE(l.ptcTekstLeft, 61);
    QCOMPARE(l.v24DataLedLeft, 724 - 45);
    QCOMPARE(l.logLedLeft, 724 - 90);
    QCOMPARE(l.leesLedLeft, 724 - 135);
    QCOMPARE(l.xOnLedLeft, 724 - 180);
    QCOMPARE(l.navtexLedLeft, 724 - 235);
    // Whole-number division first: 726 / 8 = 90, less 3 is 87, so the panes start at 3, 93, 183
    // and so on.
    QCOMPARE(l.paneWidth, 726 / 8 - 3);
    QCOMPARE(l.paneLeft[0], 3);
    for (int i = 1; i < 8; ++i)
        QCOMPARE(l.paneLeft[i], 3 + i * (l.paneWidth + 3));

    in.transmitscreenHeight = 0;
    QCOMPARE(computeLayout(in).splitTop, 330);
    in.transmitscreenHeight = 1000;
    const Layout clamped = computeLayout(in);
    QCOMPARE(clamped.splitTop, 102 + DefaultMinReceiveHeight);
    QVERIFY(clamped.receiveWindow.height() >= DefaultMinReceiveHeight);
}

void TestLayoutMath::wrapDialog_data()
{
    QTest::addColumn<qint64>("wrapEntered");
    QTest::addColumn<qint64>("maxEntered");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("max");

    QTest::addRow("60 with 65 raises the maximum") << qint64(60) << qint64(65) << 60 << 70;
    QTest::addRow("60 with 200 stays") << qint64(60) << qint64(200) << 60 << 200;
    QTest::addRow("60 with exactly 70 stays") << qint64(60) << qint64(70) << 60 << 70;
    // Each length is kept in eight bits: 300 - 256 = 44 and 400 - 256 = 144.
    QTest::addRow("entries above 255 keep low bits") << qint64(300) << qint64(400) << 44 << 144;
    QTest::addRow("wrap 246 raised maximum wraps") << qint64(246) << qint64(100) << 246 << 0;
    // The maximum must be at least wrap plus 10, compared before the cut to eight bits: 255 is
    // below 260, so it is raised, and 260 is kept as 4. Comparing after the cut would leave 255.
    QTest::addRow("wrap 250 raised maximum wraps") << qint64(250) << qint64(255) << 250 << 4;
}

void TestLayoutMath::wrapDialog()
{
    QFETCH(qint64, wrapEntered);
    QFETCH(qint64, maxEntered);
    QFETCH(int, wrap);
    QFETCH(int, max);
    const WrapLengths lengths = wrapDialogLengths(wrapEntered, maxEntered);
    QCOMPARE(int(lengths.wrap), wrap);
    QCOMPARE(int(lengths.max), max);
}

QTEST_GUILESS_MAIN(TestLayoutMath)
#include "tst_layoutmath.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/layoutmath.h"

#include <algorithm>

namespace LayoutMath {

namespace {

// value / 1000 rounded to the nearest whole number, a half to the even neighbour, in exact integers so
// that 0.5 is never mistaken for 0.4999.
qint64 thousandthsRounded(qint64 value)
{
    const bool negative = value < 0;
    // Rounding works on the magnitude and puts the sign back at the end, so -1500 gives -2 just as
    // 1500 gives 2.
    const qint64 magnitude = negative ? -value : value;
    qint64 quotient = magnitude / 1000;
    const qint64 remainder = magnitude % 1000;
    // An exact half goes up only from an odd quotient: 1500 gives 2, and 2500 gives 2 as well.
    if (remainder > 500 || (remainder == 500 && (quotient % 2) != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

} // namespace

int SplitTopRaw(int clientHeight, quint16 transmitscreenHeight)
{
    // Widened before multiplying, since a height times a 16-bit share can pass 32 bits. With
    // height 600 and share 300, below is 180 and top 420, under the limit of 530.
    const qint64 below = thousandthsRounded(qint64(clientHeight) * transmitscreenHeight);
    const qint64 top = qint64(clientHeight) - below;
    return int(std::min<qint64>(top, qint64(clientHeight) - BottomFloor));
}

int SplitTop(int clientHeight, quint16 transmitscreenHeight, int receiveTop, int minReceiveHeight)
{
    const int top = std::max(SplitTopRaw(clientHeight, transmitscreenHeight), receiveTop + minReceiveHeight);
    // Applied last, so it overrides the receive minimum: height 150 with receiveTop 100 and
    // minimum 45 asks for 145 and gets 80.
    return std::min(top, clientHeight - BottomFloor);
}

quint16 RatioAfterRelease(int clientHeight, int splitTop, quint16 previous)
{
    if (clientHeight <= 0)
        return previous;
    // Truncated, not rounded: height 600 with the bar at 421 gives 179000 / 600 = 298. The clamp
    // has to come before the narrowing to 16 bits.
    const qint64 ratio = (qint64(clientHeight) - splitTop) * 1000 / clientHeight;
    return quint16(std::clamp<qint64>(ratio, 0, 1000));
}

int ButtonHeight(int tabFontPoints)
{
    return 2 * tabFontPoints + 5;
}

int TabBarHeight(int buttonHeight)
{
    return 3 * buttonHeight + 10;
}

int ButtonWidth(int baseFontPoints, int captionChars, bool openLogFile)
{
    const int s = baseFontPoints + 1;
    return s * captionChars + (openLogFile ? 20 : 0);
}

SplitterLimits splitterLimits(int outerHeight, int pageControlHeight)
{
    SplitterLimits limits;
    // For an outer height of 600 and a page control of 79 the limits are 179 and 450, and the
    // release positions 184 and 435, both inside the limits.
    limits.upper = outerHeight / 6 + pageControlHeight;
    limits.lower = outerHeight - outerHeight / 4;
    limits.upperRelease = limits.upper + 5;
    limits.lowerRelease = limits.lower - 15;
    return limits;
}

Layout computeLayout(const LayoutInput& in)
{
    Layout out;
    const int W = in.outerWidth;
    const int CH = in.clientHeight;

    out.buttonHeight = ButtonHeight(in.tabFontPoints);
    const int pageHeight = TabBarHeight(out.buttonHeight);
    // The page control gets what the truncated third leaves, so the two fill the width without a
    // gap: 1000 splits into 667 and 333.
    const int knoppenWidth = W / 3;
    out.pageControl = QRect(0, 1, W - knoppenWidth, pageHeight);
    out.knoppenBalk = QRect(W - knoppenWidth, out.pageControl.top(), knoppenWidth, pageHeight);

    out.receiveBar = QRect(1, pageHeight, W - 10, in.receiveBarHeight);
    const int receiveTop = pageHeight + in.receiveBarHeight;
    out.splitTop = SplitTop(CH, in.transmitscreenHeight, receiveTop, in.minReceiveHeight);
    out.receiveWindow = QRect(2, receiveTop, W - 8, out.splitTop - receiveTop);

    out.versieLeft = out.receiveBar.width() - 150;
    out.ptcTekstLeft = out.receiveBar.left() + 60;

    out.transmitBar = QRect(1, out.splitTop, out.receiveBar.width(), in.receiveBarHeight);
    const int d = in.ledWidth;
    // The LEDs are placed from right to left, each from its right-hand neighbour, so this order
    // matters. A bar of 990 with 40-pixel LEDs gives 945, 900, 855, 810 and 755.
    out.v24DataLedLeft = out.transmitBar.width() - d - 5;
    out.logLedLeft = out.v24DataLedLeft - d - 5;
    out.leesLedLeft = out.logLedLeft - d - 5;
    out.xOnLedLeft = out.leesLedLeft - d - 5;
    out.navtexLedLeft = out.xOnLedLeft - d - 15;

    const int transmitTop = out.transmitBar.height() + out.splitTop;
    out.transmitWindow = QRect(2, transmitTop, W - 8, CH - transmitTop - in.statusBarHeight);

    // The division counts the optional panes, then 3 pixels go to the gap: a window of 992 gives
    // 121 for eight panes and 96 for ten.
    out.paneWidth = out.transmitWindow.width() / (8 + (in.rigPane ? 1 : 0) + (in.hostPane ? 1 : 0)) - 3;
    out.paneLeft[0] = 3;
    for (int i = 1; i < 8; ++i)
        out.paneLeft[i] = out.paneLeft[i - 1] + out.paneWidth + 3;
    out.rigPaneLeft = in.rigPane ? out.paneLeft[7] + out.paneWidth + 3 : 0;
    // Without a rig pane the host pane moves up into its place, straight behind the eighth pane.
    out.hostPaneLeft = in.hostPane ? (in.rigPane ? out.rigPaneLeft : out.paneLeft[7]) + out.paneWidth + 3 : 0;
    return out;
}

WrapLengths wrapDialogLengths(qint64 wrapEntered, qint64 maxEntered)
{
    WrapLengths lengths;
    lengths.wrap = quint8(wrapEntered & 0xFF);
    lengths.max = quint8(maxEntered & 0xFF);
    // Compares the values already cut to their low bytes: a maximum entered as 300 counts as 44,
    // so with a wrap of 70 it becomes 80.
    if (int(lengths.max) < int(lengths.wrap) + 10)
        lengths.max = quint8((lengths.wrap + 10) & 0xFF);
    return lengths;
}

} // namespace LayoutMath

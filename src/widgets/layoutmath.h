// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <cstdint>

// The arithmetic of the main window's layout and its splitter, free of widgets so that every figure
// can be checked on its own. W and H are the window's outer width and height, CH its client height;
// all divisions truncate toward zero.
namespace LayoutMath {

// The transmit bar never comes closer than this to the bottom of the client area.
inline constexpr int BottomFloor = 70;

// The receive pane keeps at least this many pixels when the stored share of the transmit pane is near
// or above 1000 thousandths (a hand-edited file); three lines of its 12-pixel font plus a margin.
inline constexpr int DefaultMinReceiveHeight = 3 * 15;

// CH - round(CH * height / 1000), halves to the even neighbour, then no higher than CH - 70.
int SplitTopRaw(int clientHeight, quint16 transmitscreenHeight);

// SplitTopRaw, and then no higher up than receiveTop + minReceiveHeight, so that a share near or above
// 1000 cannot push the transmit bar over the receive pane. When the window is too small for both
// limits, the 70-pixel floor wins.
int SplitTop(int clientHeight, quint16 transmitscreenHeight, int receiveTop,
             int minReceiveHeight = DefaultMinReceiveHeight);

// The share after a release of the splitter: (CH - splitTop) * 1000 div CH. A bar outside the client
// area gives 0 or 1000, never a wrapped 16-bit value; a window without client area keeps `previous`.
quint16 RatioAfterRelease(int clientHeight, int splitTop, quint16 previous = 0);

// Mode-button height from the point size of the tab control's font.
int ButtonHeight(int tabFontPoints);
// The tab control's height from the mode-button height.
int TabBarHeight(int buttonHeight);
// A flare button's width from its caption's character count; s = base font points + 1.
int ButtonWidth(int baseFontPoints, int captionChars, bool openLogFile = false);

struct SplitterLimits
{
    int upper = 0;        // the bar may not go above this
    int lower = 0;        // nor below this
    int upperRelease = 0; // where it lands when it was dragged above the upper limit
    int lowerRelease = 0; // where it lands when it was dragged below the lower limit
};
SplitterLimits splitterLimits(int outerHeight, int pageControlHeight);

struct LayoutInput
{
    int outerWidth = 0;   // W
    int outerHeight = 0;  // H
    int clientHeight = 0; // CH
    int tabFontPoints = 9;
    int receiveBarHeight = 23;
    int statusBarHeight = 19;
    int ledWidth = 40; // width of V24DataLed
    quint16 transmitscreenHeight = 0;
    int minReceiveHeight = DefaultMinReceiveHeight;
    // A ninth pane at the status bar's right end, for the rig; the eight make room for it.
    bool rigPane = false;
    // One more behind it while host mode runs: the PACTOR level, speed level and offset.
    bool hostPane = false;
};

struct Layout
{
    int splitTop = 0;
    int buttonHeight = 0;
    QRect pageControl;
    QRect knoppenBalk;
    QRect receiveBar;
    QRect receiveWindow; // TempMemo takes the same rectangle
    QRect transmitBar;
    QRect transmitWindow;
    int versieLeft = 0; // inside the receive bar
    int ptcTekstLeft = 0;
    // Left edges inside the transmit bar.
    int v24DataLedLeft = 0;
    int logLedLeft = 0;
    int leesLedLeft = 0;
    int xOnLedLeft = 0;
    int navtexLedLeft = 0;
    int paneWidth = 0; // each of the eight status panes, and the rig's
    int paneLeft[8] = {};
    int rigPaneLeft = 0; // when there is one
    int hostPaneLeft = 0;
};

// Positions and sizes of the main window's parts for one layout pass.
Layout computeLayout(const LayoutInput& in);

// The word-wrap dialog keeps the maximum at least 10 above the wrap length; both are 8-bit.
struct WrapLengths
{
    quint8 wrap = 0;
    quint8 max = 0;
};
WrapLengths wrapDialogLengths(qint64 wrapEntered, qint64 maxEntered);

} // namespace LayoutMath

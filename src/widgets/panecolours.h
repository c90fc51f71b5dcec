// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <initializer_list>

class QPalette;

// The colours of the receive and transmit panes. Under a light desktop palette they are the named
// colours the program has always used; under a dark one (the window colour's lightness below one
// half) the panes take a dark background and a second set of text colours, each readable on it
// (a contrast of at least 4.5:1).
namespace PaneColours {

bool IsDarkPalette(const QPalette& palette);

inline const QColor DarkReceiveBackground{0x1B, 0x1E, 0x20};
inline const QColor DarkTransmitBackground{0x2B, 0x30, 0x34};
inline const QColor DarkTransmitText{0x8A, 0xB4, 0xF8};

// The dark set's counterpart of a receive-pane text colour (blue, green, red, fuchsia, black);
// any other colour stays as it is.
QColor OnDark(const QColor& colour);

// The contrast ratio of two colours as the WCAG defines it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour itself when it reaches the ratio against every background, else the colour mixed with
// the least white that does (for text on dark backgrounds); where even white does not, the least
// black that does.
QColor LightenedToContrast(const QColor& colour, std::initializer_list<QColor> backgrounds, double ratio = 4.5);

} // namespace PaneColours

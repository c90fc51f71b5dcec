// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// Where a window goes so that all of it, its frame included, is on the screen's available area
// (the screen without panels and docks).
namespace WindowPlacement {

// The inside rectangle of a window with this frame, no larger than the area holds and moved in
// until every edge of the frame lies inside it.
QRect FitWithin(const QRect& inside, const QMargins& frame, const QRect& area);

// An inside rectangle of this size centred on the owner's frame, then fitted into the area.
QRect CentredOn(const QRect& ownerFrame, const QSize& size, const QMargins& frame, const QRect& area);

// The frame a top-level window has, or before it is shown a generous guess of it.
QMargins FrameOf(const QWidget* window);

// Centres a top-level window on its owner, fully on the owner's screen.
void CentreOnOwner(QWidget* window, const QWidget* owner);

} // namespace WindowPlacement

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace WindowPlacement {

// Places a window so that its frame stays inside the available screen area. CentreOnOwner chooses
// the screen and reference rectangle, FrameOf supplies the margins, and CentredOn passes its
// centred result through FitWithin. Window rectangles here exclude the frame; the owner's includes
// it.
QRect FitWithin(const QRect& inside, const QMargins& frame, const QRect& area)
{
    const QRect room = area.marginsRemoved(frame);
    // Shrinking first lets the moves below bring opposite edges inside together.
    QRect fitted(inside.topLeft(), inside.size().boundedTo(room.size()).expandedTo(QSize(1, 1)));
    if (fitted.right() > room.right())
        fitted.moveRight(room.right());
    if (fitted.bottom() > room.bottom())
        fitted.moveBottom(room.bottom());
    if (fitted.left() < room.left())
        fitted.moveLeft(room.left());
    if (fitted.top() < room.top())
        fitted.moveTop(room.top());
    return fitted;
}

QRect CentredOn(const QRect& ownerFrame, const QSize& size, const QMargins& frame, const QRect& area)
{
    QRect inside(QPoint(), size);
    const QRect outside = inside.marginsAdded(frame);
    // For an 800 by 600 owner at 0,0 and 200 by 100 contents with margins 4, 36, 4, 4, the centres
    // are 399,299 and 99,33, so the contents start at 300,266.
    inside.moveTopLeft(ownerFrame.center() - outside.center());
    return FitWithin(inside, frame, area);
}

QMargins FrameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    if (window->isVisible())
        return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                frame.bottom() - inside.bottom()};
    // Window managers draw title bars of 24 to 40 pixels and borders of a few; the larger guess
    // errs towards a window a little inside the area rather than an edge off it.
    const int border = 4;
    return {border, qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 36), border, border};
}

void CentreOnOwner(QWidget* window, const QWidget* owner)
{
    const QWidget* top = owner ? owner->window() : nullptr;
    QScreen* screen = top && top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Without a visible owner the window is centred on the screen area.
    const QRect ownerFrame = top && top->isVisible() ? top->frameGeometry() : area;
    window->setGeometry(CentredOn(ownerFrame, window->size(), FrameOf(window), area));
}

} // namespace WindowPlacement

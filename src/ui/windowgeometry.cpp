// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's place: within the screen's available area at start, where it was at the last
// close when that screen is still there, and remembered in the settings at close.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "widgets/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr QSize FirstSize{800, 600};

QScreen* screenNamed(const QByteArray& name)
{
    // A platform without screen names (one screen, offscreen) stores an empty name, which matches.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name().toLatin1() == name)
            return screen;
    return nullptr;
}
} // namespace

void THoofdForm::PlaceWindowAtStart()
{
    const Settings& s = settings();
    QScreen* stored = s.WindowRect.isValid() ? screenNamed(s.WindowScreen) : nullptr;
    QScreen* screen = stored ? stored : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = WindowPlacement::FrameOf(this);
    QRect inside;
    if (stored) {
        inside = QRect(s.WindowRect.topLeft() + QPoint(frame.left(), frame.top()), s.WindowRect.size());
        inside = WindowPlacement::FitWithin(inside, frame, area);
    } else {
        // First start, or its screen is gone: the first size, centred on the main screen.
        const QSize size = s.WindowRect.isValid() ? s.WindowRect.size() : FirstSize;
        inside = WindowPlacement::CentredOn(area, size, frame, area);
    }
    // move() places the frame, resize() sets the inside, as pos() and size() read them at close.
    resize(inside.size());
    move(inside.topLeft() - QPoint(frame.left(), frame.top()));
}

void THoofdForm::RememberWindowPlacement()
{
    Settings& s = settings();
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    if (normal) {
        // pos() is the frame's corner, also for a window that was never shown.
        s.WindowRect = QRect(pos(), size());
    } else {
        const QRect inside = normalGeometry();
        if (!inside.isValid())
            return;
        const QMargins frame = WindowPlacement::FrameOf(this);
        s.WindowRect = QRect(inside.topLeft() - QPoint(frame.left(), frame.top()), inside.size());
    }
    if (const QScreen* screen = this->screen())
        s.WindowScreen = screen->name().toLatin1();
}

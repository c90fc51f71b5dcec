/*
 * Centres a window within its screen's available area, leaving it in place without a screen, and
 * builds pixel-sized fonts.
 */
#include "ui/dialogplacement.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* window)
{
    if (QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

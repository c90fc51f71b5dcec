// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialogplacement.h"

#include "widgets/vkspeedbutton.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QWidget>

// Small helpers for building and placing dialogs: centring a window, making a font by pixel size,
// a named button and a centred button row.
void CentreOnScreen(QWidget* window)
{
    // On a 1920 by 1080 area a 314 by 264 window goes to (959 - 156, 539 - 131) = (803, 408).
    // Without a screen it stays where it is.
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

TVkSpeedButton* MakeDialogButton(QWidget* parent, const char* objectName, const QString& caption)
{
    // The parent owns the button and deletes it.
    auto* button = new TVkSpeedButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(caption);
    return button;
}

QHBoxLayout* CentredButtonRow(QWidget* first, QWidget* second)
{
    // Made without a parent, so the caller must put it into a layout. The equal stretches at both
    // ends keep the buttons in the middle.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    return row;
}

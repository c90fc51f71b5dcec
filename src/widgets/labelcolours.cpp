// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/labelcolours.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

// Compares both roles in the label's current palette with the wanted colours first and calls
// setPalette only when at least one differs.
void SetLabelColours(QLabel& label, const QColor& fill, const QColor& text)
{
    QPalette palette = label.palette();
    if (palette.color(QPalette::Window) == fill && palette.color(QPalette::WindowText) == text)
        return;
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::WindowText, text);
    label.setPalette(palette);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A widget's tool tip asked for as the pointer resting on it would, and the tip on screen.

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

namespace TestSupport {

// The tool tip Qt shows, or nullptr when none is on screen.
inline QLabel* shownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

inline void askForTip(QWidget* widget)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
}

} // namespace TestSupport

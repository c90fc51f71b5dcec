// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookbutton.h"

#include <QColor>
#include <QFont>
#include <QToolButton>

#include "widgets/vkspeedbutton.h"


namespace {

// Both button makers take their caption font from here. The size is set in pixels, not points, so
// the text keeps its height whatever the screen's dots per inch.
QFont captionFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QAbstractButton* makeLogBookFlareButton(QWidget* parent, const QString& objectName, const QString& caption,
                                        const QString& family, int pixelSize)
{
    auto* button = new TVkSpeedButton(parent);
    const QFont font = captionFont(family, pixelSize);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setFont(font);
    // Same face and size in all three states: only the colour follows the mouse.
    button->setBaseFont({font, QColor(Qt::black)});
    button->setFlareFont({font, QColor(Qt::red)});
    button->setClickFont({font, QColor(Qt::blue)});
    // Without focus, a click or the Tab key leaves the keyboard in the field where the operator
    // was typing.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAbstractButton* makeLogBookPlainButton(QWidget* parent, const QString& objectName, const QString& caption,
                                        const QString& family, int pixelSize)
{
    // The parent owns and deletes the button, so the returned pointer must not be deleted while
    // the parent lives.
    auto* button = new QToolButton(parent);
    // Auto-raise draws the frame only while the mouse is over the button.
    button->setAutoRaise(true);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setFont(captionFont(family, pixelSize));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

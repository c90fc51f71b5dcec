// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/vktoolbar.h"

#include "widgets/vkspeedbutton.h"

#include <QEvent>

// Lays its widgets out in rows of one height, starting a new row when the width runs out. Adding a
// widget, a new row height, a resize and a layout request each end in relayout(), which places the
// widgets again from the top left in the order they were added.
TVkToolbar::TVkToolbar(QWidget* parent)
    : QWidget(parent)
{
}

TVkToolbar::~TVkToolbar() = default;

void TVkToolbar::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_widgets.append(widget);
    // setParent() hides a widget, and relayout() skips hidden ones, so show() has to come between
    // them.
    widget->show();
    relayout();
}

void TVkToolbar::setRowHeight(int height)
{
    m_rowHeight = height;
    relayout();
}

void TVkToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool TVkToolbar::event(QEvent* event)
{
    // A button that changes its width (its caption, MaakKnopBreedte) moves the ones behind it.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void TVkToolbar::relayout()
{
    int x = Spacing;
    int y = Spacing;
    for (QWidget* w : std::as_const(m_widgets)) {
        // isHidden() and not !isVisible(): before the window is shown no button is visible, and
        // all would be skipped.
        if (w->isHidden())
            continue;
        const int width = w->width() > 0 ? w->width() : w->sizeHint().width();
        // The first widget of a row never wraps, so one wider than the bar gets a row without
        // leaving an empty one above it.
        if (x > Spacing && x + width > this->width()) {
            x = Spacing;
            y += m_rowHeight + Spacing;
        }
        w->setGeometry(x, y, width, m_rowHeight);
        x += width + Spacing;
    }
}

TVkSpeedButton* makeToolButton(TVkToolbar* bar, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new TVkSpeedButton(bar);
    button->useToolbarFonts();
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    // Added last, so the first layout already sees the button's font and caption.
    bar->addWidget(button);
    return button;
}

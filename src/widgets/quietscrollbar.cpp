// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/quietscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

TQuietScrollBar::TQuietScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

TQuietScrollBar::Look TQuietScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look l;
    l.handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // The arrows look disabled at the ends.
    l.atMinimum = value() == minimum();
    l.atMaximum = value() == maximum();
    return l;
}

void TQuietScrollBar::sliderChange(SliderChange change)
{
    if (change == SliderOrientationChange) {
        m_shownValid = false;
        QScrollBar::sliderChange(change);
        return;
    }
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    // Ahead of the paint of the same turn, which is posted at a lower priority.
    QMetaObject::invokeMethod(this, &TQuietScrollBar::updateIfChanged, Qt::QueuedConnection);
}

void TQuietScrollBar::updateIfChanged()
{
    m_checkQueued = false;
    const Look now = look();
    if (m_shownValid && now == m_shown)
        return;
    // A handle that only moved or changed length: what it covered and covers now is painted, not the
    // full-height groove (a gradient the style fills on helper threads when it is tall). The style
    // draws the handle's edge a pixel outside its rectangle.
    constexpr int Edge = 2;
    const bool handleOnly = m_shownValid && now.atMinimum == m_shown.atMinimum && now.atMaximum == m_shown.atMaximum;
    const QRect dirty = handleOnly ? m_shown.handle.united(now.handle).adjusted(-Edge, -Edge, Edge, Edge) & rect() : rect();
    m_shown = now;
    m_shownValid = true;
    update(dirty);
}

void TQuietScrollBar::resizeEvent(QResizeEvent* event)
{
    m_shownValid = false;
    QScrollBar::resizeEvent(event);
}

void TQuietScrollBar::changeEvent(QEvent* event)
{
    m_shownValid = false;
    QScrollBar::changeEvent(event);
}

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
    m_shown = now;
    m_shownValid = true;
    update();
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

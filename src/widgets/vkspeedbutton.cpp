// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/vkspeedbutton.h"

#include "app/colours.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TVkSpeedButton::TVkSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_baseFont = {font(), Colours::Black};
    m_flareFont = {font(), Colours::Red};
    m_clickFont = {font(), Colours::Blue};
}

TVkSpeedButton::TVkSpeedButton(const QString& caption, QWidget* parent) : TVkSpeedButton(parent)
{
    setText(caption);
}

void TVkSpeedButton::setBaseFont(const TVkFont& font)
{
    m_baseFont = font;
    // The button's size follows the caption at rest.
    setFont(font.font);
    update();
}

void TVkSpeedButton::setFlareFont(const TVkFont& font)
{
    m_flareFont = font;
    update();
}

void TVkSpeedButton::setClickFont(const TVkFont& font)
{
    m_clickFont = font;
    update();
}

void TVkSpeedButton::setCommonFont(const TVkFont& font)
{
    m_flareFont = font;
    m_clickFont = font;
    setBaseFont(font);
}

void TVkSpeedButton::useToolbarFonts()
{
    QFont base(QStringLiteral("Courier New"));
    base.setPixelSize(11);
    QFont larger = base;
    larger.setPixelSize(12);
    m_flareFont = {larger, Colours::Red};
    m_clickFont = {larger, Colours::Blue};
    setBaseFont({base, Colours::Black});
}

const TVkFont& TVkSpeedButton::captionFont() const
{
    switch (m_fontState) {
    case FlareState:
        return m_flareFont;
    case ClickState:
        return m_clickFont;
    default:
        return m_baseFont;
    }
}

void TVkSpeedButton::setFontState(quint8 state)
{
    m_fontState = state;
    update();
}

void TVkSpeedButton::enterEvent(QEnterEvent* event)
{
    setFontState(FlareState);
    QToolButton::enterEvent(event);
    const QPoint p = event->position().toPoint();
    emit OnEnter(this, Qt::LeftButton, QGuiApplication::keyboardModifiers(), p.x(), p.y());
}

void TVkSpeedButton::leaveEvent(QEvent* event)
{
    setFontState(BaseState);
    QToolButton::leaveEvent(event);
    // A leave notification carries no position.
    emit OnExit(this, Qt::LeftButton, QGuiApplication::keyboardModifiers(), 0, 0);
}

void TVkSpeedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFontState(ClickState);
    QToolButton::mousePressEvent(event);
}

void TVkSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFontState(FlareState);
    QToolButton::mouseReleaseEvent(event);
}

void TVkSpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const TVkFont& caption = captionFont();
    option.font = caption.font;
    // A disabled button keeps the style's greyed caption.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            option.palette.setColor(group, role, caption.colour);
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

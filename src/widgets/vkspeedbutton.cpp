// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/vkspeedbutton.h"

#include "app/colours.h"
#include "widgets/panecolours.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

// Draws a flat button whose caption font and colour follow the mouse. Enter, leave and left-button
// events store a state through setFontState, which asks for a repaint; paintEvent then takes the
// look from captionFont and captionColour and leaves the drawing to the style. The widget's own
// font stays the base font, so hovering does not resize the button, while captionFitWidth measures
// all three fonts for callers that reserve room.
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
    // A change of colour alone leaves the widget font as it was, so the repaint is asked for here.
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
    // Also hands the font to the widget, which the two assignments above do not.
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

QColor TVkSpeedButton::captionColour() const
{
    const QPalette& p = palette();
    if (!PaneColours::IsDarkPalette(p))
        return captionFont().colour;
    // Under a dark palette the base font's own colour is ignored, even when it was set to
    // something other than black.
    if (m_fontState != FlareState && m_fontState != ClickState)
        return p.color(QPalette::ButtonText);
    // An auto-raised button shows the window behind it, and its panel in the button colour under
    // the mouse and while pressed.
    return PaneColours::LightenedToContrast(captionFont().colour,
                                            {p.color(QPalette::Window), p.color(QPalette::Button)});
}

int TVkSpeedButton::captionFitWidth() const
{
    // As QToolButton sizes its text, with the widest of the three fonts: the caption grows under
    // the mouse.
    QSize contents;
    // Captions 40, 46 and 46 pixels wide with spaces of 6, 7 and 7 give 52, 60 and 60, so 60 goes
    // to the style. Width and height grow separately.
    for (const TVkFont* f : {&m_baseFont, &m_flareFont, &m_clickFont}) {
        const QFontMetrics metrics(f->font, this);
        QSize size = metrics.size(Qt::TextShowMnemonic, text());
        size.rwidth() += 2 * metrics.horizontalAdvance(QLatin1Char(' '));
        contents = contents.expandedTo(size);
    }
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, contents, this).width();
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
    // The left button is a fixed value here; entering implies no press.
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
    // Other buttons leave the caption as it is but still reach the base class.
    if (event->button() == Qt::LeftButton)
        setFontState(ClickState);
    QToolButton::mousePressEvent(event);
}

void TVkSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFontState(FlareState);
    // Runs after the state change because it can emit clicked(), whose slots then already see the
    // flare state.
    QToolButton::mouseReleaseEvent(event);
}

void TVkSpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const TVkFont& caption = captionFont();
    // The font goes into this paint's option only; setting it on the widget would change the size
    // hint and could shift the layout on each hover.
    option.font = caption.font;
    const QColor colour = captionColour();
    // A disabled button keeps the style's greyed caption.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            option.palette.setColor(group, role, colour);
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

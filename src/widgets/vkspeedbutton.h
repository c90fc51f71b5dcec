// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QToolButton>

// A caption font with its colour, as the button keeps three of them.
struct TVkFont
{
    QFont font;
    QColor colour;
};

// The flat push button of every tool bar and dialog. Its caption is drawn in the base font at
// rest, the flare font while the mouse is over it and the click font while the left button holds
// it down. It takes no keyboard focus; group behaviour comes from QToolButton/QButtonGroup.
class TVkSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    enum : quint8 { BaseState = 0, FlareState = 1, ClickState = 2 };

    explicit TVkSpeedButton(QWidget* parent = nullptr);
    TVkSpeedButton(const QString& caption, QWidget* parent = nullptr);

    quint8 FontState() const { return m_fontState; }

    const TVkFont& BaseFont() const { return m_baseFont; }
    const TVkFont& FlareFont() const { return m_flareFont; }
    const TVkFont& ClickFont() const { return m_clickFont; }
    const TVkFont& CommonFont() const { return m_baseFont; }
    void setBaseFont(const TVkFont& font);
    void setFlareFont(const TVkFont& font);
    void setClickFont(const TVkFont& font);
    // Copies the font into all three.
    void setCommonFont(const TVkFont& font);

    // The main window's tool bars: 11-pixel "Courier New" at rest, 12 pixels under the mouse and
    // while pressed.
    void useToolbarFonts();

    // The font the caption is drawn with in the current state.
    const TVkFont& captionFont() const;
    // The colour it is drawn in: the font's own under a light palette. Under a dark one (the window
    // colour's lightness below 128) black would not read: at rest the caption takes the palette's
    // button-text colour, and the flare and click colours are lightened where needed to reach 4.5:1
    // against the button's background.
    QColor captionColour() const;
    // The width that shows the caption whole in each of the three fonts, as the style frames it.
    int captionFitWidth() const;

signals:
    void OnEnter(TVkSpeedButton* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnExit(TVkSpeedButton* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setFontState(quint8 state);

    quint8 m_fontState = BaseState;
    TVkFont m_baseFont;
    TVkFont m_flareFont;
    TVkFont m_clickFont;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panecolours.h"

#include "app/colours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace PaneColours {

// Chooses and adjusts text colours so that they stay readable on the pane backgrounds. OnDark
// swaps the named colours for fixed counterparts, while LightenedToContrast works for any colour
// by trying mixtures and measuring each with ContrastRatio, which compares relative luminances.
bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor OnDark(const QColor& colour)
{
    // rgb() leaves out the alpha value, so a translucent version of a named colour matches too and
    // comes back opaque.
    const QRgb rgb = colour.rgb();
    if (rgb == Colours::Blue.rgb())
        return {0x6C, 0xA8, 0xFF};
    if (rgb == Colours::Green.rgb())
        return {0x5C, 0xD6, 0x5C};
    if (rgb == Colours::Red.rgb())
        return {0xFF, 0x6B, 0x6B};
    if (rgb == Colours::Fuchsia.rgb())
        return {0xFF, 0x7A, 0xFF};
    if (rgb == Colours::Black.rgb())
        return {0xE8, 0xE8, 0xE8};
    return colour;
}

namespace {
double relativeLuminance(const QColor& colour)
{
    // Undoes the sRGB gamma curve, because the weights below apply to linear light.
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}
} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so argument order does not matter. White on black gives 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LightenedToContrast(const QColor& colour, std::initializer_list<QColor> backgrounds, double ratio)
{
    auto worst = [&](const QColor& c) {
        // 21 is the highest ratio there is; it also stands when the list of backgrounds is empty.
        double lowest = 21.0;
        for (const QColor& b : backgrounds)
            lowest = std::min(lowest, ContrastRatio(c, b));
        return lowest;
    };
    auto mixed = [&](const QColor& towards, double t) {
        return QColor::fromRgbF(float(colour.redF() + (towards.redF() - colour.redF()) * t),
                                float(colour.greenF() + (towards.greenF() - colour.greenF()) * t),
                                float(colour.blueF() + (towards.blueF() - colour.blueF()) * t))
            .toRgb();
    };
    if (worst(colour) >= ratio)
        return colour;
    // Steps of 1/64 towards white keep the hue as far as the background allows. A mid-grey
    // background that not even white reads on gets the colour darkened instead.
    for (const QColor& towards : {QColor(Qt::white), QColor(Qt::black)})
        for (int step = 1; step <= 64; ++step)
            if (const QColor c = mixed(towards, step / 64.0); worst(c) >= ratio)
                return c;
    // Reached when no mixture met the ratio on every background: the better extreme is used, and
    // white on a tie.
    return worst(Qt::white) >= worst(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace PaneColours

// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/capitalsvalidator.h"

// Capitalises text within Latin-1: "é" becomes "É", but "ÿ" stays small because its capital is
// U+0178; validate() refuses wider characters and rewrites the rest in place.
QString CapitalsValidator::capitals(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const QChar upper = c.toUpper();
        if (upper.unicode() <= 0xFF)
            c = upper;
    }
    return result;
}

QValidator::State CapitalsValidator::validate(QString& input, int&) const
{
    for (const QChar c : input)
        if (c.unicode() > 0xFF)
            return Invalid;
    input = capitals(input);
    return Acceptable;
}

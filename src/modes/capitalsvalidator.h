// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Turns every letter into its capital as it is typed. Only characters that fit one byte on the line
// are taken, and a capital that would not fit one byte keeps the small letter, so what the box holds
// always goes to the PTC unchanged.
class CapitalsValidator final : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    static QString capitals(const QString& text);
};

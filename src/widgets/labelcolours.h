// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QColor;
class QLabel;

// Gives a label's background and text these colours; a label that has them already is left
// alone, so it is not painted again.
void SetLabelColours(QLabel& label, const QColor& fill, const QColor& text);

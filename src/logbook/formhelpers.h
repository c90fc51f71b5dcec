// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QFont;
class QLabel;
class QLineEdit;
class QRect;
class QString;
class QWidget;

// Small behaviours the logbook forms give their standard controls.

// Typing stops at maxCharacters; text put in by the program is not cut (a picked word stands in
// full). A multi-line box given here takes no line breaks either.
void limitTyping(QWidget* edit, int maxCharacters);

// Runs action on a click (left button pressed and released over the widget).
void onClick(QWidget* widget, std::function<void()> action);

// The field shows and holds capitals only, whether typed or set by the program.
void makeCapitalsOnly(QLineEdit* edit);

// A label or a one-line field of a form at its design place; a field without a font of its own
// takes the form's.
QLabel* placeLabel(QWidget* form, const char* objectName, const QString& text, const QFont& font, const QRect& place);
QLineEdit* placeLineEdit(QWidget* form, const char* objectName, const QRect& place, const QFont* font = nullptr);

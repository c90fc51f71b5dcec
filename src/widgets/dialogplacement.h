// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QHBoxLayout;
class QWidget;
class TVkSpeedButton;

// The program's windows open centred on the screen they appear on.
void CentreOnScreen(QWidget* window);

// A font of the given face and pixel size, as the forms specify theirs.
QFont PixelFont(const QString& family, int pixels, bool bold = false);

// A flare button of a dialog, with its name and caption.
TVkSpeedButton* MakeDialogButton(QWidget* parent, const char* objectName, const QString& caption);

// The row of buttons under a dialog's fields, centred.
QHBoxLayout* CentredButtonRow(QWidget* first, QWidget* second);

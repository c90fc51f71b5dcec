#pragma once

#include <QFont>

class QWidget;

// The program's windows open centred on the screen they appear on.
void CentreOnScreen(QWidget* window);

// A font of the given face and pixel size, as the forms specify theirs.
QFont PixelFont(const QString& family, int pixels, bool bold = false);

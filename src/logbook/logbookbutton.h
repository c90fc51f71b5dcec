// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;
class QAbstractButton;

// The flare buttons of the logbook windows: caption black at rest, red under the mouse, blue while
// pressed, in the given face and pixel size.
QAbstractButton* makeLogBookFlareButton(QWidget* parent, const QString& objectName, const QString& caption,
                                        const QString& family, int pixelSize);
// A plain flat button (the viewer's "close").
QAbstractButton* makeLogBookPlainButton(QWidget* parent, const QString& objectName, const QString& caption,
                                        const QString& family, int pixelSize);

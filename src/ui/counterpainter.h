// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QLabel;
class QObject;

// Pane 6, pane 7 and the Data light are repainted at once on every change, a thousand times a
// second and more while a slow stream arrives. A label lays out and shapes its text anew for each
// paint; this paints the same picture from glyphs laid out once per piece of text (the fixed
// words once, each digit once) and a frame drawn once per size and palette.
// The painter belongs to owner; the labels keep their text, colours and frame as set.
void InstallCounterPainter(QObject* owner, const QList<QLabel*>& labels);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>

class TVkRichEdit;

// Adds text to the receive pane as lines of their own, the way the program writes its own messages
// there: a CR LF pair (or a lone CR or LF) ends a line, the text starts on a new line and ends with
// a line break.
void AddPaneLines(TVkRichEdit& pane, const QByteArray& text, const QColor& colour);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panelines.h"

#include "widgets/vkrichedit.h"

// Builds the whole text with bare CRs and appends it as one run in one colour: "a", CR, LF, "b"
// becomes "a", CR, "b", CR.
void AddPaneLines(TVkRichEdit& pane, const QByteArray& text, const QColor& colour)
{
    QByteArray lines;
    // Room for a leading CR and the closing one.
    lines.reserve(text.size() + 2);
    if (pane.textLength() > 0 && !pane.endsWithLineBreak())
        lines += '\r';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\n' && i > 0 && text.at(i - 1) == '\r')
            continue;
        lines += c == '\n' ? '\r' : c;
    }
    lines += '\r';
    pane.appendRun(lines, colour);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linkpanes.h"

#include "app/colours.h"
#include "link/linkcontrol.h"
#include "widgets/panelines.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

namespace {
// Connects the link's signals to the two panes, with the pane as the receiver, so a connection
// ends when its pane or the link is destroyed. ShowLinkInPanes() should run once for a link and
// its panes: a second call would connect again and show each line twice.
const QColor& colourOf(LinkControl::LineColour colour)
{
    return colour == LinkControl::LineColour::Red ? Colours::Red : Colours::Blue;
}
} // namespace

void ShowLinkInPanes(const LinkControl& link, TVkRichEdit& receivePane, TTransmitWindow& transmitPane)
{
    QObject::connect(&link, &LinkControl::paneLines, &receivePane,
                     [&receivePane](const QByteArray& text, LinkControl::LineColour colour) {
                         AddPaneLines(receivePane, text, colourOf(colour));
                     });
    QObject::connect(&link, &LinkControl::paneCleared, &receivePane, &TVkRichEdit::clear);
    QObject::connect(&link, &LinkControl::paneFontPointSize, &receivePane, [&receivePane](int points) {
        // A changed copy of the pane's own font is set back, so that only the size changes and the
        // family stays.
        QFont font = receivePane.font();
        font.setPointSize(points);
        receivePane.setFont(font);
    });
    QObject::connect(&link, &LinkControl::transmitPaneLine, &transmitPane, &TTransmitWindow::AppendLine);
}

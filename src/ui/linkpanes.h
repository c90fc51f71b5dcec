// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LinkControl;
class TTransmitWindow;
class TVkRichEdit;

// Shows what the link says in the panes: its own lines in the receive pane, its echoes in the
// transmit pane.
void ShowLinkInPanes(const LinkControl& link, TVkRichEdit& receivePane, TTransmitWindow& transmitPane);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The PTC's link messages of host mode (code 3), "CONNECTED to DL1ABC", "DISCONNECTED fm DL1ABC",
// as every channel's reader takes them apart.

// Without the channel some firmware puts in front: "(3) CONNECTED to ..." gives "CONNECTED to ...".
QByteArray hostLinkMessageText(const QByteArray& text);
// The message begins with these words, in any letter case.
bool hostLinkMessageIs(const QByteArray& message, QByteArrayView words);
// The word behind the given one ("to", "fm", "with"): the station the message is about.
QByteArray hostLinkMessageCall(const QByteArray& message, const QByteArray& word);

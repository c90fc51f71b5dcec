// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Checks the decoder runs on a whole received block.
bool BlockHasConnectedTo(const QByteArray& block);
bool BlockHasDiscon(const QByteArray& block);

// The other station's call from a block holding the PTC's connect message: at most 8 bytes taken
// from three places behind the first "TO" of the block, cut at the first control byte.
QByteArray HisCallFromConnectBlock(const QByteArray& block);

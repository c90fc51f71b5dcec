// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The link's state from the status channel's bytes 2 to 4 (the PACTOR level, the speed level, the
// receive frequency offset in Hz), for example "PACTOR 3  SL 4  -12 Hz". A value the PTC marks as
// not valid leaves its part out: level 0 (no link) or above 4, a speed level outside its level's
// range, an offset of -128; so does a byte the status did not bring. Empty when nothing is valid.
QString HostStatusText(const QByteArray& status);

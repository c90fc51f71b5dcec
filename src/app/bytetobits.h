// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>

// A number as eight digits "0"/"1", most significant first. Above 255 only the eight most significant
// digits remain (256 gives "10000000").
QByteArray ByteToBits(quint16 value);

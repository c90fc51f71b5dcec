// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Frequencies as the logbook keeps them: whole Hz, so that no float rounding and no locale ever
// touches a value on its way between the operator, the rig and an ADIF file.

// The ADIF band of a frequency ("20m", "70cm", "submm"), from the ADIF band enumeration with its
// lower and upper edges both included; empty when the frequency is in no band.
QByteArray adifBandForHz(qint64 hz);
// ADIF FREQ is MHz with a dot: "14.0785" -> 14078500. Empty optional for anything that is not a
// plain non-negative decimal number (no sign, no exponent, no comma).
std::optional<qint64> hzFromAdifFreq(QByteArrayView mhz);
// "14.078500": MHz, a dot and exactly six decimals, whatever the locale.
QByteArray adifFreqFromHz(qint64 hz);
// What an operator reads and types: kHz with two decimals, "14078.50" (the dot, whatever the locale).
QString khzText(qint64 hz);
// The operator's typed kHz ("14078.5", "14078.50", "14078"); empty optional for anything else.
std::optional<qint64> hzFromKhzText(const QString& text);

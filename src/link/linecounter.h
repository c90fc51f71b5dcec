// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The line-length counter that breaks long lines in both directions.
// Type 1 counts a received character, type 2 a character being sent; any other type does nothing.
enum : quint8 { CountReceived = 1, CountSent = 2 };

struct LineCounterState
{
    quint8& RxLineCount;
    quint8& TxLineCount;
    bool& RxWrapPending;
    bool& TxWrapPending;
};

void BepaalAantalKarakters(quint8 type, char character, quint8 wrapLineLength, quint8 maxLineLength,
                           LineCounterState state);

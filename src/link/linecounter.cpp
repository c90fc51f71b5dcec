// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linecounter.h"


namespace {
// Counts the characters on the current line for each direction and sets a wrap-pending flag where
// the line is to break. The state's members are references, so the caller's counters change
// although the struct is passed by value.
constexpr char CR = 0x0D;
constexpr char XON = 0x11;
constexpr char XOFF = 0x13;
constexpr char StatusMarker = 0x1E;
} // namespace

void BepaalAantalKarakters(quint8 type, char character, quint8 wrapLineLength, quint8 maxLineLength,
                           LineCounterState state)
{
    const auto code = static_cast<unsigned char>(character);
    if (type == CountReceived) {
        if (character == CR) {
            state.RxLineCount = 0;
            return;
        }
        // Flow-control bytes and the status marker take no room on the line, but may still break it.
        if (character != XON && character != XOFF && character != StatusMarker)
            ++state.RxLineCount;
        // With limits of 70 and 80, a blank as the 70th character breaks the line; without any
        // blank from there on, the 81st does.
        if ((state.RxLineCount >= wrapLineLength && character == ' ') || state.RxLineCount > maxLineLength) {
            state.RxWrapPending = true;
            state.RxLineCount = 0;
        }
    } else if (type == CountSent) {
        if (character == CR) {
            state.TxLineCount = 0;
            return;
        }
        // Tested unsigned, so bytes from 128 up count as well.
        if (code >= 32)
            ++state.TxLineCount;
        if ((state.TxLineCount >= wrapLineLength && character == ' ') || state.TxLineCount > maxLineLength) {
            state.TxWrapPending = true;
            state.TxLineCount = 0;
        }
    }
}

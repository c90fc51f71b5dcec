// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <qnamespace.h>
#include <optional>

class QKeyEvent;

// What a character typed in the transmit pane does on the line.
enum class TypedKeyAction {
    Nothing,  // 0, 21, 22, 28 to 31
    SendCtrl, // 1 to 7, 14 to 20, 23 to 26: sent and echoed as a "CTRL-" line
    Send,     // 8 to 12, 27 and 32 to 255: sent as it is
    Enter,    // 13
};

TypedKeyAction ActionForTypedCode(quint8 code);

// The character code a key press types, as a terminal keyboard gives it: Ctrl with a letter gives
// its control code, Enter 13, Ctrl+Enter a line feed, Ctrl+Backspace 127. Keys that type nothing
// (arrows, function keys, modifiers alone) give no code.
std::optional<quint8> TypedCode(int key, Qt::KeyboardModifiers modifiers, const QString& text);
std::optional<quint8> TypedCode(const QKeyEvent& event);

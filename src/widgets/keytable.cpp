// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/keytable.h"

#include <QKeyEvent>
#include <QString>

// Turns a key press into the single byte it stands for and sorts such bytes by what is to be done
// with them. TypedCode comes first and gives no value for keys that have no byte;
// ActionForTypedCode then takes the byte. Neither keeps any state.
TypedKeyAction ActionForTypedCode(quint8 code)
{
    if (code == 0 || code == 21 || code == 22 || (code >= 28 && code <= 31))
        return TypedKeyAction::Nothing;
    if ((code >= 1 && code <= 7) || (code >= 14 && code <= 20) || (code >= 23 && code <= 26))
        return TypedKeyAction::SendCtrl;
    if (code == 13)
        return TypedKeyAction::Enter;
    // What remains is 8 to 12, 27 and everything from 32 up.
    return TypedKeyAction::Send;
}

std::optional<quint8> TypedCode(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Other modifiers, such as the keypad flag, are dropped here.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                    Qt::MetaModifier);
    const bool ctrl = held.testFlag(Qt::ControlModifier);
    const bool alt = held.testFlag(Qt::AltModifier) || held.testFlag(Qt::MetaModifier);
    // These keys are handled before the Alt test, so they give their code even with Alt or Meta
    // held.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? quint8(10) : quint8(13);
    case Qt::Key_Backspace:
        return ctrl ? quint8(127) : quint8(8);
    case Qt::Key_Tab:
        return quint8(9);
    case Qt::Key_Escape:
        return quint8(27);
    default:
        break;
    }
    if (alt)
        return std::nullopt;
    // Letters count from 1, so Ctrl+C gives 3 and Ctrl+Z gives 26. Ctrl+Space gives a real code 0,
    // which differs from the empty result for keys without a code.
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return quint8(key - Qt::Key_A + 1);
        switch (key) {
        case Qt::Key_BracketLeft: return quint8(27);
        case Qt::Key_Backslash: return quint8(28);
        case Qt::Key_BracketRight: return quint8(29);
        case Qt::Key_AsciiCircum: return quint8(30);
        case Qt::Key_Underscore:
        case Qt::Key_Minus: return quint8(31);
        case Qt::Key_At:
        case Qt::Key_2:
        case Qt::Key_Space: return quint8(0);
        default: return std::nullopt;
        }
    }
    // Keys without text, such as arrows, and those giving several characters stop here.
    if (text.size() != 1)
        return std::nullopt;
    const QChar c = text.at(0);
    // Only what one byte of the line can carry; other characters cannot go to the PTC.
    if (c.unicode() > 0xFF)
        return std::nullopt;
    // The character's Unicode value is the byte itself: é (U+00E9) becomes 233, while the euro
    // sign (U+20AC) was refused above.
    return quint8(c.unicode());
}

std::optional<quint8> TypedCode(const QKeyEvent& event)
{
    return TypedCode(event.key(), event.modifiers(), event.text());
}

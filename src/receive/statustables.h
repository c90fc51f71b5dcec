// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <optional>

class LinkStatus;

// The three buttons of the standby/listen/unproto group; pressing one releases the others.
enum class PactorButton { None, Standby, Listen, Unpro };

// What a mode field does besides giving its text.
struct ModeStatusEffects
{
    QByteArray text;               // becomes ModeText and ModeStatus
    std::optional<bool> connected; // empty: Connected stays as it was
    bool clearHisCall = false;
    PactorButton pressButton = PactorButton::None;
    bool showCallingText = false; // pane 2 shows the Callingtext setting
};

// What a traffic field does to pane 4; an empty colour stays as an earlier status set it.
struct TrafficStatusEffects
{
    QByteArray text;
    std::optional<QColor> fill;
    std::optional<QColor> textColour;
};

// The parts of a status byte. Bit 7 is carried in StatusBits but means nothing.
struct StatusFields
{
    QByteArray StatusBits;     // 8 characters '0'/'1', most significant first
    QByteArray ModeBits;       // bits 6, 5, 4
    bool DirectionBit = false; // bit 3: the PTC is the sending side
    QByteArray TrafficBits;    // bits 2, 1, 0
};

// modeStatus is the current ModeStatus: a call under way stays "CALLING" through standby fields.
// A field that is none of the eight bit patterns gives an empty text and no effect.
ModeStatusEffects MakeModeStatus(const QByteArray& modeBits, const QByteArray& modeStatus);
TrafficStatusEffects MakeTrafficStatus(const QByteArray& trafficBits);

StatusFields SplitStatusByte(quint8 statusByte);

// The last status byte and its parts, as the stream decoder keeps them.
struct StatusByteState
{
    quint8 StatusByte = 0;
    QByteArray StatusBits;
    QByteArray ModeBits;
    QByteArray TrafficBits;
    QByteArray ModeText;
    QByteArray TrafficText;
};

// Everything a status byte changes, together with what the status bar has to show for it: decodes
// s.StatusByte into StatusBits, ModeBits, TrafficBits, ModeText and TrafficText, and the link's
// direction, mode status, Connected and the other station's call.
struct StatusByteEffects
{
    ModeStatusEffects mode;
    TrafficStatusEffects traffic;
};
StatusByteEffects ApplyStatusByte(StatusByteState& s, LinkStatus& link);

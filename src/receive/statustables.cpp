// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/statustables.h"

#include "app/bytetobits.h"
#include "app/colours.h"
#include "link/linkstatus.h"

namespace {

// The fields are read as decimal numbers, so "010" is ten and "10" would be the same field.
// Anything that is not a short run of digits maps to no row at all.
int FieldValue(const QByteArray& field)
{
    // Empty must not come out as 0, which is a valid row in both tables. Eight digits give at most
    // 99999999, so the sum below cannot overflow an int.
    if (field.isEmpty() || field.size() > 8)
        return -1;
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return -1;
        // "010" runs 0, 1, 10 and so meets case 10.
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

ModeStatusEffects MakeModeStatus(const QByteArray& modeBits, const QByteArray& modeStatus)
{
    ModeStatusEffects e;
    // The labels carry no leading zeros, since 010 in C++ is an octal eight.
    switch (FieldValue(modeBits)) {
    case 0:
        // Only the status from before this byte tells a call being set up from plain standby; the
        // field is 000 for both.
        if (modeStatus == QByteArrayLiteral("CALLING")) {
            e.text = QByteArrayLiteral("CALLING");
            e.showCallingText = true;
        } else {
            e.text = QByteArrayLiteral("STANDBY");
        }
        e.connected = false;
        break;
    // No text and no effect, but the caller still stores the empty text.
    case 1:
    case 11:
        break;
    case 10:
        e.text = QByteArrayLiteral("CONNECT");
        e.connected = true;
        break;
    case 100:
        e.text = QByteArrayLiteral("UNPRO(L)");
        e.connected = false;
        e.pressButton = PactorButton::Unpro;
        break;
    case 101:
        e.text = QByteArrayLiteral(" ");
        break;
    case 110:
        e.text = QByteArrayLiteral("LISTEN");
        e.connected = false;
        e.clearHisCall = true;
        break;
    case 111:
        e.text = QByteArrayLiteral("STANDBY");
        e.connected = false;
        e.clearHisCall = true;
        e.pressButton = PactorButton::Standby;
        break;
    default:
        break;
    }
    return e;
}

TrafficStatusEffects MakeTrafficStatus(const QByteArray& trafficBits)
{
    TrafficStatusEffects e;
    switch (FieldValue(trafficBits)) {
    case 0:
        e.text = QByteArrayLiteral("ERROR");
        e.fill = Colours::Red;
        e.textColour = Colours::White;
        break;
    case 1:
        e.text = QByteArrayLiteral("REQUEST");
        e.fill = Colours::Yellow;
        e.textColour = Colours::Black;
        break;
    case 10:
        e.text = QByteArrayLiteral("TRAFFIC");
        e.fill = Colours::Lime;
        e.textColour = Colours::Black;
        break;
    case 11:
        e.text = QByteArrayLiteral("IDLE");
        e.fill = Colours::Lime;
        e.textColour = Colours::Black;
        break;
    // This and the next two rows bring no colours: PHASE straight after ERROR stands in white on
    // red.
    case 100:
        e.text = QByteArrayLiteral("C H O");
        break;
    case 101:
        e.text = QByteArrayLiteral("PHASE");
        break;
    case 110:
        e.text = QByteArrayLiteral("SYNC");
        break;
    // Pane 4 loses its text and turns silver; its text colour is kept.
    case 111:
        e.fill = Colours::Silver;
        break;
    default:
        break;
    }
    return e;
}

StatusFields SplitStatusByte(quint8 statusByte)
{
    StatusFields f;
    // Index 0 is bit 7. 0x2A gives "00101010": mode "010", direction '1', traffic "010", which is
    // CONNECT, sending, TRAFFIC.
    f.StatusBits = ByteToBits(statusByte);
    f.ModeBits = f.StatusBits.mid(1, 3);
    f.DirectionBit = f.StatusBits.at(4) == '1';
    f.TrafficBits = f.StatusBits.mid(5, 3);
    return f;
}

StatusByteEffects ApplyStatusByte(StatusByteState& s, LinkStatus& link)
{
    const StatusFields f = SplitStatusByte(s.StatusByte);
    s.StatusBits = f.StatusBits;
    s.ModeBits = f.ModeBits;
    s.TrafficBits = f.TrafficBits;
    link.setDirectionBit(f.DirectionBit);

    StatusByteEffects e;
    // Reads the link's mode status before setModeStatus below replaces it; the other way round a
    // CALLING would be lost before the table could keep it.
    e.mode = MakeModeStatus(s.ModeBits, link.modeStatus());
    // An empty optional leaves the link's Connected untouched, as with field 101; a held false is
    // passed on.
    if (e.mode.connected)
        link.setConnected(*e.mode.connected);
    if (e.mode.clearHisCall)
        link.clearCallOnLinkEnd();
    // An unknown field stores an empty text here too, so the last mode's name does not linger.
    s.ModeText = e.mode.text;
    link.setModeStatus(s.ModeText);

    e.traffic = MakeTrafficStatus(s.TrafficBits);
    s.TrafficText = e.traffic.text;
    // The texts and link state are already stored; the effects go back for what the state does not
    // hold, such as colours and the button to press.
    return e;
}

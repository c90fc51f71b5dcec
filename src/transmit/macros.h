// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <functional>

class LinkStatus;
class QDateTime;
class RigControl;
struct Settings;

// The values the macros stand for, as the bytes that go on the line.
struct MacroValues
{
    QByteArray myCall;
    QByteArray hisCall;
    QByteArray hisName;
    QByteArray date;
    QByteArray time;
    // The rig's dial in kHz with two decimals, and its band; empty without a rig that answers.
    QByteArray frequency;
    QByteArray band;
};

// Sends one control character (the ASC macro); the caller echoes it and puts it on the line.
using SendCtrlFunction = std::function<void(quint8)>;

// Resolves the first macro at or behind *scanFrom (0 when scanFrom is null) and returns the new
// line. *scanFrom is moved behind the inserted value, so a value is never scanned for macros
// itself: a call sign received from the other station cannot smuggle a macro into the line.
// An ASC macro sends its control character and makes the whole line a single space.
QByteArray HandlePercent(const QByteArray& line, const MacroValues& values, const SendCtrlFunction& sendCtrl,
                         qsizetype* scanFrom = nullptr);

// Every macro of the line as read, left to right; the result is what goes on the line.
QByteArray ExpandMacros(const QByteArray& line, const MacroValues& values, const SendCtrlFunction& sendCtrl);

// The date and time texts of the macros: the locale's short date, and hours, minutes and seconds
// in the locale's order without a time zone.
QByteArray MacroDate(const QDateTime& when);
QByteArray MacroTime(const QDateTime& when);

// MyCall from the settings, HisCall and HisName from the link's state, with the current date and time,
// and the rig's frequency and band when there is a rig.
MacroValues CurrentMacroValues(const LinkStatus& linkStatus, const Settings& settings,
                               const RigControl* rig = nullptr);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// What one PTC reply told us about the modem.
struct ModelTestResult
{
    bool matched = false;     // some rule changed BiosMode or PtcType
    bool startTimers = false; // the caller must run StartTimers (the fall-through branch asks for it)
};

// Looks for the model markers in a reply and updates ptcType / biosMode. The first rule that
// matches decides; a reply that matches nothing leaves both as they were.
ModelTestResult ApplyModelTest(const QByteArray& reply, quint8& ptcType, bool& biosMode);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class StatusModel;

// The "Disk" light: 1 red while a file is read or written, 0 green again; any other state leaves it.
void DiskLed(StatusModel& status, quint8 state);

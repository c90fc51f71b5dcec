// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/disklight.h"

#include "app/colours.h"
#include "receive/statusmodel.h"

// Turns a state number into a colour pair on the caller's status model, keeping no state of its
// own.
void DiskLed(StatusModel& status, quint8 state)
{
    if (state == 0)
        status.setColours(StatusModel::DiskLight, Colours::Lime, Colours::Black);
    else if (state == 1)
        status.setColours(StatusModel::DiskLight, Colours::Red, Colours::White);
}

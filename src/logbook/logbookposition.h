// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/logrecord.h"

#include <QByteArray>
#include <QtGlobal>

// Where the logbook's windows stand in the logbook: its number of whole records, the record shown
// (or, after a listing, the one behind the last listed) and the record last read or written; and
// the text picked in the receive pane that the entry window starts from. The logbook's controller
// owns it and lends it to its windows, its switch and the ADIF import.
struct LogBookPosition
{
    qint32 LogRecordCount = 0;
    qint32 LogCurrentRecord = 0;
    LogRecord LogBuffer;
    // Set by a press in the receive pane; dropped when an entry is saved or left and when the
    // editor opens.
    QByteArray PickedText;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logbook's controller built on the terminal's owners with its six entries, started as the
// terminal starts it, for the tests of the logbook's commands.

#include "logbook/logbookcontroller.h"
#include "owners.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>

namespace TestSupport {

struct LogBook
{
    explicit LogBook(const Owners::Options& options) : owners(options)
    {
        // The switch's two entries carry its check mark, as in the menu.
        logBookOn.setCheckable(true);
        logBookOff.setCheckable(true);
        controller.ApplyLogBookAtStartup();
        controller.CreateLogBookForms();
        owners.takeSent();
    }
    Owners owners;
    QAction logBookOn, logBookOff, showLogBook, editLogBook, exportAdif, importAdif;
    LogBookController controller{owners.context(),
                                 LogBookController::Controls{owners.host(), owners.receivePane(), owners.transmitPane(),
                                                             logBookOn, logBookOff, showLogBook, editLogBook,
                                                             exportAdif, importAdif}};
};

} // namespace TestSupport

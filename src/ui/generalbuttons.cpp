// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generalbuttons.h"

#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QFrame>

// Builds a raised frame in the client area, a tool bar in that frame and eight buttons on the bar,
// and keeps a pointer to each. The pointers are null until this has run, so it has to come before
// any code that connects, enables or lays out the buttons. Nothing is connected here: a click has
// no effect until the window wires the button to a subsystem.
void GeneralButtons::build(QWidget& clientArea)
{
    knoppenBalk = new QFrame(&clientArea);
    knoppenBalk->setObjectName(QStringLiteral("KnoppenBalk"));
    knoppenBalk->setFrameShape(QFrame::Panel);
    knoppenBalk->setFrameShadow(QFrame::Raised);
    // The frame is passed as the bar's parent and the client area is the frame's, so Qt's parent
    // chain deletes them and this struct has no destructor.
    generalToolbar = new TVkToolbar(knoppenBalk);
    generalToolbar->setObjectName(QStringLiteral("GeneralToolbar"));
    openLogFile =
        makeToolButton(generalToolbar, "OpenLogFile", QStringLiteral("Open Log"), QStringLiteral("Open Log File"));
    xmitFile = makeToolButton(generalToolbar, "XmitFile", QStringLiteral("Xmit File"),
                              QStringLiteral("Transmit a file (only if Transmitting or connected)"));
    clearTransmitBuffer = makeToolButton(generalToolbar, "ClearTransmitBuffer", QStringLiteral("CLR"),
                                         QStringLiteral("Clear Transmit Buffer"));
    saveBuffer = makeToolButton(generalToolbar, "SaveBuffer", QStringLiteral("Save B."),
                                QStringLiteral("Save Receive Buffer to a File"));
    speedCho =
        makeToolButton(generalToolbar, "SpeedCho", QStringLiteral("CHO"), QStringLiteral("Change Transmit Direction"));
    speedHiscall = makeToolButton(generalToolbar, "SpeedHiscall", QStringLiteral("His de My"),
                                  QStringLiteral("Transmit Hiscall de Mycall"));
    speedRxClear = makeToolButton(generalToolbar, "SpeedRxClear", QStringLiteral("Clear RX"),
                                  QStringLiteral("Clear Receive Screen"));
    speedTxClear = makeToolButton(generalToolbar, "SpeedTxClear", QStringLiteral("Clear TX"),
                                  QStringLiteral("Clear Transmit Screen"));
}

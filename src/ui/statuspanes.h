// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/statusmodel.h"

class QFrame;
class QLabel;
class QString;
class QWidget;

// The status bar's eight panes, the transmit bar and its lights, named as the window names them.
// What they show comes from the status model and is put on them by paint(), once a display frame:
// paint() is the one place that gives these labels their texts and colours. The port pane, which
// the model does not hold, fits its own text.
struct StatusPanes
{
    // The lights, into the transmit bar, which is painted with them; the status bar and its panes,
    // into the client area.
    void buildLights(QLabel& transmitBar);
    void buildBar(QWidget& clientArea);

    // The model starts from what the widgets show, and the lights from green.
    void initialise(StatusModel& model) const;
    // Only what changed goes to the widgets: a label that is not touched is not painted.
    void paint(StatusModel& model) const;
    // port and tail ("COM1 ttyS0", ": 9600") in the port pane's width.
    void showPort(const QString& port, const QString& tail) const;

    QLabel* widgetFor(StatusModel::Item item) const;

    QFrame* statusbalk = nullptr;
    // Pane1 .. Pane8.
    QLabel* panes[8] = {};
    // The rig's dial at the right end, shown only while a rig is configured; RigPane gives it its
    // text and colours, as the model does not hold it.
    QLabel* rigPane = nullptr;
    // Behind it while host mode runs: what the status channel says of the link beyond the status
    // byte. The host mode's panes make it and give it its text.
    QLabel* hostPane = nullptr;
    QLabel* navtexLed = nullptr;
    QLabel* xOnLed = nullptr;
    QLabel* leesLed = nullptr;
    QLabel* logLed = nullptr;
    QLabel* v24DataLed = nullptr;
    QLabel* transmitBar = nullptr;
};

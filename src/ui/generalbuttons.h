// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFrame;
class QWidget;
class TVkSpeedButton;
class TVkToolbar;

// The general tool bar in its raised frame beside the tabs, and its eight buttons, named as the
// window names them. The window connects the buttons to the subsystems they run.
struct GeneralButtons
{
    // Builds the frame and its bar into the window's client area.
    void build(QWidget& clientArea);

    QFrame* knoppenBalk = nullptr;
    TVkToolbar* generalToolbar = nullptr;
    TVkSpeedButton* openLogFile = nullptr;
    TVkSpeedButton* xmitFile = nullptr;
    TVkSpeedButton* clearTransmitBuffer = nullptr;
    TVkSpeedButton* saveBuffer = nullptr;
    TVkSpeedButton* speedCho = nullptr;
    TVkSpeedButton* speedHiscall = nullptr;
    TVkSpeedButton* speedRxClear = nullptr;
    TVkSpeedButton* speedTxClear = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Housekeeping;
class LinkControl;
class LinkStatus;
class ReceivePause;
class TransmitPath;
struct Settings;

// What every subsystem object is handed at its construction: the owners of the running terminal
// that are not its own. A subsystem calls the owner itself: the link to send and to poll, the
// receive pause to hold the receive side, the receive pane's housekeeping to end the scroll-back,
// the transmit path for the transmit pane's buffer, bar and file transmission.
// It only names those classes, so it lives in the lowest feature folder that modes/, files/ and
// logbook/ all use; whoever calls an owner includes that owner's header.
struct TerminalContext
{
    LinkControl& link;
    Settings& settings;
    LinkStatus& linkStatus;
    ReceivePause& pause;
    Housekeeping& housekeeping;
    TransmitPath& transmit;
};

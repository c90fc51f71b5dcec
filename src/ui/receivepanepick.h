// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class HousekeepingTick;
class Housekeeping;
class LinkControl;
class LogBookController;
class ReceivePause;
class TVkRichEdit;
struct Settings;

// A press in the receive pane: with the logbook on it opens the entry form on what is selected,
// otherwise the selection is kept as the pick for the logbook's forms.
class ReceivePanePick final : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Settings& settings;
        HousekeepingTick& tick;
        ReceivePause& pause;
        Housekeeping& housekeeping;
        LogBookController& logBook;
        TVkRichEdit& receiveWindow;
        LinkControl& link;
    };
    explicit ReceivePanePick(const Parts& parts, QObject* parent = nullptr);

    void ReceiveWindowMouseDown(Qt::MouseButton button);

private:
    Parts m_parts;
};

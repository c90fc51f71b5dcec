// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class FramePacer;
class QWidget;
class StatusModel;
struct StatusPanes;

// What the window paints once a display frame, beside the receive pane: the status panes as the
// model has them, and the pointer shown again once text changed under it.
class FramePainter final : public QObject
{
    Q_OBJECT

public:
    FramePainter(QWidget& window, const StatusPanes& panes, StatusModel& model, FramePacer& pacer);

    void ShowFrame();
    void RefreshPointer();

private:
    QWidget& m_window;
    const StatusPanes& m_panes;
    StatusModel& m_model;
    FramePacer& m_pacer;
    bool m_pointerRefreshQueued = false;
};

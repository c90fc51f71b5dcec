// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/framepainter.h"

#include "ui/statuspanes.h"
#include "widgets/framepacer.h"

#include <QCursor>
#include <QWidget>

FramePainter::FramePainter(QWidget& window, const StatusPanes& panes, StatusModel& model, FramePacer& pacer)
    : QObject(&window), m_window(window), m_panes(panes), m_model(model), m_pacer(pacer)
{
    setObjectName(QStringLiteral("FramePainter"));
    connect(&m_pacer, &FramePacer::frame, this, &FramePainter::ShowFrame);
}

void FramePainter::ShowFrame()
{
    m_panes.paint(m_model);
    if (m_pointerRefreshQueued) {
        m_pointerRefreshQueued = false;
        // Putting the pointer where it is makes the windowing system show it again and report a
        // move to the control under it; a pointer outside the window has neither to be done.
        if (m_window.underMouse())
            QCursor::setPos(QCursor::pos());
    }
}

void FramePainter::RefreshPointer()
{
    // Once a display frame is enough, however often text changed.
    m_pointerRefreshQueued = true;
    m_pacer.request();
}

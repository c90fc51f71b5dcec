// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rigpane.h"

#include "rig/rigcontrol.h"
#include "widgets/labelcolours.h"
#include "widgets/panecolours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

RigPane::RigPane(QLabel& pane, const RigControl& rig, QObject* parent) : QObject(parent), m_pane(pane), m_rig(rig)
{
    connect(&m_rig, &RigControl::changed, this, &RigPane::ShowRigPane);
}

void RigPane::ShowRigPane()
{
    const bool shown = m_rig.configured();
    if (shown != !m_pane.isHidden()) {
        m_pane.setVisible(shown);
        emit shownOrHidden();
    }
    if (!shown)
        return;
    const QString text = m_rig.paneText();
    if (m_pane.text() != text)
        m_pane.setText(text);
    // The colours of the panes beside it, which are the desktop's; the grey of a silent rig is kept
    // readable on them, light or dark.
    const QPalette desktop = QApplication::palette(&m_pane);
    const QColor fill = desktop.color(QPalette::Window);
    const QColor ink = m_rig.answering() ? desktop.color(QPalette::WindowText)
                                         : PaneColours::LightenedToContrast(QColor(128, 128, 128), {fill});
    SetLabelColours(m_pane, fill, ink);
    const QString problem = m_rig.lastProblem();
    m_pane.setToolTip(problem.isEmpty() ? QStringLiteral("Rig") : QStringLiteral("Rig: ") + problem);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QLabel;
class RigControl;

// The status bar's rig pane: shown while a rig is configured, with the dial and band in the panes'
// own colours, or "rig: no answer" in grey; its tool tip says why the rig was not reached. Its
// showing or hiding asks for a new layout, as the other panes make room for it.
class RigPane final : public QObject
{
    Q_OBJECT

public:
    RigPane(QLabel& pane, const RigControl& rig, QObject* parent = nullptr);

    void ShowRigPane();

signals:
    void shownOrHidden();

private:
    QLabel& m_pane;
    const RigControl& m_rig;

};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class LinkControl;
class PtcLink;
class QAction;
class QWidget;
class RigControl;
struct Settings;

// Configuration > Rig...: the dialog, under the receive pause as every modal dialog; what OK
// chose goes into the settings and opens the rig at once. The start opens the settings' rig.
class RigMenu final : public QObject
{
    Q_OBJECT

public:
    RigMenu(QAction& entry, RigControl& rig, Settings& settings, LinkControl& link, const PtcLink& port,
            QWidget& dialogParent);

    void MenuRigClick();
    // After the PTC's start, which takes its port first: the rig can then never take the PTC's line.
    void OpenAtStart();

private:
    RigControl& m_rig;
    Settings& m_settings;
    LinkControl& m_link;
    const PtcLink& m_port;
    QWidget& m_dialogParent;
};

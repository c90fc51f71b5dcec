// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rigmenu.h"

#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "rig/rigcontrol.h"
#include "rig/rigform.h"

#include <QAction>
#include <QWidget>

namespace {
// Carries the rig's model, device and speed between the settings, the dialog and RigControl.
// OpenAtStart() configures the rig from the settings, while MenuRigClick() offers the same values
// for editing, stores the choice and configures the rig with it.
RigConfig rigConfigOf(const Settings& s)
{
    return RigConfig{s.RigModel, s.RigDevice, s.RigSpeed};
}
} // namespace

RigMenu::RigMenu(QAction& entry, RigControl& rig, Settings& settings, LinkControl& link, const PtcLink& port,
                 QWidget& dialogParent)
    : QObject(&dialogParent), m_rig(rig), m_settings(settings), m_link(link), m_port(port),
      m_dialogParent(dialogParent)
{
    setObjectName(QStringLiteral("RigMenu"));
    connect(&entry, &QAction::triggered, this, &RigMenu::MenuRigClick);
}

void RigMenu::MenuRigClick()
{
    m_link.StopTimers();
    const std::optional<RigConfig> chosen =
        TRigForm::ask(rigConfigOf(m_settings), m_port.driver().devicePath(), &m_dialogParent);
    // Restarted before the answer is looked at, so that a cancelled dialog resumes the timers too.
    m_link.StartTimers();
    if (!chosen)
        return;
    m_settings.RigModel = chosen->model;
    // An empty device is stored as the default that a new Settings holds.
    m_settings.RigDevice = chosen->device.isEmpty() ? Settings().RigDevice : chosen->device;
    m_settings.RigSpeed = chosen->speed;
    m_rig.configure(*chosen);
}

void RigMenu::OpenAtStart()
{
    m_rig.configure(rigConfigOf(m_settings));
}

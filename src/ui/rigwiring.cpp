// SPDX-License-Identifier: GPL-3.0-or-later
// The rig: its owner, its pane, its dialog, and the start that opens it once the PTC has its port.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "lifecycle/lifecycle.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "rig/rigcontrol.h"
#include "rig/rigform.h"
#include "transmit/transmitpath.h"
#include "ui/rigpane.h"
#include "ui/windowlayout.h"

#include <QAction>

namespace {
RigConfig rigConfigOf(const Settings& s)
{
    return RigConfig{s.RigModel, s.RigDevice, s.RigSpeed};
}
} // namespace

void THoofdForm::ConnectRig()
{
    m_rig = std::make_unique<RigControl>(m_linkStatus);
    m_transmit->setRig(m_rig.get());
    auto* pane = new RigPane(*m_statusPanes.rigPane, *m_rig, this);
    connect(pane, &RigPane::shownOrHidden, m_layout, &WindowLayout::PlaceStatusPanes);
    // After the PTC's start, which takes its port first: the rig can then never take the PTC's line.
    connect(m_lifecycle.get(), &Lifecycle::linkStarted, this, [this] { m_rig->configure(rigConfigOf(m_settings)); });
    connect(m_menus.menuRig, &QAction::triggered, this, [this] {
        // A modal dialog holds the reception, as the port dialog does.
        m_linkControl->StopTimers();
        const std::optional<RigConfig> chosen = TRigForm::ask(rigConfigOf(m_settings), m_link->driver().devicePath(), this);
        m_linkControl->StartTimers();
        if (!chosen)
            return;
        m_settings.RigModel = chosen->model;
        m_settings.RigDevice = chosen->device.isEmpty() ? Settings().RigDevice : chosen->device;
        m_settings.RigSpeed = chosen->speed;
        m_rig->configure(*chosen);
    });
}

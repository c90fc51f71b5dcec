// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hostmodepanes.h"

#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostmodelink.h"
#include "link/hostmode/packetchannels.h"
#include "platform/operatordialogs.h"
#include "ui/hoststatuspane.h"
#include "ui/monitorpane.h"
#include "ui/packetconnectdialog.h"
#include "ui/packettabs.h"

#include <QTabWidget>

// Shows host mode in the window: a tab for packet channels, a monitor and a status pane, present
// while setActive has it switched on. The channels report openings and state changes, and the held
// flag is carried over to them. m_tabs is built from *m_channels, so m_channels has to be declared
// before it in the class.
HostModePanes::HostModePanes(HostModeLink& link, QTabWidget& pageControl, QWidget& area, int packetPort,
                             QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_link(link), m_pageControl(pageControl), m_dialogParent(dialogParent), m_packetPort(packetPort),
      m_channels(new PacketChannels(link, this)), m_tabs(new PacketTabs(*m_channels, pageControl, area, this)),
      m_monitor(new MonitorPane(link, pageControl, area, this)), m_statusPane(new HostStatusPane(link))
{
    // A contact that opens while the receive side is held is held with the others.
    connect(m_channels, &PacketChannels::channelOpened, this, [this](int channel) { holdChannel(channel); });
    connect(m_channels, &PacketChannels::stateChanged, this, [this](int channel, PacketChannels::State state) {
        // A freed channel loses its hold, so the number is not still held when used again; if
        // m_held is set then, channelOpened holds it anew.
        if (state == PacketChannels::State::Free)
            m_link.setHeld(channel, false);
    });
}

HostModePanes::~HostModePanes()
{
    // The one object made here without a parent; the others are children of this object.
    delete m_statusPane;
}

QLabel* HostModePanes::statusPane() const
{
    return m_statusPane;
}

void HostModePanes::packetConnectClicked()
{
    if (!m_active)
        return;
    const std::optional<PacketTarget> target = PacketConnectDialog::ask(m_dialogParent);
    if (!target)
        return;
    QString reason;
    const int channel = m_channels->connectStation(target->call, target->digipeaters, m_packetPort, &reason);
    // A negative number means no channel was obtained, and reason is shown to the operator.
    if (channel < 0) {
        OperatorDialogs::message(m_dialogParent, QStringLiteral("Warning"), reason);
        return;
    }
    if (QWidget* page = m_tabs->page(channel))
        m_pageControl.setCurrentWidget(page);
}

void HostModePanes::setActive(bool hostModeRunning)
{
    if (hostModeRunning == m_active)
        return;
    m_active = hostModeRunning;
    if (!m_active) {
        // The PACTOR tab first, so that no view of a channel is left over the main panes.
        m_pageControl.setCurrentIndex(0);
        m_tabs->closeAll();
        if (m_statusPane)
            m_statusPane->clearStatus();
    }
    m_monitor->setShown(m_active);
}

void HostModePanes::setHeld(bool held)
{
    // Stored for channels that open later. With 1 and 3 in use, the monitor, 1 and 3 are held now;
    // if 4 opens next, holdChannel holds it too.
    m_held = held;
    m_link.setHeld(HostChannel::Monitor, held);
    for (int channel : m_channels->channelsInUse())
        m_link.setHeld(channel, held);
}

void HostModePanes::holdChannel(int channel)
{
    if (m_held)
        m_link.setHeld(channel, true);
}

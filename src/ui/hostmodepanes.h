// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/hoststatuspane.h"

#include <QObject>
#include <QPointer>

class HostModeLink;
class MonitorPane;
class PacketChannels;
class PacketTabs;
class QLabel;
class QTabWidget;
class QWidget;

// Host mode's channels beside the PACTOR channel, for the main window: the packet contacts in tabs
// of their own, the monitor in its tab, and the status pane with the PACTOR level, speed level and
// frequency offset. Each tab's panes lie over `area` (the widget that covers the main receive and
// transmit panes) while the tab is current; the PACTOR tab shows the main panes again.
//
// What the window calls:
// - construct it once, after the page control's PACTOR tab (index 0) and the area exist, with the
//   link that runs host mode (which outlives it; the page control and the area may go first), and
//   place statusPane() in the status bar (the bar may take it as its child);
// - setActive(true) when host mode starts running and setActive(false) when it ends, on every path
//   (left, port lost, PTC stopped answering): the packet tabs then close and the monitor tab goes;
// - packetConnectClicked() for "Packet Connect..." (only while active);
// - setHeld(true/false) as the receive pause starts and ends;
// - setPacketPort() when the packet port setting changes.
class HostModePanes final : public QObject
{
    Q_OBJECT

public:
    HostModePanes(HostModeLink& link, QTabWidget& pageControl, QWidget& area, int packetPort, QWidget* dialogParent,
                  QObject* parent = nullptr);
    ~HostModePanes() override;

    void setPacketPort(int port) { m_packetPort = port; }
    int packetPort() const { return m_packetPort; }

    // Asks for the station and calls it on the first free packet channel; its tab opens at once
    // and becomes current. What keeps it from calling is said in a message box.
    void packetConnectClicked();
    void setActive(bool hostModeRunning);
    bool isActive() const { return m_active; }
    // The PTC keeps what the shown channels (the monitor and each packet contact) receive until the
    // hold ends; the PACTOR channel's hold is the window's.
    void setHeld(bool held);

    QLabel* statusPane() const;
    PacketChannels& channels() const { return *m_channels; }
    PacketTabs& tabs() const { return *m_tabs; }
    MonitorPane& monitor() const { return *m_monitor; }

private:
    void holdChannel(int channel);

    HostModeLink& m_link;
    QTabWidget& m_pageControl;
    QWidget* m_dialogParent;
    int m_packetPort;
    bool m_active = false;
    bool m_held = false;
    PacketChannels* m_channels;
    PacketTabs* m_tabs;
    MonitorPane* m_monitor;
    // The status bar may take it as its child, and then deletes it with itself.
    QPointer<HostStatusPane> m_statusPane;
};

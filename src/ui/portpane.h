// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class LinkControl;
class PtcLink;
struct StatusPanes;

// The port pane of the status bar: the port's name, the device it stands for and the speed.
class PortPane final : public QObject
{
    Q_OBJECT

public:
    PortPane(const StatusPanes& panes, const LinkControl& link, const PtcLink& port, QObject* parent = nullptr);

    void ShowPortPane();

private:
    const StatusPanes& m_panes;
    const LinkControl& m_link;
    const PtcLink& m_port;
};

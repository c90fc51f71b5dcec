// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/portpane.h"

#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "platform/portnames.h"
#include "platform/serialportlist.h"
#include "ui/statuspanes.h"

PortPane::PortPane(const StatusPanes& panes, const LinkControl& link, const PtcLink& port, QObject* parent)
    : QObject(parent), m_panes(panes), m_link(link), m_port(port)
{
    setObjectName(QStringLiteral("PortPane"));
}

void PortPane::ShowPortPane()
{
    // Which device a COM name stands for is what the operator needs to see; a path shows as its
    // short name, as a by-id path would not fit.
    const QString name = QString::fromLatin1(m_link.portName());
    const QString device = ShortDeviceName(m_port.driver().devicePath());
    QString port = name;
    if (portNumberFromName(name) > 0) {
        if (device != name)
            port = name + QLatin1Char(' ') + device;
    } else if (!device.isEmpty()) {
        port = device;
    }
    const QString tail = QStringLiteral(": ") + QString::number(m_link.baudValue());
    m_panes.showPort(port, tail);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hoststatuspane.h"

#include "link/hostmode/hostmodelink.h"
#include "link/hostmode/hoststatus.h"

// Keeps the label equal to the latest host mode status: each statusReceived signal of the link
// replaces the whole text with what HostStatusText makes of the bytes, so no earlier status is
// kept.
HostStatusPane::HostStatusPane(HostModeLink& link, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("HostStatusPane"));
    setToolTip(QStringLiteral("PACTOR level, speed level and receive frequency offset"));
    setAlignment(Qt::AlignCenter);
    connect(&link, &HostModeLink::statusReceived, this, &HostStatusPane::statusReceived);
}

void HostStatusPane::statusReceived(const QByteArray& status)
{
    setText(HostStatusText(status));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class HostModeLink;

// A status-bar pane with what host mode tells of the PACTOR link beyond the status byte: its level,
// speed level and frequency offset (HostStatusText). Empty while host mode does not run.
class HostStatusPane final : public QLabel
{
    Q_OBJECT

public:
    explicit HostStatusPane(HostModeLink& link, QWidget* parent = nullptr);

    void clearStatus() { clear(); }

private:
    void statusReceived(const QByteArray& status);
};

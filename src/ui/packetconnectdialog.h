// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/hostmode/packetchannels.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class TVkSpeedButton;

// The "Packet Connect" dialog: the call of the packet station and, if the way goes through
// digipeaters, their calls apart by blanks or commas. A call the PTC would not take is said in the
// dialog, which stays open for a correction.
class PacketConnectDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit PacketConnectDialog(QWidget* parent = nullptr);

    // Shows the dialog modally: the station and its path, or nothing when cancelled.
    static std::optional<PacketTarget> ask(QWidget* parent);

    const PacketTarget& target() const { return m_target; }

    QLineEdit* callEdit = nullptr;
    QLineEdit* pathEdit = nullptr;
    QLabel* problem = nullptr;
    TVkSpeedButton* okButton = nullptr;
    TVkSpeedButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void okClicked();

    PacketTarget m_target;
};

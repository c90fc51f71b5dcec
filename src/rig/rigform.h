// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/serialportlist.h"
#include "rig/hamlibmodels.h"
#include "rig/rigconfig.h"

#include <QDialog>
#include <QList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The rig dialog: the model from hamlib's list, searched by maker, model or number; the device
// from the serial ports present (the PTC's own left out and refused), or host:port of a rigctld for
// the network model; and the CAT speed, the model's own unless one is given.
class TRigForm final : public QDialog
{
    Q_OBJECT

public:
    TRigForm(const RigConfig& current, const QList<RigModelEntry>& models, const QList<SerialPortEntry>& ports,
             const QString& ptcDevice, QWidget* parent = nullptr);

    // Asks the operator on hamlib's list and the serial ports present; empty when cancelled.
    static std::optional<RigConfig> ask(const RigConfig& current, const QString& ptcDevice, QWidget* parent);

    // What OK accepted.
    RigConfig chosen() const { return m_chosen; }
    // Why OK was refused; empty when it was not.
    QString problem() const;

    void accept() override;

private:
    void Filter(const QString& text);
    void ModelChosen();
    qint32 currentModel() const;
    bool isPtcPort(const QString& device) const;

    QList<RigModelEntry> m_models;
    QString m_ptcDevice;
    RigConfig m_chosen;
    QLineEdit* RigSearch = nullptr;
    QListWidget* RigModelList = nullptr;
    QComboBox* RigDevice = nullptr;
    QComboBox* RigSpeed = nullptr;
    QLabel* RigProblem = nullptr;
    QPushButton* RigOkKnop = nullptr;
};

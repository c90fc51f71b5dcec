// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

// One rig model of hamlib's list, as the rig dialog offers it.
struct RigModelEntry
{
    qint32 model = 0;
    QString maker;
    QString name;
    // The model's CAT speed when the operator names none; 0 for models without a serial line.
    qint32 defaultSpeed = 0;
    bool serial = false;
    // The model reaches its rig through a device or address at all (hamlib's dummy does not).
    bool hasPort = false;
};

// Quiets hamlib's own debug output and registers its backends, once per process, before any other
// hamlib call. Safe from any thread.
void PrepareHamlib();

// Every model hamlib knows, by maker and then model name.
QList<RigModelEntry> HamlibRigModels();
std::optional<RigModelEntry> HamlibRigModel(qint32 model);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMetaType>

// Which rig to open and how: hamlib's model number (0 is no rig), the device (a serial device, or
// host:port for the network model) and the CAT line's speed (0 is the model's own).
struct RigConfig
{
    qint32 model = 0;
    QByteArray device;
    qint32 speed = 0;

    bool operator==(const RigConfig&) const = default;
};
Q_DECLARE_METATYPE(RigConfig)

// hamlib's "NET rigctl": the model that talks to a running rigctld over TCP.
inline constexpr qint32 NetworkRigModel = 2;

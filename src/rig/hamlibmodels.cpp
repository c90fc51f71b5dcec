// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/hamlibmodels.h"

#include "rig/hamliblibrary.h"

#include <algorithm>
#include <mutex>

namespace {
int collectModel(const rig_caps* caps, rig_ptr_t data)
{
    auto* list = static_cast<QList<RigModelEntry>*>(data);
    RigModelEntry e;
    e.model = static_cast<qint32>(caps->rig_model);
    e.maker = QString::fromUtf8(caps->mfg_name ? caps->mfg_name : "");
    e.name = QString::fromUtf8(caps->model_name ? caps->model_name : "");
    e.serial = caps->port_type == RIG_PORT_SERIAL;
    e.hasPort = caps->port_type != RIG_PORT_NONE;
    e.defaultSpeed = e.serial ? caps->serial_rate_max : 0;
    list->append(e);
    return 1; // go on
}
} // namespace

void PrepareHamlib()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // hamlib writes its own chatter to stderr from the first call on, and a terminal's stderr is
        // not the operator's business.
        if (const HamlibLibrary* hamlib = Hamlib()) {
            hamlib->setDebug(RIG_DEBUG_NONE);
            hamlib->loadAllBackends();
        }
    });
}

QList<RigModelEntry> HamlibRigModels()
{
    PrepareHamlib();
    // Only read after the backends are registered, so one list is enough for the whole run.
    static const QList<RigModelEntry> models = [] {
        QList<RigModelEntry> list;
        if (const HamlibLibrary* hamlib = Hamlib())
            hamlib->listForeach(&collectModel, &list);
        std::sort(list.begin(), list.end(), [](const RigModelEntry& a, const RigModelEntry& b) {
            if (const int c = a.maker.compare(b.maker, Qt::CaseInsensitive); c != 0)
                return c < 0;
            if (const int c = a.name.compare(b.name, Qt::CaseInsensitive); c != 0)
                return c < 0;
            return a.model < b.model;
        });
        return list;
    }();
    return models;
}

std::optional<RigModelEntry> HamlibRigModel(qint32 model)
{
    for (const RigModelEntry& e : HamlibRigModels()) {
        if (e.model == model)
            return e;
    }
    return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <hamlib/rig.h>

// hamlib's entry points, taken from the library when a rig is first used. A station without a rig
// never maps hamlib: its backends' tables alone take about 3.5 MB of resident memory as soon as the
// library is loaded, far more than the whole receive path.
struct HamlibLibrary
{
    decltype(&::rig_init) init = nullptr;
    decltype(&::rig_open) open = nullptr;
    decltype(&::rig_close) close = nullptr;
    decltype(&::rig_cleanup) cleanup = nullptr;
    decltype(&::rig_get_freq) getFreq = nullptr;
    decltype(&::rig_token_lookup) tokenLookup = nullptr;
    decltype(&::rig_set_conf) setConf = nullptr;
    decltype(&::rig_set_debug) setDebug = nullptr;
    decltype(&::rig_load_all_backends) loadAllBackends = nullptr;
    decltype(&::rig_list_foreach) listForeach = nullptr;
    decltype(&::rigerror) error = nullptr;
};

// The library, loaded on the first call from any thread and kept to the end; nullptr when it cannot
// be loaded or lacks an entry point, and then `why` (when given) says so for the operator.
const HamlibLibrary* Hamlib(QString* why = nullptr);

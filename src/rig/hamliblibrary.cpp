// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/hamliblibrary.h"

#include <QLibrary>

#include <mutex>

namespace {
struct Loaded
{
    HamlibLibrary api;
    bool ok = false;
    QString why;
};

template<typename Function>
bool resolve(QLibrary& library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}

Loaded load()
{
    Loaded result;
    // The name the build found (libhamlib.so.4 on Debian), so the ABI is the one compiled against.
    QLibrary library(QStringLiteral(VARNEK_HAMLIB_SONAME));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        result.why = QStringLiteral("hamlib is not installed (%1): %2").arg(QStringLiteral(VARNEK_HAMLIB_SONAME), library.errorString());
        return result;
    }
    HamlibLibrary& a = result.api;
    const bool all = resolve(library, "rig_init", a.init) && resolve(library, "rig_open", a.open) &&
                     resolve(library, "rig_close", a.close) && resolve(library, "rig_cleanup", a.cleanup) &&
                     resolve(library, "rig_get_freq", a.getFreq) && resolve(library, "rig_token_lookup", a.tokenLookup) &&
                     resolve(library, "rig_set_conf", a.setConf) && resolve(library, "rig_set_debug", a.setDebug) &&
                     resolve(library, "rig_load_all_backends", a.loadAllBackends) &&
                     resolve(library, "rig_list_foreach", a.listForeach) && resolve(library, "rigerror", a.error);
    if (!all) {
        result.why = QStringLiteral("%1 is not the hamlib this program was built for").arg(library.fileName());
        return result;
    }
    // Kept to the end of the process: the rig's thread may still be in a call at the close.
    result.ok = true;
    return result;
}
} // namespace

const HamlibLibrary* Hamlib(QString* why)
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok && why)
        *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

#include "logbook/logbookswitch.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "logbook/logbookfile.h"

namespace {

void call(const std::function<void(bool)>& hook, bool value)
{
    if (hook)
        hook(value);
}

void showOff(const LogBookSwitchHooks& hooks)
{
    call(hooks.setMenuChecks, false);
    call(hooks.setLogBookItemsEnabled, false);
    call(hooks.setReceiveCursor, false);
}

LogBookOpenResult switchOn(const LogBookSwitchHooks& hooks)
{
    settings().LogBookOn = true;
    LogBookOpenResult result = OpenLogBookFile();
    if (!result.opened) {
        settings().LogBookOn = false;
        showOff(hooks);
        return result;
    }
    call(hooks.setMenuChecks, true);
    call(hooks.setLogBookItemsEnabled, true);
    call(hooks.setReceiveCursor, true);
    return result;
}

} // namespace

LogBookOpenResult OpenLogBookFile()
{
    TerminalState& state = terminalState();
    LogBookFile& file = logBookFile();
    LogBookOpenResult result;
    state.LogRecordCount = 0;
    if (!file.open()) {
        result.error = file.errorString();
    } else {
        result.opened = true;
        state.LogRecordCount = file.recordCount();
        if (file.partialRecordIgnored())
            result.notice = file.partialRecordMessage();
    }
    state.LogCurrentRecord = state.LogRecordCount;
    return result;
}

LogBookOpenResult Sub_MenuLogBookAan(const LogBookSwitchHooks& hooks)
{
    LogBookOpenResult result = switchOn(hooks);
    if (hooks.focusTransmit)
        hooks.focusTransmit();
    return result;
}

void Sub_MenuLogBookUit(const LogBookSwitchHooks& hooks)
{
    settings().LogBookOn = false;
    logBookFile().close();
    showOff(hooks);
}

LogBookOpenResult applyLogBookAtStartup(const LogBookSwitchHooks& hooks)
{
    if (!settings().LogBookOn) {
        showOff(hooks);
        return {};
    }
    return switchOn(hooks);
}

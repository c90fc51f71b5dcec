// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbookswitch.h"

#include "app/settings.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logbookposition.h"

// Opens the shared logbook file and switches the logbook feature on and off. Both "On" and an
// enabled start-up run through switchOn(), which calls OpenLogBookFile and reports the outcome by
// return value and by the switched signal. After a failed open both record numbers stand at 0, as
// for an empty logbook.
LogBookOpenResult OpenLogBookFile(LogBookPosition& state)
{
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
        const QString companion = logBookContacts().attach();
        if (!companion.isEmpty())
            result.notice += (result.notice.isEmpty() ? QString() : QStringLiteral("\n\n")) + companion;
    }
    state.LogCurrentRecord = state.LogRecordCount;
    return result;
}

LogBookOpenResult LogBookSwitch::switchOn()
{
    m_settings.LogBookOn = true;
    // The time setting is handed over before OpenLogBookFile attaches the contacts.
    logBookContacts().setTimesInUtc(m_settings.TimesInUTC);
    LogBookOpenResult result = OpenLogBookFile(m_position);
    // LogBookOn is taken back before the signal goes out, so slots of switched find the setting
    // and the argument in agreement.
    if (!result.opened)
        m_settings.LogBookOn = false;
    emit switched(result.opened);
    return result;
}

LogBookOpenResult LogBookSwitch::Sub_MenuLogBookAan()
{
    LogBookOpenResult result = switchOn();
    emit focusTransmitRequested();
    return result;
}

void LogBookSwitch::Sub_MenuLogBookUit()
{
    m_settings.LogBookOn = false;
    logBookFile().close();
    logBookContacts().detach();
    emit switched(false);
}

LogBookOpenResult LogBookSwitch::applyLogBookAtStartup()
{
    if (!m_settings.LogBookOn) {
        emit switched(false);
        return {};
    }
    return switchOn();
}

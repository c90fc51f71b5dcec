// The logbook's menu entries and the pick from the receive pane.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "logbook/logbookeditform.h"
#include "logbook/logbookinvulform.h"
#include "logbook/logbookshowform.h"
#include "logbook/logbookswitch.h"
#include "platform/operatordialogs.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QTextCursor>

LogBookSwitchHooks THoofdForm::LogBookHooks()
{
    LogBookSwitchHooks hooks;
    hooks.setMenuChecks = [this](bool on) {
        Sub_MenuLogBookAan->setChecked(on);
        Sub_MenuLogBookUit->setChecked(!on);
    };
    hooks.setLogBookItemsEnabled = [this](bool enabled) {
        MenuShowLogbook->setEnabled(enabled);
        MenuEditLogbook->setEnabled(enabled);
        MenuExportLogbookAdif->setEnabled(enabled);
        MenuImportAdif->setEnabled(enabled);
    };
    hooks.setReceiveCursor = [this](bool hand) {
        ReceiveWindow->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    };
    hooks.focusTransmit = [this] { TransmitWindow->setFocus(); };
    return hooks;
}

void THoofdForm::ReportLogBookOpen(const LogBookOpenResult& result)
{
    if (!result.error.isEmpty())
        OperatorDialogs::message(this, QStringLiteral("Varnek"), result.error, QMessageBox::Critical);
    else if (!result.notice.isEmpty())
        OperatorDialogs::message(this, QStringLiteral("Warning"), result.notice, QMessageBox::Warning);
}

void THoofdForm::ApplyLogBookAtStartup()
{
    ReportLogBookOpen(applyLogBookAtStartup(LogBookHooks()));
}

void THoofdForm::Sub_MenuLogBookAanClick()
{
    ReportLogBookOpen(::Sub_MenuLogBookAan(LogBookHooks()));
}

void THoofdForm::Sub_MenuLogBookUitClick()
{
    ::Sub_MenuLogBookUit(LogBookHooks());
}

void THoofdForm::CreateLogBookForms()
{
    if (!LogBookEditForm)
        LogBookEditForm = new TLogBookEditForm(this);
    if (!LogBookInvulForm) {
        LogBookInvulForm = new TLogBookInvulForm(this);
        LogBookInvulForm->onScrollNaarEnd = [this] { ScrollNaarEnd(); };
        LogBookInvulForm->onFocusTransmit = [this] { TransmitWindow->setFocus(); };
        LogBookInvulForm->onClearReceiveSelection = [this] {
            QTextCursor cursor = ReceiveWindow->textCursor();
            cursor.clearSelection();
            ReceiveWindow->setTextCursor(cursor);
        };
    }
    if (!LogBookShowForm) {
        LogBookShowForm = new TLogBookShowForm(this);
        LogBookShowForm->receivePaneHeight = [this] { return ReceiveWindow->height(); };
    }
}

void THoofdForm::SchryfinLogBook()
{
    CreateLogBookForms();
    const TLogBookInvulForm::PickResult result =
        TLogBookInvulForm::SchryfinLogBook(*LogBookInvulForm, ReceiveWindow->selectedBytes());
    TerminalState& t = terminalState();
    if (result.hisCall)
        t.HisCall = *result.hisCall;
    if (result.hisName)
        t.HisName = *result.hisName;
    if (result.formShown)
        StartTimers();
}

void THoofdForm::MenuShowLogBookClick()
{
    CreateLogBookForms();
    TLogBookShowForm::MenuShowLogBookClick(*LogBookShowForm);
    StartTimers();
}

void THoofdForm::MenuEditLogBookClick()
{
    CreateLogBookForms();
    if (TLogBookEditForm::MenuEditLogBookClick(*LogBookEditForm))
        StartTimers();
    else
        OperatorDialogs::message(this, QStringLiteral("Varnek"),
                                 QStringLiteral("The logbook is empty: there is no record to edit yet"),
                                 QMessageBox::Information);
}

// Starting a contact: a typed call, a call from the call list, or CQ as an unproto broadcast.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/splashform.h"
#include "app/terminalstate.h"
#include "modes/calllist.h"
#include "modes/connectform.h"
#include "modes/listconnectform.h"
#include "platform/filelookup.h"
#include "platform/textfilecheck.h"
#include "widgets/vkspeedbutton.h"

#include <QLineEdit>

namespace {
QString programFile(const char* name)
{
    return findFileCaseBlind(QString::fromLocal8Bit(settings().ProgramDir), QString::fromLatin1(name));
}

// A text to read must be there, a regular file and of a sane size; otherwise the warning says which.
bool usableTextFile(const QString& path)
{
    const TextFileCheck::Problem problem = TextFileCheck::check(path);
    if (problem == TextFileCheck::Problem::None)
        return true;
    Warning(TextFileCheck::warningText(problem, path, settings().FileNotFoundText));
    return false;
}

void sendConnectCommand(THoofdForm& w, const QByteArray& call)
{
    TerminalState& t = terminalState();
    // In a link the PTC takes the connect command as a line of its own; otherwise it needs the
    // command prefix.
    if (t.Connected) {
        w.ZendNaarPtc("C " + call + '\r');
    } else {
        w.ScrollNaarEnd();
        w.ZendNaarPtc(QByteArray(1, '\x1b') + "C " + call + '\r');
    }
    t.ModeStatus = "CALLING";
}
} // namespace

void THoofdForm::MenuCallAstationClick()
{
    CallAStation(terminalState().LastCall);
}

void THoofdForm::CallAStation(const QByteArray& call)
{
    TerminalState& t = terminalState();
    ConnectForm->InputCall->setText(QString::fromLatin1(call));
    ConnectForm->InputCall->selectAll();
    StopTimers();
    t.HisCall = ConnectForm->Execute();
    if (!t.HisCall.isEmpty()) {
        t.LastCall = t.HisCall;
        PurgePort();
        sendConnectCommand(*this, t.HisCall);
    }
    t.MenuOpen = false;
}

void THoofdForm::MenuCallAListStationClick()
{
    TerminalState& t = terminalState();
    if (!usableTextFile(programFile("Varnek.cal"))) {
        t.MenuOpen = false;
        return;
    }
    PurgePort();
    StopTimers();
    const QByteArray entry = ListConnectForm->Execute();
    t.HisCall = CallFromCallListEntry(entry);
    t.LastCall = entry;
    if (!entry.isEmpty()) {
        PurgePort();
        sendConnectCommand(*this, entry);
    }
    t.MenuOpen = false;
}

void THoofdForm::PactorCQClick()
{
    TerminalState& t = terminalState();
    const QString path = programFile("Varnek.CQP");
    if (usableTextFile(path)) {
        PactorUnpro->setChecked(true);
        // Once the PTC sends, it is in unproto already.
        if (!t.DirectionBit)
            PactorUnproClick();
        t.CqSending = true;
        SendFile(path);
    }
    t.MenuOpen = false;
}

void THoofdForm::MenuCallCQClick()
{
    PactorCQClick();
    terminalState().MenuOpen = false;
}

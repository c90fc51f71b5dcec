// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a contact: a typed call, a call from the call list, a heard station, or CQ as an unproto
// broadcast; and the heard list's "Add to Call List".
#include "modes/calling.h"

#include "app/settings.h"
#include "files/splashform.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "modes/calllist.h"
#include "modes/connectform.h"
#include "modes/heardstationsform.h"
#include "modes/listconnectform.h"
#include "modes/modecommands.h"
#include "platform/beep.h"
#include "platform/filelookup.h"
#include "platform/operatordialogs.h"
#include "platform/textfilecheck.h"
#include "receive/housekeeping.h"
#include "receive/terminalcontext.h"
#include "transmit/transmitpath.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLineEdit>

namespace {
// Turns the operator's choices into connect commands, a CQ broadcast or a new call list entry.
// Typed calls and heard stations meet in CallAStation, list entries take their own dialog, and
// both ways end in sendConnectCommand. The handlers share LastCall, the link status and the
// receive pause, whose Menu reason each menu handler releases on its way out. setDialogs must have
// run before a call is started, as the dialog pointers are null until then.
QString programFile(const Settings& s, const char* name)
{
    return findFileCaseBlind(QString::fromLocal8Bit(s.ProgramDir), QString::fromLatin1(name));
}

// A text to read must be there, a regular file and of a sane size; otherwise the warning says which.
bool usableTextFile(const Settings& s, const QString& path)
{
    // Asks the operator nothing: a refused file brings up one warning, and the caller only has to
    // skip its work.
    const TextFileCheck::Problem problem = TextFileCheck::check(path);
    if (problem == TextFileCheck::Problem::None)
        return true;
    Warning(s, TextFileCheck::warningText(problem, path, s.FileNotFoundText));
    return false;
}

} // namespace

// Keeps references to the services and to the window's controls, so all of them must outlive this
// object.
Calling::Calling(const TerminalContext& context, ModeCommands& modes, HeardList& heard, const Controls& controls)
    : m_linkControl(context.link), m_housekeeping(context.housekeeping), m_settings(context.settings),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_modes(modes), m_transmit(context.transmit),
      m_heard(heard), m_controls(controls)
{
}

THeardStationsForm* Calling::heardStationsForm() const
{
    return m_heardStationsForm;
}

// Only the addresses are kept. CallAStation and MenuCallAListStationClick use them without a null
// check.
void Calling::setDialogs(TConnectForm& connectForm, TListConnectForm& listConnectForm)
{
    m_connectForm = &connectForm;
    m_listConnectForm = &listConnectForm;
}

// Sends the connect command in the form the current mode takes. For "AB1CD", host mode gets "C
// AB1CD" without a line end, an existing link gets it with a carriage return, and otherwise an
// escape character goes in front as well.
void Calling::sendConnectCommand(const QByteArray& call)
{
    // In a link the PTC takes the connect command as a line of its own; otherwise it needs the
    // command prefix.
    if (m_linkControl.HostModeRunning()) {
        m_housekeeping.ScrollNaarEnd();
        m_linkControl.HostCommand("C " + call);
    } else if (m_linkStatus.connected()) {
        m_linkControl.ZendNaarPtc("C " + call + '\r');
    } else {
        m_housekeeping.ScrollNaarEnd();
        m_linkControl.ZendNaarPtc(QByteArray(1, '\x1b') + "C " + call + '\r');
    }
    m_linkStatus.setModeStatus("CALLING");
}

void Calling::MenuCallAstationClick()
{
    CallAStation(LastCall);
}

// `call` may be a reference to LastCall itself, as it is when MenuCallAstationClick calls. It is
// therefore read only at the top, before LastCall is assigned.
void Calling::CallAStation(const QByteArray& call)
{
    m_connectForm->InputCall->setText(QString::fromLatin1(call));
    m_connectForm->InputCall->selectAll();
    m_pause.hold(ReceivePause::Reason::Timers);
    m_linkStatus.callFromConnectForm(m_connectForm->Execute());
    // The call is read back from the link status, so the command names the same station the status
    // holds. When it is empty, nothing is sent and LastCall keeps its value for the next time.
    const QByteArray& hisCall = m_linkStatus.hisCall();
    if (!hisCall.isEmpty()) {
        LastCall = hisCall;
        m_linkControl.PurgePort();
        sendConnectCommand(hisCall);
    }
    m_pause.release(ReceivePause::Reason::Menu);
}

void Calling::MenuCallAListStationClick()
{
    // The list is checked before the dialog opens. The early return has to release the Menu pause
    // itself, since it skips the release at the end.
    if (!usableTextFile(m_settings, programFile(m_settings, "Varnek.cal"))) {
        m_pause.release(ReceivePause::Reason::Menu);
        return;
    }
    m_linkControl.PurgePort();
    m_pause.hold(ReceivePause::Reason::Timers);
    const QByteArray entry = m_listConnectForm->Execute();
    // The link status gets only the part before the first comma, while the command carries the
    // whole entry: from "AB1CD,XY" the status is given "AB1CD" and the command is "C AB1CD,XY".
    m_linkStatus.callFromCallList(CallFromCallListEntry(entry));
    LastCall = entry;
    if (!entry.isEmpty()) {
        m_linkControl.PurgePort();
        sendConnectCommand(entry);
    }
    m_pause.release(ReceivePause::Reason::Menu);
}

void Calling::PactorCQClick()
{
    const QString path = programFile(m_settings, "Varnek.CQP");
    if (usableTextFile(m_settings, path)) {
        m_controls.unproButton.setChecked(true);
        // Once the PTC sends, it is in unproto already.
        if (!m_linkStatus.directionBit())
            m_modes.PactorUnproClick();
        m_transmit.beginCqCall();
        m_transmit.SendFile(path);
    }
    // Reached with or without a usable CQ text, so a refused file does not leave the Menu pause
    // held.
    m_pause.release(ReceivePause::Reason::Menu);
}

void Calling::MenuHeardStationsClick()
{
    // The pause can end first here, because the form is shown without blocking, unlike the dialogs
    // run by Execute().
    m_pause.release(ReceivePause::Reason::Menu);
    // Built on first use and then reused. The QPointer turns null if the form is destroyed, and
    // the next click builds a new one.
    if (!m_heardStationsForm) {
        m_heardStationsForm = new THeardStationsForm(m_heard, &m_controls.window);
        // Looks up the outer lastLogged at each query, so the window may set it after the form
        // exists; until then no call counts as logged.
        m_heardStationsForm->lastLogged = [this](const QByteArray& call) {
            return lastLogged ? lastLogged(call) : std::nullopt;
        };
        // With the form as context object, the connection ends when the form does.
        QObject::connect(m_heardStationsForm, &THeardStationsForm::connectRequested, m_heardStationsForm,
                         [this](const QByteArray& call) {
                             // As from the menu: not during a link, when "Call a station" is not
                             // offered either.
                             if (!m_controls.callAStation.isEnabled()) {
                                 Beep();
                                 return;
                             }
                             CallAStation(call);
                         });
        QObject::connect(m_heardStationsForm, &THeardStationsForm::addToCallListRequested, m_heardStationsForm,
                         [this](const QByteArray& call) { AddToCallListClick(call); });
    }
    m_heardStationsForm->show();
    m_heardStationsForm->raise();
    m_heardStationsForm->activateWindow();
}

// Without a form there are no marks to refresh.
void Calling::LogBookChanged()
{
    if (m_heardStationsForm)
        m_heardStationsForm->logBookChanged();
}

void Calling::AddToCallListClick(const QByteArray& call)
{
    const QString path =
        findFileCaseBlind(QFile::decodeName(m_settings.ProgramDir), QStringLiteral("Varnek.cal"));
    const CallListAddition addition = AddToCallList(path, call);
    // The box belongs to the heard list when that form exists, otherwise to the main window.
    QWidget* parent = m_heardStationsForm ? static_cast<QWidget*>(m_heardStationsForm) : &m_controls.window;
    const QString caption = QStringLiteral("Add to Call List");
    switch (addition.result) {
    case CallListAddition::Result::Added:
        OperatorDialogs::message(parent, caption,
                                 QStringLiteral("%1 was added to the call list.").arg(QString::fromLatin1(call)),
                                 QMessageBox::Information);
        break;
    // Duplicates are found before the list is judged full, so a call already among the entries
    // read gets this message even when the list has no room left.
    case CallListAddition::Result::Duplicate:
        OperatorDialogs::message(parent, caption,
                                 QStringLiteral("%1 is in the call list already.").arg(QString::fromLatin1(call)),
                                 QMessageBox::Information);
        break;
    case CallListAddition::Result::Full:
        OperatorDialogs::message(parent, caption,
                                 QStringLiteral("The call list holds %1 entries").arg(CallListLimits::MaxEntries));
        break;
    case CallListAddition::Result::Failed:
        OperatorDialogs::message(parent, caption, QStringLiteral("The call was not added.\n") + addition.error,
                                 QMessageBox::Critical);
        break;
    }
}

// The heard list: its window, calling a heard station and adding one to the call list.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/terminalstate.h"
#include "modes/calllist.h"
#include "modes/heardstationsform.h"
#include "platform/beep.h"
#include "platform/filelookup.h"
#include "platform/operatordialogs.h"
#include "receive/heardlist.h"
#include "receive/heardstations.h"
#include "receive/streamdecoder.h"

#include <QAction>
#include <QFile>

// Keeps a list of the stations heard in the received text, shows it in a window and adds calls to
// the call list file. The decoder hands its text through a tap to m_heardStations, which is built
// on m_heardList; the window is given that same list. CreateHeardList() has to run first, once the
// decoder exists, since the tap switch and the window use the objects it makes.
void THoofdForm::CreateHeardList()
{
    m_heardList = new HeardList(this);
    m_heardStations = new HeardStations(*m_heardList);
    // Looks into the settings at each call, so a change of MyCall counts without building anything
    // anew.
    m_heardStations->ownCall = [] { return settings().MyCall; };
    m_decoder->setReceivedTextTap(m_heardStations);
}

void THoofdForm::SetHeardListFed(bool fed)
{
    // Only the tap is switched: nullptr unplugs it, while the stations gathered so far stay in
    // m_heardList.
    m_decoder->setReceivedTextTap(fed ? m_heardStations : nullptr);
}

void THoofdForm::MenuHeardStationsClick()
{
    terminalState().MenuOpen = false;
    // Built at the first opening and reused after that, as closing the window merely hides it.
    if (!HeardStationsForm) {
        HeardStationsForm = new THeardStationsForm(*m_heardList, this);
        HeardStationsForm->onConnect = [this](const QByteArray& call) {
            // As from the menu: not during a link, when "Call a station" is not offered either.
            if (!MenuCallAstation->isEnabled()) {
                Beep();
                return;
            }
            CallAStation(call);
        };
        HeardStationsForm->onAddToCallList = [this](const QByteArray& call) { AddToCallListClick(call); };
    }
    // show() alone does nothing for a window that is open already; raise() and activateWindow()
    // bring it forward from behind others.
    HeardStationsForm->show();
    HeardStationsForm->raise();
    HeardStationsForm->activateWindow();
}

void THoofdForm::AddToCallListClick(const QByteArray& call)
{
    const QString path =
        findFileCaseBlind(QFile::decodeName(settings().ProgramDir), QStringLiteral("Varnek.cal"));
    const CallListAddition addition = AddToCallList(path, call);
    // The box belongs over the heard list window once there is one. The cast gives both arms of
    // the ?: a common type.
    QWidget* parent = HeardStationsForm ? static_cast<QWidget*>(HeardStationsForm) : this;
    const QString caption = QStringLiteral("Add to Call List");
    switch (addition.result) {
    case CallListAddition::Result::Added:
        OperatorDialogs::message(parent, caption,
                                 QStringLiteral("%1 was added to the call list.").arg(QString::fromLatin1(call)),
                                 QMessageBox::Information);
        break;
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The start: settings, the station folder's lock, the port and the PTC start-up in their order.
#include "lifecycle/lifecycle.h"

#include "app/colours.h"
#include "app/instancelock.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "files/splashform.h"
#include "link/linkstatus.h"
#include "receive/streamdecoder.h"
#include "widgets/tooltiptiming.h"
#include "files/filecommands.h"
#include "files/linerecordcontrol.h"
#include "link/linkcontrol.h"
#include "logbook/logbookcontroller.h"
#include "modes/modecommands.h"
#include "modes/owncall.h"
#include "platform/atomicfile.h"
#include "platform/esckey.h"
#include "platform/operatordialogs.h"
#include "widgets/vkrichedit.h"

#include <QDir>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include <cstdio>

bool Lifecycle::FormCreate()
{
    Settings& s = settings();
    QWidget* window = &m_parts.window;

    // ProgramDir is still empty here, so this looks in the working directory.
    if (!settingsFileExists())
        return false;
    s.ProgramDir = QFile::encodeName(QDir::currentPath());
    if (!s.ProgramDir.endsWith('/'))
        s.ProgramDir += '/';

    // Before anything is read or opened: a second Varnek here would overwrite the first one's files.
    if (!m_instanceLock)
        m_instanceLock = std::make_unique<InstanceLock>();
    if (m_instanceLock->take(QFile::decodeName(s.ProgramDir)) == InstanceLock::Result::HeldElsewhere) {
        OperatorDialogs::message(window, QStringLiteral("Varnek"), m_instanceLock->heldMessage(), QMessageBox::Warning,
                                 QMessageBox::Close, {{QMessageBox::Close, QStringLiteral("Quit")}});
        return false;
    }
    // Saves killed half-way left their new files; those of a Varnek still at work elsewhere stay.
    AtomicFileWriter::removeLeftovers(QFile::decodeName(s.ProgramDir));

    // A file in another encoding would read as if empty: the start would ask for the call as for a
    // new station, and the close would write a new file over the operator's.
    const QString unreadable = settingsEncodingProblem(settingsFilePath());
    if (!unreadable.isEmpty()) {
        std::fprintf(stderr, "varnek: %s\n", unreadable.toLocal8Bit().constData());
        OperatorDialogs::message(window, QStringLiteral("Warning"), unreadable, QMessageBox::Critical);
        m_startExitStatus = 1;
        return false;
    }

    QPalette tipPalette = QToolTip::palette();
    tipPalette.setColor(QPalette::ToolTipBase, Colours::Yellow);
    tipPalette.setColor(QPalette::ToolTipText, Colours::Black);
    QToolTip::setPalette(tipPalette);
    InstallToolTipTiming();
    EscKeyState::install();

    m_parts.linkStatus.setModeName("PACTOR");
    LoadSettings();
    if (s.MyCall.trimmed().isEmpty())
        AskOwnCallAtStart();
    m_parts.link.setPtcReady(true);
    m_parts.link.setPort(s.Portnumber, s.BaudRate);

    m_parts.receiveWindow.setPlainText(QString());
    m_myCallCopy = s.MyCall;
    emit settingsLoaded();

    m_parts.logBook.ApplyLogBookAtStartup();

    if (s.Hints == "On")
        m_parts.files.Sub_MenuHintsOnClick();
    else
        m_parts.files.Sub_MenuHintsOffClick();

    if (s.LeavePtcActive)
        m_parts.modes.Sub_MenuPtcOnClick();
    else
        m_parts.modes.Sub_MenuPtcOffClick();
    // Only the check marks: the port is not open yet, the start-up's end enters host mode.
    if (s.HostMode)
        m_parts.modes.Sub_MenuHostModeOnClick();
    else
        m_parts.modes.Sub_MenuHostModeOffClick();

    LinkControl& link = m_parts.link;
    link.ConfigurePort();
    emit portChosen();
    m_parts.lineRecord.ApplyAtStartup();

    link.OpenPoort();
    if (!link.portError())
        link.PtcStartup();
    // After the start-up, which may clear the pane.
    link.ReportLockWarning();

    link.StartTimers();
    m_parts.decoder.setReceiveChannel(1);

    emit linkStarted();
    link.ScheduleReceivePoll();
    return true;
}

void Lifecycle::AskOwnCallAtStart()
{
    // The splash stands in the middle of the screen, where the question opens; it comes back for
    // the rest of the start.
    const bool splashShown = m_startSplash && m_startSplash->isVisible();
    if (splashShown)
        m_startSplash->hide();
    m_parts.ownCall.AskOwnCallAtStart();
    if (splashShown && m_startSplash)
        m_startSplash->showAndPaint();
}

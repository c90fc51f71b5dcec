// SPDX-License-Identifier: GPL-3.0-or-later
// The close sequence: what the PTC is told at the end and the settings written back.
#include "ui/hoofdform.h"

#include "app/instancelock.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "files/splashform.h"
#include "app/terminalstate.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "transmit/transmitpath.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "widgets/vkrichedit.h"

#include <QApplication>

#include <cstdio>

bool THoofdForm::FormCloseQuery()
{
    Settings& s = settings();
    TerminalState& t = terminalState();

    if (!t.PtcReady)
        return true;
    // A close asked for while the link-down wait of an earlier one runs waits for that one.
    if (m_closeQueryRunning)
        return false;
    // Commands sent in a link would reach the other station as text unless ESC marks them. With
    // the port gone nothing can be sent either way, so the question would be idle.
    bool linkUp = false;
    if (m_linkStatus.connected() && !s.MaildropOn && m_link->isOpen()) {
        m_closeQueryRunning = true;
        const CloseDuringLink answer = AskCloseDuringLink();
        m_closeQueryRunning = false;
        if (answer == CloseDuringLink::Cancel)
            return false;
        linkUp = answer == CloseDuringLink::LinkStillUp;
    } else if (!OperatorDialogs::confirm(this, QStringLiteral("Confirm"), QString::fromLatin1(s.CloseText))) {
        return false;
    }
    // The operator's question may have waited while a signal closed the program.
    if (m_closeAllowed)
        return true;

    // A file on its way ends here; the close sequence follows it on the line.
    m_transmit->StopTransmissions(false);
    // After a failed save the PTC has had its close commands already; a new close only saves.
    SendCloseCommands(linkUp, true);

    DiskLed(1);
    RememberWindowPlacement();
    QString error;
    if (!SaveSettings(&error)) {
        // The old file is still whole. The operator may free the disk and stay, or give up the
        // settings of this run and quit.
        const auto answer = OperatorDialogs::message(
            this, QStringLiteral("Error"), error, QMessageBox::Critical, QMessageBox::Discard | QMessageBox::Cancel,
            {{QMessageBox::Discard, QStringLiteral("Quit without saving")}, {QMessageBox::Cancel, QStringLiteral("Stay")}});
        if (answer != QMessageBox::Discard) {
            // The window stays open with the port open and the Disk light on; receiving goes on.
            delete m_closingSplash;
            m_closingSplash = nullptr;
            m_linkControl->SetClosing(false);
            StartTimers();
            return false;
        }
    }
    DiskLed(0);

    m_link->PortDisconnect();
    // The port is shut: what was held back stays unshown.
    m_receivePause.releaseWithoutResuming(ReceivePause::Reason::Timers);
    m_closeAllowed = true;
    return true;
}

void THoofdForm::SendCloseCommands(bool linkUp, bool showSplash)
{
    if (m_closeCommandsSent)
        return;
    Settings& s = settings();
    TerminalState& t = terminalState();
    const QByteArray command = linkUp ? QByteArrayLiteral("\x1b") : QByteArray();

    // The design-time splash stays up until the program ends.
    if (showSplash && !m_closingSplash) {
        m_closingSplash = TSplashForm::showDesignTime();
        // It stays up until the program ends, but it must not keep the program from ending.
        m_closingSplash->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_linkControl->SetClosing(true);
    m_link->Drain();
    Sleep(1000);

    if (m_logWriter.isOpen())
        MenuCloseLogFileClick();
    s.MaxScreen = isMaximized();
    if (m_linkStatus.duplex())
        PactorDuplexClick();
    m_link->Drain();
    Sleep(500);

    if (!s.MaildropOn) {
        for (int n = 1; n <= Settings::CommandSlots; ++n)
            if (!s.ShutDownCommands[n].isEmpty())
                ZendNaarPtc(command + s.ShutDownCommands[n] + '\r');
        m_receiveWindow->clear();
    }
    if (!s.MaildropOn && !s.LeavePtcActive) {
        t.FirstLayoutDone = false;
        m_receivePause.hold(ReceivePause::Reason::Timers);
        ZendNaarPtc(command + QByteArrayLiteral("Pac Mon 0\r"));
        ZendNaarPtc(QByteArrayLiteral("\x1bQ\r"));
        ZendNaarPtc(command + QByteArrayLiteral("Reset\r"));
    }
    m_closeCommandsSent = true;
}

int THoofdForm::CloseWithoutQuestions(bool windowSystemGone)
{
    // Also the way out when the X server goes away in the middle of a close, which does not return
    // there: the close commands are not sent twice, what is left is done now.
    if (m_closeAllowed)
        return 0;
    const Settings& s = settings();
    TerminalState& t = terminalState();
    int status = 0;
    if (t.PtcReady) {
        // As "Close anyway" leaves a link: every close command the PTC might pass on as text has ESC
        // in front.
        const bool linkUp = m_linkStatus.connected() && !s.MaildropOn && m_link->isOpen();
        m_transmit->StopTransmissions(false);
        SendCloseCommands(linkUp, !windowSystemGone);

        DiskLed(1);
        RememberWindowPlacement();
        QString error;
        if (!SaveSettings(&error)) {
            // Nobody is there to answer a question; the old file is still whole.
            std::fprintf(stderr, "varnek: %s; the file is left as it was, the settings of this run are lost\n",
                         error.toLocal8Bit().constData());
            status = 1;
        }
        DiskLed(0);
    }
    m_link->PortDisconnect();
    // The port is shut: what was held back stays unshown.
    m_receivePause.releaseWithoutResuming(ReceivePause::Reason::Timers);
    // The process may not get to the window's destructor.
    delete m_instanceLock;
    m_instanceLock = nullptr;
    m_closeAllowed = true;
    return status;
}

void THoofdForm::CloseBySignal(int)
{
    // Nobody is there to answer a question that is on screen: it goes as if cancelled, and with it
    // the nested event loop it runs.
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        modal->hide();
    }
    // During the start-up, which runs before the event loop and may wait in a question, the close
    // waits for the loop.
    if (!m_eventLoopRunning) {
        m_closeBySignalPending = true;
        return;
    }
    m_closeBySignalPending = false;
    emit closedWithoutQuestions(CloseWithoutQuestions());
}

void THoofdForm::EventLoopStarted()
{
    m_eventLoopRunning = true;
    if (m_closeBySignalPending)
        CloseBySignal(0);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The close sequence: what the PTC is told at the end and the settings written back.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/splashform.h"
#include "app/terminalstate.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "transmit/transmitpath.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "widgets/vkrichedit.h"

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
    if (t.Connected && !s.MaildropOn && m_link->isOpen()) {
        m_closeQueryRunning = true;
        const CloseDuringLink answer = AskCloseDuringLink();
        m_closeQueryRunning = false;
        if (answer == CloseDuringLink::Cancel)
            return false;
        linkUp = answer == CloseDuringLink::LinkStillUp;
    } else if (!OperatorDialogs::confirm(this, QStringLiteral("Confirm"), QString::fromLatin1(s.CloseText))) {
        return false;
    }
    const QByteArray command = linkUp ? QByteArrayLiteral("\x1b") : QByteArray();

    // A file on its way ends here; the close sequence follows it on the line.
    m_transmit->StopTransmissions(false);

    // After a failed save the PTC has had its close commands already; a new close only saves.
    if (!m_closeCommandsSent) {
        // The design-time splash stays up until the program ends.
        if (!m_closingSplash) {
            m_closingSplash = TSplashForm::showDesignTime();
            // It stays up until the program ends, but it must not keep the program from ending.
            m_closingSplash->setAttribute(Qt::WA_QuitOnClose, false);
            m_linkControl->SetClosing(true);
        }
        m_link->Drain();
        Sleep(1000);

        if (t.RecvLogOpen)
            MenuCloseLogFileClick();
        s.MaxScreen = isMaximized();
        if (t.DuplexOn)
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
            t.TimersStopped = true;
            ZendNaarPtc(command + QByteArrayLiteral("Pac Mon 0\r"));
            ZendNaarPtc(QByteArrayLiteral("\x1bQ\r"));
            ZendNaarPtc(command + QByteArrayLiteral("Reset\r"));
        }
        m_closeCommandsSent = true;
    }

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
    t.TimersStopped = false;
    m_closeAllowed = true;
    return true;
}

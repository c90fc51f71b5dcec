// SPDX-License-Identifier: GPL-3.0-or-later
// The close: what the PTC is told at the end, the settings written back, and the close asked for
// while a link is up, which takes the link down first or leaves it as it is.
#include "lifecycle/lifecycle.h"

#include "app/instancelock.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "files/splashform.h"
#include "files/disklight.h"
#include "files/receivelogcontrol.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/receivelogwriter.h"
#include "link/ptclink.h"
#include "modes/modecommands.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "transmit/transmitpath.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
// How often the wait looks whether the link is down; the receive side runs in between.
constexpr int LinkDownCheckMs = 20;
} // namespace

bool Lifecycle::FormCloseQuery()
{
    Settings& s = settings();

    if (!m_parts.link.ptcReady())
        return true;
    // A close asked for while the link-down wait of an earlier one runs waits for that one.
    if (m_closeQueryRunning)
        return false;
    // Commands sent in a link would reach the other station as text unless ESC marks them. With
    // the port gone nothing can be sent either way, so the question would be idle.
    bool linkUp = false;
    if (m_parts.linkStatus.connected() && !s.MaildropOn && m_parts.port.isOpen()) {
        m_closeQueryRunning = true;
        const CloseDuringLink answer = AskCloseDuringLink();
        m_closeQueryRunning = false;
        if (answer == CloseDuringLink::Cancel)
            return false;
        linkUp = answer == CloseDuringLink::LinkStillUp;
    } else if (!OperatorDialogs::confirm(&m_parts.window, QStringLiteral("Confirm"),
                                         QString::fromLatin1(s.CloseText))) {
        return false;
    }
    // The operator's question may have waited while a signal closed the program.
    if (m_closeAllowed)
        return true;

    // A file on its way ends here; the close sequence follows it on the line.
    m_parts.transmit.StopTransmissions(false);
    // After a failed save the PTC has had its close commands already; a new close only saves.
    SendCloseCommands(linkUp, true);

    DiskLed(m_parts.status, 1);
    emit placementToSave();
    QString error;
    if (!SaveSettings(m_parts.link.portName(), m_parts.link.baudValue(), &error)) {
        // The old file is still whole. The operator may free the disk and stay, or give up the
        // settings of this run and quit.
        const auto answer = OperatorDialogs::message(&m_parts.window, QStringLiteral("Error"), error,
                                                     QMessageBox::Critical, QMessageBox::Discard | QMessageBox::Cancel,
                                                     {{QMessageBox::Discard, QStringLiteral("Quit without saving")},
                                                      {QMessageBox::Cancel, QStringLiteral("Stay")}});
        if (answer != QMessageBox::Discard) {
            // The window stays open with the port open and the Disk light on; receiving goes on.
            delete m_closingSplash;
            m_closingSplash = nullptr;
            m_parts.link.SetClosing(false);
            m_parts.link.StartTimers();
            return false;
        }
    }
    DiskLed(m_parts.status, 0);

    m_parts.port.PortDisconnect();
    // The port is shut: what was held back stays unshown.
    m_parts.pause.releaseWithoutResuming(ReceivePause::Reason::Timers);
    m_closeAllowed = true;
    return true;
}

void Lifecycle::SendCloseCommands(bool linkUp, bool showSplash)
{
    if (m_closeCommandsSent)
        return;
    Settings& s = settings();
    const QByteArray command = linkUp ? QByteArrayLiteral("\x1b") : QByteArray();
    LinkControl& link = m_parts.link;

    // The design-time splash stays up until the program ends.
    if (showSplash && !m_closingSplash) {
        m_closingSplash = TSplashForm::showDesignTime();
        // It stays up until the program ends, but it must not keep the program from ending.
        m_closingSplash->setAttribute(Qt::WA_QuitOnClose, false);
    }
    link.SetClosing(true);
    // The close commands speak terminal mode, whatever the settings: JHOST0 first, on every way out.
    link.LeaveHostMode(true);
    m_parts.port.Drain();
    Sleep(1000);

    if (m_parts.logWriter.isOpen())
        m_parts.receiveLog.MenuCloseLogFileClick();
    s.MaxScreen = m_parts.window.isMaximized();
    if (m_parts.linkStatus.duplex())
        m_parts.modes.PactorDuplexClick();
    m_parts.port.Drain();
    Sleep(500);

    if (!s.MaildropOn) {
        for (int n = 1; n <= Settings::CommandSlots; ++n)
            if (!s.ShutDownCommands[n].isEmpty())
                link.ZendNaarPtc(command + s.ShutDownCommands[n] + '\r');
        m_parts.receiveWindow.clear();
    }
    if (!s.MaildropOn && !s.LeavePtcActive) {
        emit ptcResetting();
        m_parts.pause.hold(ReceivePause::Reason::Timers);
        link.ZendNaarPtc(command + QByteArrayLiteral("Pac Mon 0\r"));
        link.ZendNaarPtc(QByteArrayLiteral("\x1bQ\r"));
        link.ZendNaarPtc(command + QByteArrayLiteral("Reset\r"));
    }
    m_closeCommandsSent = true;
}

int Lifecycle::CloseWithoutQuestions(bool windowSystemGone)
{
    // Also the way out when the X server goes away in the middle of a close, which does not return
    // there: the close commands are not sent twice, what is left is done now.
    if (m_closeAllowed)
        return 0;
    const Settings& s = settings();
    int status = 0;
    if (m_parts.link.ptcReady()) {
        // As "Close anyway" leaves a link: every close command the PTC might pass on as text has ESC
        // in front.
        const bool linkUp = m_parts.linkStatus.connected() && !s.MaildropOn && m_parts.port.isOpen();
        m_parts.transmit.StopTransmissions(false);
        SendCloseCommands(linkUp, !windowSystemGone);

        DiskLed(m_parts.status, 1);
        emit placementToSave();
        QString error;
        if (!SaveSettings(m_parts.link.portName(), m_parts.link.baudValue(), &error)) {
            // Nobody is there to answer a question; the old file is still whole.
            std::fprintf(stderr, "varnek: %s; the file is left as it was, the settings of this run are lost\n",
                         error.toLocal8Bit().constData());
            status = 1;
        }
        DiskLed(m_parts.status, 0);
    }
    m_parts.port.PortDisconnect();
    // The port is shut: what was held back stays unshown.
    m_parts.pause.releaseWithoutResuming(ReceivePause::Reason::Timers);
    // The process may not get to the window's destructor.
    m_instanceLock.reset();
    m_closeAllowed = true;
    return status;
}

void Lifecycle::CloseBySignal(int)
{
    // Nobody is there to answer a question that is on screen: it goes as if cancelled, and with it
    // the nested event loop it runs.
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == &m_parts.window)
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

void Lifecycle::EventLoopStarted()
{
    m_eventLoopRunning = true;
    if (m_closeBySignalPending)
        CloseBySignal(0);
}

Lifecycle::CloseDuringLink Lifecycle::AskCloseDuringLink()
{
    const QStringList buttons = {QStringLiteral("Disconnect and close"), QStringLiteral("Close anyway"),
                                 QStringLiteral("Cancel")};
    const int chosen = OperatorDialogs::choose(
        &m_parts.window, QStringLiteral("Confirm"),
        QStringLiteral("A link to %1 is up.").arg(QString::fromLatin1(m_parts.linkStatus.hisCall())), buttons);
    if (chosen == 1)
        return CloseDuringLink::LinkStillUp;
    if (chosen != 0)
        return CloseDuringLink::Cancel;

    m_parts.modes.MenuDisconnectClick();
    return WaitForLinkDown() ? CloseDuringLink::LinkDown : CloseDuringLink::LinkStillUp;
}

bool Lifecycle::WaitForLinkDown()
{
    const LinkStatus& status = m_parts.linkStatus;
    auto linkDown = [&status] { return !status.connected() || status.modeStatus() == "STANDBY"; };
    // The receive side must run to see the PTC's answer; the release decodes what was held and
    // reschedules the poll.
    m_parts.pause.release(ReceivePause::Reason::Menu);
    m_parts.pause.release(ReceivePause::Reason::Timers);
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(LinkDownCheckMs);
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (linkDown() || waited.elapsed() >= m_closeLinkWaitMs)
            loop.quit();
    });
    check.start();
    if (!linkDown())
        loop.exec();
    return linkDown();
}

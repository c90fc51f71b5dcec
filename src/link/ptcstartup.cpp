// SPDX-License-Identifier: GPL-3.0-or-later
// Brings the PTC into its split-screen terminal mode at start.
#include "link/linkcontrol.h"

#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"

namespace {
QByteArray line(const QByteArray& command)
{
    return command + '\r';
}
} // namespace

void LinkControl::PtcStartup()
{
    PtcStartupSequence();
    m_ptcStarted = true;
    EnterHostMode();
}

void LinkControl::PtcStartupSequence()
{
    const Settings& s = m_settings;

    if (!s.MaildropOn)
        ZendNaarPtc(QByteArrayLiteral("\r"));
    emit ptcStartupBegins();
    if (!s.MaildropOn) {
        ZendNaarPtc(line("Version"));
        DummiRead();
        ZendNaarPtc(QByteArrayLiteral("\x1b"));
    }
    // With the mailbox on, or asked to leave the PTC as it is, it is not reconfigured.
    if (s.MaildropOn || s.LeavePtcActive)
        return;

    ZendNaarPtc(line("Version"));
    DummiRead();
    if (!m_biosMode) {
        ZendNaarPtc(line("MYC " + s.MyCall));
        ZendNaarPtc(line("L 1"));
        ZendNaarPtc(line("Esc 27"));
        ZendNaarPtc(line("ST 2"));
        DummiRead();
        ZendNaarPtc(line("Myl 2"));
        DummiRead();
        ZendNaarPtc(line("PAC MON 0"));
        DummiRead();
        ZendNaarPtc(line("Term 4"));
        ZendNaarPtc(line("L 1"));
        DummiRead();
        m_status.setModeStatus("LISTEN");
        ZendNaarPtc(line("PAC S 1"));
        // The PACTOR channel of host mode, whether or not host mode follows.
        ZendNaarPtc(line("PTC " + QByteArray::number(s.HostModeChannel)));
        DummiRead();
    }
    StartTimers();

    if (m_biosMode) {
        emit paneCleared();
        emit biosModeFound();
        for (const QByteArray& text :
             {QByteArrayLiteral("You are in the BIOS now !"), QByteArrayLiteral("Dipswitch 8 of the PTC II is ON or"),
              QByteArrayLiteral("The PTC II(or e) or PtcPro is swiched OFF with the green Leds on"), QByteArray(),
              QByteArrayLiteral("The Normal functions are not active now !")})
            emit paneLines(text, LineColour::Red);
        ZendNaarPtc(line("He"));
        return;
    }

    ZendNaarPtc(line("RESET"));
    WaitForData();
    if (m_link.PortWaiting() > 0)
        emit paneCleared();
}

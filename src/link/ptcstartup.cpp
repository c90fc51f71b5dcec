// Brings the PTC into its split-screen terminal mode at start.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "link/ptclink.h"
#include "receive/panelines.h"
#include "widgets/vkrichedit.h"

#include <QLabel>
#include <QMenu>
#include "ui/vktoolbar.h"

namespace {
QByteArray line(const QByteArray& command)
{
    return command + '\r';
}
} // namespace

void THoofdForm::PtcStartup()
{
    const Settings& s = settings();
    TerminalState& t = terminalState();

    if (!s.MaildropOn)
        ZendNaarPtc(QByteArrayLiteral("\r"));
    NavtexLed->hide();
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
    if (!t.BiosMode) {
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
        t.ModeStatus = "LISTEN";
        ZendNaarPtc(line("PAC S 1"));
        ZendNaarPtc(line("PTC 4"));
        DummiRead();
    }
    StartTimers();

    if (t.BiosMode) {
        ReceiveWindow->clear();
        PactorToolBar->hide();
        KnoppenBalk->hide();
        MainMenuConfiguration->menuAction()->setVisible(false);
        MainMenuAction->menuAction()->setVisible(false);
        MainMenuMailbox->menuAction()->setVisible(false);
        for (const QByteArray& text :
             {QByteArrayLiteral("You are in the BIOS now !"), QByteArrayLiteral("Dipswitch 8 of the PTC II is ON or"),
              QByteArrayLiteral("The PTC II(or e) or PtcPro is swiched OFF with the green Leds on"), QByteArray(),
              QByteArrayLiteral("The Normal functions are not active now !")})
            AddPaneLines(*ReceiveWindow, text, Colours::Red);
        ZendNaarPtc(line("He"));
        return;
    }

    ZendNaarPtc(line("RESET"));
    WaitForData();
    if (Link->PortWaiting() > 0)
        ReceiveWindow->clear();
}

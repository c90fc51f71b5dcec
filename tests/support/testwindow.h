// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the tests look at it: its widgets, actions and dialogs found by their object
// names, under the names the window gives them, and its subsystems through the window.

#include "ui/comportdialog.h"
#include "link/ptclink.h"
#include "modes/connectform.h"
#include "modes/listconnectform.h"
#include "ui/hoofdform.h"
#include "ui/housekeepingtick.h"
#include "ui/receivepanepick.h"
#include "ui/windowlayout.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

namespace TestSupport {

// Gives a test typed handles on a live THoofdForm while adding no fields or overrides of its own,
// so the behaviour under test stays that of the base class. Access takes three routes: subsystems
// are read as references from subsystems(), named children go through part(), which ends the
// program when the lookup fails, and the dialogs are searched by type alone and may come back as
// nullptr. Lookups run again at each call, so nothing is cached here that could go stale. The
// pointers belong to the window's child tree: a test must neither delete them nor use them after
// the window is gone.
class Window final : public THoofdForm
{
public:
    using THoofdForm::THoofdForm;

    // These accessors read a member of subsystems() and do no name lookup, so a changed object
    // name cannot break them. They are const yet hand out non-const references: a test can change
    // the state of the window's subsystems even through a const Window.
    Lifecycle& lifecycle() const { return subsystems().lifecycle; }
    LinkControl& linkControl() const { return subsystems().link; }
    LinkStatus& linkStatus() const { return subsystems().linkStatus; }
    ReceivePause& receivePause() const { return subsystems().pause; }
    Housekeeping& housekeeping() const { return subsystems().housekeeping; }
    StatusModel& Status() const { return subsystems().status; }
    ModeCommands& modeCommands() const { return subsystems().modes; }
    Calling& calling() const { return subsystems().calling; }
    Mailbox& mailbox() const { return subsystems().mailbox; }
    ReceiveLogControl& receiveLog() const { return subsystems().receiveLog; }
    LineRecordControl& lineRecord() const { return subsystems().lineRecord; }
    FileCommands& fileCommands() const { return subsystems().files; }
    LogBookController& logBook() const { return subsystems().logBook; }
    TransmitPath& transmitPath() const { return subsystems().transmit; }
    RigControl& rig() const { return subsystems().rig; }
    // Reached by object name rather than through subsystems(), but still returned as a reference:
    // part() does not return when the lookup fails, so the dereference never meets a null pointer.
    WindowLayout& layout() const { return *part<WindowLayout>("WindowLayout"); }
    // The housekeeping tick and a press in the receive pane, run as their own objects run them.
    void ErrorTimer() const { part<HousekeepingTick>("HousekeepingTick")->ErrorTimer(); }
    // Calls the handler directly with just the button. No mouse event is built or delivered, so
    // there is no click position, and event filters on the pane do not run.
    void ReceiveWindowMouseDown(Qt::MouseButton button) const
    {
        part<ReceivePanePick>("ReceivePanePick")->ReceiveWindowMouseDown(button);
    }

    // The string must equal the object name set in the window, and the compiler cannot check that.
    // After a rename on one side the tests still build, and the mismatch shows only when the
    // accessor is called.
    QTabWidget* PageControl() const { return part<QTabWidget>("PageControl"); }
    TVkSpeedButton* Pactor3Button() const { return part<TVkSpeedButton>("Pactor3Button"); }
    TVkSpeedButton* PactorStandby() const { return part<TVkSpeedButton>("PactorStandby"); }
    TVkSpeedButton* PactorListen() const { return part<TVkSpeedButton>("PactorListen"); }
    TVkSpeedButton* PactorUnpro() const { return part<TVkSpeedButton>("PactorUnpro"); }
    TVkSpeedButton* PactorCQ() const { return part<TVkSpeedButton>("PactorCQ"); }
    TVkSpeedButton* PactorConnect() const { return part<TVkSpeedButton>("PactorConnect"); }
    TVkSpeedButton* PactorListConnect() const { return part<TVkSpeedButton>("PactorListConnect"); }
    TVkSpeedButton* PactorDuplex() const { return part<TVkSpeedButton>("PactorDuplex"); }
    TVkSpeedButton* PactorDisconnect() const { return part<TVkSpeedButton>("PactorDisconnect"); }
    TVkSpeedButton* PactorHardDisconnect() const { return part<TVkSpeedButton>("PactorHardDisconnect"); }
    TVkSpeedButton* PactorHeard() const { return part<TVkSpeedButton>("PactorHeard"); }
    QFrame* KnoppenBalk() const { return part<QFrame>("KnoppenBalk"); }
    TVkSpeedButton* OpenLogFile() const { return part<TVkSpeedButton>("OpenLogFile"); }
    TVkSpeedButton* XmitFile() const { return part<TVkSpeedButton>("XmitFile"); }
    TVkSpeedButton* ClearTransmitBuffer() const { return part<TVkSpeedButton>("ClearTransmitBuffer"); }
    TVkSpeedButton* SaveBuffer() const { return part<TVkSpeedButton>("SaveBuffer"); }
    TVkSpeedButton* SpeedCho() const { return part<TVkSpeedButton>("SpeedCho"); }
    TVkSpeedButton* SpeedHiscall() const { return part<TVkSpeedButton>("SpeedHiscall"); }
    TVkSpeedButton* SpeedRxClear() const { return part<TVkSpeedButton>("SpeedRxClear"); }
    TVkSpeedButton* SpeedTxClear() const { return part<TVkSpeedButton>("SpeedTxClear"); }
    QLabel* Receivebar() const { return part<QLabel>("Receivebar"); }
    QLabel* Versie() const { return part<QLabel>("Versie"); }
    QLabel* PtcTekst() const { return part<QLabel>("PtcTekst"); }
    TVkRichEdit* ReceiveWindow() const { return part<TVkRichEdit>("ReceiveWindow"); }
    TKeyCatcher* TempMemo() const { return part<TKeyCatcher>("TempMemo"); }
    QLabel* Transmitbalk() const { return part<QLabel>("Transmitbalk"); }
    QLabel* NavtexLed() const { return part<QLabel>("NavtexLed"); }
    QLabel* XOnLed() const { return part<QLabel>("XOnLed"); }
    QLabel* LeesLed() const { return part<QLabel>("LeesLed"); }
    // The lower-case first letter is part of the object name. findChild compares names
    // case-sensitively, so "LogLed" would not match.
    QLabel* logLed() const { return part<QLabel>("logLed"); }
    QLabel* V24DataLed() const { return part<QLabel>("V24DataLed"); }
    TTransmitWindow* TransmitWindow() const { return part<TTransmitWindow>("TransmitWindow"); }
    QFrame* Statusbalk() const { return part<QFrame>("Statusbalk"); }
    QLabel* Pane1() const { return part<QLabel>("Pane1"); }
    QLabel* Pane2() const { return part<QLabel>("Pane2"); }
    QLabel* Pane3() const { return part<QLabel>("Pane3"); }
    QLabel* Pane4() const { return part<QLabel>("Pane4"); }
    QLabel* Pane5() const { return part<QLabel>("Pane5"); }
    QLabel* Pane6() const { return part<QLabel>("Pane6"); }
    QLabel* Pane7() const { return part<QLabel>("Pane7"); }
    QLabel* Pane8() const { return part<QLabel>("Pane8"); }
    QLabel* RigPane() const { return part<QLabel>("RigPane"); }

    // findChild searches the whole tree below the window, so a menu is found even when its parent
    // is a menu bar or another menu.
    QMenu* MainMenuFile() const { return part<QMenu>("MainMenuFile"); }
    QMenu* MainMenuConfiguration() const { return part<QMenu>("MainMenuConfiguration"); }
    QMenu* MainMenuAction() const { return part<QMenu>("MainMenuAction"); }
    QMenu* MainMenuMailbox() const { return part<QMenu>("MainMenuMailbox"); }
    QMenu* MainMenuHelp() const { return part<QMenu>("MainMenuHelp"); }

    // An action is found through its QObject parent, not through the menu that shows it, so moving
    // it to another position does not matter here. UnproItems differs: it counts positions in
    // MenuUnpro, where n = 1 reads index 0, so an entry or separator inserted there shifts the
    // later numbers.
    QAction* MenuOpenLogFile() const { return part<QAction>("MenuOpenLogFile"); }
    QAction* MenuCloseLogFile() const { return part<QAction>("MenuCloseLogFile"); }
    QAction* MenuShowLogbook() const { return part<QAction>("MenuShowLogbook"); }
    QAction* MenuEditLogbook() const { return part<QAction>("MenuEditLogbook"); }
    QAction* MenuExportLogbookAdif() const { return part<QAction>("MenuExportLogbookAdif"); }
    QAction* MenuImportAdif() const { return part<QAction>("MenuImportAdif"); }
    QAction* Sub_MenuHintsOn() const { return part<QAction>("Sub_MenuHintsOn"); }
    QAction* Sub_MenuHintsOff() const { return part<QAction>("Sub_MenuHintsOff"); }
    QAction* MenuChangeOver() const { return part<QAction>("MenuChangeOver"); }
    QAction* MenuReinitialisePtc() const { return part<QAction>("MenuReinitialisePtc"); }

    // The timer object itself. ErrorTimer() above does not need it to fire, since it calls the
    // tick's method directly.
    QTimer* Error() const { return part<QTimer>("Error"); }
    PtcLink* Link() const { return part<PtcLink>("Link"); }
    // 1..10: "100 Bd FSK" .. "800 Bd DPSK (L)", in the order of the "Unpro Transmit" menu.
    QAction* UnproItems(int n) const { return part<QMenu>("MenuUnpro")->actions().value(n - 1); }

    // The dialogs are looked up by type without a name and bypass part(), so a dialog that does
    // not exist yields nullptr instead of ending the run. The caller has to check, as with
    // UnproItems, where value() gives nullptr for a number outside the menu.
    TConnectForm* ConnectForm() const { return findChild<TConnectForm*>(); }
    TListConnectForm* ListConnectForm() const { return findChild<TListConnectForm*>(); }
    TComBaudConfig* ComBaudConfig() const { return findChild<TComBaudConfig*>(); }

private:
    // A part that is missing is a fault of the window, not of the test that looks for it.
    template <typename T> T* part(const char* objectName) const
    {
        // Name and type must both match, and a subclass of T counts as a match. If "Pactor3Button"
        // were a plain QLabel, asking for a TVkSpeedButton would give nullptr, and the message
        // would say the window has no such part although an object of that name exists.
        T* found = findChild<T*>(QString::fromLatin1(objectName));
        if (!found)
            qFatal("the main window has no %s", objectName);
        // Not null here, because qFatal does not return. That is why callers use the result
        // without a check.
        return found;
    }
};

} // namespace TestSupport

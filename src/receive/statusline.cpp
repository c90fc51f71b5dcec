// The status bar and the controls that follow the link.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "receive/statustables.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

// Puts the decoded state of the link on the form's panes and switches the buttons and menus to
// match. Effects that belong to one status byte, such as a pressed button or pane 4's colours, are
// applied first; StatusLine then derives the rest from the terminal state and the settings.
// MakeModeStatus takes the same path with mode effects alone, while MakeTrafficStatus sets colours
// only. Both hand their text back to the caller, and StatusLine shows it only once it stands in
// the terminal state.
void THoofdForm::StatusByteReceived(const StatusByteEffects& effects)
{
    const ModeStatusEffects& mode = effects.mode;
    switch (mode.pressButton) {
    case PactorButton::Standby: PactorStandby->setChecked(true); break;
    case PactorButton::Listen: PactorListen->setChecked(true); break;
    case PactorButton::Unpro: PactorUnpro->setChecked(true); break;
    case PactorButton::None: break;
    }
    // StatusLine leaves pane 2 alone while ModeStatus is CALLING, so this text outlasts the call
    // at the end.
    if (mode.showCallingText)
        SetLabelText(Pane2, QString::fromLatin1(settings().Callingtext));

    const TrafficStatusEffects& traffic = effects.traffic;
    // Both colours are set together, so a missing one is taken from what the pane holds: a silver
    // fill alone keeps the present text colour.
    if (traffic.fill || traffic.textColour)
        SetPaneColours(Pane4, traffic.fill.value_or(m_status->fill(StatusModel::Pane4)),
                       traffic.textColour.value_or(m_status->textColour(StatusModel::Pane4)));
    StatusLine();
}

QByteArray THoofdForm::MakeModeStatus(const QByteArray& modeBits)
{
    TerminalState& t = terminalState();
    const ModeStatusEffects effects = ::MakeModeStatus(modeBits, t.ModeStatus);
    // Tests for presence, not truth: a held false still clears Connected. This and the call come
    // before StatusByteReceived because StatusLine reads them.
    if (effects.connected)
        t.Connected = *effects.connected;
    if (effects.clearHisCall)
        t.HisCall.clear();
    // The empty traffic effects leave pane 4's colours as they are.
    StatusByteReceived({effects, {}});
    return effects.text;
}

QByteArray THoofdForm::MakeTrafficStatus(const QByteArray& trafficBits)
{
    const TrafficStatusEffects effects = ::MakeTrafficStatus(trafficBits);
    if (effects.fill || effects.textColour)
        SetPaneColours(Pane4, effects.fill.value_or(m_status->fill(StatusModel::Pane4)),
                       effects.textColour.value_or(m_status->textColour(StatusModel::Pane4)));
    return effects.text;
}

void THoofdForm::StatusLine()
{
    const Settings& s = settings();
    const TerminalState& t = terminalState();
    const bool calling = t.ModeStatus == "CALLING";

    if (!calling) {
        SetLabelText(Pane2, QString::fromLatin1(t.ModeText));
        if (t.Connected)
            SetPaneColours(Pane2, Colours::Red, Colours::White);
        else
            SetPaneColours(Pane2, Colours::Silver, Colours::Black);
    }

    // While the port is lost pane 1 says so and nothing else.
    if (!m_portLost)
        SetLabelText(Pane1, QString::fromLatin1(t.ModeName) +
                                (t.PactorLevel3 ? QStringLiteral("(Level 3)") : QStringLiteral("(Level 2)")));

    // A call under way counts as linked before Connected is true, so the disconnect buttons work
    // and the configuration and mailbox menus are closed during it.
    const bool linked = t.Connected || calling;
    if (linked) {
        SetLabelText(Pane3, QString::fromLatin1(t.HisCall));
    } else {
        SetPaneColours(Pane2, m_status->fill(StatusModel::Pane2), Colours::Black);
        SetLabelText(Pane3, QString());
        PactorListen->setEnabled(true);
    }
    PactorDisconnect->setEnabled(linked);
    PactorHardDisconnect->setEnabled(linked);
    Pactor3Button->setEnabled(!linked);
    for (TVkSpeedButton* b : {PactorUnpro, PactorCQ, PactorConnect, PactorListConnect})
        b->setEnabled(!linked);
    SpeedCho->setEnabled(linked);
    SpeedHiscall->setEnabled(linked);
    MainMenuConfiguration->setEnabled(!linked);
    MainMenuConfiguration->menuAction()->setEnabled(!linked);
    MainMenuMailbox->setEnabled(!linked);
    MainMenuMailbox->menuAction()->setEnabled(!linked);
    for (QAction* a : {MenuToggleListen, MenuUnpro->menuAction(), MenuCallAstation, MenuCallAListStation, MenuCallCQ})
        a->setEnabled(!linked);

    SetLabelText(Pane4, QString::fromLatin1(t.TrafficText));

    // Sending comes first: with DirectionBit set the pane is red even in LISTEN or while
    // connected.
    if (t.DirectionBit) {
        SetLabelText(Pane5, QString::fromLatin1(s.TransmitText));
        SetPaneColours(Pane5, Colours::Red, Colours::White);
    } else if (t.ModeStatus == "LISTEN" || t.Connected) {
        SetLabelText(Pane5, Receivebar->text());
        SetPaneColours(Pane5, Colours::Lime, Colours::Black);
    } else {
        SetLabelText(Pane5, QString());
    }

    if (t.RecvLogOpen)
        SetPaneColours(logLed, Colours::Red, Colours::White);
    else
        SetPaneColours(logLed, Colours::Lime, Colours::Black);
}

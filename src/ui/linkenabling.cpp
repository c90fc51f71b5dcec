// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linkenabling.h"

#include "ui/generalbuttons.h"
#include "ui/mainmenus.h"
#include "ui/modebuttons.h"
#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QList>
#include <QFrame>
#include <QMenu>

// Turns the link state, the PTC's model and host mode into enabled or disabled buttons and menu
// entries. The last link state and model are remembered, so that both can be applied again when
// host mode ends. Host mode has the last word: while it runs, EnableForLink() and
// EnableSpeedsForModel() first set their own rules and then call ApplyHostMode(), which disables
// its commands over them.
LinkEnabling::LinkEnabling(const ModeButtons& modeButtons, const GeneralButtons& generalButtons,
                           const MainMenus& menus, QObject* parent)
    : QObject(parent), m_modeButtons(modeButtons), m_generalButtons(generalButtons), m_menus(menus)
{
    setObjectName(QStringLiteral("LinkEnabling"));
}

void LinkEnabling::EnableForLink(bool linked)
{
    m_linked = linked;
    // With a link the button is not touched and keeps the state it had.
    if (!linked)
        m_modeButtons.pactorListen->setEnabled(true);
    m_modeButtons.pactorDisconnect->setEnabled(linked);
    m_modeButtons.pactorHardDisconnect->setEnabled(linked);
    m_modeButtons.pactor3Button->setEnabled(!linked);
    for (TVkSpeedButton* b : {m_modeButtons.pactorUnpro, m_modeButtons.pactorCQ, m_modeButtons.pactorConnect,
                              m_modeButtons.pactorListConnect})
        b->setEnabled(!linked);
    m_generalButtons.speedCho->setEnabled(linked);
    m_generalButtons.speedHiscall->setEnabled(linked);
    m_menus.mainMenuConfiguration->setEnabled(!linked);
    m_menus.mainMenuConfiguration->menuAction()->setEnabled(!linked);
    m_menus.mainMenuMailbox->setEnabled(!linked);
    m_menus.mainMenuMailbox->menuAction()->setEnabled(!linked);
    for (QAction* a : {m_menus.menuToggleListen, m_menus.menuUnpro->menuAction(), m_menus.menuCallAstation,
                       m_menus.menuCallAListStation, m_menus.menuCallCQ})
        a->setEnabled(!linked);
    m_menus.menuBreakIn->setEnabled(linked && m_hostMode);
    // The lines above may just have enabled commands that host mode rules out, such as pactorCQ
    // when linked is false, so they are disabled again.
    if (m_hostMode)
        ApplyHostMode();
}

void LinkEnabling::EnableSpeedsForModel(quint8 ptcType)
{
    m_ptcType = ptcType;
    for (int n = 2; n <= 10; ++n)
        m_menus.unproItems[n]->setEnabled(ptcType >= 3);
    if (m_hostMode)
        ApplyHostMode();
}

void LinkEnabling::EnableUnproMenu()
{
    // Enabling the entry now would undo what ApplyHostMode() did to it.
    if (m_hostMode)
        return;
    m_menus.menuUnpro->menuAction()->setEnabled(true);
}

// Has to come after EnableForLink(false), which enables the Mailbox menu's action again.
void LinkEnabling::DisableWithoutPtc()
{
    m_menus.mainMenuAction->menuAction()->setEnabled(false);
    m_menus.mainMenuMailbox->menuAction()->setEnabled(false);
}

void LinkEnabling::HideForBiosMode()
{
    m_modeButtons.pactorToolBar->hide();
    m_generalButtons.knoppenBalk->hide();
    m_menus.mainMenuConfiguration->menuAction()->setVisible(false);
    m_menus.mainMenuAction->menuAction()->setVisible(false);
    m_menus.mainMenuMailbox->menuAction()->setVisible(false);
}

void LinkEnabling::SetHostMode(bool running)
{
    // A repeated call must change nothing: a second false would otherwise enable the controls
    // below once more.
    if (running == m_hostMode)
        return;
    m_hostMode = running;
    m_menus.menuPacketConnect->setEnabled(running);
    if (running) {
        ApplyHostMode();
        return;
    }
    for (auto it = m_ownToolTips.cbegin(); it != m_ownToolTips.cend(); ++it)
        it.key()->setProperty("toolTip", it.value());
    // Emptied so that the next run of host mode records the tooltips afresh; SetAvailable() keeps
    // an entry that is already there.
    m_ownToolTips.clear();
    // Back to what the link and the model allow.
    for (QObject* control : {static_cast<QObject*>(m_modeButtons.pactorStandby),
                             static_cast<QObject*>(m_modeButtons.pactorDuplex),
                             static_cast<QObject*>(m_modeButtons.pactor3Button),
                             static_cast<QObject*>(m_menus.menuStandby),
                             static_cast<QObject*>(m_menus.menuToggleMaildrop),
                             static_cast<QObject*>(m_menus.menuMaildropCheck)})
        SetAvailable(control, true);
    m_menus.menuUnpro->menuAction()->setEnabled(true);
    // Must follow the enabling above, since the link's rule goes over it: with m_linked true this
    // disables pactor3Button and the unproto menu again. As m_hostMode is already false, neither
    // call comes back to ApplyHostMode().
    EnableForLink(m_linked);
    EnableSpeedsForModel(m_ptcType);
}

void LinkEnabling::SetAvailable(QObject* control, bool available)
{
    // Menu entries and buttons alike: both have these two properties.
    control->setProperty("enabled", available);
    if (available)
        return;
    // ApplyHostMode() runs again at each link change, and by then the tooltip is already the host
    // mode text. Only the first one seen is kept, or the control's own would be lost.
    if (!m_ownToolTips.contains(control))
        m_ownToolTips.insert(control, control->property("toolTip").toString());
    control->setProperty("toolTip", notInHostModeText());
}

void LinkEnabling::ApplyHostMode()
{
    QList<QObject*> controls{m_modeButtons.pactorStandby, m_modeButtons.pactorUnpro,  m_modeButtons.pactorCQ,
                             m_modeButtons.pactorDuplex,  m_modeButtons.pactor3Button, m_menus.menuStandby,
                             m_menus.menuUnpro->menuAction(), m_menus.menuCallCQ,   m_menus.menuToggleMaildrop,
                             m_menus.menuMaildropCheck};
    for (int n = 1; n <= 10; ++n)
        controls.append(m_menus.unproItems[n]);
    for (QObject* control : controls)
        SetAvailable(control, false);
    // A menu shows its entries' tooltips only when asked to.
    m_menus.mainMenuAction->setToolTipsVisible(true);
    m_menus.mainMenuMailbox->setToolTipsVisible(true);
    // SetHostMode(true) gets here without EnableForLink(), so break-in takes its state from the
    // remembered link.
    m_menus.menuBreakIn->setEnabled(m_linked);
}

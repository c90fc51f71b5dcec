// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linkenabling.h"

#include "ui/generalbuttons.h"
#include "ui/mainmenus.h"
#include "ui/modebuttons.h"
#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

LinkEnabling::LinkEnabling(const ModeButtons& modeButtons, const GeneralButtons& generalButtons,
                           const MainMenus& menus, QObject* parent)
    : QObject(parent), m_modeButtons(modeButtons), m_generalButtons(generalButtons), m_menus(menus)
{
    setObjectName(QStringLiteral("LinkEnabling"));
}

void LinkEnabling::EnableForLink(bool linked)
{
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
}

void LinkEnabling::EnableSpeedsForModel(quint8 ptcType)
{
    for (int n = 2; n <= 10; ++n)
        m_menus.unproItems[n]->setEnabled(ptcType >= 3);
}

void LinkEnabling::EnableUnproMenu()
{
    m_menus.menuUnpro->menuAction()->setEnabled(true);
}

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/menuhousekeeping.h"

#include "link/linkcontrol.h"
#include "link/receivepause.h"
#include "receive/housekeeping.h"
#include "receive/terminalcontext.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QMenu>
#include <QPalette>
#include <QTextCursor>

// Prepares the panes when a menu opens and holds the receive side while one is on screen.
// MainmenuFileClick runs MenuOpenStep and takes the Menu pause, which MainMenuClosed releases.
// MenuOpenStep takes no pause itself, so it needs no matching close.
MenuHousekeeping::MenuHousekeeping(const TerminalContext& context, const Controls& controls,
                                   const QList<QMenu*>& menusWithOpenStep)
    : m_linkControl(context.link), m_housekeeping(context.housekeeping),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_controls(controls),
      m_menusWithOpenStep(menusWithOpenStep)
{
}

void MenuHousekeeping::MainmenuFileClick()
{
    MenuOpenStep();
    // Reading pauses only while a menu is really on screen; its closing lets it go on.
    m_pause.hold(ReceivePause::Reason::Menu);
}

void MenuHousekeeping::MainMenuClosed(QMenu* closing)
{
    // The closing menu is skipped because it may still count as visible. Any other listed menu on
    // screen keeps the pause.
    for (const QMenu* menu : m_menusWithOpenStep)
        if (menu != closing && menu->isVisible())
            return;
    m_pause.release(ReceivePause::Reason::Menu);
    // Scheduled after the release, so that the poll does not find this pause still held.
    m_linkControl.ScheduleReceivePoll();
}

void MenuHousekeeping::MenuOpenStep()
{
    QPalette palette = m_controls.keyCatcher.palette();
    // Only the Base colour is taken over; the catcher's other colours stay.
    palette.setColor(QPalette::Base, m_controls.receivePane.palette().color(QPalette::Base));
    m_controls.keyCatcher.setPalette(palette);
    m_controls.keyCatcher.setPlainText(m_controls.receivePane.toPlainText());
    m_controls.keyCatcher.setFont(m_controls.receivePane.font());
    QTextCursor caret = m_controls.keyCatcher.textCursor();
    caret.setPosition(0);
    m_controls.keyCatcher.setTextCursor(caret);
    m_controls.keyCatcher.setTextMargins(6, 6);

    m_housekeeping.ScrollNaarEnd();
    m_controls.transmitPane.setFocus();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QMenu;
class TKeyCatcher;
class QWidget;
class Housekeeping;
class LinkControl;
struct TerminalContext;
class LinkStatus;
class ReceivePause;
class TVkRichEdit;

// The step that runs whenever a main menu opens (and before the action of every menu shortcut),
// and the MenuOpen pause that lasts while a menu is on screen.
class MenuHousekeeping final
{
public:
    struct Controls
    {
        TVkRichEdit& receivePane;
        TKeyCatcher& keyCatcher;
        QWidget& transmitPane;
    };
    // menusWithOpenStep: the menus whose opening runs the step and pauses the receive side.
    MenuHousekeeping(const TerminalContext& context, const Controls& controls, const QList<QMenu*>& menusWithOpenStep);

    // A menu pops up: the menu-open step, and MenuOpen until it closes.
    void MainmenuFileClick();
    // The menu-open step without MenuOpen, for shortcuts: no menu is on screen that would close.
    void MenuOpenStep();
    // A menu closes: MenuOpen is cleared unless another of the main menus is still on screen.
    void MainMenuClosed(QMenu* closing);

private:
    LinkControl& m_linkControl;
    Housekeeping& m_housekeeping;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    Controls m_controls;
    QList<QMenu*> m_menusWithOpenStep;
};

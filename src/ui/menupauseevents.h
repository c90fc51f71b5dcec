// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QMainWindow;
class QMenuBar;
class QWidget;
class ReceivePause;

// The menu pause's events outside the panes. A shortcut of a menu entry runs the menu-open step
// before the entry's action, as opening the menu would have; the pointer moving over the tabs,
// the tool bar or the receive bar ends the pause a menu began.
class MenuPauseEvents final : public QObject
{
    Q_OBJECT

public:
    // Watches the window's actions that have a shortcut now, its menu bar, and the bars.
    MenuPauseEvents(QMainWindow& window, ReceivePause& pause, const QList<QWidget*>& bars);

signals:
    void menuOpenStepDue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& m_window;
    // Kept: the window's layout, which knows its menu bar, goes before the window's last events.
    QMenuBar* m_menuBar;
    ReceivePause& m_pause;
    QList<QWidget*> m_bars;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's part of the start: its place, its first layout and the panes the start fills in.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/version.h"
#include "lifecycle/lifecycle.h"
#include "transmit/transmitpath.h"
#include "ui/housekeepingtick.h"
#include "ui/portpane.h"
#include "ui/windowlayout.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QLabel>
#include <QPalette>

// Hangs the window's share of the start on the signals of Lifecycle. settingsLoaded colours the
// notes pane, places the window and sets two menu checks; portChosen goes straight to the port
// pane; linkStarted fills in the version, title and button sizes and starts the tick;
// placementToSave lets the layout remember the window's place. The lambdas read m_settings when
// their signal comes, not when they are connected here.
void THoofdForm::ConnectLifecycle()
{
    Lifecycle& lifecycle = *m_lifecycle;
    connect(&lifecycle, &Lifecycle::settingsLoaded, this, [this] {
        const Settings& s = m_settings;
        QPalette tempPalette = m_tempMemo->palette();
        tempPalette.setColor(QPalette::Base, m_receivebar->palette().color(QPalette::Window));
        m_tempMemo->setPalette(tempPalette);

        m_layout->PlaceWindowAtStart();

        // setChecked() does not emit triggered, the signal ConnectSubsystems() connects, so
        // restoring these checks does not run the ModeCommands operations.
        m_menus.subMenuMessagesOnScreenOn->setChecked(s.MessagesOnScreen);
        m_menus.subMenuMessagesOnScreenOff->setChecked(!s.MessagesOnScreen);
    });
    connect(&lifecycle, &Lifecycle::portChosen, m_portPane, &PortPane::ShowPortPane);
    connect(&lifecycle, &Lifecycle::linkStarted, this, [this] {
        const Settings& s = m_settings;
        m_layout->ResetSplit();

        m_versie->setText(QStringLiteral("Version ") + QString::fromLatin1(VersionText));
        // ProgramDir is held in the system's 8-bit encoding, so a path with accented letters needs
        // fromLocal8Bit(), not fromLatin1().
        setWindowTitle(QString::fromLocal8Bit(s.ProgramDir) + QStringLiteral("  Varnek (vk). Version ") +
                       QString::fromLatin1(VersionText));

        m_layout->MaakKnopBreedte();
        m_layout->MaakTabBalkHoogte();

        if (s.MaildropOn)
            m_transmit->ShowTransmitBarNotice(QString::fromLatin1(s.Maildroptext));

        m_tick->start();
    });
    connect(&lifecycle, &Lifecycle::placementToSave, m_layout, &WindowLayout::RememberWindowPlacement);
}

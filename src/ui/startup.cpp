// SPDX-License-Identifier: GPL-3.0-or-later
// The window's part of the start: its place, its first layout and the panes the start fills in.
#include "ui/hoofdform.h"

#include "ui/aboutbox.h"
#include "app/settings.h"
#include "app/version.h"
#include "lifecycle/lifecycle.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "receive/housekeeping.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitpath.h"
#include "platform/commportdriver.h"
#include "platform/portnames.h"
#include "platform/serialportlist.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "ui/windowlayout.h"

#include <QFile>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

void THoofdForm::ConnectLifecycle()
{
    Lifecycle& lifecycle = *m_lifecycle;
    connect(&lifecycle, &Lifecycle::settingsLoaded, this, [this] {
        const Settings& s = m_settings;
        QPalette tempPalette = m_tempMemo->palette();
        tempPalette.setColor(QPalette::Base, m_receivebar->palette().color(QPalette::Window));
        m_tempMemo->setPalette(tempPalette);

        m_layout->PlaceWindowAtStart();
        if (s.MaxScreen)
            setWindowState(windowState() | Qt::WindowMaximized);
        else
            setWindowState(windowState() & ~Qt::WindowMaximized);

        m_menus.subMenuMessagesOnScreenOn->setChecked(s.MessagesOnScreen);
        m_menus.subMenuMessagesOnScreenOff->setChecked(!s.MessagesOnScreen);
    });
    connect(&lifecycle, &Lifecycle::portChosen, this, &THoofdForm::ShowPortPane);
    connect(&lifecycle, &Lifecycle::linkStarted, this, [this] {
        const Settings& s = m_settings;
        m_layout->ResetSplit();

        m_versie->setText(QStringLiteral("Version ") + QString::fromLatin1(VersionText));
        setWindowTitle(QString::fromLocal8Bit(s.ProgramDir) + QStringLiteral("  Varnek (vk). Version ") +
                       QString::fromLatin1(VersionText));

        m_layout->MaakKnopBreedte();
        m_layout->MaakTabBalkHoogte();

        if (s.MaildropOn)
            m_transmit->ShowTransmitBarNotice(QString::fromLatin1(s.Maildroptext));

        m_error->start();
    });
    connect(&lifecycle, &Lifecycle::placementToSave, m_layout, &WindowLayout::RememberWindowPlacement);
}

void THoofdForm::ShowPortPane()
{
    // Which device a COM name stands for is what the operator needs to see; a path shows as its
    // short name, as a by-id path would not fit.
    const QString name = QString::fromLatin1(m_linkControl->portName());
    const QString device = ShortDeviceName(m_link->driver().devicePath());
    QString port = name;
    if (portNumberFromName(name) > 0) {
        if (device != name)
            port = name + QLatin1Char(' ') + device;
    } else if (!device.isEmpty()) {
        port = device;
    }
    const QString tail = QStringLiteral(": ") + QString::number(m_linkControl->baudValue());
    m_statusPanes.showPort(port, tail);
}

void THoofdForm::ResumeReceiving(bool firstLayout)
{
    Settings& s = m_settings;
    // The port pane fits its text to its width.
    ShowPortPane();

    const quint8 ptcType = m_linkStatus.ptcType();
    switch (ptcType) {
    case 1: m_linkStatus.setModelName("Z80 PTC"); break;
    case 2: m_linkStatus.setModelName("PTC PLUS"); break;
    case 3: m_linkStatus.setModelName("PTC IIe"); break;
    case 4: m_linkStatus.setModelName("PTC II"); break;
    case 5: m_linkStatus.setModelName("PTC II Pro"); break;
    default: break;
    }
    if (ptcType >= 1 && ptcType <= 5)
        for (int n = 2; n <= 10; ++n)
            m_menus.unproItems[n]->setEnabled(ptcType >= 3);

    m_linkControl->StartTimers();

    if (firstLayout && !m_linkControl->portError() && !s.MessagesOnScreen) {
        // PTC messages are shown for this one read, so the answers of the start-up are seen.
        s.MessagesOnScreen = true;
        m_linkStatus.setMessagesAutoOn(true);
        m_linkControl->LeesV24Poort();
        s.MessagesOnScreen = false;
    }
    if (firstLayout)
        m_menus.menuUnpro->menuAction()->setEnabled(true);

    m_ptcTekst->setText(QString::fromLatin1(m_linkStatus.modelName()));
    m_ptcTekst->adjustSize();
    m_housekeeping->NoteScrollPosition();
    m_housekeeping->ScrollNaarEnd();

    if (!m_linkControl->ptcReady()) {
        m_menus.mainMenuAction->menuAction()->setEnabled(false);
        m_menus.mainMenuMailbox->menuAction()->setEnabled(false);
        m_receiveWindow->setPlainText(QStringLiteral(
            "Varnek.ini not found on disk !\r\n\nGoto the CONFIGURATION menu and:\r\n\nInstall the right "
            "Comport and Baudrate.\r\n\nStop Varnek, Switch PTC Off and On and Start again\r\n\nOnce the "
            "PTC has started Install the other parameters."));
    }
    m_decoder->resetLineCount();
    m_link->ResetTxLineCount();
}

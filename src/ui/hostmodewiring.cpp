// SPDX-License-Identifier: GPL-3.0-or-later
// The host mode's own parts of the window: the packet and monitor tabs laid over the main panes, the
// status pane behind the others, and "Packet Connect...". They are there while host mode runs.
#include "ui/hoofdform.h"

#include "link/hostmode/hostmodelink.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "app/settings.h"
#include "ui/hostmodepanes.h"
#include "ui/windowlayout.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>

void THoofdForm::WireHostMode()
{
    // Covers the receive pane, the transmit bar and the transmit pane while a tab of another channel
    // is current; hidden otherwise, so that it never takes a click meant for the PACTOR panes.
    m_hostArea = new QWidget(centralWidget());
    m_hostArea->setObjectName(QStringLiteral("HostModeArea"));
    m_hostArea->hide();
    m_hostPanes = new HostModePanes(m_link->hostMode(), *m_pageControl, *m_hostArea, m_settings.PacketPort, this, this);

    QLabel* pane = m_hostPanes->statusPane();
    pane->setParent(m_statusPanes.statusbalk);
    // Dressed as the bar's other panes; its name and tooltip are its own.
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->hide();
    m_statusPanes.hostPane = pane;

    auto placeArea = [this] {
        const QRect area = m_receiveWindow->geometry().united(m_transmitWindow->geometry());
        m_hostArea->setGeometry(area);
        const bool shown = m_hostPanes->isActive() && m_pageControl->currentIndex() > 0;
        m_hostArea->setVisible(shown);
        if (shown)
            m_hostArea->raise();
    };
    connect(m_layout, &WindowLayout::laidOut, this, placeArea);
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this, placeArea](int index) {
        placeArea();
        // Back on the PACTOR tab the keys go to its transmit pane again.
        if (index == 0 && m_hostPanes->isActive())
            m_transmitWindow->setFocus();
    });
    connect(m_linkControl, &LinkControl::hostModeChanged, this, [this, placeArea](bool running) {
        m_hostPanes->setPacketPort(m_settings.PacketPort);
        m_hostPanes->setActive(running);
        m_hostPanes->setHeld(running && m_receivePause.isPaused());
        m_statusPanes.hostPane->setVisible(running);
        m_layout->PlaceStatusPanes();
        placeArea();
    });
    connect(&m_receivePause, &ReceivePause::pausedChanged, m_hostPanes, [this](bool paused) {
        if (m_hostPanes->isActive())
            m_hostPanes->setHeld(paused);
    });
    connect(m_menus.menuPacketConnect, &QAction::triggered, this, [this] {
        // Nothing is decoded while the operator is asked, as with the other connect dialogs.
        m_receivePause.hold(ReceivePause::Reason::Timers);
        m_hostPanes->packetConnectClicked();
        m_receivePause.release(ReceivePause::Reason::Timers);
    });
}

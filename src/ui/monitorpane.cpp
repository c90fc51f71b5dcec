// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/monitorpane.h"

#include "app/colours.h"
#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostmodelink.h"
#include "ui/sessionview.h"
#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QTabWidget>
#include <QVBoxLayout>

// Takes the packet traffic that HostModeLink reports and shows it in a pane that comes to the
// front while the Monitor tab is current. Page and view are created once; setShown only puts the
// page into the tab control or takes it out, and its presence there is itself the shown state.
// Bytes that arrive while the tab is out are dropped.
MonitorPane::MonitorPane(HostModeLink& link, QTabWidget& pageControl, QWidget& area, QObject* parent)
    : QObject(parent), m_pageControl(pageControl)
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("MonitorTab"));
    // The page is a tool bar high, as the PACTOR tab's.
    auto* bar = new TVkToolbar(m_page);
    auto* layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    TVkSpeedButton* clear =
        makeToolButton(bar, "MonitorClear", QStringLiteral("Clear"), QStringLiteral("Empty the monitor pane"));
    m_view = new SessionView(area, SessionView::Input::None);
    m_view->setObjectName(QStringLiteral("MonitorView"));
    connect(clear, &TVkSpeedButton::clicked, m_view->pane(), &QPlainTextEdit::clear);
    connect(&link, &HostModeLink::monitorReceived, this, &MonitorPane::received);
    connect(&pageControl, &QTabWidget::currentChanged, this, &MonitorPane::currentChanged);
}

// The PTC's own text is blue in the receive pane, what other stations send green.
QColor MonitorPane::headerColour()
{
    return Colours::Blue;
}

QColor MonitorPane::infoColour()
{
    return Colours::Green;
}

MonitorPane::~MonitorPane()
{
    // The page has no parent until its tab is first added. Both members are QPointers, so one that
    // Qt has already destroyed reads as null and its delete does nothing.
    delete m_page;
    delete m_view;
}

void MonitorPane::setShown(bool shown)
{
    if (shown == isShown())
        return;
    if (shown) {
        m_pageControl.addTab(m_page, QStringLiteral("Monitor"));
        return;
    }
    // removeTab does not delete the page, so a later setShown(true) can add the same one again.
    m_pageControl.removeTab(m_pageControl.indexOf(m_page));
    m_view->setOnTop(false);
    m_view->pane()->clear();
}

bool MonitorPane::isShown() const
{
    return m_pageControl.indexOf(m_page) >= 0;
}

void MonitorPane::received(quint8 code, const QByteArray& bytes)
{
    if (!isShown() || !m_view)
        return;
    SessionPane* pane = m_view->pane();
    // Any code other than MonitorInfo counts as a header.
    if (code == HostCode::MonitorInfo) {
        pane->appendBytes(bytes, infoColour());
        return;
    }
    pane->appendLine(bytes, headerColour());
}

void MonitorPane::currentChanged(int index)
{
    if (!m_view)
        return;
    // index is -1 when no tab is left; widget(-1) is then null.
    m_view->setOnTop(isShown() && m_pageControl.widget(index) == m_page);
}

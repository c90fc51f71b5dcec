// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/packettabs.h"

#include "app/colours.h"
#include "ui/sessionview.h"
#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Keeps one tab and one session view for each packet channel, paired in m_tabs under the channel
// number, and drives both from the signals of PacketChannels. opened() makes the pair,
// stateChanged() sets title and buttons, data() and message() write into the pane, and
// currentChanged() shows the view whose page is current. Closing goes in a circle: closeTab() and
// closeAll() only release channels, and a tab is taken down once the Free state comes back through
// stateChanged() to remove().
PacketTabs::PacketTabs(PacketChannels& channels, QTabWidget& pageControl, QWidget& area, QObject* parent)
    : QObject(parent), m_channels(channels), m_pageControl(pageControl), m_area(area)
{
    connect(&channels, &PacketChannels::channelOpened, this, &PacketTabs::opened);
    connect(&channels, &PacketChannels::stateChanged, this, &PacketTabs::stateChanged);
    connect(&channels, &PacketChannels::data, this, &PacketTabs::data);
    connect(&channels, &PacketChannels::message, this, &PacketTabs::message);
    connect(&pageControl, &QTabWidget::currentChanged, this, &PacketTabs::currentChanged);
}

PacketTabs::~PacketTabs()
{
    // The page control may have gone first, with the pages; a page that goes now changes the
    // current tab, which is no news for the tabs going with it.
    const QMap<int, Tab> tabs = std::exchange(m_tabs, {});
    for (const Tab& tab : tabs) {
        // A page or view that its parent has already deleted reads as null through its QPointer,
        // and deleting null does nothing.
        delete tab.page;
        delete tab.view;
    }
}

// An empty call falls back to the channel number: channel 3 without a call, while connecting,
// gives "Channel 3 connecting".
QString PacketTabs::title(const QByteArray& call, int channel, PacketChannels::State state)
{
    const QString who = call.isEmpty() ? QStringLiteral("Channel %1").arg(channel) : QString::fromLatin1(call);
    switch (state) {
    case PacketChannels::State::Connecting:
        return who + QStringLiteral(" connecting");
    case PacketChannels::State::Connected:
        return who + QStringLiteral(" connected");
    case PacketChannels::State::Disconnected:
    case PacketChannels::State::Free:
        break;
    }
    return who + QStringLiteral(" disconnected");
}

void PacketTabs::closeAll()
{
    m_channels.releaseAll();
}

void PacketTabs::closeTab(int channel)
{
    // The channel set free takes its tab away.
    m_channels.release(channel);
}

QWidget* PacketTabs::page(int channel) const
{
    // value() hands out a default Tab for an unknown channel, so the caller gets null and the map
    // gains no entry.
    return m_tabs.value(channel).page;
}

SessionView* PacketTabs::view(int channel) const
{
    return m_tabs.value(channel).view;
}

void PacketTabs::opened(int channel, const QByteArray& call, bool incoming)
{
    Q_UNUSED(incoming);
    if (m_tabs.contains(channel)) {
        // A new contact on the channel of one that ended: the same tab and pane go on.
        m_tabs[channel].view->pane()->breakLine();
        return;
    }
    Tab tab;
    tab.page = new QWidget;
    tab.page->setObjectName(QStringLiteral("PacketTab%1").arg(channel));
    auto* bar = new TVkToolbar(tab.page);
    auto* layout = new QVBoxLayout(tab.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    tab.disconnect = makeToolButton(bar, "PacketDisconnect", QStringLiteral("Disconnect"),
                                    QStringLiteral("End this packet contact"));
    tab.close = makeToolButton(bar, "PacketClose", QStringLiteral("Close"),
                               QStringLiteral("Close the tab of this ended contact"));
    tab.close->setEnabled(false);
    // The buttons hold the channel number, not the contact, so they still work when a new contact
    // takes over this tab.
    connect(tab.disconnect, &TVkSpeedButton::clicked, this, [this, channel] { m_channels.disconnectStation(channel); });
    connect(tab.close, &TVkSpeedButton::clicked, this, [this, channel] { closeTab(channel); });

    tab.view = new SessionView(m_area, SessionView::Input::Line);
    tab.view->setObjectName(QStringLiteral("PacketView%1").arg(channel));
    connect(tab.view, &SessionView::lineTyped, this,
            [this, channel](const QByteArray& bytes) { lineTyped(channel, bytes); });
    // Entered before addTab(): the first page added to an empty QTabWidget becomes current and
    // emits currentChanged at once, and currentChanged() can only show a view it finds in m_tabs.
    m_tabs.insert(channel, tab);
    m_pageControl.addTab(tab.page, title(call, channel, m_channels.state(channel)));
}

void PacketTabs::stateChanged(int channel, PacketChannels::State state)
{
    if (!m_tabs.contains(channel))
        return;
    if (state == PacketChannels::State::Free) {
        remove(channel);
        return;
    }
    // operator[] would insert an empty Tab for an unknown channel, so the contains() check has to
    // come first.
    const Tab& tab = m_tabs[channel];
    const int index = m_pageControl.indexOf(tab.page);
    m_pageControl.setTabText(index, title(m_channels.call(channel), channel, state));
    const bool ended = state == PacketChannels::State::Disconnected;
    // Exactly one of the two buttons is enabled: Disconnect while connecting or connected, Close
    // once the contact has ended.
    tab.disconnect->setEnabled(!ended);
    tab.close->setEnabled(ended);
    // Typed lines go out only over a link; the PTC would refuse them meanwhile.
    if (QLineEdit* line = tab.view->line()) {
        line->setEnabled(state == PacketChannels::State::Connected);
        // Focus moves only if this view is the one on show, so a link that comes up behind another
        // tab does not pull the keyboard away.
        if (line->isEnabled() && !tab.view->isHidden())
            line->setFocus();
    }
}

void PacketTabs::data(int channel, const QByteArray& bytes)
{
    if (!m_tabs.contains(channel))
        return;
    m_tabs[channel].view->pane()->appendBytes(bytes, Colours::Green);
    markNews(channel);
}

void PacketTabs::message(int channel, const QByteArray& text)
{
    if (!m_tabs.contains(channel))
        return;
    m_tabs[channel].view->pane()->appendLine(text, Colours::Blue);
    markNews(channel);
}

void PacketTabs::markNews(int channel)
{
    // A contact behind another tab says something: its title turns red until it is looked at.
    const int index = m_pageControl.indexOf(m_tabs[channel].page);
    if (index >= 0 && index != m_pageControl.currentIndex())
        m_pageControl.tabBar()->setTabTextColor(index, Colours::Red);
}

void PacketTabs::currentChanged(int index)
{
    // With no tab left the index is -1 and widget() gives null, which matches no live page, so the
    // first loop hides the views that remain.
    QWidget* current = m_pageControl.widget(index);
    if (index >= 0)
        m_pageControl.tabBar()->setTabTextColor(index, QColor());
    // Hidden first, so that two views are never shown together.
    for (const Tab& tab : std::as_const(m_tabs)) {
        if (tab.view && tab.page != current)
            tab.view->setOnTop(false);
    }
    for (const Tab& tab : std::as_const(m_tabs)) {
        if (tab.view && tab.page == current)
            tab.view->setOnTop(true);
    }
}

void PacketTabs::lineTyped(int channel, const QByteArray& bytes)
{
    if (m_channels.state(channel) != PacketChannels::State::Connected)
        return;
    m_channels.send(channel, bytes);
    // The CR that sendLine() put at the end comes off, as appendLine() adds its own; with both, an
    // empty line would follow the echo.
    m_tabs[channel].view->pane()->appendLine(bytes.chopped(1), Colours::Red);
}

void PacketTabs::remove(int channel)
{
    // Out of the map before removeTab(), which may emit currentChanged: that slot then deals only
    // with the tabs that stay, and this view is hidden below instead.
    const Tab tab = m_tabs.take(channel);
    const int index = m_pageControl.indexOf(tab.page);
    if (index >= 0)
        m_pageControl.removeTab(index);
    // Later, as the page's own Close button may be what called.
    if (tab.view) {
        tab.view->hide();
        tab.view->deleteLater();
    }
    if (tab.page)
        tab.page->deleteLater();
}

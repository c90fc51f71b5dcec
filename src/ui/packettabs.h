// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/hostmode/packetchannels.h"
#include "ui/sessionview.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QTabWidget;
class QWidget;
class TVkSpeedButton;

// A tab beside the PACTOR tab for each packet contact, titled with the other call and the link's
// state ("DL1ABC connected"). The tab's page holds its buttons; the contact's receive pane and its
// typing line are a session view over the area of the main panes, shown while the tab is current.
class PacketTabs final : public QObject
{
    Q_OBJECT

public:
    PacketTabs(PacketChannels& channels, QTabWidget& pageControl, QWidget& area, QObject* parent = nullptr);
    ~PacketTabs() override;

    static QString title(const QByteArray& call, int channel, PacketChannels::State state);

    // Every tab goes and its channel is free again.
    void closeAll();
    // Closes the tab of a contact that has ended.
    void closeTab(int channel);

    QWidget* page(int channel) const;
    SessionView* view(int channel) const;
    QList<int> channels() const { return m_tabs.keys(); }

private:
    struct Tab
    {
        QPointer<QWidget> page;
        QPointer<SessionView> view;
        TVkSpeedButton* disconnect = nullptr;
        TVkSpeedButton* close = nullptr;
    };

    void opened(int channel, const QByteArray& call, bool incoming);
    void stateChanged(int channel, PacketChannels::State state);
    void data(int channel, const QByteArray& bytes);
    void message(int channel, const QByteArray& text);
    void markNews(int channel);
    void currentChanged(int index);
    void lineTyped(int channel, const QByteArray& bytes);
    void remove(int channel);

    PacketChannels& m_channels;
    QTabWidget& m_pageControl;
    QWidget& m_area;
    QMap<int, Tab> m_tabs;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/sessionview.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>

class HostModeLink;
class QTabWidget;
class QWidget;

// The monitor channel of host mode in a "Monitor" tab: what the PTC hears on packet, each header on
// a line of its own in one colour and the information that follows it in another. Its pane is a
// session view over the area of the main panes, shown while the tab is current.
class MonitorPane final : public QObject
{
    Q_OBJECT

public:
    static QColor headerColour();
    static QColor infoColour();

    MonitorPane(HostModeLink& link, QTabWidget& pageControl, QWidget& area, QObject* parent = nullptr);
    ~MonitorPane() override;

    // The tab is there while host mode runs; without it nothing is kept either.
    void setShown(bool shown);
    bool isShown() const;

    QWidget* page() const { return m_page; }
    SessionView* view() const { return m_view; }

private:
    void received(quint8 code, const QByteArray& bytes);
    void currentChanged(int index);

    QTabWidget& m_pageControl;
    QPointer<QWidget> m_page;
    QPointer<SessionView> m_view;
};

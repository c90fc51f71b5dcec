// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;
class TransmitPath;
class TTransmitWindow;

// The transmit pane's keys and pointer: what is typed goes to the transmit path, a key the menus
// have as a shortcut is left to them. It lives as long as the pane.
class TransmitPaneEvents final : public QObject
{
    Q_OBJECT

public:
    // window: the one whose menus' shortcuts come first.
    TransmitPaneEvents(TTransmitWindow& pane, TransmitPath& transmit, const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTransmitWindow& m_pane;
    // Kept from the start: the pane's viewport() may not be called while the pane is being destroyed.
    QObject* const m_paneViewport;
    TransmitPath& m_transmit;
    const QWidget& m_window;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class Housekeeping;
class QTimer;
class ReceivePause;
class TKeyCatcher;
class TVkRichEdit;

// The receive pane's keys and pointer, and those of the key catcher beneath it: no key may edit
// what was received, a typed character goes on to the transmit side, and a touch of the pointer
// ends the pause of an open menu. It lives as long as the pane.
class ReceivePaneEvents final : public QObject
{
    Q_OBJECT

public:
    ReceivePaneEvents(TVkRichEdit& pane, TKeyCatcher& keyCatcher, Housekeeping& housekeeping, ReceivePause& pause);

signals:
    // A mouse button went down in the pane; once per click, after the pane made its selection.
    void pressed(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVkRichEdit& m_pane;
    TKeyCatcher& m_keyCatcher;
    Housekeeping& m_housekeeping;
    ReceivePause& m_pause;
    // Kept from the start: while a pane is being destroyed its viewport() may no longer be called, and
    // the filter still sees the events of its end.
    QObject* const m_paneViewport;
    QObject* const m_keyCatcherViewport;
    QTimer* m_pressPending;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
};

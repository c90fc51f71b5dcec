// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class LinkControl;
class LinkStatus;
class ReceivePause;
struct Settings;
class QWidget;
class StatusModel;
class TTransmitWindow;
class TVkRichEdit;

// The housekeeping tick with its scroll-back rule, and the keys of the receive pane and of the key
// catcher that takes them while the operator reads back. Reading back begins when the receive pane
// is scrolled above the mark that the tick keeps, and ends when it is at the end again.
class Housekeeping final
{
public:
    // keyCatcher has the focus while the operator reads back, so typing does not go to the PTC.
    Housekeeping(TVkRichEdit& receivePane, TTransmitWindow& transmitPane, QWidget& keyCatcher, StatusModel& status,
                 LinkControl& link, ReceivePause& pause, LinkStatus& linkStatus, const Settings& settings);

    // One housekeeping tick, after the mailbox's look at the clipboard.
    void Tick();
    void ScrollNaarEnd();
    void tempMemoKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ReceiveWindowKeyDown();
    void ReceiveWindowKeyPress();
    void HerstelReceiveWindow();

    // The mark and the position the last tick saw: the operator reads back while the pane stays
    // above the mark.
    int scrollMark() const { return m_scrollMark; }
    int scrollPos() const { return m_scrollPos; }
    // The pane was cleared, trimmed or laid out anew: the next tick ends any reading back.
    void ResetScrollMark() { m_scrollMark = 0; }
    // The pane's position now, as if the last tick had seen it.
    void NoteScrollPosition();
    // The receive pane was pressed for the logbook form: the reading back keeps the pane's focus
    // until a key is pressed in it.
    void setLogBookClick(bool clicked) { m_logBookClick = clicked; }
    bool logBookClick() const { return m_logBookClick; }

private:
    TVkRichEdit& m_receivePane;
    TTransmitWindow& m_transmitPane;
    QWidget& m_keyCatcher;
    StatusModel& m_status;
    LinkControl& m_link;
    ReceivePause& m_pause;
    LinkStatus& m_linkStatus;
    const Settings& m_settings;
    int m_scrollMark = 0;
    int m_scrollPos = 0;
    bool m_logBookClick = false;
};

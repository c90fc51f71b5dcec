// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/statustables.h"

#include <QObject>
#include <QPalette>
#include <QString>

#include <array>

class LinkControl;
class LinkStatus;
class ReceiveLogWriter;
struct Settings;
class StreamDecoder;
class QLabel;
class StatusModel;

// The status bar's panes as the link's state has them: the mode, the call, the traffic, the
// direction, the waiting bytes, the XON/XOFF and log lights and a lost port. The panes and the
// lights of the status model are shown by the window with the next display frame; the buttons and menus that
// follow the link are the window's, told through controlsFollowLink.
class StatusBar final : public QObject
{
    Q_OBJECT

public:
    // receiveBar's caption is what pane 5 says while receiving; the Log light is red while the log
    // is open. The panes show the link's state and the texts of the last status byte the decoder
    // read; the XOn light follows the link's XOFF and XON.
    StatusBar(StatusModel& status, LinkControl& link, const LinkStatus& linkStatus, const Settings& settings,
              const StreamDecoder& decoder, const ReceiveLogWriter& log, const QLabel& receiveBar,
              QObject* parent = nullptr);

    void StatusLine();
    void StatusByteReceived(const StatusByteEffects& effects);
    // The link's count of waiting bytes at a tick's head: pane 7 and the Data light.
    void WaitingCounted(int waiting);
    // Pane 1 and the Data light say the port is lost; pane 1 gets back what it said before.
    void ShowPortLost(bool lost);
    // Panes 2 to 5 show their texts in grey on their present fills until the PTC's next status
    // byte: after the port's return the link they show may no longer be the PTC's.
    void ShowUnconfirmed();
    bool Unconfirmed() const { return m_unconfirmed; }
    // xoff: the PTC's or the operator's XOFF holds; else XON.
    void ShowXonLight(bool xoff);
    static inline const QColor UnconfirmedText{128, 128, 128};

signals:
    // A status byte says the PTC went to this mode: its button is pressed.
    void modeButtonPressed(PactorButton button);
    // Linked: connected or calling. The commands that need a link or must not run during one.
    void controlsFollowLink(bool linked);

private:
    StatusModel& m_status;
    LinkControl& m_link;
    const LinkStatus& m_linkStatus;
    const Settings& m_settings;
    const StreamDecoder& m_decoder;
    const ReceiveLogWriter& m_log;
    const QLabel& m_receiveBar;
    QString m_pane1Text;
    QColor m_pane1Fill;
    QColor m_pane1TextColour;
    // Panes 2 to 5 while unconfirmed: the text colours they would have.
    void KeepUnconfirmed();
    void EndUnconfirmed();
    bool m_unconfirmed = false;
    std::array<QColor, 4> m_confirmedText;
};

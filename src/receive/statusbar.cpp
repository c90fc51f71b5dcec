// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's panes as the link's state has them, and a lost port in pane 1.
#include "receive/statusbar.h"

#include "app/colours.h"
#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "receive/receivelogwriter.h"
#include "receive/streamdecoder.h"
#include "receive/statusmodel.h"

#include <QLabel>

// Brings the link's state into the status model: StatusByteReceived applies what a decoded status
// byte changed, and StatusLine then fills the panes from the link status, the decoder and the log.
// Panes 2 to 5 can be greyed as unconfirmed; their real text colours wait in m_confirmedText until
// the next status byte gives them back. A lost port takes over pane 1 and the data light, so
// StatusLine and WaitingCounted leave those alone until PortLost is false.
StatusBar::StatusBar(StatusModel& status, LinkControl& link, const LinkStatus& linkStatus, const Settings& settings,
                     const StreamDecoder& decoder, const ReceiveLogWriter& log, const QLabel& receiveBar,
                     QObject* parent)
    : QObject(parent), m_status(status), m_link(link), m_linkStatus(linkStatus), m_settings(settings),
      m_decoder(decoder), m_log(log), m_receiveBar(receiveBar)
{
    connect(&link, &LinkControl::xonLightChanged, this, &StatusBar::ShowXonLight);
}

namespace {
// The index in this table is also the index in m_confirmedText, so both need the same length and
// order.
constexpr StatusModel::Item UnconfirmedPanes[] = {StatusModel::Pane2, StatusModel::Pane3, StatusModel::Pane4,
                                                  StatusModel::Pane5};
} // namespace

void StatusBar::StatusByteReceived(const StatusByteEffects& effects)
{
    // This comes first: pane 4's colour is read back below, and a grey still in the model would be
    // taken for its real one.
    EndUnconfirmed();
    const ModeStatusEffects& mode = effects.mode;
    if (mode.pressButton != PactorButton::None)
        emit modeButtonPressed(mode.pressButton);
    if (mode.showCallingText)
        m_status.setText(StatusModel::Pane2, QString::fromLatin1(m_settings.Callingtext));

    const TrafficStatusEffects& traffic = effects.traffic;
    // An effect may bring only one of the two colours; the other is read from the model and set
    // again unchanged.
    if (traffic.fill || traffic.textColour)
        m_status.setColours(StatusModel::Pane4, traffic.fill.value_or(m_status.fill(StatusModel::Pane4)),
                            traffic.textColour.value_or(m_status.textColour(StatusModel::Pane4)));
    StatusLine();
}

void StatusBar::StatusLine()
{
    const Settings& s = m_settings;
    const LinkStatus& l = m_linkStatus;
    const StatusByteState& statusByte = m_decoder.statusByte();
    // While calling, pane 2 keeps its text, so the calling text set by StatusByteReceived survives
    // the StatusLine that follows it.
    const bool calling = l.modeStatus() == "CALLING";

    if (!calling) {
        m_status.setText(StatusModel::Pane2, QString::fromLatin1(statusByte.ModeText));
        if (l.connected())
            m_status.setColours(StatusModel::Pane2, Colours::Red, Colours::White);
        else
            m_status.setColours(StatusModel::Pane2, Colours::Silver, Colours::Black);
    }

    // While the port is lost pane 1 says so and nothing else.
    if (!m_link.PortLost())
        m_status.setText(StatusModel::Pane1,
                         QString::fromLatin1(l.modeName()) +
                             (l.pactorLevel3() ? QStringLiteral("(Level 3)") : QStringLiteral("(Level 2)")));

    // A call being set up counts as linked, so pane 3 shows the other call before the connection
    // stands.
    const bool linked = l.connected() || calling;
    if (linked) {
        m_status.setText(StatusModel::Pane3, QString::fromLatin1(l.hisCall()));
    } else {
        m_status.setColours(StatusModel::Pane2, m_status.fill(StatusModel::Pane2), Colours::Black);
        m_status.setText(StatusModel::Pane3, QString());
    }
    emit controlsFollowLink(linked);

    m_status.setText(StatusModel::Pane4, QString::fromLatin1(statusByte.TrafficText));

    if (l.directionBit()) {
        m_status.setText(StatusModel::Pane5, QString::fromLatin1(s.TransmitText));
        m_status.setColours(StatusModel::Pane5, Colours::Red, Colours::White);
    } else if (l.modeStatus() == "LISTEN" || l.connected()) {
        m_status.setText(StatusModel::Pane5, m_receiveBar.text());
        m_status.setColours(StatusModel::Pane5, Colours::Lime, Colours::Black);
    } else {
        m_status.setText(StatusModel::Pane5, QString());
    }

    if (m_log.isOpen())
        m_status.setColours(StatusModel::LogLight, Colours::Red, Colours::White);
    else
        m_status.setColours(StatusModel::LogLight, Colours::Lime, Colours::Black);
    // The colours set above would end the grey early; a white set for pane 2 is stored here and
    // shown only after EndUnconfirmed.
    KeepUnconfirmed();
}

void StatusBar::ShowXonLight(bool xoff)
{
    if (xoff) {
        m_status.setText(StatusModel::XonLight, QStringLiteral("XOff"));
        m_status.setColours(StatusModel::XonLight, Colours::Red, Colours::White);
    } else {
        m_status.setText(StatusModel::XonLight, QStringLiteral("XOn"));
        m_status.setColours(StatusModel::XonLight, Colours::Lime, Colours::Black);
    }
}

void StatusBar::ShowUnconfirmed()
{
    // Only the first call saves: on a repeat the model holds the grey, which would replace the
    // real colours.
    if (!m_unconfirmed)
        for (std::size_t i = 0; i < std::size(UnconfirmedPanes); ++i)
            m_confirmedText[i] = m_status.textColour(UnconfirmedPanes[i]);
    m_unconfirmed = true;
    KeepUnconfirmed();
}

void StatusBar::KeepUnconfirmed()
{
    if (!m_unconfirmed)
        return;
    // A pane given a colour meanwhile keeps it for the end of the grey spell.
    for (std::size_t i = 0; i < std::size(UnconfirmedPanes); ++i) {
        const StatusModel::Item pane = UnconfirmedPanes[i];
        // Grey here means the pane was not recoloured, so the colour saved earlier stands.
        if (m_status.textColour(pane) != UnconfirmedText)
            m_confirmedText[i] = m_status.textColour(pane);
        m_status.setColours(pane, m_status.fill(pane), UnconfirmedText);
    }
}

void StatusBar::EndUnconfirmed()
{
    if (!m_unconfirmed)
        return;
    m_unconfirmed = false;
    // Fills were never greyed, so the model's present fill is kept and only the text colour
    // returns.
    for (std::size_t i = 0; i < std::size(UnconfirmedPanes); ++i)
        m_status.setColours(UnconfirmedPanes[i], m_status.fill(UnconfirmedPanes[i]), m_confirmedText[i]);
}

void StatusBar::WaitingCounted(int waiting)
{
    // The lights stay as the loss of the port set them.
    if (m_link.PortLost())
        return;
    // Up to 3 waiting bytes count as idle: 3 shows 0 in lime, 4 shows 4 in red.
    if (waiting <= 3) {
        m_status.setText(StatusModel::Pane7, QStringLiteral("Data buf. 0"));
        m_status.setColours(StatusModel::DataLight, Colours::Lime, Colours::Black);
    } else {
        m_status.setText(StatusModel::Pane7, QStringLiteral("Data buf.:") + QString::number(waiting));
        m_status.setColours(StatusModel::DataLight, Colours::Red, Colours::White);
    }
}

// Calls must alternate, loss first: a second true would save PORT LOST as the text to restore, and
// a false without a loss would write whatever was saved before.
void StatusBar::ShowPortLost(bool lost)
{
    if (lost) {
        // Saved from the model, which is ahead of the label by up to a frame.
        m_pane1Text = m_status.text(StatusModel::Pane1);
        m_pane1Fill = m_status.fill(StatusModel::Pane1);
        m_pane1TextColour = m_status.textColour(StatusModel::Pane1);
        m_status.setText(StatusModel::Pane1, QStringLiteral("PORT LOST"));
        m_status.setColours(StatusModel::Pane1, Colours::Red, Colours::White);
        // This light is not saved: WaitingCounted sets it again once the port is back.
        m_status.setColours(StatusModel::DataLight, Colours::Silver, Colours::Black);
    } else {
        m_status.setText(StatusModel::Pane1, m_pane1Text);
        m_status.setColours(StatusModel::Pane1, m_pane1Fill, m_pane1TextColour);
    }
}

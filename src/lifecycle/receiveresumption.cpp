// SPDX-License-Identifier: GPL-3.0-or-later
#include "lifecycle/receiveresumption.h"

#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "receive/housekeeping.h"
#include "receive/streamdecoder.h"
#include "widgets/vkrichedit.h"

ReceiveResumption::ReceiveResumption(Settings& settings, PtcLink& port, LinkControl& link, LinkStatus& linkStatus,
                                     StreamDecoder& decoder, Housekeeping& housekeeping, TVkRichEdit& receiveWindow,
                                     QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_port(port),
      m_link(link),
      m_linkStatus(linkStatus),
      m_decoder(decoder),
      m_housekeeping(housekeeping),
      m_receiveWindow(receiveWindow)
{
}

// The caller says whether this is the first layout. The start-up read and firstLayoutRead depend
// on it, while the other steps follow every layout.
void ReceiveResumption::ResumeReceiving(bool firstLayout)
{
    emit portPaneDue();

    if (m_linkStatus.nameModelFromType())
        emit modelKnown(m_linkStatus.ptcType());

    m_link.StartTimers();

    // The read is skipped when messages are on already. The switch back below is a plain false,
    // which is right only because this condition has seen the setting off; without it a setting
    // the operator had on would be lost.
    if (firstLayout && !m_link.portError() && !m_settings.MessagesOnScreen) {
        // PTC messages are shown for this one read, so the answers of the start-up are seen.
        m_settings.MessagesOnScreen = true;
        m_linkStatus.setMessagesAutoOn(true);
        m_link.LeesV24Poort();
        m_settings.MessagesOnScreen = false;
    }
    // Sent even when the read above was skipped, so a receiver learns that the first layout is
    // through, not that anything was read.
    if (firstLayout)
        emit firstLayoutRead();

    emit modelNameDue(QString::fromLatin1(m_linkStatus.modelName()));
    m_housekeeping.NoteScrollPosition();
    m_housekeeping.ScrollNaarEnd();

    // The instructions replace the whole text of the pane, so they come after the scrolling.
    if (!m_link.ptcReady()) {
        emit ptcNotReady();
        m_receiveWindow.setPlainText(QStringLiteral(
            "Varnek.ini not found on disk !\r\n\nGoto the CONFIGURATION menu and:\r\n\nInstall the right "
            "Comport and Baudrate.\r\n\nStop Varnek, Switch PTC Off and On and Start again\r\n\nOnce the "
            "PTC has started Install the other parameters."));
    }
    m_decoder.resetLineCount();
    m_port.ResetTxLineCount();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the receive poll: the waiting-byte count shown, and the decoder.
#include "ui/hoofdform.h"

#include "files/disklight.h"
#include "files/receivelogcontrol.h"
#include "receive/housekeeping.h"
#include "receive/receivepane.h"
#include "receive/statusbar.h"
#include "ui/counterpainter.h"
#include "ui/portpane.h"

// Routes what the receive pane reports to the objects that act on it: keys and the scroll mark to
// housekeeping, status bytes and lines to the status bar, the disk light and buffer length to
// m_status, and failed log writes to the receive log. The pane and the objects handed to connect()
// must exist before this runs.
void THoofdForm::HookReceivePane()
{
    InstallCounterPainter(this, {m_statusPanes.panes[5], m_statusPanes.panes[6], m_statusPanes.v24DataLed});
    ReceivePane* pane = m_receiveSink;
    connect(pane, &ReceivePane::characterTyped, this, [this] { m_housekeeping->ReceiveWindowKeyPress(); });
    connect(pane, &ReceivePane::scrollMarkReset, this, [this] { m_housekeeping->ResetScrollMark(); });
    connect(pane, &ReceivePane::diskLight, this, [this](int state) { DiskLed(*m_status, static_cast<quint8>(state)); });
    connect(pane, &ReceivePane::statusBytesDecoded, m_statusBar, &StatusBar::StatusByteReceived);
    connect(pane, &ReceivePane::portPaneReset, m_portPane, &PortPane::ShowPortPane);
    connect(pane, &ReceivePane::receiveBufferLength, m_status, [status = m_status](int length) {
        status->setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: ") + QString::number(length));
    });
    connect(pane, &ReceivePane::statusLineDue, m_statusBar, &StatusBar::StatusLine);
    // The lambda keeps the log's address as it is now, so m_receiveLog must not be replaced while
    // the connection lasts.
    connect(pane, &ReceivePane::logWriteFailed, this,
            [log = m_receiveLog.get()](const QString& reason) { log->WriteFailed(reason); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the receive poll: the waiting-byte count shown, and the decoder.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "link/linkcontrol.h"
#include "receive/housekeeping.h"
#include "receive/statusbar.h"
#include "link/ptclink.h"
#include "platform/operatordialogs.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "ui/counterpainter.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QLabel>
#include <QTimer>

namespace {
} // namespace

void THoofdForm::HookReceivePane()
{
    InstallCounterPainter(this, {m_pane6, m_pane7, m_v24DataLed});
    m_receiveSink->onTypedCharacter = [this] { m_housekeeping->ReceiveWindowKeyPress(); };
    m_receiveSink->onDiskLed = [this](int state) { DiskLed(static_cast<quint8>(state)); };
    m_receiveSink->onStatusByteDecoded = [this](const StatusByteEffects& effects) {
        m_statusBar->StatusByteReceived(effects);
    };
    m_receiveSink->onResetPortPane = [this] { ShowPortPane(); };
    m_receiveSink->onReceiveBufferLength = [this](int length) {
        m_status->setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: ") + QString::number(length));
    };
    m_receiveSink->onStatusLine = [this] { m_statusBar->StatusLine(); };
    m_receiveSink->onLogWriteFailed = [this](const QString& reason) { ReceiveLogWriteFailed(reason); };
}

void THoofdForm::V24Schryf(const QByteArray& block)
{
    m_decoder->decode(block);
}

void THoofdForm::ReceiveLogWriteFailed(const QString& reason)
{
    // Inside the decoder pass: the log is closed at once, the operator told once it has ended.
    if (m_logWriteFailed)
        return;
    m_logWriteFailed = true;
    MenuCloseLogFileClick();
    QTimer::singleShot(0, this, [this, reason] {
        OperatorDialogs::message(this, QStringLiteral("Warning"),
                                 QStringLiteral("The receive log could not be written and has been closed.\n") + reason);
        m_logWriteFailed = false;
    });
}

// The window's side of the receive poll: the waiting-byte count shown, and the decoder.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/terminalstate.h"
#include "link/ptclink.h"
#include "platform/operatordialogs.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitwindow.h"
#include "ui/counterpainter.h"
#include "widgets/vkrichedit.h"

#include <QLabel>
#include <QTimer>

namespace {
QString IdleCountText()
{
    return QStringLiteral("Data buf. 0");
}

} // namespace

void THoofdForm::HookReceivePane()
{
    InstallCounterPainter(this, {Pane6, Pane7, V24DataLed});
    m_receiveSink->onTypedCharacter = [this] { ReceiveWindowKeyPress(); };
    m_receiveSink->onDiskLed = [this](int state) { DiskLed(static_cast<quint8>(state)); };
    m_receiveSink->onStatusByteDecoded = [this](const StatusByteEffects& effects) { StatusByteReceived(effects); };
    m_receiveSink->onResetPortPane = [this] { ShowPortPane(); };
    m_receiveSink->onReceiveBufferLength = [this](int length) {
        m_status->setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: ") + QString::number(length));
    };
    m_receiveSink->onStatusLine = [this] { StatusLine(); };
    m_receiveSink->onLogWriteFailed = [this](const QString& reason) { ReceiveLogWriteFailed(reason); };
}

void THoofdForm::ScheduleReceivePoll()
{
    if (Link)
        Link->Reschedule();
}

void THoofdForm::WaitingCounted(int waiting)
{
    // The lights stay as the loss of the port set them.
    if (m_portLost)
        return;
    if (waiting <= 3) {
        SetLabelText(Pane7, IdleCountText());
        SetPaneColours(V24DataLed, Colours::Lime, Colours::Black);
    } else {
        SetLabelText(Pane7, QStringLiteral("Data buf.:") + QString::number(waiting));
        SetPaneColours(V24DataLed, Colours::Red, Colours::White);
    }
}

void THoofdForm::V24Schryf(const QByteArray& block)
{
    m_decoder->decode(block);
}

void THoofdForm::ScrollNaarEnd()
{
    ReceiveWindow->CaretToEnd();
    terminalState().ScrollBack = false;
}

void THoofdForm::ReceiveWindowChange()
{
    // Received text changes the pane with every pass, and putting the pointer where it is never
    // moves it (the toolkit skips a move to the pointer's own position): all it would cost is two
    // round trips to the window system a frame. The pointer is refreshed for typed text only.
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

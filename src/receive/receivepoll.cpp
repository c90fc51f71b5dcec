// The window's side of the receive poll: the waiting-byte count shown, and the decoder.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/terminalstate.h"
#include "link/ptclink.h"
#include "platform/operatordialogs.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "ui/counterpainter.h"
#include "transmit/transmitwindow.h"
#include "ui/vkrichedit.h"

#include <QCursor>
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
        Pane6->setText(QStringLiteral("Rx.buf.: ") + QString::number(length));
        RepaintNow(Pane6);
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

void THoofdForm::V24Schryf()
{
    m_decoder->V24Schryf();
}

void THoofdForm::ScrollNaarEnd()
{
    ReceiveWindow->CaretToEnd();
    terminalState().ScrollBack = false;
}

void THoofdForm::ReceiveWindowChange()
{
    // The pane hides the pointer on typed input; putting it where it is shows it again.
    RefreshPointer();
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

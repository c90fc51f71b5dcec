// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/receivepane.h"

#include "app/settings.h"
#include "link/receivepause.h"
#include "receive/receivelogwriter.h"
#include "widgets/vkrichedit.h"

#include <QFile>

ReceivePane::ReceivePane(TVkRichEdit& pane, ReceivePause& pause, ReceiveLogWriter& log, const Settings& settings,
                         QObject* parent)
    : QObject(parent), m_pane(pane), m_pause(pause), m_log(log), m_settings(settings)
{
}

int ReceivePane::paneLength() const
{
    return m_pane.textLength();
}

bool ReceivePane::paneEndsWithLineBreak() const
{
    return m_pane.endsWithLineBreak();
}

void ReceivePane::typedCharacter()
{
    emit characterTyped();
    m_showEnd = true;
}

void ReceivePane::appendText(const QByteArray& run, const QColor& colour)
{
    m_pane.appendRun(run, colour);
    m_showEnd = true;
    // The pane is trimmed at the CR after the limit; text that never brings a CR must not make it
    // grow without bound either. A tenth above the limit leaves the CR its chance to trim first.
    // Without a limit (a settings file that lacks it) the CR rule keeps the pane near ten lines; the
    // largest limit the operator can set then bounds text without CR.
    constexpr qint64 LargestLimit = 65500;
    const qint64 limit = m_settings.MaxLengthRecvBuffer > 0 ? m_settings.MaxLengthRecvBuffer : LargestLimit;
    const qint64 bound = limit + limit / 10;
    while (m_pane.textLength() > bound) {
        const int before = m_pane.textLength();
        trimOldestTenth();
        if (m_pane.textLength() >= before)
            break;
        m_pause.release(ReceivePause::Reason::ScrollBack);
        resetScrollMark();
    }
}

void ReceivePane::resetScrollMark()
{
    emit scrollMarkReset();
}

void ReceivePane::deleteLastCharacter()
{
    m_pane.deleteLastCharacter();
}

void ReceivePane::trimOldestTenth()
{
    m_pane.deleteFromStart(m_pane.textLength() / 10);
    m_showEnd = true;
}

bool ReceivePane::logPass(const QByteArray& bytes)
{
    QString reason;
    if (m_log.writePass(bytes, &reason))
        return true;

    emit logWriteFailed(reason);
    // Whatever its receivers did, no log is open any more that cannot be written.
    m_log.endAfterFailure();
    return false;
}

bool ReceivePane::logOpen() const
{
    return m_log.isOpen();
}

void ReceivePane::diskLed(int state)
{
    emit diskLight(state);
}

void ReceivePane::statusByteDecoded(const StatusByteEffects& effects)
{
    emit statusBytesDecoded(effects);
}

void ReceivePane::resetPortPane()
{
    emit portPaneReset();
}

void ReceivePane::beginPass()
{
    m_showEnd = false;
    // The view follows once per display frame, not per run.
    m_pane.beginBatch();
}

void ReceivePane::endPass()
{
    // Typed characters leave the caret behind the last one; showing that once is enough.
    m_pane.endBatch(m_showEnd);
    m_showEnd = false;
}

void ReceivePane::showReceiveBufferLength(int length)
{
    emit receiveBufferLength(length);
}

void ReceivePane::statusLine()
{
    emit statusLineDue();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/terminalservices.h"
#include "link/linkcontrol.h"
#include "receive/housekeeping.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"

// The terminal's operations that the subsystems lend each other, handed on to the object that owns
// each: the link's to LinkControl, the receive pane's to Housekeeping, the transmit side's to
// TransmitPath.
class THoofdForm::Services final : public TerminalServices
{
public:
    explicit Services(THoofdForm& w) : m_w(w) {}

    void ZendNaarPtc(const QByteArray& text) override { m_w.m_linkControl->ZendNaarPtc(text); }
    void StopTimers() override { m_w.m_linkControl->StopTimers(); }
    void StartTimers() override { m_w.m_linkControl->StartTimers(); }
    void PurgePort() override { m_w.m_linkControl->PurgePort(); }
    void DummiRead() override { m_w.m_linkControl->DummiRead(); }
    void ScheduleReceivePoll() override { m_w.m_linkControl->ScheduleReceivePoll(); }
    void ScrollNaarEnd() override { m_w.m_housekeeping->ScrollNaarEnd(); }
    void ClearTransmitBufferClick() override { m_w.m_transmit->ClearTransmitBufferClick(); }
    void ZetTransmitbalkTerug() override { m_w.m_transmit->ZetTransmitbalkTerug(); }
    void ShowTransmitBarNotice(const QString& text) override { m_w.m_transmit->ShowTransmitBarNotice(text); }
    void SendFile(const QString& fileName) override { m_w.m_transmit->SendFile(fileName); }

private:
    THoofdForm& m_w;
};

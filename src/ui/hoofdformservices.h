#pragma once

#include "app/colours.h"
#include "app/terminalservices.h"
#include "ui/hoofdform.h"

#include <QLabel>

// The terminal's operations that still live on the main window, lent to the subsystems.
class THoofdForm::Services final : public TerminalServices
{
public:
    explicit Services(THoofdForm& w) : m_w(w) {}

    void ZendNaarPtc(const QByteArray& text) override { m_w.ZendNaarPtc(text); }
    void StopTimers() override { m_w.StopTimers(); }
    void StartTimers() override { m_w.StartTimers(); }
    void PurgePort() override { m_w.PurgePort(); }
    void DummiRead() override { m_w.DummiRead(); }
    void ScheduleReceivePoll() override { m_w.ScheduleReceivePoll(); }
    void ScrollNaarEnd() override { m_w.ScrollNaarEnd(); }
    void ClearTransmitBufferClick() override { m_w.ClearTransmitBufferClick(); }
    void ZetTransmitbalkTerug() override { m_w.ZetTransmitbalkTerug(); }
    void ShowTransmitBarNotice(const QString& text) override
    {
        m_w.SetLabelText(m_w.Transmitbalk, text);
        m_w.SetPaneColours(m_w.Transmitbalk, Colours::Red, Colours::White);
    }
    void SendFile(const QString& fileName) override { m_w.SendFile(fileName); }

private:
    THoofdForm& m_w;
};

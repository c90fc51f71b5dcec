// SPDX-License-Identifier: GPL-3.0-or-later
// The own call sign and the identification text, both edited in one small dialog.
#include "modes/owncall.h"

#include "app/settings.h"
#include "link/receivepause.h"
#include "modes/capitalsvalidator.h"
#include "modes/yourcallform.h"
#include "platform/operatordialogs.h"
#include "receive/terminalcontext.h"

#include <QAction>
#include <QLabel>

OwnCall::OwnCall(const TerminalContext& context, const Controls& controls)
    : m_settings(context.settings), m_pause(context.pause), m_controls(controls)
{
}

void OwnCall::MenuYourcallClick()
{
    m_pause.hold(ReceivePause::Reason::Timers);
    m_form->IdMode = false;
    m_form->Label1->setText(m_controls.yourCall.text());
    if (m_form->Execute() && !m_form->Result.isEmpty())
        m_settings.MyCall = m_form->Result;
}

void OwnCall::MenuYourIDClick()
{
    m_pause.hold(ReceivePause::Reason::Timers);
    m_form->IdMode = true;
    m_form->Label1->setText(m_controls.yourId.text());
    m_form->Execute();
}

QString OwnCallMissingText()
{
    return QStringLiteral("Your call sign is not set: it is sent to the PTC at start");
}

void OwnCall::AskOwnCallAtStart()
{
    const OperatorDialogs::InputResult answer =
        OperatorDialogs::input(&m_controls.window, QStringLiteral("Varnek"), OwnCallMissingText());
    if (!answer.ok)
        return;
    // As the own-call dialog takes it: capitals, and only what goes to the PTC as one byte.
    QString call = answer.text.trimmed();
    call.removeIf([](QChar c) { return c.unicode() > 0xFF || c.unicode() < 0x20; });
    call = CapitalsValidator::capitals(call);
    if (!call.isEmpty())
        m_settings.MyCall = call.toLatin1();
}

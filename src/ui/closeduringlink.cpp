// SPDX-License-Identifier: GPL-3.0-or-later
// The close asked for while a link is up: the link is taken down first, or left as it is.
#include "ui/hoofdform.h"

#include "app/terminalstate.h"
#include "platform/operatordialogs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
// How often the wait looks whether the link is down; the receive side runs in between.
constexpr int LinkDownCheckMs = 20;
} // namespace

THoofdForm::CloseDuringLink THoofdForm::AskCloseDuringLink()
{
    TerminalState& t = terminalState();
    const QStringList buttons = {QStringLiteral("Disconnect and close"), QStringLiteral("Close anyway"),
                                 QStringLiteral("Cancel")};
    const int chosen = OperatorDialogs::choose(
        this, QStringLiteral("Confirm"), QStringLiteral("A link to %1 is up.").arg(QString::fromLatin1(t.HisCall)),
        buttons);
    if (chosen == 1)
        return CloseDuringLink::LinkStillUp;
    if (chosen != 0)
        return CloseDuringLink::Cancel;

    MenuDisconnectClick();
    return WaitForLinkDown() ? CloseDuringLink::LinkDown : CloseDuringLink::LinkStillUp;
}

bool THoofdForm::WaitForLinkDown()
{
    TerminalState& t = terminalState();
    auto linkDown = [&t] { return !t.Connected || t.ModeStatus == "STANDBY"; };
    // The receive side must run to see the PTC's answer.
    t.TimersStopped = false;
    t.MenuOpen = false;
    ScheduleReceivePoll();
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(LinkDownCheckMs);
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (linkDown() || waited.elapsed() >= m_closeLinkWaitMs)
            loop.quit();
    });
    check.start();
    if (!linkDown())
        loop.exec();
    return linkDown();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The close asked for while a link is up: the link is taken down first, or left as it is.
#include "ui/hoofdform.h"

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
    const QStringList buttons = {QStringLiteral("Disconnect and close"), QStringLiteral("Close anyway"),
                                 QStringLiteral("Cancel")};
    const int chosen = OperatorDialogs::choose(
        this, QStringLiteral("Confirm"), QStringLiteral("A link to %1 is up.").arg(QString::fromLatin1(m_linkStatus.hisCall())),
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
    const LinkStatus& status = m_linkStatus;
    auto linkDown = [&status] { return !status.connected() || status.modeStatus() == "STANDBY"; };
    // The receive side must run to see the PTC's answer.
    m_receivePause.release(ReceivePause::Reason::Menu);
    m_receivePause.release(ReceivePause::Reason::Timers);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// "Max Length Receivebuffer (bytes)": the length the receive pane is trimmed to.
#include "files/filecommands.h"

#include "app/settings.h"
#include "files/splashform.h"
#include "platform/operatordialogs.h"

namespace {
constexpr int MinReceiveBuffer = 10000;
constexpr int MaxReceiveBuffer = 65500;
} // namespace

void FileCommands::MenuMaxLengthReceivebufferClick()
{
    Settings& s = m_settings;
    const QString current = QString::number(s.MaxLengthRecvBuffer);
    const OperatorDialogs::InputResult answer = OperatorDialogs::input(
        &m_controls.window, QString::fromLatin1(s.MaxlengthText), QStringLiteral("max 65500"), current);
    // A cancelled box gives back its default, which then goes through the same checks.
    const QString text = answer.ok ? answer.text : current;
    bool isNumber = false;
    const int n = text.trimmed().toInt(&isNumber);
    if (!isNumber) {
        OperatorDialogs::message(&m_controls.window, QStringLiteral("Error"),
                                 QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
        return;
    }
    if (n < MinReceiveBuffer || n > MaxReceiveBuffer) {
        Warning(s, s.BetweenText);
        return;
    }
    s.MaxLengthRecvBuffer = n;
}

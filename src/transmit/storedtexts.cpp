// SPDX-License-Identifier: GPL-3.0-or-later
// The nine stored texts, the macros of a line, and the call-sign exchange.
#include "transmit/transmitpath.h"

#include "app/settings.h"
#include "files/splashform.h"
#include "app/terminalstate.h"
#include "link/linkcontrol.h"
#include "platform/filelookup.h"
#include "platform/textfilecheck.h"
#include "transmit/macros.h"

#include <QFile>

namespace {
constexpr char CR = 0x0D;
constexpr char ChangeOver = 0x19;
} // namespace

QByteArray TransmitPath::ExpandLine(const QByteArray& line)
{
    // Only the macros of the line as read: a call or name received from the other station goes in
    // literally, so it cannot plant a macro that would send control characters from this station.
    return ExpandMacros(line, CurrentMacroValues(), [this](quint8 code) { m_linkControl.SendCTRL(code); });
}

void TransmitPath::TransmitTextFile(quint8 n)
{
    const QString name =
        findFileCaseBlind(QFile::decodeName(settings().ProgramDir), QStringLiteral("Varnek.tx") + QString::number(n));
    if (!FileTransmitAllowed())
        return;
    const TextFileCheck::Problem problem = TextFileCheck::check(name);
    if (problem == TextFileCheck::Problem::None)
        SendFile(name);
    else
        Warning(TextFileCheck::warningText(problem, name, settings().FileNotFoundText));
}

namespace {
QByteArray ExchangeId()
{
    const Settings& s = settings();
    return s.IdString.isEmpty() ? s.MyCall : s.IdString;
}

bool ExchangeGoesOut()
{
    const TerminalState& t = terminalState();
    return t.Connected || t.ModeStatus.startsWith("UNPRO");
}
} // namespace

void TransmitPath::MenuSendHiscalldeMycallClick()
{
    TerminalState& t = terminalState();
    const QByteArray id = ExchangeId();
    if (ExchangeGoesOut())
        m_linkControl.ZendNaarPtc(CR + t.HisCall + " de " + id + " =>" + CR);
    AppendTransmitLine(t.HisCall + " de " + id + CR);
    t.MenuOpen = false;
}

void TransmitPath::MenuSendHiscalldeMycallChoClick()
{
    TerminalState& t = terminalState();
    const QByteArray id = ExchangeId();
    if (ExchangeGoesOut())
        m_linkControl.ZendNaarPtc(CR + t.HisCall + " de " + id + " =>" + ChangeOver + CR);
    AppendTransmitLine(t.HisCall + " de " + id + CR);
    t.MenuOpen = false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The nine stored texts, the macros of a line, and the call-sign exchange.
#include "transmit/transmitpath.h"

#include "app/settings.h"
#include "files/splashform.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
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
    return ExpandMacros(line, CurrentMacroValues(m_linkStatus, m_settings, m_rig),
                        [this](quint8 code) { m_linkControl.SendCTRL(code); });
}

void TransmitPath::TransmitTextFile(quint8 n)
{
    const QString name =
        findFileCaseBlind(QFile::decodeName(m_settings.ProgramDir), QStringLiteral("Varnek.tx") + QString::number(n));
    if (!FileTransmitAllowed())
        return;
    const TextFileCheck::Problem problem = TextFileCheck::check(name);
    if (problem == TextFileCheck::Problem::None)
        SendFile(name);
    else
        Warning(m_settings, TextFileCheck::warningText(problem, name, m_settings.FileNotFoundText));
}

namespace {
QByteArray ExchangeId(const Settings& s)
{
    return s.IdString.isEmpty() ? s.MyCall : s.IdString;
}

bool ExchangeGoesOut(const LinkStatus& link)
{
    return link.connected() || link.modeStatus().startsWith("UNPRO");
}
} // namespace

void TransmitPath::MenuSendHiscalldeMycallClick()
{
    const QByteArray& hisCall = m_linkStatus.hisCall();
    const QByteArray id = ExchangeId(m_settings);
    if (ExchangeGoesOut(m_linkStatus))
        m_linkControl.ZendNaarPtc(CR + hisCall + " de " + id + " =>" + CR);
    AppendTransmitLine(hisCall + " de " + id + CR);
    m_pause.release(ReceivePause::Reason::Menu);
}

void TransmitPath::MenuSendHiscalldeMycallChoClick()
{
    const QByteArray& hisCall = m_linkStatus.hisCall();
    const QByteArray id = ExchangeId(m_settings);
    if (ExchangeGoesOut(m_linkStatus))
        m_linkControl.ZendNaarPtc(CR + hisCall + " de " + id + " =>" + ChangeOver + CR);
    AppendTransmitLine(hisCall + " de " + id + CR);
    m_pause.release(ReceivePause::Reason::Menu);
}

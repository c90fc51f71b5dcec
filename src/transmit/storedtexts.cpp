// The nine stored texts, the macros of a line, and the call-sign exchange.
#include "ui/hoofdform.h"

#include "app/settings.h"
#include "app/splashform.h"
#include "app/terminalstate.h"
#include "platform/filelookup.h"
#include "platform/textfilecheck.h"
#include "transmit/macros.h"

#include <QFile>

namespace {
constexpr char CR = 0x0D;
constexpr char ChangeOver = 0x19;
} // namespace

QByteArray THoofdForm::HandlePercent(const QByteArray& line)
{
    return ::HandlePercent(line, CurrentMacroValues(), [this](quint8 code) { SendCTRL(code); });
}

QByteArray THoofdForm::ExpandLine(const QByteArray& line)
{
    // Only the macros of the line as read: a call or name received from the other station goes in
    // literally, so it cannot plant a macro that would send control characters from this station.
    return ExpandMacros(line, CurrentMacroValues(), [this](quint8 code) { SendCTRL(code); });
}

void THoofdForm::TransmitTextFile(quint8 n)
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

void THoofdForm::MenuSendHiscalldeMycallClick()
{
    TerminalState& t = terminalState();
    const QByteArray id = ExchangeId();
    if (ExchangeGoesOut())
        ZendNaarPtc(CR + t.HisCall + " de " + id + " =>" + CR);
    AppendTransmitLine(t.HisCall + " de " + id + CR);
    t.MenuOpen = false;
}

void THoofdForm::MenuSendHiscalldeMycallChoClick()
{
    TerminalState& t = terminalState();
    const QByteArray id = ExchangeId();
    if (ExchangeGoesOut())
        ZendNaarPtc(CR + t.HisCall + " de " + id + " =>" + ChangeOver + CR);
    AppendTransmitLine(t.HisCall + " de " + id + CR);
    t.MenuOpen = false;
}

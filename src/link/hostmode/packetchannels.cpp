// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/packetchannels.h"

#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostlinkmessage.h"
#include "link/hostmode/hostmodelink.h"

#include <QRegularExpression>

#include <algorithm>

// Keeps one entry for each packet channel in use and moves it between states by what the link
// reports. connectStation opens a free channel as Connecting and sends the call; link messages,
// data and command answers then come in through the signals wired here and make the contact
// Connected or Disconnected. The handlers first drop what belongs to the PACTOR channel or lies
// outside the packet range. An ended contact keeps its entry until release removes it, and until
// then no outgoing call takes its channel.
PacketChannels::PacketChannels(HostModeLink& link, QObject* parent) : QObject(parent), m_link(link)
{
    connect(&link, &HostModeLink::channelLinkMessage, this, &PacketChannels::linkMessage);
    connect(&link, &HostModeLink::channelDataReceived, this, &PacketChannels::dataReceived);
    connect(&link, &HostModeLink::commandAnswered, this, &PacketChannels::commandAnswered);
    connect(&link, &HostModeLink::messageReceived, this, [this](int channel, quint8, const QByteArray& text) {
        if (isPacketChannel(channel) && inUse(channel))
            emit message(channel, text);
    });
    connect(&link.master(), &HostMaster::infoRefused, this,
            [this](int channel, const QByteArray&, const QByteArray& text) { refused(channel, text); });
}

bool PacketChannels::isAddress(QByteArrayView word)
{
    // Only capitals match, so callers raise the case first. DB0ABC-7 and DB0ABC-15 pass; DB0ABC-16
    // and DB0ABC-07 do not.
    static const QRegularExpression address(QStringLiteral("^[A-Z0-9]{1,6}(-([0-9]|1[0-5]))?$"));
    return address.match(QString::fromLatin1(word)).hasMatch();
}

QString PacketChannels::targetProblem(const PacketTarget& target)
{
    // Tested apart from the pattern, which would also reject an empty call but with a text that
    // quotes nothing.
    if (target.call.isEmpty())
        return QStringLiteral("Type the call of the station to connect.");
    if (!isAddress(target.call)) {
        return QStringLiteral("\"%1\" is not a packet call: one to six letters or digits, and an SSID of 0 to 15 "
                              "after a dash (for example DB0ABC-7).")
            .arg(QString::fromLatin1(target.call));
    }
    if (target.digipeaters.size() > MaxDigipeaters)
        return QStringLiteral("At most %1 digipeaters can be given.").arg(MaxDigipeaters);
    for (const QByteArray& digi : target.digipeaters) {
        if (!isAddress(digi))
            return QStringLiteral("\"%1\" is not a digipeater's call.").arg(QString::fromLatin1(digi));
    }
    return {};
}

PacketTarget PacketChannels::parseTarget(const QString& call, const QString& path, QString* reason)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    PacketTarget target;
    // A character beyond one byte is no part of a call; '?' keeps it from passing as one.
    target.call = call.trimmed().toUpper().toLatin1();
    // Runs of blanks and commas count as one separator and empty parts are skipped, so " db0abc,
    // db0xyz" gives two digipeaters and a blank path gives none.
    for (const QString& digi : path.toUpper().split(separators, Qt::SkipEmptyParts))
        target.digipeaters.append(digi.toLatin1());
    const QString problem = targetProblem(target);
    if (reason)
        *reason = problem;
    // A fault anywhere, even in the last digipeater, gives back a wholly empty target, so no
    // half-checked path gets out.
    return problem.isEmpty() ? target : PacketTarget{};
}

QByteArray PacketChannels::connectCommand(int port, const PacketTarget& target)
{
    // Nothing is checked here: the target must have passed targetProblem. The leading C is also
    // what commandAnswered goes by to recognise a refused call.
    QByteArray command = "C " + QByteArray::number(port) + ':' + target.call;
    for (const QByteArray& digi : target.digipeaters)
        command += ' ' + digi;
    return command;
}

bool PacketChannels::isPacketChannel(int channel) const
{
    return channel >= FirstChannel && channel <= LastChannel && channel != m_link.pactorChannel();
}

QList<int> PacketChannels::channelsInUse() const
{
    // QMap walks its keys in order, so the list is ascending. It is a copy, which lets releaseAll
    // remove entries while going through it.
    QList<int> channels;
    for (auto it = m_channels.cbegin(); it != m_channels.cend(); ++it) {
        if (it->state != State::Free)
            channels.append(it.key());
    }
    return channels;
}

int PacketChannels::connectStation(const QByteArray& call, const QList<QByteArray>& digipeaters, int port,
                                   QString* reason)
{
    // The check knows capitals only, and it runs before a channel is taken, so a bad call leaves
    // the channels as they were.
    PacketTarget target{call.toUpper(), {}};
    for (const QByteArray& digi : digipeaters)
        target.digipeaters.append(digi.toUpper());
    if (const QString problem = targetProblem(target); !problem.isEmpty()) {
        if (reason)
            *reason = problem;
        return -1;
    }
    // The lowest free channel wins. Disconnected counts as in use, so a call never replaces an
    // ended contact that is still shown.
    for (int channel = FirstChannel; channel <= LastChannel; ++channel) {
        if (!isPacketChannel(channel) || inUse(channel))
            continue;
        // Opened before the command goes out, because commandAnswered ignores answers on a channel
        // that is not in use.
        open(channel, target.call, State::Connecting, false);
        m_link.sendCommand(channel, connectCommand(port, target));
        return channel;
    }
    if (reason) {
        *reason = QStringLiteral("Every packet channel is in use.");
        const QList<int> used = channelsInUse();
        if (std::any_of(used.cbegin(), used.cend(), [this](int c) { return state(c) == State::Disconnected; }))
            *reason += QStringLiteral(" Close the tabs of ended contacts to free theirs.");
    }
    return -1;
}

void PacketChannels::disconnectStation(int channel)
{
    // The state stays as it is here; it becomes Disconnected when the PTC reports the end of the
    // link or refuses the D.
    if (isPacketChannel(channel) && inUse(channel))
        m_link.sendCommand(channel, "D");
}

void PacketChannels::send(int channel, QByteArrayView bytes)
{
    if (isPacketChannel(channel) && !bytes.isEmpty())
        m_link.sendInfo(channel, bytes);
}

void PacketChannels::release(int channel)
{
    // Releasing a free channel is silent. The entry is gone before the signal, so a slot that asks
    // for the state already gets Free. Nothing is sent to the PTC.
    if (m_channels.remove(channel) > 0)
        emit stateChanged(channel, State::Free);
}

void PacketChannels::releaseAll()
{
    for (int channel : channelsInUse())
        release(channel);
}

void PacketChannels::linkMessage(int channel, const QByteArray& text)
{
    if (!isPacketChannel(channel))
        return;
    const QByteArray message = hostLinkMessageText(text);
    if (hostLinkMessageIs(message, "CONNECTED to")) {
        const QByteArray other = hostLinkMessageCall(message, "to");
        // Only while Connecting is this the answer to our own call. The call the PTC names then
        // replaces the typed one, which stays if the message names none.
        if (state(channel) == State::Connecting) {
            if (!other.isEmpty())
                m_channels[channel].call = other;
            setState(channel, State::Connected);
        } else if (state(channel) != State::Connected) {
            // A station called in (or called again on the channel of an ended contact).
            open(channel, other, State::Connected, true);
        }
    } else if (inUse(channel) && (hostLinkMessageIs(message, "DISCONNECTED") ||
                                  hostLinkMessageIs(message, "LINK FAILURE") || hostLinkMessageIs(message, "BUSY"))) {
        // Each ends the link: the other station left, did not answer, or would not take the call.
        setState(channel, State::Disconnected);
    }
    // Sent after the state change, so a caller's channel is open before its connect message is
    // passed on. The text goes out as received, and "this->" is needed as the local message hides
    // the signal.
    if (inUse(channel))
        emit this->message(channel, text);
}

void PacketChannels::dataReceived(int channel, const QByteArray& bytes)
{
    if (!isPacketChannel(channel))
        return;
    // Data on a channel whose connect message went by unseen (host mode resumed over a live link):
    // it is shown all the same, under the channel's number.
    if (!inUse(channel))
        open(channel, {}, State::Connected, true);
    // An ended contact's late data is passed on too, without changing its state.
    emit data(channel, bytes);
}

void PacketChannels::commandAnswered(int channel, const QByteArray& command, quint8 code, const QByteArray& text)
{
    if (!isPacketChannel(channel) || !inUse(channel))
        return;
    // Only a refused C or D touches the state; other refused commands just have their text passed
    // on.
    if (code == HostCode::Error) {
        // The PTC would not call (or end) the link: there is none on the channel.
        if (command.startsWith('C') || command.startsWith('D'))
            setState(channel, State::Disconnected);
        emit message(channel, text);
    } else if (code == HostCode::Message && !text.isEmpty()) {
        emit message(channel, text);
    }
}

void PacketChannels::refused(int channel, const QByteArray& text)
{
    if (isPacketChannel(channel) && inUse(channel))
        emit message(channel, text);
}

void PacketChannels::open(int channel, const QByteArray& call, State state, bool incoming)
{
    // Replaces any ended contact's entry. It is stored before the signals so that slots can ask
    // for it, and channelOpened goes first so that listeners know the channel when its state
    // arrives.
    m_channels[channel] = Channel{state, call};
    emit channelOpened(channel, call, incoming);
    emit stateChanged(channel, state);
}

void PacketChannels::setState(int channel, State state)
{
    // Callers make sure the channel is in use, as operator[] would otherwise add an entry. The
    // reference is not used after the signal, since a slot may release the channel.
    Channel& entry = m_channels[channel];
    if (entry.state == state)
        return;
    entry.state = state;
    emit stateChanged(channel, state);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/hostmaster.h"

#include <algorithm>

namespace {

// The third of the numbers that L answers: the info frames the PTC still has to send.
int unsentFromCounts(const QByteArray& text)
{
    // "0 0 3 0" gives 3. A short, unreadable or negative answer counts as 0, which opens the
    // channel for info again.
    const QList<QByteArray> numbers = text.simplified().split(' ');
    if (numbers.size() < 3)
        return 0;
    bool ok = false;
    const int unsent = numbers.at(2).toInt(&ok);
    return ok && unsent > 0 ? unsent : 0;
}

} // namespace

HostMaster::HostMaster(Clock now, QObject* parent) : QObject(parent), m_now(std::move(now)) {}

void HostMaster::start()
{
    // Set first, since pump() does nothing unless running. Queued info, commands, held channels
    // and unsent counts outlive a restart; only the frame that was out, the fetch list and
    // half-read input are dropped.
    m_state = State::Running;
    m_decoder.reset();
    m_out.reset();
    m_fetch.clear();
    m_force = true;
    m_pendingAtOnce = true;
    // The silence limit counts from here until the first whole frame arrives.
    m_lastWhole = now();
    pump();
}

void HostMaster::leave()
{
    if (!running())
        return;
    m_state = State::Leaving;
    // Bytes in the frame that is out have already left the queue, so they are not in the count;
    // their own reaction still reports them as taken or refused.
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it) {
        if (it->waiting() > 0) {
            emit infoNotSent(it.key(), it->waiting());
            it->queued.clear();
            it->head = 0;
        }
    }
    pump();
}

qsizetype HostMaster::dropInfo(int channel)
{
    const auto it = m_channels.find(channel);
    if (it == m_channels.end())
        return 0;
    const qsizetype dropped = it->waiting();
    it->queued.clear();
    it->head = 0;
    return dropped;
}

qsizetype HostMaster::queuedInfo(int channel) const
{
    const auto it = m_channels.constFind(channel);
    return it == m_channels.constEnd() ? 0 : it->waiting();
}

int HostMaster::unsentInPtc(int channel) const
{
    const auto it = m_channels.constFind(channel);
    return it == m_channels.constEnd() ? 0 : it->unsent;
}

void HostMaster::sendInfo(int channel, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // Before start() the bytes just wait, since pump() sends nothing unless running.
    m_channels[channel].queued.append(bytes);
    pump();
}

void HostMaster::sendCommand(int channel, QByteArrayView command)
{
    if (command.isEmpty())
        return;
    m_commands.append({channel, command.toByteArray()});
    pump();
}

void HostMaster::setHeld(int channel, bool held)
{
    if (held) {
        m_held.insert(channel);
        // Takes the channel out of the round in progress as well. A fetch that is already out
        // still delivers its answer.
        m_fetch.removeAll(channel);
    } else if (m_held.remove(channel)) {
        // What waited meanwhile is fetched without waiting for the next round.
        m_pendingAtOnce = true;
        pump();
    }
}

void HostMaster::receive(QByteArrayView bytes)
{
    if (!running() || bytes.isEmpty())
        return;
    // A reaction on its way is not silence, however long its frame takes on the line.
    if (m_out)
        m_deadline = std::max(m_deadline, now() + ReactionTimeoutMs);
    // One read can complete several frames, or none; the decoder keeps a partial one for the next
    // call.
    const QList<HostFrameDecoder::Event> events = m_decoder.feed(bytes);
    for (const HostFrameDecoder::Event& event : events) {
        // A reaction can end the run, as the one to JHOST0 does; events after it are no longer
        // host mode's.
        if (!running())
            break;
        if (event.kind == HostFrameDecoder::Event::Kind::Frame) {
            m_lastWhole = now();
            // A frame with none of ours out answers nothing we can tell: it is passed over.
            if (m_out)
                react(event.frame);
        } else if (m_out) {
            // A damaged reaction and the PTC's request are handled alike: the same bytes go again
            // at once, without waiting for the deadline.
            repeat();
        }
    }
    pump();
    // pump() asks for no wake-up when a frame is still out, yet the deadline may have moved above.
    requestWakeUp();
}

void HostMaster::tick()
{
    if (!running())
        return;
    const qint64 time = now();
    // Tested before the repeat, so a dead line ends the run instead of getting one more frame.
    // Damaged frames do not move m_lastWhole, so a line that yields nothing else ends here too.
    if (time - m_lastWhole >= m_silenceLimitMs) {
        stop();
        return;
    }
    if (m_out && time >= m_deadline) {
        // What was read of a reaction broke off: the repeat's answer starts afresh.
        m_decoder.reset();
        repeat();
    }
    pump();
    requestWakeUp();
}

qint64 HostMaster::nextWakeUp() const
{
    if (!running())
        return -1;
    // The earliest event wins. With a frame out that is its deadline or the silence limit; when
    // idle, the next poll takes the deadline's place.
    const qint64 silence = m_lastWhole + m_silenceLimitMs;
    if (m_out)
        return std::min(m_deadline, silence);
    if (m_state == State::Leaving)
        return silence;
    return std::min(m_lastPending + IdlePollMs, silence);
}

void HostMaster::requestWakeUp()
{
    const qint64 at = nextWakeUp();
    // A moment already past is asked for as 0 ms, never as a negative time.
    if (at >= 0)
        emit wakeUpRequested(int(std::max<qint64>(0, at - now())));
}

void HostMaster::stop()
{
    // State and frame are settled before the signal, so a slot sees the run as over and may call
    // start().
    m_state = State::Stopped;
    m_out.reset();
    m_decoder.reset();
    emit stoppedAnswering();
}

void HostMaster::pump()
{
    // Keeps the rule of one frame out: every path below sends at most one and returns, and the
    // next goes only after react() has emptied m_out. The order is fetches, a due poll, commands,
    // then info.
    if (!running() || m_out)
        return;
    if (m_state == State::Leaving) {
        // What the PTC holds for us stays there; only the commands asked before go first.
        if (!m_commands.isEmpty()) {
            const auto [channel, command] = m_commands.takeFirst();
            send(Out::Kind::Command, channel, HostCode::Command, command);
        } else {
            send(Out::Kind::Leave, HostChannel::Monitor, HostCode::Command, QByteArrayLiteral("JHOST0"));
        }
        return;
    }
    if (!m_fetch.isEmpty()) {
        // The whole list is worked off before the next poll, whose answer replaces it.
        const int channel = m_fetch.takeFirst();
        send(Out::Kind::Fetch, channel, HostCode::Command,
             channel == HostChannel::Status ? QByteArrayLiteral("G3") : QByteArrayLiteral("G"));
        return;
    }
    if (m_pendingAtOnce || now() - m_lastPending >= IdlePollMs) {
        send(Out::Kind::Pending, HostChannel::Pending, HostCode::Command, QByteArrayLiteral("G"));
        return;
    }
    // A command keeps its place behind the information given before it on its channel: a
    // changeover after a line goes once the line is with the PTC.
    QSet<int> waitingBehindInfo;
    // With info queued on channel 4, the commands "4: %O" and "31: C DL1ABC" let the second go
    // first; order is kept only within a channel. A command thus also waits while its channel is
    // at the unsent limit.
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        const int channel = m_commands.at(i).first;
        if (waitingBehindInfo.contains(channel))
            continue;
        if (queuedInfo(channel) > 0) {
            waitingBehindInfo.insert(channel);
            continue;
        }
        const auto [to, command] = m_commands.takeAt(i);
        send(Out::Kind::Command, to, HostCode::Command, command);
        return;
    }
    if (sendInfoFrame())
        return;
    requestWakeUp();
}

bool HostMaster::sendInfoFrame()
{
    // The map runs by channel number, so the lowest channel with room goes first, and a full one
    // does not block those behind it.
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it) {
        Channel& channel = *it;
        if (channel.waiting() == 0)
            continue;
        if (channel.unsent < MaxUnsentInfoFrames) {
            // 600 waiting bytes go as 256, 256 and 88.
            const qsizetype size = std::min(channel.waiting(), HostFrame::MaxInfo);
            const QByteArray info = channel.queued.mid(channel.head, size);
            // Moving the head spares shifting the whole queue for every frame.
            channel.head += size;
            if (channel.head == channel.queued.size()) {
                channel.queued.clear();
                channel.head = 0;
            } else if (channel.head > 64 * 1024 && channel.head * 2 > channel.queued.size()) {
                // Sent bytes are cut off only once they exceed 64 KiB and half the buffer, so a
                // long file is moved rarely. Of 200000 bytes the first cut comes after 391 frames,
                // at 100096.
                channel.queued.remove(0, channel.head);
                channel.head = 0;
            }
            send(Out::Kind::Info, it.key(), HostCode::Info, info);
            return true;
        }
        // Asked once a round of the channel list, so a PTC that is slow to send is not asked on and on.
        if (!channel.countsAsked) {
            // Only L's answer lowers unsent. With 4 counted, an answer of 2 lets two more frames
            // go; until then the channel waits, and the next poll clears this flag.
            channel.countsAsked = true;
            send(Out::Kind::Counts, it.key(), HostCode::Command, QByteArrayLiteral("L"));
            return true;
        }
    }
    return false;
}

void HostMaster::send(Out::Kind kind, int channel, quint8 type, const QByteArray& info)
{
    // Flipped here and not in repeat(), which sends the stored bytes with the old bit. From a
    // fresh object the first poll's code is 0xC1 (command, counter, force) and the next command's
    // is 0x01.
    m_counter = !m_counter;
    quint8 code = type;
    if (m_counter)
        code |= HostCode::CounterBit;
    if (m_force)
        code |= HostCode::ForceBit;
    m_force = false;
    Out out;
    out.kind = kind;
    out.channel = channel;
    out.info = info;
    out.bytes = hostFrameBytes(HostFrame{quint8(channel), code, info}, HostDirection::ToPtc);
    m_out = std::move(out);
    // Each poll opens a new round: the idle time restarts and every full channel may be asked for
    // its counts once more.
    if (kind == Out::Kind::Pending) {
        m_lastPending = now();
        m_pendingAtOnce = false;
        for (Channel& each : m_channels)
            each.countsAsked = false;
    }
    writeOut();
}

void HostMaster::writeOut()
{
    qint64 onLine = 0;
    // Rounded up to whole milliseconds: 270 bytes at 960 per second take 281.25 ms, counted as
    // 282, so the deadline is 532 ms away.
    if (m_bytesPerSecond > 0)
        onLine = (m_out->bytes.size() * 1000 + m_bytesPerSecond - 1) / m_bytesPerSecond;
    m_deadline = now() + onLine + ReactionTimeoutMs;
    emit bytesToWrite(m_out->bytes);
    requestWakeUp();
}

void HostMaster::repeat()
{
    ++m_repeats;
    writeOut();
}

void HostMaster::react(const HostFrame& frame)
{
    // The frame is taken out before any signal, so a slot that sends something can have the next
    // frame go out at once.
    const Out out = std::move(*m_out);
    m_out.reset();
    switch (out.kind) {
    case Out::Kind::Pending:
        // An answer other than a message leaves the list empty: nothing is waiting.
        m_fetch.clear();
        if (frame.code == HostCode::Message) {
            for (char c : frame.info) {
                // Byte 5 means channel 4, and 255 the status channel 254; 0 gives -1 and is passed
                // over. Without the cast, a signed char would turn 255 into a negative number.
                const int channel = int(quint8(c)) - 1;
                if (channel >= 0 && channel != HostChannel::Pending && !m_held.contains(channel))
                    m_fetch.append(channel);
            }
        }
        break;
    case Out::Kind::Fetch:
        fetched(out.channel, frame);
        break;
    case Out::Kind::Command:
        emit commandAnswered(out.channel, out.info, frame.code, frame.info);
        break;
    case Out::Kind::Info:
        // Only an error refuses the info; any other code counts as taken and uses up one of the
        // unsent places.
        if (frame.code == HostCode::Error) {
            emit infoRefused(out.channel, out.info, frame.info);
        } else {
            ++m_channels[out.channel].unsent;
            emit infoTaken(out.channel, out.info);
        }
        break;
    case Out::Kind::Counts:
        // Any other answer keeps the old count, and L is asked again in the next round.
        if (frame.code == HostCode::Message)
            m_channels[out.channel].unsent = unsentFromCounts(frame.info);
        break;
    case Out::Kind::Leave:
        // Set before the signal and seen by receive(), which then stops handing on events and
        // sends nothing more.
        m_state = State::Left;
        m_decoder.reset();
        emit left();
        break;
    }
}

void HostMaster::fetched(int channel, const HostFrame& frame)
{
    if (frame.code == HostCode::Success)
        return;
    // A channel that gave something may have more, so the list is asked again right after the
    // remaining fetches, without the idle wait. Unknown codes do this too, though their content is
    // dropped.
    m_pendingAtOnce = true;
    switch (frame.code) {
    case HostCode::Message:
    case HostCode::Error:
        emit messageReceived(channel, frame.code, frame.info);
        break;
    case HostCode::LinkStatus:
        emit linkMessage(channel, frame.info);
        break;
    case HostCode::MonitorHeader:
    case HostCode::MonitorHeaderWithInfo:
    case HostCode::MonitorInfo:
        emit monitorReceived(frame.code, frame.info);
        break;
    case HostCode::Data:
        // Code 7 carries the status bytes as well, so only the channel tells them from received
        // data.
        if (channel == HostChannel::Status)
            emit statusReceived(frame.info);
        else
            emit dataReceived(channel, frame.info);
        break;
    default:
        break;
    }
}

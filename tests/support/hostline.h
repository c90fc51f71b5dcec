// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Host mode on a real port for the tests of what sits on the host-mode link: the simulator on its
// pseudo-terminal, the port driver on the slave, and the link on a clock of the test's.

#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostmodelink.h"
#include "platform/commportdriver.h"

#include "ptcsim/simulator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <functional>
#include <memory>
#include <string>

namespace TestSupport {

// The computer's frames in what the PTC received.
inline QList<HostFrame> hostFramesIn(QByteArrayView line)
{
    HostFrameDecoder decoder(HostDirection::ToPtc);
    QList<HostFrame> frames;
    for (const HostFrameDecoder::Event& event : decoder.feed(line)) {
        if (event.kind == HostFrameDecoder::Event::Kind::Frame)
            frames.append(event.frame);
    }
    return frames;
}

inline QList<HostFrame> hostFramesIn(const std::string& line)
{
    return hostFramesIn(QByteArrayView(line.data(), qsizetype(line.size())));
}

// Nothing on the other channels unless a test asks for it, and text on air at once, near enough.
inline ptcsim::Simulator::Options quietHost()
{
    ptcsim::Simulator::Options options;
    options.hostChatter = false;
    options.cps = 50000;
    return options;
}

// Time moves only when nothing is on the line: then both the link's clock and the simulator's jump
// to the moment the link's timer would have woken it.
struct HostLine
{
    explicit HostLine(ptcsim::Simulator::Options options = quietHost()) : sim(std::move(options))
    {
        driver.setDevicePath(QString::fromStdString(sim.open()));
        opened = driver.PortConnect();
        link = std::make_unique<HostModeLink>(driver, [this] { return clock; });
    }

    ptcsim::Simulator sim;
    TCommPortDriver driver;
    qint64 clock = 0;
    std::unique_ptr<HostModeLink> link;
    bool opened = false;

    // Lets the simulator answer and the link read the answer, until neither has anything more.
    void settle()
    {
        for (;;) {
            sim.settle();
            const std::size_t before = sim.received().size();
            QCoreApplication::processEvents();
            if (driver.isOpen() && driver.PortWaiting() > 0)
                continue;
            if (sim.received().size() == before && link->unwritten() == 0)
                return;
        }
    }

    // Runs until done() holds or the clock has moved on by the limit.
    bool run(const std::function<bool()>& done, qint64 limitMs = 30000)
    {
        const qint64 until = clock + limitMs;
        for (;;) {
            settle();
            if (done())
                return true;
            const qint64 at = link->wakeUpAt();
            if (at < 0 || at > until)
                return done();
            sim.advance(at - clock);
            clock = at;
            link->wakeUp();
        }
    }

    // The command frames sent on a channel since the simulator's record was last cleared, without
    // the master's own polls (G) and questions for the unsent frames (L).
    QList<QByteArray> commandsOn(int channel)
    {
        QList<QByteArray> commands;
        for (const HostFrame& frame : hostFramesIn(sim.received())) {
            if (frame.channel != channel || (frame.code & 0x01) != HostCode::Command)
                continue;
            if (frame.info != "G" && frame.info != "L")
                commands.append(frame.info);
        }
        return commands;
    }
};

} // namespace TestSupport

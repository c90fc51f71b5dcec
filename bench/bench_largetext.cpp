// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window is held while a large text is read and sent during a link: a stored text, a
// file, the CQ text and the call list at the 16 MB limit, and a 64 KiB selection of the transmit
// pane. The figure is the largest gap between two ticks of a 1 ms timer of the user-interface
// thread, from the command until the text is through (or BENCH_SECONDS have passed).
#include "app/inifile.h"
#include "app/settings.h"
#include "lifecycle/lifecycle.h"
#include "link/ptclink.h"
#include "modes/calling.h"
#include "modes/calllist.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "ptcsim/simulator.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 SixteenMB = 16 * 1024 * 1024;

// The largest gap between two ticks of a 1 ms timer while a loop runs.
struct Gaps
{
    double largestMs = 0;
    double seconds = 0;
    long long ticks = 0;
};

// Runs the event loop from the command until done() holds or the time is up.
Gaps measure(const std::function<void()>& command, const std::function<bool()>& done, int seconds)
{
    Gaps gaps;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.largestMs = std::max(gaps.largestMs, double(now - last) / 1e6);
        last = now;
        ++gaps.ticks;
        if (done() || now > qint64(seconds) * 1000000000)
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        last = 0;
        tick.start(1);
        command();
    });
    loop.exec();
    gaps.seconds = double(clock.nsecsElapsed()) / 1e9;
    return gaps;
}

double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool report(const char* what, const Gaps& g, qint64 sentBytes = 0)
{
    const bool ok = g.largestMs <= 100.0;
    std::printf("%-52s largest gap %8.1f ms  target <= 100  %s   (%.1f s, %lld ticks, %.1f MB sent)\n", what,
                g.largestMs, ok ? "ok" : "MISSED", g.seconds, g.ticks, double(sentBytes) / 1e6);
    std::fflush(stdout);
    return ok;
}

QByteArray linesOf(int length, qint64 total)
{
    QByteArray line(length, 'x');
    for (int i = 5; i < length; i += 6)
        line[i] = ' ';
    line += "\r\n";
    QByteArray bytes;
    bytes.reserve(total + line.size());
    while (bytes.size() + line.size() <= total)
        bytes += line;
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = qEnvironmentVariableIsSet("BENCH_SECONDS") ? qEnvironmentVariableIntValue("BENCH_SECONDS") : 20;

    // A PTC whose clock runs and whose line is fast enough to take 16 MB in seconds.
    ptcsim::Simulator::Options simOptions;
    simOptions.realTimeClock = true;
    simOptions.cps = 20000000;
    ptcsim::Simulator sim(simOptions);
    const std::string slave = sim.open();
    if (slave.empty())
        qFatal("the simulator did not start: %s", sim.error().c_str());

    ResetGlobalState();
    QTemporaryDir dir;
    QFile shipped(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.ini"));
    if (!dir.isValid() || !shipped.open(QIODevice::ReadOnly))
        qFatal("no station folder");
    IniFile ini = IniFile::fromBytes(shipped.readAll());
    ini.setValue("Devices", "COM1", QByteArray::fromStdString(slave));
    ini.setValue("Port", "BaudRate", "115200");
    ini.setValue("PtcParameters", "Call", "PA0BEN");
    if (!ini.save(dir.filePath(QStringLiteral("Varnek.ini"))))
        qFatal("cannot write the settings file");
    QDir::setCurrent(dir.path());

    OperatorDialogs::TestMode dialogs;
    THoofdForm w;
    {
        SleepRecorder instant([&](int) { sim.settle(); });
        if (!w.subsystems().lifecycle.FormCreate())
            qFatal("FormCreate failed");
    }
    w.CreateDialogs();
    w.resize(800, 600);
    w.show();
    idle(500);

    // A real link: the call, and the other station answers a few cycles later.
    w.findChild<PtcLink*>(QStringLiteral("Link"))
        ->Send(QByteArrayLiteral("\x1b"
                                        "C DK5XY\r"));
    QElapsedTimer waited;
    waited.start();
    while (!w.subsystems().linkStatus.connected() && waited.elapsed() < 20000)
        idle(50);
    if (!w.subsystems().linkStatus.connected())
        qFatal("no link");
    std::printf("link up to DK5XY; the largest gap of a 1 ms timer from the command until the text is through\n\n");

    const auto sent = [&] {
        sim.settle();
        return qint64(sim.takeReceived().size());
    };
    const auto through = [&] { return !w.subsystems().transmit.FileTransmissionRunning(); };
    // A command that ends at once: its cost, and the layout and paint it leaves, are in the first
    // half second.
    QElapsedTimer sinceCommand;
    const auto settled = [&] { return sinceCommand.elapsed() > 500; };
    Gaps g;
    bool ok = true;

    const QString tx1 = dir.filePath(QStringLiteral("Varnek.tx1"));
    writeFile(tx1, linesOf(60, SixteenMB));
    sent();
    g = measure([&] { w.subsystems().transmit.TransmitTextFile(1); }, through, seconds);
    ok &= report("stored text, 16 MB in lines of 60", g, sent());
    w.subsystems().transmit.StopTransmissions(false);

    const QString blank = dir.filePath(QStringLiteral("blank.txt"));
    writeFile(blank, QByteArray(SixteenMB, '\n'));
    sent();
    g = measure([&] { w.subsystems().transmit.SendFile(blank); }, through, seconds);
    ok &= report("file, 16 MB of empty lines", g, sent());
    w.subsystems().transmit.StopTransmissions(false);

    const QString oneLine = dir.filePath(QStringLiteral("oneline.txt"));
    writeFile(oneLine, linesOf(SixteenMB - 2, SixteenMB));
    sent();
    g = measure([&] { w.subsystems().transmit.SendFile(oneLine); }, through, seconds);
    ok &= report("file, 16 MB in one line", g, sent());
    w.subsystems().transmit.StopTransmissions(false);

    writeFile(dir.filePath(QStringLiteral("Varnek.CQP")), linesOf(60, SixteenMB));
    sent();
    g = measure([&] { w.subsystems().calling.PactorCQClick(); }, through, seconds);
    ok &= report("CQ text, 16 MB in lines of 60", g, sent());
    w.subsystems().transmit.StopTransmissions(false);

    // The call list is read when its dialog opens: 16 MB of line ends with the entries behind them.
    const QString cal = dir.filePath(QStringLiteral("Varnek.cal"));
    QByteArray calBytes(SixteenMB - 41 * 8, '\n');
    for (int i = 0; i < 41; ++i)
        calBytes += "DK" + QByteArray::number(i).rightJustified(2, '0') + "XY\r\n";
    writeFile(cal, calBytes);
    qsizetype entries = 0;
    g = measure(
        [&] {
            sinceCommand.start();
            entries = LeesCallList(cal).size() - 1;
        },
        settled, seconds);
    ok &= report("call list, 16 MB of line ends and 40 entries", g);
    std::printf("  (%lld entries read)\n", static_cast<long long>(entries));

    // A 64 KiB paste, selected and sent with Enter.
    TTransmitWindow& pane = *w.findChild<TTransmitWindow*>();
    pane.clear();
    pane.setFocus();
    QString pasted;
    while (pasted.size() + 64 <= TTransmitWindow::MaxPasteLength)
        pasted += QString(63, QLatin1Char('p')) + QLatin1Char('\n');
    QApplication::clipboard()->setText(pasted);
    g = measure(
        [&] {
            sinceCommand.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
            QApplication::sendEvent(&pane, &press);
        },
        settled, seconds);
    ok &= report("paste of 64 KiB into the transmit pane", g);
    sent();
    g = measure(
        [&] {
            pane.selectAll();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(&pane, &press);
        },
        through, seconds);
    ok &= report("the 64 KiB selection sent with Enter", g, sent());

    // A paste far too large is refused before it is laid out, and leaves nothing held once the
    // clipboard lets go of it.
    pane.clear();
    idle(200);
    const double before = residentMB();
    QApplication::clipboard()->setText(QString(10 * 1000 * 1000, QLatin1Char('q')));
    g = measure(
        [&] {
            sinceCommand.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
            QApplication::sendEvent(&pane, &press);
        },
        settled, seconds);
    ok &= report("refused paste of 10 MB", g);
    QApplication::clipboard()->clear();
    idle(200);
    const double held = residentMB() - before;
    std::printf("%-52s %8.1f MB     target <= 10    %s\n", "  memory held after it (VmRSS, clipboard cleared)", held,
                held <= 10 ? "ok" : "MISSED");

    OperatorDialogs::takeAsked();
    w.subsystems().linkStatus.setConnected(false);
    w.subsystems().transmit.StopTransmissions(false);
    return ok ? 0 : 1;
}

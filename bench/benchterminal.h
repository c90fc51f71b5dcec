// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program under test for the receive benchmarks: THoofdForm created with FormCreate() in a
// temporary station folder whose Varnek.ini maps COM1 to the feeder's pseudo-terminal, on the
// offscreen platform, with the real port driver. Waits are instant during start-up only (nobody
// answers the start-up dialogue; the figures are about the receive side), real afterwards.
//
// Also the measuring helpers: CPU time of this process (the feeder is another one), wake-ups of
// the user-interface thread, resident memory, and event-loop waits that cost nothing themselves.

#include "benchfeeder.h"

#include "app/inifile.h"
#include "app/settings.h"
#include "receive/receivelogwriter.h"
#include "files/receivelogcontrol.h"
#include "lifecycle/lifecycle.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace Bench {

// ---- measuring ----

inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A line "Key:   value" of a /proc status file, as a number (kB for memory).
inline long long procStatusValue(const char* path, const char* key)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

inline double residentMB()
{
    return double(procStatusValue("/proc/self/status", "VmRSS")) / 1024.0;
}

inline int threadCount()
{
    return int(procStatusValue("/proc/self/status", "Threads"));
}

// Context switches of the user-interface thread: a voluntary one is a sleep that ended, that is a
// wake-up.
struct ThreadSwitches
{
    long long voluntary = 0;
    long long involuntary = 0;
    static ThreadSwitches now()
    {
        static const QByteArray path = "/proc/self/task/" + QByteArray::number(qint64(syscall(SYS_gettid))) + "/status";
        return {procStatusValue(path.constData(), "voluntary_ctxt_switches"),
                procStatusValue(path.constData(), "nonvoluntary_ctxt_switches")};
    }
};

// What one stretch of time cost the process.
struct Usage
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long long wakeUps = 0;     // voluntary switches of the UI thread
    long long involuntary = 0;
    long long awakes = 0;      // times the event dispatcher woke
    double cpuPercent() const { return wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0; }
    double wakeUpsPerSecond() const { return wallSeconds > 0 ? double(wakeUps) / wallSeconds : 0; }
    double awakesPerSecond() const { return wallSeconds > 0 ? double(awakes) / wallSeconds : 0; }
};

class UsageMeter
{
public:
    UsageMeter()
    {
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [this] { ++m_awakes; });
    }
    void begin()
    {
        m_startNs = nowNs();
        m_startCpu = cpuSeconds();
        m_startSwitches = ThreadSwitches::now();
        m_startAwakes = m_awakes;
    }
    Usage end() const
    {
        Usage u;
        u.wallSeconds = double(nowNs() - m_startNs) / 1e9;
        u.cpuSeconds = cpuSeconds() - m_startCpu;
        const ThreadSwitches s = ThreadSwitches::now();
        u.wakeUps = s.voluntary - m_startSwitches.voluntary;
        u.involuntary = s.involuntary - m_startSwitches.involuntary;
        u.awakes = m_awakes - m_startAwakes;
        return u;
    }

private:
    std::int64_t m_startNs = 0;
    double m_startCpu = 0;
    ThreadSwitches m_startSwitches;
    long long m_awakes = 0;
    long long m_startAwakes = 0;
};

// A figure next to its target.
inline bool report(const char* what, double value, const char* unit, const char* relation, double target)
{
    const bool ok = std::string(relation) == "<=" ? value <= target : value >= target;
    std::printf("%-58s %14.3f %-6s target %s %g  %s\n", what, value, unit, relation, target, ok ? "ok" : "MISSED");
    std::fflush(stdout);
    return ok;
}

// ---- the program ----

class Terminal
{
public:
    struct Options
    {
        int maxLengthRecvBuffer = 65500;
        // Every byte also to Varnek.rec in the station folder.
        bool lineRecord = false;
    };

    Terminal(Feeder& feeder, const Options& options) : m_feeder(feeder)
    {
        ResetGlobalState();
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        QFile shipped(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.ini"));
        if (!shipped.open(QIODevice::ReadOnly))
            qFatal("the shipped settings file is missing");
        IniFile ini = IniFile::fromBytes(shipped.readAll());
        ini.setValue("Devices", "COM1", QByteArray::fromStdString(feeder.slavePath()));
        ini.setValue("Port", "BaudRate", "115200");
        ini.setValue("Program", "Max Length Recv Buffer", QByteArray::number(options.maxLengthRecvBuffer));
        ini.setValue("Program", "Line Record", options.lineRecord ? "ON" : "OFF");
        // A station without a call is asked for one at start; nobody would answer it here.
        ini.setValue("PtcParameters", "Call", "PA0BEN");
        if (!ini.save(m_dir.filePath(QStringLiteral("Varnek.ini"))))
            qFatal("cannot write the settings file");
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());

        m_dialogs = std::make_unique<OperatorDialogs::TestMode>();
        m_window = std::make_unique<THoofdForm>();
        {
            SleepRecorder instant;
            if (!m_window->subsystems().lifecycle.FormCreate())
                qFatal("FormCreate failed");
        }
        m_window->CreateDialogs();
        m_window->resize(800, 600);
        m_window->show();
        if (!m_window->findChild<PtcLink*>(QStringLiteral("Link"))->isOpen())
            qFatal("the port did not open");

        m_feedNotifier = std::make_unique<QSocketNotifier>(feeder.controlFd(), QSocketNotifier::Read);
        m_feedNotifier->setEnabled(false);
        QObject::connect(m_feedNotifier.get(), &QSocketNotifier::activated, [this] {
            m_feedNotifier->setEnabled(false);
            m_lastReply = m_feeder.reply();
            m_replied = true;
            check();
        });
        QObject::connect(&pane(), &TVkRichEdit::textChanged, [this] {
            ++m_changes;
            if (m_onChange)
                m_onChange();
            check();
        });
        // Let start-up's own work (first layout, posted events) pass before anything is measured.
        idle(500);
    }

    ~Terminal()
    {
        m_feedNotifier.reset();
        m_window.reset();
        m_dialogs.reset();
        QDir::setCurrent(m_previousDir);
        ResetGlobalState();
    }

    THoofdForm& window() { return *m_window; }
    TVkRichEdit& pane() const { return *m_window->findChild<TVkRichEdit*>(QStringLiteral("ReceiveWindow")); }
    QString stationFile(const QString& name) const { return m_dir.filePath(name); }

    // Runs the event loop for ms milliseconds with no timer of its own beyond the one that ends it.
    void idle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Sends a command to the feeder and runs the event loop until its reply is there and, when the
    // command closes with an end marker, until that marker is in the pane.
    FeedReply feed(const FeedCommand& command)
    {
        m_replied = false;
        m_wantMarker = command.markerId >= 0 ? QString::fromStdString(BenchStream::endMarkerText(command.markerId)) : QString();
        m_feedNotifier->setEnabled(true);
        if (!m_feeder.send(command))
            qFatal("the feeder is gone");
        QEventLoop loop;
        m_loop = &loop;
        if (!done())
            loop.exec();
        m_loop = nullptr;
        return m_lastReply;
    }

    // Called on every change of the pane's text (once per decoder pass).
    void setOnChange(std::function<void()> f) { m_onChange = std::move(f); }
    long long changes() const { return m_changes; }

    // Opens the receive log the way the operator does: the menu command with the file chosen.
    void openReceiveLog(const QString& path)
    {
        OperatorDialogs::queueOpenFile(path);
        m_window->subsystems().receiveLog.MenuOpenLogFileClick();
        if (!m_window->subsystems().receiveLog.log().isOpen())
            qFatal("the receive log did not open");
    }
    void closeReceiveLog() { m_window->subsystems().receiveLog.MenuCloseLogFileClick(); }

    // Dialogs the program wanted to show without the benchmark answering them (there should be none).
    int dialogsAsked()
    {
        int unanswered = 0;
        for (const OperatorDialogs::Question& q : OperatorDialogs::takeAsked()) {
            if (q.answered)
                continue;
            ++unanswered;
            std::printf("  dialog asked: %s: %s\n", qPrintable(q.caption), qPrintable(q.text.simplified()));
        }
        return unanswered;
    }

private:
    bool markerShown() const
    {
        if (m_wantMarker.isEmpty())
            return true;
        // The marker is a line of its own; behind it either nothing yet or an empty last line.
        const ReceiveText& text = pane().text();
        int line = text.lineCount() - 1;
        if (line > 0 && text.lineStart(line) == text.lineEnd(line))
            --line;
        return text.text(text.lineStart(line), text.lineEnd(line)) == m_wantMarker;
    }
    bool done() const { return m_replied && markerShown(); }
    void check()
    {
        if (m_loop && done())
            m_loop->quit();
    }

    Feeder& m_feeder;
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;
    std::unique_ptr<THoofdForm> m_window;
    std::unique_ptr<QSocketNotifier> m_feedNotifier;
    std::function<void()> m_onChange;
    QEventLoop* m_loop = nullptr;
    FeedReply m_lastReply;
    QString m_wantMarker;
    bool m_replied = false;
    long long m_changes = 0;
};

// Median and friends of a list of samples.
struct Spread
{
    double median = 0, p90 = 0, min = 0, max = 0;
    static Spread of(std::vector<double> v)
    {
        Spread s;
        if (v.empty())
            return s;
        std::sort(v.begin(), v.end());
        s.min = v.front();
        s.max = v.back();
        s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        s.p90 = v[std::min(v.size() - 1, v.size() * 9 / 10)];
        return s;
    }
};

} // namespace Bench

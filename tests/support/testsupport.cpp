// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include "owners.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/inifile.h"
#include "app/settings.h"
#include "lifecycle/lifecycle.h"
#include "link/ptclink.h"
#include "modes/owncall.h"
#include "platform/commportdriver.h"
#include "platform/uucplock.h"
#include "receive/statusbar.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/framepacer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace TestSupport {

// Builds the whole program around a simulated PTC and takes it down again. The Terminal
// constructor opens the simulator's line, writes its path into the station's settings and installs
// the handlers for waits, beeps and dialogs, so that they are in place when FormCreate() runs.
// Afterwards a test passes bytes in with receive(), which also settles both sides, and collects
// the program's output with takeSent(). The pacer and the status bar are looked up among the
// window's direct children.
void showFrameNow(QObject& window)
{
    auto* pacer = window.findChild<FramePacer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY2(pacer, "the window has no frame pacer");
    pacer->showNow();
}

StatusBar& statusBar(QObject& window)
{
    auto* bar = window.findChild<StatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        qFatal("the window has no status bar object");
    return *bar;
}

Terminal::Terminal()
    : Terminal(Options())
{
}

Terminal::Terminal(const Options& options)
{
    ResetGlobalState();
    m_lockFolder = options.lockFolder;
    if (m_lockFolder.isEmpty()) {
        m_lockDir = std::make_unique<QTemporaryDir>();
        m_lockFolder = m_lockDir->path();
    }
    UucpLock::setFolder(m_lockFolder);
    ptcsim::Simulator::Options simOptions;
    simOptions.model = options.model;
    m_sim = std::make_unique<ptcsim::Simulator>(simOptions);
    if (options.throughLink) {
        m_linkDir = std::make_unique<QTemporaryDir>();
        m_linkPath = m_linkDir->filePath(QStringLiteral("ttyPTC"));
    }
    const std::string slave = m_sim->open(m_linkPath.toStdString());
    if (slave.empty())
        qFatal("the simulator did not start: %s", m_sim->error().c_str());
    // Comes after open(), since the slave's path is still needed for the settings below.
    if (options.lineGoneAtStart)
        m_sim->vanish();
    QByteArray ini = options.settingsFile;
    // A null text means a station without a settings file, and withSetting() would turn it into
    // one, so it is left alone.
    if (!ini.isNull())
        ini = withSetting(ini, "Devices", "COM1",
                          m_linkPath.isEmpty() ? QByteArray::fromStdString(slave) : QFile::encodeName(m_linkPath));
    if (options.portFor && !ini.isNull()) {
        const QString port = options.portFor(QString::fromStdString(slave));
        if (!port.isEmpty())
            ini = withSetting(ini, "Port", "Portnumber", port.toUtf8());
    }
    m_station = std::make_unique<Station>(ini);
    if (options.beforeStart)
        options.beforeStart(*m_station);
    const bool realWaits = options.realWaits;
    m_sleeps = std::make_unique<SleepRecorder>([this, realWaits](int ms) {
        // Settling here gives the simulator its turn before the wait returns; with instant waits
        // nothing else happens.
        m_sim->settle();
        if (!realWaits)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // Covers what reached the simulator during the sleep. The pause after it is the wait's own
        // length capped at 20 ms: 5 gives 5, 500 gives 20.
        m_sim->settle();
        // What the simulator wrote is on its way through the hop.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20)));
    });
    m_beeps = std::make_unique<BeepCounter>();
    m_dialogs = std::make_unique<OperatorDialogs::TestMode>();
    m_window = std::make_unique<Window>();
    // Only a station without its call is asked for it at start.
    const bool asksOwnCall = !ini.isNull() && IniFile::fromBytes(ini).value("PtcParameters", "Call").trimmed().isEmpty();
    if (asksOwnCall) {
        OperatorDialogs::Answer answer;
        answer.kind = OperatorDialogs::Kind::Input;
        answer.text = options.ownCallAnswer.value_or(QString());
        // Only a set, non-null text accepts. An unset answer cancels and is dropped from the asked
        // list below; a set but null one cancels and stays there.
        answer.accepted = options.ownCallAnswer.has_value() && !options.ownCallAnswer->isNull();
        answer.whenAsked = options.whenOwnCallAsked;
        OperatorDialogs::queueAnswer(answer);
    }
    if (options.beforeCreate)
        options.beforeCreate(*m_window);
    m_created = m_window->lifecycle().FormCreate();
    if (asksOwnCall && !options.ownCallAnswer)
        OperatorDialogs::dropAsked(OwnCallMissingText());
    if (m_created) {
        m_window->CreateDialogs();
        if (options.show) {
            m_window->resize(800, 600);
            m_window->show();
            if (!QTest::qWaitForWindowExposed(m_window.get()))
                qWarning("the main window was not exposed");
        }
    }
}

Terminal::~Terminal()
{
    // The window goes first, while the handlers and the simulator it uses still exist. The sleep
    // handler calls into m_sim, so m_sleeps goes before the simulator stops.
    m_window.reset();
    m_dialogs.reset();
    m_beeps.reset();
    m_sleeps.reset();
    m_sim->stop();
    m_station.reset();
    ResetGlobalState();
    // The lock folder is a global setting, and a temporary one is deleted with this object.
    UucpLock::setFolder(QStringLiteral("/run/lock"));
}

QByteArray Terminal::takeSent()
{
    return takeSentOnceSent(*m_sim, m_window ? &m_window->transmitPath() : nullptr);
}

QByteArray Terminal::takeSentSoFar()
{
    return takeSentOnceSent(*m_sim, nullptr);
}

void Terminal::settle()
{
    auto* pacer = m_window->findChild<FramePacer*>(QString(), Qt::FindDirectChildrenOnly);
    // A failed check returns from here, so a missing pacer is not dereferenced below.
    QVERIFY2(pacer, "the window has no frame pacer");
    settleLink(*m_sim, *m_window->Link(), m_window->receivePause(), *pacer);
}

void Terminal::receive(const QByteArray& bytes)
{
    m_sim->inject(bytes.toStdString());
    settle();
}

QAction* Terminal::action(const char* objectName)
{
    auto* found = m_window->findChild<QAction*>(QString::fromLatin1(objectName));
    if (!found)
        qFatal("no action %s", objectName);
    return found;
}

// The answer is queued before close(), which asks during its own call. The link's question needs a
// connection, maildrop off and an open port; if one is missing, the plain confirmation is queued.
bool Terminal::closeWindow(bool confirm)
{
    // During a link the close asks about the link instead; "Close anyway" is the plain close.
    if (m_window->linkStatus().connected() && !settings().MaildropOn && m_window->Link()->isOpen())
        OperatorDialogs::queueChoice(confirm ? QStringLiteral("Close anyway") : QStringLiteral("Cancel"));
    else
        OperatorDialogs::queueConfirm(confirm);
    return m_window->close();
}

} // namespace TestSupport

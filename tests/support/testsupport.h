// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers for the test programs: a station folder with its settings file, a simulated PTC on
// a pseudo-terminal mapped as COM1, and the main window created in it with instant waits.

#include "platform/beep.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"
#include "ptcsim/simulator.h"
#include "station.h"
#include "testwindow.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QObject;
class StatusBar;

namespace TestSupport {

// Shows the main window's pending display frame now: panes, lights and the receive pane's view.
void showFrameNow(QObject& window);
// The main window's status bar object, which fills the panes from the link's state.
StatusBar& statusBar(QObject& window);

// The whole program against the simulator: a station, the PTC on COM1 and the main window created
// (FormCreate) with every wait made instant. Waits let the simulator answer first, so the replies
// read after a wait are the ones a real PTC would have sent in that time.
class Terminal
{
public:
    struct Options
    {
        ptcsim::Model model = ptcsim::Model::Pro;
        QByteArray settingsFile = defaultSettingsFile();
        bool show = true;
        // Runs in the station folder before the main window is made.
        std::function<void(Station&)> beforeStart;
        // The answer to the start-up's question for the own call when Call is empty: unset, the
        // question is cancelled and left out of OperatorDialogs::asked(), as most tests expect.
        std::optional<QString> ownCallAnswer;
        // Runs as the start-up asks for the own call (with ownCallAnswer set).
        std::function<void()> whenOwnCallAsked;
        // Runs on the main window made, before its creation (FormCreate).
        std::function<void(THoofdForm&)> beforeCreate;
        // The folder of the port's lock files; empty: a temporary one of the terminal's own.
        QString lockFolder;
        // COM1 is a symbolic link to the PTC's line (as a by-id name is), which follows the line
        // when the simulator makes it vanish and come back.
        bool throughLink = false;
        // The line has vanished before the program starts (the adapter is not plugged in yet).
        bool lineGoneAtStart = false;
        // Runs once the simulator's line is up, before the station's settings are written: the
        // slave's path. What it returns, when not empty, is the port text of the settings
        // (Portnumber), for a line reached another way (a serial port server in front of it).
        std::function<QString(const QString& slave)> portFor;
        // The program's waits last as long as it asks, the simulator settled on either side: a
        // hop between the program and the simulator takes real time.
        bool realWaits = false;
    };
    Terminal();
    explicit Terminal(const Options& options);
    ~Terminal();

    Window& window() { return *m_window; }
    ptcsim::Simulator& ptc() { return *m_sim; }
    Station& station() { return *m_station; }
    SleepRecorder& sleeps() { return *m_sleeps; }
    BeepCounter& beeps() { return *m_beeps; }
    bool created() const { return m_created; }
    QString lockFolder() const { return m_lockFolder; }
    // The symbolic link of throughLink; empty otherwise.
    QString linkPath() const { return m_linkPath; }

    // Everything the program sent to the PTC since the last call, once a running file transmission
    // has ended.
    QByteArray takeSent();
    // The same without waiting for a running transmission (for a look in the middle of one).
    QByteArray takeSentSoFar();
    // Waits until the simulator answered, then lets the program's event loop run until its poll
    // has read everything waiting.
    void settle();
    // Raw bytes from the PTC to the program, then settle().
    void receive(const QByteArray& bytes);
    // Finds an action by object name; fails the test when it is missing or disabled.
    QAction* action(const char* objectName);
    // Closes the window through the close sequence with the confirmation answered (during a link:
    // "Close anyway" or "Cancel").
    bool closeWindow(bool confirm = true);

private:
    std::unique_ptr<QTemporaryDir> m_lockDir;
    QString m_lockFolder;
    std::unique_ptr<QTemporaryDir> m_linkDir;
    QString m_linkPath;
    std::unique_ptr<Station> m_station;
    std::unique_ptr<ptcsim::Simulator> m_sim;
    std::unique_ptr<SleepRecorder> m_sleeps;
    std::unique_ptr<BeepCounter> m_beeps;
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;
    std::unique_ptr<Window> m_window;
    bool m_created = false;
};

} // namespace TestSupport

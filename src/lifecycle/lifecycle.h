// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>

class FileCommands;
class InstanceLock;
class LineRecordControl;
class LinkControl;
class LinkStatus;
class LogBookController;
class ModeCommands;
class OwnCall;
class PtcLink;
class ReceiveLogControl;
class ReceiveLogWriter;
class ReceivePause;
class StreamDecoder;
class StatusModel;
class TSplashForm;
class TransmitPath;
class TVkRichEdit;
class QWidget;

// The program's start and its end: settings, the lock on the station folder, the port and the PTC's
// start-up in their order; and every way of closing, with the close commands sent once and the
// settings written back. The subsystems do the work; what only the window can do (its place on the
// screen, its layout, its panes) it is told by the signals, which it connects directly, so they run
// at their place in the sequence.
class Lifecycle final : public QObject
{
    Q_OBJECT

public:
    // What the sequences drive; they live as long as the lifecycle.
    struct Parts
    {
        QWidget& window;
        TVkRichEdit& receiveWindow;
        PtcLink& port;
        LinkControl& link;
        LinkStatus& linkStatus;
        ReceivePause& pause;
        ReceiveLogWriter& logWriter;
        StreamDecoder& decoder;
        TransmitPath& transmit;
        ModeCommands& modes;
        OwnCall& ownCall;
        ReceiveLogControl& receiveLog;
        LineRecordControl& lineRecord;
        FileCommands& files;
        LogBookController& logBook;
        StatusModel& status;
    };

    explicit Lifecycle(const Parts& parts, QObject* parent = nullptr);
    ~Lifecycle() override;

    // ---- the start (lifecycle_start.cpp) ----
    // False when the program must end at once (no settings file, the folder in use, a settings
    // file it cannot read).
    bool FormCreate();
    // The exit status when FormCreate refused to start.
    int StartExitStatus() const { return m_startExitStatus; }
    // The splash shown while the window is created; hidden while the start asks for the own call.
    void setStartSplash(TSplashForm* splash);
    // The copy of the own call taken at the start, used by the macros.
    const QByteArray& MyCallCopy() const { return m_myCallCopy; }

    // ---- the close (lifecycle_close.cpp) ----
    // The close the operator asks for: true when the window may close now.
    bool MayClose() { return m_closeAllowed || FormCloseQuery(); }
    bool FormCloseQuery();
    enum class CloseDuringLink { Cancel, LinkDown, LinkStillUp };
    // "A link to <HisCall> is up.": disconnect first and wait, close anyway, or cancel.
    CloseDuringLink AskCloseDuringLink();
    // With the receive side running, until a status byte reports standby or the link is down, at
    // most the close's link wait; true when it went down.
    bool WaitForLinkDown();
    // A test shortens the wait.
    void SetCloseLinkWaitMs(int ms) { m_closeLinkWaitMs = ms; }
    // The close that nobody is asked about (a signal, the X server gone): the receive log closed, the
    // close commands sent as "Close anyway" sends them, the settings saved, the port and the locks
    // let go. With windowSystemGone nothing is shown. Returns the exit status: 0, or 1 when the
    // settings could not be saved, which is said on standard error.
    int CloseWithoutQuestions(bool windowSystemGone = false);
    // A close asked for by a signal: questions on screen are taken away, and before the event loop
    // runs the close waits for it. Emits closedWithoutQuestions when it has run.
    void CloseBySignal(int signalNumber);
    // The event loop runs: a close asked for during the start-up runs now.
    void EventLoopStarted();

signals:
    // The settings are read: the window takes its place on the screen and shows the switches.
    void settingsLoaded();
    // The port is chosen: its pane shows which.
    void portChosen();
    // The link runs: the window lays itself out and starts its housekeeping.
    void linkStarted();
    // The settings are about to be written: the window notes its place on the screen.
    void placementToSave();
    // The PTC is set back to its start: the next layout reads its messages again, as at the start.
    void ptcResetting();
    void closedWithoutQuestions(int exitStatus);

private:
    void AskOwnCallAtStart();
    // Steps of the close sequence that every way of closing shares; the commands go once.
    void SendCloseCommands(bool linkUp, bool showSplash);

    Parts m_parts;
    std::unique_ptr<InstanceLock> m_instanceLock;
    QPointer<TSplashForm> m_startSplash;
    QByteArray m_myCallCopy;
    int m_startExitStatus = 0;
    int m_closeLinkWaitMs = 20000;
    bool m_closeAllowed = false;
    bool m_closeQueryRunning = false;
    TSplashForm* m_closingSplash = nullptr;
    bool m_closeCommandsSent = false;
    bool m_eventLoopRunning = false;
    bool m_closeBySignalPending = false;
};

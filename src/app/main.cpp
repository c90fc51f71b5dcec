// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closesignals.h"
#include "app/commandline.h"
#include "app/exithook.h"
#include "files/splashform.h"
#include "lifecycle/lifecycle.h"
#include "platform/beep.h"
#include "ui/hoofdform.h"

#include <QApplication>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // Read before Qt sees the command line: without a display Qt would abort with a message that
    // does not tell a new operator what to do, and --help must work without a desktop.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineVerdict verdict = ReadCommandLine(arguments, CurrentCommandLineEnvironment());
    if (verdict.action != CommandLineVerdict::Run) {
        std::FILE* out = verdict.exitStatus == 0 ? stdout : stderr;
        std::fputs(verdict.text.toLocal8Bit().constData(), out);
        if (!verdict.text.endsWith(QLatin1Char('\n')))
            std::fputc('\n', out);
        return verdict.exitStatus;
    }

    // Before anything else: a logout or a closed terminal during the start-up must not end the
    // program without its close.
    CloseSignals::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnek"));
    setSystemBeep(&QApplication::beep);
    // The painter splits every tall fill (a scroll bar's groove, a gradient) into pieces for the
    // global thread pool and waits for them: on a pane this size each paint woke six threads and
    // the window's thread waited for the slowest. One pool thread takes the pieces one after the
    // other, so a fill costs one hand-over; nothing else of this program uses the global pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    CloseSignals closeSignals;

    // The splash checks for the settings file as it is created and stays up while the main window
    // is created, the PTC start-up dialogue included.
    auto splash = std::unique_ptr<TSplashForm>(TSplashForm::showDesignTime());

    THoofdForm mainWindow;
    Lifecycle& lifecycle = mainWindow.subsystems().lifecycle;
    QObject::connect(&closeSignals, &CloseSignals::received, &lifecycle, &Lifecycle::CloseBySignal);
    QObject::connect(&lifecycle, &Lifecycle::closedWithoutQuestions, &app, &QApplication::exit);
    lifecycle.setStartSplash(splash.get());
    if (!lifecycle.FormCreate())
        return lifecycle.StartExitStatus();
    mainWindow.CreateDialogs();
    splash.reset();

    mainWindow.show();
    // When the connection to the X server breaks, the toolkit ends the process with exit() from
    // inside the event loop: what needs no window of the close is done on that way out too.
    const ExitHook windowSystemGone([&lifecycle] { lifecycle.CloseWithoutQuestions(true); });
    QTimer::singleShot(0, &lifecycle, &Lifecycle::EventLoopStarted);
    return QApplication::exec();
}

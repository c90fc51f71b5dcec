// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/splashform.h"
#include "ui/hoofdform.h"

#include <QApplication>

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnek"));

    // The splash checks for the settings file as it is created and stays up while the main window
    // is created, the PTC start-up dialogue included.
    auto splash = std::unique_ptr<TSplashForm>(TSplashForm::showDesignTime());

    THoofdForm mainWindow;
    mainWindow.setStartSplash(splash.get());
    if (!mainWindow.FormCreate())
        return 0;
    mainWindow.CreateDialogs();
    splash.reset();

    mainWindow.show();
    return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of Varnek before any window exists. Varnek itself takes no arguments
// (it works in its current folder); only --help, --version and the options Qt reads pass.
struct CommandLineVerdict
{
    enum Action { Run, Help, Version, Refuse, NoDisplay };
    Action action = Run;
    // The text to print: the help or version on standard output, a refusal or the no-display
    // message on standard error.
    QString text;
    int exitStatus = 0;
};

// arguments without the program's name; environment: is a display or a platform chosen there.
struct CommandLineEnvironment
{
    bool platformSet = false; // QT_QPA_PLATFORM is set
    bool displaySet = false;  // DISPLAY or WAYLAND_DISPLAY is set and not empty
};

CommandLineVerdict ReadCommandLine(const QStringList& arguments, const CommandLineEnvironment& environment);
CommandLineEnvironment CurrentCommandLineEnvironment();

QString HelpText();
QString VersionLine();

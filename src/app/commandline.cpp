// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "app/version.h"

#include <QtGlobal>

namespace {

// The options QGuiApplication, QApplication and the X11 platform read from the command line, with and
// without a value. Qt also accepts them with two dashes, and these three as -option=value too.
const QStringList QtOptionsWithInlineValue = {QStringLiteral("style"), QStringLiteral("stylesheet"),
                                              QStringLiteral("qmljsdebugger")};
// Names listed here use up the next argument as their value. The three inline ones must stand here
// too, because ReadCommandLine accepts both of their forms through this list.
const QStringList QtOptionsWithValue = {
    QStringLiteral("platform"),     QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),       QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),            QStringLiteral("display"),
    QStringLiteral("geometry"),     QStringLiteral("style"),              QStringLiteral("stylesheet"),
    QStringLiteral("name"),         QStringLiteral("title"),              QStringLiteral("visual"),
    QStringLiteral("qmljsdebugger"), QStringLiteral("fontengine"),
};
const QStringList QtOptionsAlone = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability"),
};

// The option's name without its dashes and without "=value"; empty when the argument is no option.
QString optionName(const QString& argument, bool* hasInlineValue)
{
    *hasInlineValue = false;
    // A lone "-" or "--" carries no name and is treated like a plain word.
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") ||
        argument == QLatin1String("--"))
        return {};
    // At most two dashes go, so "---sync" becomes "-sync", which matches no list and is refused
    // later.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    // "-style=Fusion" gives "style" with the flag set. "-=x" leaves an empty name, so the caller
    // treats it as no option.
    if (equals >= 0) {
        *hasInlineValue = true;
        name.truncate(equals);
    }
    return name;
}

// The 2 keeps a refused command line apart from the 1 of a missing display.
CommandLineVerdict refuse(const QString& why)
{
    return {CommandLineVerdict::Refuse, QStringLiteral("varnek: %1; try varnek --help").arg(why), 2};
}

} // namespace

// Has no line end of its own; ReadCommandLine adds it for --version.
QString VersionLine()
{
    return QStringLiteral("Varnek %1").arg(QLatin1String(VersionText));
}

// The version replaces %1, so a percent sign followed by a digit elsewhere in the text would be
// taken as another place marker.
QString HelpText()
{
    return QStringLiteral(
               "Varnek %1: a desktop terminal for PACTOR through a PTC modem on a serial port.\n"
               "\n"
               "Usage: varnek [--help | --version] [Qt options such as -platform xcb or -style Fusion]\n"
               "\n"
               "Varnek works in the current folder, the station folder: it reads its settings from\n"
               "Varnek.ini there and keeps its receive log, logbook, stored texts and call list beside it.\n"
               "It takes no other arguments.\n"
               "\n"
               "To start it in your own station folder (~/.local/share/varnek, made with the shipped\n"
               "defaults on first use), run varnek-station, as the desktop menu entry does;\n"
               "varnek-station --simulator tries it on the built-in PTC simulator.\n"
               "\n"
               "  --help      this text\n"
               "  --version   the version\n"
               "\n"
               "See man varnek.\n")
        .arg(QLatin1String(VersionText));
}

// Goes from left to right and the first verdict wins: "--help --foo" gives the help, "--foo
// --help" a refusal. The list must not hold the program's name, since a plain word is refused.
CommandLineVerdict ReadCommandLine(const QStringList& arguments, const CommandLineEnvironment& environment)
{
    bool platformGiven = environment.platformSet;
    bool displayGiven = environment.displaySet;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        bool inlineValue = false;
        const QString name = optionName(argument, &inlineValue);
        if (name.isEmpty())
            return refuse(QStringLiteral("unexpected argument \"%1\" (Varnek works in the current folder and takes "
                                         "no file names)")
                              .arg(argument));
        // Compares the whole argument, so "--help=x" is not help and ends as an unknown option.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
            argument == QLatin1String("-help"))
            return {CommandLineVerdict::Help, HelpText(), 0};
        if (argument == QLatin1String("--version") || argument == QLatin1String("-version") ||
            argument == QLatin1String("-v"))
            return {CommandLineVerdict::Version, VersionLine() + QLatin1Char('\n'), 0};
        // Must come before the lists below, which look at the name alone: "-platform=xcb" would
        // otherwise pass as if it had its value.
        if (inlineValue && !QtOptionsWithInlineValue.contains(name))
            return refuse(QStringLiteral("unknown option \"%1\"").arg(argument));
        if (QtOptionsWithValue.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= arguments.size())
                    return refuse(QStringLiteral("the option %1 needs a value").arg(argument));
                // Skips the value unread, even one with a dash: in "-title --help" the second word
                // is the title and no help is shown.
                ++i;
            }
            if (name == QLatin1String("platform"))
                platformGiven = true;
            if (name == QLatin1String("display"))
                displayGiven = true;
            continue;
        }
        if (QtOptionsAlone.contains(name) && !inlineValue)
            continue;
        return refuse(QStringLiteral("unknown option \"%1\"").arg(argument));
    }
    // Checked only after the loop, so help, version and refusals also work without a desktop.
    // Either a platform or a display is enough.
    if (!platformGiven && !displayGiven)
        return {CommandLineVerdict::NoDisplay,
                QStringLiteral("Varnek needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set); try xvfb-run -a "
                               "varnek\n"),
                1};
    return {};
}

CommandLineEnvironment CurrentCommandLineEnvironment()
{
    CommandLineEnvironment environment;
    environment.platformSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    // An empty DISPLAY or WAYLAND_DISPLAY counts as not set, whereas QT_QPA_PLATFORM above counts
    // as soon as it exists, even empty.
    environment.displaySet =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return environment;
}

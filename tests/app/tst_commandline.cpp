// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/version.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The command line as the operator types it: the verdict of each case, and the real program's exit
// status and first line of output without a window ever opening.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
    void program_data();
    void program();
    void guideSaysWhatTheCommandLineTakes();
};

// Test tables store their cells by meta type, so the enum is declared as one before a column uses
// it, and outside any namespace as the macro requires.
Q_DECLARE_METATYPE(CommandLineVerdict::Action)

namespace {
// Compared word for word with the first line on standard error, so rewording the program's message
// means changing this text too.
const QString NoDisplayText = QStringLiteral(
    "Varnek needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set); try xvfb-run -a varnek");
}

// Each row gives the words after the program name, whether a display and a platform are set, and
// the expected action with its exit status: 0 for run, help and version, 2 for a refused command
// line, 1 for no desktop.
void TestCommandLine::verdict_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("platform");
    QTest::addColumn<CommandLineVerdict::Action>("action");
    QTest::addColumn<int>("exitStatus");

    using V = CommandLineVerdict;
    const bool on = true, off = false;
    QTest::addRow("nothing, on a desktop") << QStringList{} << on << off << V::Run << 0;
    QTest::addRow("--help") << QStringList{QStringLiteral("--help")} << on << off << V::Help << 0;
    QTest::addRow("-h") << QStringList{QStringLiteral("-h")} << on << off << V::Help << 0;
    QTest::addRow("--help needs no desktop") << QStringList{QStringLiteral("--help")} << off << off << V::Help << 0;
    QTest::addRow("--version") << QStringList{QStringLiteral("--version")} << off << off << V::Version << 0;
    QTest::addRow("a file name") << QStringList{QStringLiteral("Varnek.ini")} << on << off << V::Refuse << 2;
    QTest::addRow("an unknown option") << QStringList{QStringLiteral("--device")} << on << off << V::Refuse << 2;
    QTest::addRow("refused without a desktop too") << QStringList{QStringLiteral("-x")} << off << off << V::Refuse
                                                   << 2;
    // The first word that is not Qt's settles the matter: junk after --help is ignored, while
    // --help after junk does not rescue the line, which ends with status 2.
    QTest::addRow("the first word decides: --help, then junk")
        << QStringList{QStringLiteral("--help"), QStringLiteral("junk")} << on << off << V::Help << 0;
    QTest::addRow("the first word decides: junk, then --help")
        << QStringList{QStringLiteral("junk"), QStringLiteral("--help")} << on << off << V::Refuse << 2;
    // -style takes the next word with it. Fusion is therefore no stray argument, which would be
    // refused as Varnek.ini is above.
    QTest::addRow("Qt's -style with its value") << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion")}
                                                << on << off << V::Run << 0;
    QTest::addRow("Qt's -style=value") << QStringList{QStringLiteral("-style=Fusion")} << on << off << V::Run << 0;
    QTest::addRow("Qt's --style with two dashes") << QStringList{QStringLiteral("--style"), QStringLiteral("Fusion")}
                                                  << on << off << V::Run << 0;
    QTest::addRow("Qt's -reverse") << QStringList{QStringLiteral("-reverse")} << on << off << V::Run << 0;
    QTest::addRow("Qt's -platform without its value") << QStringList{QStringLiteral("-platform")} << on << off
                                                      << V::Refuse << 2;
    // The joined form that passes for -style above is refused for -platform, whose value has to be
    // a separate word.
    QTest::addRow("-platform=value is not Qt's") << QStringList{QStringLiteral("-platform=offscreen")} << off << off
                                                 << V::Refuse << 2;
    QTest::addRow("a value of a Qt option is not an argument")
        << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("Station two")} << on << off << V::Run << 0;
    QTest::addRow("no desktop") << QStringList{} << off << off << V::NoDisplay << 1;
    QTest::addRow("no desktop, but QT_QPA_PLATFORM") << QStringList{} << off << on << V::Run << 0;
    // Both flags are off here, yet the line runs: a -platform option with a value stands in for a
    // desktop, as -display does in the next row.
    QTest::addRow("no desktop, but -platform")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << off << off << V::Run << 0;
    QTest::addRow("no desktop, but -display")
        << QStringList{QStringLiteral("-display"), QStringLiteral(":7")} << off << off << V::Run << 0;
}

void TestCommandLine::verdict()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(bool, platform);
    QFETCH(CommandLineVerdict::Action, action);
    QFETCH(int, exitStatus);

    // The desktop's state goes in as two flags, so a row can describe a machine without a display
    // whatever the test itself runs on.
    CommandLineEnvironment environment;
    environment.displaySet = display;
    environment.platformSet = platform;
    const CommandLineVerdict v = ReadCommandLine(arguments, environment);
    QCOMPARE(v.action, action);
    QCOMPARE(v.exitStatus, exitStatus);
    // A refusal must explain itself in one line that starts with the program's name; trimmed()
    // allows the line end after it. For other actions the text is not looked at.
    if (action == CommandLineVerdict::Refuse) {
        QVERIFY2(!v.text.trimmed().contains(QLatin1Char('\n')), qPrintable(v.text));
        QVERIFY(v.text.startsWith(QLatin1String("varnek: ")));
    }
}

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("onStandardOutput");

    const QString version = QStringLiteral("Varnek %1").arg(QLatin1String(VersionText));
    // --help and --version run without a display, so they pass only if the program answers before
    // it needs a window system.
    QTest::addRow("--help") << QStringList{QStringLiteral("--help")} << false << 0
                            << QStringLiteral("%1: a desktop terminal for PACTOR through a PTC modem on a serial port.")
                                   .arg(version)
                            << true;
    QTest::addRow("--version") << QStringList{QStringLiteral("--version")} << false << 0 << version << true;
    QTest::addRow("--version after a Qt option")
        << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--version")} << false << 0
        << version << true;
    QTest::addRow("an unknown option") << QStringList{QStringLiteral("--bogus")} << true << 2
                                       << QStringLiteral("varnek: unknown option \"--bogus\"; try varnek --help")
                                       << false;
    QTest::addRow("no desktop") << QStringList{} << false << 1 << NoDisplayText << false;
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitStatus);
    QFETCH(QString, firstLine);
    QFETCH(bool, onStandardOutput);

    // An empty folder: were the program to start its window, it would stop at the missing settings.
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited QT_QPA_PLATFORM would count as a platform and let the no-desktop row run;
    // WAYLAND_DISPLAY would count as a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display)
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    else
        environment.remove(QStringLiteral("DISPLAY"));
    QProcess varnek;
    varnek.setProcessEnvironment(environment);
    varnek.setWorkingDirectory(folder.path());
    varnek.start(QStringLiteral(VARNEK_PROGRAM), arguments);
    QVERIFY(varnek.waitForFinished(20000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(varnek.exitStatus(), QProcess::NormalExit);
    QCOMPARE(varnek.exitCode(), exitStatus);
    const QByteArray out = varnek.readAllStandardOutput();
    const QByteArray err = varnek.readAllStandardError();
    const QByteArray shown = onStandardOutput ? out : err;
    // Answers belong on standard output and errors on standard error, so the other stream must be
    // empty; on failure both are shown.
    QVERIFY2((onStandardOutput ? err : out).isEmpty(), (out + err).constData());
    QCOMPARE(QString::fromLocal8Bit(shown.left(shown.indexOf('\n'))), firstLine);
    QVERIFY(shown.endsWith('\n'));
}

void TestCommandLine::guideSaysWhatTheCommandLineTakes()
{
    // The operator's guide (F1) and --help describe the same command line: every option --help
    // lists is in the guide, and the guide does not claim that there are none.
    QFile guideFile(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.hlp"));
    QVERIFY(guideFile.open(QIODevice::ReadOnly));
    // simplified() turns each run of white space into one blank, so a sentence broken over two
    // lines in the guide is still found below.
    const QString guide = QString::fromUtf8(guideFile.readAll()).simplified();
    // MultilineOption lets ^ match at the start of each line of the help. A line beginning with
    // two blanks, --version and a blank yields --version; a name with a digit or an inner hyphen
    // would not match.
    static const QRegularExpression listed(QStringLiteral("^  (--[a-z]+) "), QRegularExpression::MultilineOption);
    QStringList options;
    for (auto it = listed.globalMatch(HelpText()); it.hasNext();)
        options << it.next().captured(1);
    // Pins the list exactly, so a pattern that found nothing fails here instead of leaving the
    // loop with nothing to check. A new option in the help needs adding here.
    QCOMPARE(options, (QStringList{QStringLiteral("--help"), QStringLiteral("--version")}));
    for (const QString& option : options) {
        QVERIFY(ReadCommandLine({option}, {}).action != CommandLineVerdict::Refuse);
        QVERIFY2(guide.contains(QStringLiteral("<tt>%1</tt>").arg(option)), qPrintable(option));
    }
    QVERIFY2(!guide.contains(QStringLiteral("takes no command-line arguments")), qPrintable(guide.left(800)));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

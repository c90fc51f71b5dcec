// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and close of the whole program against a PTC on a pseudo-terminal: the exact bytes sent,
// the waits, and the settings file written back.
#include "app/inifile.h"
#include "app/instancelock.h"
#include "app/settings.h"
#include "widgets/tooltiptiming.h"
#include "lifecycle/lifecycle.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "link/linkcontrol.h"
#include "files/receivelogcontrol.h"
#include "receive/receivelogwriter.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStyle>
#include <QToolTip>
#include <QTest>

#include <csignal>

using namespace TestSupport;

namespace {
// A separate constant, joined with +, because a hex escape in a literal swallows every hex digit
// after it: the E of "Esc" or the B of "BYE" written straight after \x1b would be read as part of
// the escape.
const QByteArray ESC = QByteArrayLiteral("\x1b");

// Builds the whole expected start as one string, since the tests compare it byte for byte. The
// call goes in unchanged, so an empty call still gives a command, "MYC " followed by the carriage
// return.
QByteArray normalStart(const QByteArray& call)
{
    return "\r\rVersion\r" + ESC + "Version\rMYC " + call + "\rL 1\rEsc 27\rST 2\rMyl 2\rPAC MON 0\rTerm 4\rL 1\r" +
           "PAC S 1\rPTC 4\rRESET\r";
}

// Starts from the fixture's default file and applies the triples of section, key and value one
// after the other, each on the result of the one before. A test so names just the settings it
// depends on.
QByteArray settingsWith(std::initializer_list<std::tuple<const char*, const char*, const char*>> values)
{
    QByteArray ini = defaultSettingsFile();
    for (const auto& [section, key, value] : values)
        ini = withSetting(ini, section, key, value);
    return ini;
}
} // namespace

// Each test fills Terminal::Options, and constructing the Terminal runs the program's start with
// them: the settings file, the simulated PTC model and a beforeStart hook that works on the
// station's folder. What the start did is then read back from the bytes sent, the recorded waits,
// the receive window, the dialogs asked and the files in the folder. Sent bytes, waits and dialogs
// pile up, so a test that looks at the close takes or clears those of the start first.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void sendsTheStartSequence_data();
    void sendsTheStartSequence();
    void silentPtcShowsTheErrorLines();
    void biosReplyShowsTheReducedWindow();
    void missingPortIsReportedWithItsReason();
    void secondVarnekInTheFolderQuitsBeforeReadingAnything();
    void closeSendsShutdownListAndWritesSettings();
    void closeWithMaildropSendsNothing();
    void refusedCloseChangesNothing();
    void toolTipsComeAfterHalfASecondAndStayFiveSeconds();
    void settingsInAnotherEncodingAreRefused_data();
    void settingsInAnotherEncodingAreRefused();
    void utf8MarkIsSkippedAndKept();
    void leftoversOfKilledSavesGoAtStart();
    void closeWithoutQuestionsLeavesTheLinkAsCloseAnyway();
    void signalDuringTheStartupClosesOnceTheLoopRuns();
};

void TestStartup::sendsTheStartSequence_data()
{
    // The last column counts the 200 ms waits alone. The first two rows expect the same sequence
    // and the same eight waits from a silent PTC and from one that answers, so the start may not
    // depend on a reply there.
    QTest::addColumn<QByteArray>("settingsFile");
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("waits200");

    QTest::addRow("normal start, silent PTC") << settingsWith({{"PtcParameters", "Call", "PA3XYZ"}})
                                              << int(ptcsim::Model::Silent) << normalStart("PA3XYZ") << 8;
    QTest::addRow("normal start, empty call") << settingsWith({{"PtcParameters", "Call", ""}})
                                              << int(ptcsim::Model::Pro) << normalStart("") << 8;
    // With this setting the start ends after the first Version and the escape: no MYC, no RESET,
    // and two waits in place of eight.
    QTest::addRow("leave PTC active")
        << settingsWith({{"PtcParameters", "Leave Ptc Active", "ON"}}) << int(ptcsim::Model::Pro)
        << QByteArray("\r\rVersion\r" + ESC) << 2;
    // Maildrop set to ON keeps the line quiet altogether, so both the bytes and the waits must be
    // empty.
    QTest::addRow("maildrop on") << settingsWith({{"Program", "Maildrop", "ON"}}) << int(ptcsim::Model::Pro)
                                 << QByteArray() << 0;
}

void TestStartup::sendsTheStartSequence()
{
    QFETCH(QByteArray, settingsFile);
    QFETCH(int, model);
    QFETCH(QByteArray, expected);
    QFETCH(int, waits200);

    Terminal::Options options;
    options.settingsFile = settingsFile;
    // The model travels through the table as an int and becomes the enum again here.
    options.model = ptcsim::Model(model);
    Terminal terminal(options);
    QVERIFY(terminal.created());
    // The comparison is exact, so a byte too many fails as well as a missing one. Taking the bytes
    // also empties the record.
    QCOMPARE(terminal.takeSent(), expected);
    QCOMPARE(terminal.sleeps().durations().count(200), waits200);
    // A PTC that stays silent is no port error: the port itself did open.
    QVERIFY(!terminal.window().linkControl().portError());
}

void TestStartup::silentPtcShowsTheErrorLines()
{
    Terminal::Options options;
    options.model = ptcsim::Model::Silent;
    Terminal terminal(options);
    // The cast is needed because QCOMPARE wants the same type on both sides. Type 0 is what
    // remains when no reply told the type.
    QCOMPARE(terminal.window().linkStatus().ptcType(), quint8(0));
    QVERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("ERROR !")));
    QVERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("serial cable not connected !")));
}

void TestStartup::biosReplyShowsTheReducedWindow()
{
    Terminal::Options options;
    options.model = ptcsim::Model::Bios;
    Terminal terminal(options);
    QVERIFY(terminal.window().linkControl().biosMode());
    const QByteArray sent = terminal.takeSent();
    // The usual sequence must break off once the BIOS has answered: the last thing sent is the He
    // command, and the set-up commands, MYC among them, never go out.
    QVERIFY(sent.endsWith("He\r"));
    QVERIFY(!sent.contains("MYC"));
    QVERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("You are in the BIOS now !")));
    // Only the terminal's own commands are left: no mode buttons, no general buttons, no menus
    // that speak to a PTC in terminal mode.
    TestSupport::Window& w = terminal.window();
    // isHidden() tells whether the widget itself was hidden, whatever its parents do. A negated
    // isVisible() would also hold when just the window around it is not shown.
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("PactorToolBar"))->isHidden());
    QVERIFY(w.KnoppenBalk()->isHidden());
    // A QMenu is visible only while it is popped up, so the test asks its menuAction(), the entry
    // in the menu bar, instead.
    for (QMenu* menu : {w.MainMenuConfiguration(), w.MainMenuAction(), w.MainMenuMailbox()})
        QVERIFY2(!menu->menuAction()->isVisible(), qPrintable(menu->objectName()));
    QVERIFY(w.MainMenuFile()->menuAction()->isVisible());
}

void TestStartup::missingPortIsReportedWithItsReason()
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Port", "Portnumber", "/dev/varnek-no-such-port");
    Terminal terminal(options);
    // The failure has to be recorded as a port error too, not just written in the window; the
    // start itself goes on and leaves a window to read.
    QVERIFY(terminal.window().linkControl().portError());
    const QString text = terminal.window().ReceiveWindow()->toPlainText();
    // No restart asked for: the port is tried again by itself. The reason is the next line.
    QVERIFY2(
        text.startsWith(QStringLiteral("Serial Port not found !\nUse the Configuration Menu\nor change Com Port in "
                                       "ini file.\n/dev/varnek-no-such-port does not exist\n")),
        qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("RESTART")));
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestStartup::secondVarnekInTheFolderQuitsBeforeReadingAnything()
{
    // Declared before the Terminal so that it is destroyed after it: the folder stays locked
    // during the whole start.
    InstanceLock first;
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", "PA9TWO");
    // The hook takes the lock once the station's folder exists and before the program starts in
    // it. A QCOMPARE that fails in here leaves just the lambda, but the test is still marked as
    // failed.
    options.beforeStart = [&first](Station& station) {
        QCOMPARE(first.take(station.path() + QLatin1Char('/')), InstanceLock::Result::Taken);
    };
    Terminal terminal(options);
    QVERIFY(!terminal.created());
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    // The lock is held by this very process, so the process number in the message has to be the
    // test's own.
    QCOMPARE(asked.first().text,
             QStringLiteral("Varnek already runs in this folder (process %1)").arg(QCoreApplication::applicationPid()));
    QCOMPARE(asked.first().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
    QCOMPARE(asked.first().buttonTexts.value(0).text, QStringLiteral("Quit"));
    // The file in the folder holds PA9TWO. If the settings do not have that call, the start
    // stopped before it read them.
    QVERIFY(settings().MyCall != "PA9TWO");
    QVERIFY(!terminal.window().Link()->isOpen());
    QCOMPARE(terminal.takeSent(), QByteArray());

}

void TestStartup::closeSendsShutdownListAndWritesSettings()
{
    Terminal::Options options;
    // Entries 2 and 5 check that the gaps in the list send nothing, and entry 20 that it is
    // neither sent nor kept. The lower-case "on" does not count as ON: the shutdown list still
    // goes out, and the file is saved with Maildrop=OFF.
    options.settingsFile = settingsWith({{"ShutDown Commands", "ShutDown_2", "BYE"},
                                         {"ShutDown Commands", "ShutDown_5", "QRT"},
                                         {"ShutDown Commands", "ShutDown_20", "NEVER"},
                                         {"Program", "Maildrop", "on"}});
    Terminal terminal(options);
    // Empties the record of the start, here the bytes and on the next line the waits, so that the
    // exact comparisons below see the close alone.
    terminal.takeSent();
    terminal.sleeps().clear();
    QVERIFY(terminal.closeWindow());
    QCOMPARE(terminal.takeSent(), QByteArray("BYE\rQRT\rPac Mon 0\r" + ESC + "Q\rReset\r"));
    QCOMPARE(terminal.sleeps().durations(), QList<int>({1000, 500}));
    const QByteArray ini = terminal.station().settingsFile();
    QVERIFY(ini.contains("Maildrop=OFF"));
    // The old value NEVER is gone but the key stays, with an empty value and a CR LF line end.
    QVERIFY(ini.contains("ShutDown_20=\r\n"));
    QVERIFY(ini.contains("Startup_17=\r\n"));
}

void TestStartup::closeWithMaildropSendsNothing()
{
    Terminal::Options options;
    options.settingsFile = settingsWith({{"Program", "Maildrop", "ON"}, {"ShutDown Commands", "ShutDown_1", "BYE"}});
    Terminal terminal(options);
    // Text put in the window beforehand shows that this way of closing does not clear it.
    terminal.window().ReceiveWindow()->appendRun("kept\r", Qt::blue);
    QVERIFY(terminal.closeWindow());
    QCOMPARE(terminal.takeSent(), QByteArray());
    QVERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("kept")));
}

void TestStartup::refusedCloseChangesNothing()
{
    Terminal terminal;
    terminal.takeSent();
    const QByteArray before = terminal.station().settingsFile();
    // The argument false makes the close be refused, and closeWindow() reports that by returning
    // false.
    QVERIFY(!terminal.closeWindow(false));
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(terminal.station().settingsFile(), before);
    // The waits were not cleared after the start and may still be in the list, so the test looks
    // just for the 1000 ms wait that belongs to a close.
    QVERIFY(terminal.sleeps().durations().isEmpty() || terminal.sleeps().durations().count(1000) == 0);
}

void TestStartup::toolTipsComeAfterHalfASecondAndStayFiveSeconds()
{
    Terminal terminal;
    // The delay belongs to the application's style, while the duration on the next line is set on
    // the widget itself, so the two are checked in different places.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    QCOMPARE(terminal.window().Pane8()->toolTipDuration(), 5000);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
}

namespace {

// Widens each byte to two by adding a zero byte, which is right for ASCII text only. '[' (5B)
// becomes 5B 00 in little-endian order and 00 5B in big-endian. The byte order mark is not added
// here; the table rows put it in front.
QByteArray utf16(const QByteArray& text, bool littleEndian)
{
    QByteArray bytes;
    for (char c : text) {
        bytes += littleEndian ? c : '\0';
        bytes += littleEndian ? '\0' : c;
    }
    return bytes;
}

} // namespace

void TestStartup::settingsInAnotherEncodingAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("named");

    // The call is left empty on purpose: a start that went on with this file would have to ask for
    // one, and the test could see that question.
    const QByteArray ini = withSetting(defaultSettingsFile(), "PtcParameters", "Call", "");
    QTest::addRow("UTF-16 LE") << QByteArray("\xFF\xFE" + utf16(ini, true)) << QStringLiteral("UTF-16 (little-endian)");
    QTest::addRow("UTF-16 BE") << QByteArray("\xFE\xFF" + utf16(ini, false)) << QStringLiteral("UTF-16 (big-endian)");
    // The length is passed because the text holds a NUL. Without it the array would end after
    // "Wrap", 15 bytes in, and the row would test a short but ordinary file.
    QTest::addRow("NUL bytes") << QByteArray("[Program]\r\nWrap\0LineLength=5\r\nWrapLineLength=61\r\n", 50)
                               << QStringLiteral("NUL bytes");
}

void TestStartup::settingsInAnotherEncodingAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, named);

    Terminal::Options options;
    // Written as it is: the fixture's own port line would be foreign to it.
    options.settingsFile = QByteArray();
    // The hook writes the raw bytes just before the start, so what the program finds is exactly
    // the table's file.
    options.beforeStart = [&file](Station& station) { station.writeFile(QStringLiteral("Varnek.ini"), file); };
    Terminal terminal(options);
    QVERIFY(!terminal.created());
    QCOMPARE(terminal.window().lifecycle().StartExitStatus(), 1);
    // One message naming the encoding, and no question for the call of a new station.
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::Message);
    QVERIFY2(asked.first().text.startsWith(terminal.station().file(QStringLiteral("Varnek.ini"))),
             qPrintable(asked.first().text));
    QVERIFY2(asked.first().text.contains(named), qPrintable(asked.first().text));
    QVERIFY(!terminal.window().Link()->isOpen());
    QCOMPARE(terminal.takeSent(), QByteArray());
    // A refused file must stay as it was, byte for byte, so that the operator can still convert
    // it.
    QCOMPARE(terminal.station().settingsFile(), file);
    // Nothing written beside it either.
    QCOMPARE(QDir(terminal.station().path()).entryList({QStringLiteral("Varnek.ini*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Varnek.ini")});
}

void TestStartup::utf8MarkIsSkippedAndKept()
{
    Terminal::Options options;
    // The mark stands right before [Port], the first section, as an editor writes it.
    const QByteArray ini = settingsWith({{"Port", "BaudRate", "19200"}, {"PtcParameters", "Call", "PA0BOM"}});
    // Cuts off whatever stands before [Port], so that the mark and the section name share the
    // first line. A reader that does not skip the mark would miss this section.
    options.settingsFile = "\xEF\xBB\xBF" + ini.mid(ini.indexOf("[Port]"));
    Terminal terminal(options);
    QVERIFY(terminal.created());
    QCOMPARE(settings().BaudRate, 19200);
    QCOMPARE(settings().Portnumber, QByteArray("COM1"));
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QVERIFY(terminal.closeWindow());
    const QByteArray saved = terminal.station().settingsFile();
    // On failure the first 40 bytes are printed percent-encoded, so the invisible mark can be read
    // as %EF%BB%BF.
    QVERIFY2(saved.startsWith("\xEF\xBB\xBF[Port]"), saved.left(40).toPercentEncoding().constData());
    // A mark taken as part of the name would make the section unknown, and saving would then add a
    // second [Port].
    QCOMPARE(saved.count("[Port]"), 1);
    QCOMPARE(IniFile::fromBytes(saved).value("Port", "BaudRate"), QByteArray("19200"));
}

void TestStartup::leftoversOfKilledSavesGoAtStart()
{
    // The number of a process that has ended.
    QProcess ended;
    // The shell prints its own process number. waitForFinished() sees it end, so the number
    // belongs to no running process when the names are built.
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const qint64 endedPid = ended.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(endedPid > 0);
    QProcess running;
    // A process that certainly lives during the start. Its number is valid only after
    // waitForStarted().
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    // The names carry the number of the process that was saving. The start may remove a file only
    // if that process is gone, whether it belongs to Varnek.ini or to Varnek.cal.
    const QString gone = QStringLiteral("Varnek.ini.%1.tmp").arg(endedPid);
    const QString goneCalls = QStringLiteral("Varnek.cal.%1.tmp").arg(endedPid);
    const QString live = QStringLiteral("Varnek.ini.%1.tmp").arg(running.processId());

    Terminal::Options options;
    options.beforeStart = [&](Station& station) {
        for (const QString& name : {gone, goneCalls, live})
            station.writeFile(name, "half a save");
    };
    Terminal terminal(options);
    QVERIFY(terminal.created());
    const QStringList left = QDir(terminal.station().path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(!left.contains(gone) && !left.contains(goneCalls), qPrintable(left.join(u' ')));
    // Another process still writes that one.
    QVERIFY(left.contains(live));
    // Ended and waited for here, because a QProcess destroyed while its program still runs warns
    // and kills it.
    running.kill();
    running.waitForFinished();
}

void TestStartup::closeWithoutQuestionsLeavesTheLinkAsCloseAnyway()
{
    Terminal::Options options;
    options.settingsFile = settingsWith({{"ShutDown Commands", "ShutDown_1", "BYE"}});
    Terminal terminal(options);
    const QString log = terminal.station().file(QStringLiteral("Varnek.log"));
    // Queues the answer to the file dialog first, since triggering the action opens the dialog at
    // once.
    OperatorDialogs::queueOpenFile(log);
    terminal.action("MenuOpenLogFile")->trigger();
    QVERIFY(terminal.window().receiveLog().log().isOpen());
    terminal.receive(QByteArray("\x1e\x2b", 2)); // connected
    QVERIFY(terminal.window().linkStatus().connected());
    // The literal is split after \x02, because the digits 73 would otherwise be read as part of
    // the hex escape.
    terminal.receive("\x02" "73 de PA0XYZ\r\n");
    terminal.takeSent();
    terminal.sleeps().clear();
    OperatorDialogs::takeAsked();

    QCOMPARE(terminal.window().lifecycle().CloseWithoutQuestions(), 0);
    // Both an open log and a standing link are there to ask about, and still no dialog may appear.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QVERIFY(!terminal.window().receiveLog().log().isOpen());
    QVERIFY(terminal.station().readFile(QStringLiteral("Varnek.log")).contains("73 de PA0XYZ"));
    // While connected, each command of the close has an escape in front. In the close without a
    // link above, only Q has one.
    QCOMPARE(terminal.takeSent(), ESC + "BYE\r" + ESC + "Pac Mon 0\r" + ESC + "Q\r" + ESC + "Reset\r");
    QCOMPARE(terminal.sleeps().durations(), QList<int>({1000, 500}));
    QVERIFY(terminal.station().settingsFile().contains("Startup_32="));
    QVERIFY(!terminal.window().Link()->isOpen());
    // The lock file has to go too, or it would be left behind in the folder after the close.
    QVERIFY(!QFileInfo::exists(terminal.station().file(InstanceLock::fileName())));
    // Once closed, a second way out does nothing more.
    QCOMPARE(terminal.window().lifecycle().CloseWithoutQuestions(true), 0);
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestStartup::signalDuringTheStartupClosesOnceTheLoopRuns()
{
    Terminal terminal;
    terminal.takeSent();
    QSignalSpy closed(&terminal.window().lifecycle(), &Lifecycle::closedWithoutQuestions);
    // A question on screen when the signal comes: nobody is there to answer it.
    QDialog question(&terminal.window());
    question.setModal(true);
    question.show();
    QCOMPARE(QApplication::activeModalWidget(), &question);

    // Calls the handler directly with the signal's number; no real signal is raised. The open
    // question is dismissed at once, but sending, saving and the closed signal wait for
    // EventLoopStarted().
    terminal.window().lifecycle().CloseBySignal(SIGTERM);
    QVERIFY(!question.isVisible());
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(closed.count(), 0);

    terminal.window().lifecycle().EventLoopStarted();
    QCOMPARE(closed.count(), 1);
    // The signal's argument is the exit status, 0 for an orderly close.
    QCOMPARE(closed.first().first().toInt(), 0);
    QVERIFY(terminal.takeSent().endsWith("Pac Mon 0\r" + ESC + "Q\rReset\r"));
    QVERIFY(terminal.station().settingsFile().contains("Startup_32="));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program in the PTC's host mode, against the simulator on a pseudo-terminal: into host
// mode at the end of the start-up and out of it before the close, byte by byte; the PACTOR channel in
// the receive pane; the operating commands' frames; the commands without a host-mode form; a port
// that goes and comes back.
#include "app/settings.h"
#include "link/hostmode/hostframe.h"
#include "link/hostmode/hostmodelink.h"
#include "link/linkcontrol.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "modes/calling.h"
#include "modes/modecommands.h"
#include "receive/statusmodel.h"
#include "transmit/transmitpath.h"
#include "hostline.h"
#include "testsupport.h"
#include "link/hostmode/packetchannels.h"
#include "ui/hostmodepanes.h"
#include "ui/packetconnectdialog.h"
#include "ui/packettabs.h"
#include "ui/sessionview.h"
#include "../modes/whenmodal.h"
#include "ui/hoofdform.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace TestSupport;

namespace {
const QByteArray ESC = QByteArrayLiteral("\x1b");
const QByteArray EnterHostMode = QByteArrayLiteral("\x1bJHOST4\r");
constexpr char NotInHostMode[] = "Not available in host mode";

QByteArray settingsWith(std::initializer_list<std::tuple<const char*, const char*, const char*>> values)
{
    QByteArray ini = defaultSettingsFile();
    for (const auto& [section, key, value] : values)
        ini = withSetting(ini, section, key, value);
    return ini;
}

QByteArray hostModeSettings(const char* channel = "4")
{
    return settingsWith({{"PtcParameters", "Call", "PA3XYZ"},
                         {"PtcParameters", "Host Mode", "ON"},
                         {"PtcParameters", "Host Mode Channel", channel}});
}

bool isCommand(const HostFrame& frame)
{
    return (frame.code & 0x01) != 0;
}

// The commands sent on a channel that are not polls, in order.
QList<QByteArray> commandsOn(const QByteArray& line, int channel)
{
    QList<QByteArray> commands;
    for (const HostFrame& frame : hostFramesIn(line)) {
        if (frame.channel == channel && isCommand(frame) && !frame.info.startsWith('G') && frame.info != "L")
            commands.append(frame.info);
    }
    return commands;
}

QByteArray infoOn(const QByteArray& line, int channel)
{
    QByteArray info;
    for (const HostFrame& frame : hostFramesIn(line)) {
        if (frame.channel == channel && !isCommand(frame))
            info += frame.info;
    }
    return info;
}

// Through the connect dialog, as the operator calls a station.
void callStation(Terminal& terminal, const QString& call)
{
    whenModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QVERIFY(edit);
        edit->setText(call);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    terminal.window().calling().MenuCallAstationClick();
}

// Lets the program poll for a while: the simulator answers every frame at once.
void pollFor(Terminal& terminal, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        terminal.settle();
        QTest::qWait(10);
    }
}
} // namespace

class TestHostMode : public QObject
{
    Q_OBJECT

private slots:
    void startupEntersHostModeAtItsEnd_data();
    void startupEntersHostModeAtItsEnd();
    void offByDefault();
    void pactorChannelShowsInTheReceivePane();
    void linkMessagesSetTheCallAndTheStatusByteTheBar();
    void typedTextGoesOutAsInformation();
    void aLongTextGoesOutWholeAndInOrder();
    void operatingCommandsSendTheirFrames_data();
    void operatingCommandsSendTheirFrames();
    void commandsWithoutHostModeFormAreDisabled();
    void closeLeavesHostModeBeforeTheCloseCommands();
    void switchingTheSettingWhileRunning();
    void reinitialiseAndReopenSpeakTerminalMode_data();
    void reinitialiseAndReopenSpeakTerminalMode();
    void receivePauseHoldsThePactorPolls();
    void packetContactBesideThePactorContact();
    void portLostAndBackFindsHostModeAgain();
    void silentPtcIsShownAsALostPort();
};

void TestHostMode::startupEntersHostModeAtItsEnd_data()
{
    QTest::addColumn<QByteArray>("channel");
    QTest::addRow("default channel") << QByteArray("4");
    QTest::addRow("channel 7") << QByteArray("7");
}

void TestHostMode::startupEntersHostModeAtItsEnd()
{
    QFETCH(QByteArray, channel);
    Terminal::Options options;
    options.settingsFile = hostModeSettings(channel.constData());
    Terminal terminal(options);
    QVERIFY(terminal.created());
    terminal.settle();
    const QByteArray sent = terminal.takeSent();
    const QByteArray startup = "\r\rVersion\r" + ESC + "Version\rMYC PA3XYZ\rL 1\rEsc 27\rST 2\rMyl 2\rPAC MON 0\r" +
                               "Term 4\rL 1\rPAC S 1\rPTC " + channel + "\rRESET\r";
    // The whole start-up as in terminal mode, then JHOST4 and the channel list's poll with the force
    // bit (command, force, counter).
    QCOMPARE(sent.left(startup.size() + EnterHostMode.size() + 8).toHex(' '),
             (startup + EnterHostMode + QByteArray::fromHex("AAAAFFC10047F15F")).toHex(' '));
    QVERIFY(terminal.window().linkControl().HostModeRunning());
    QVERIFY(terminal.ptc().inHostMode());
    QCOMPARE(terminal.window().Link()->hostMode().pactorChannel(), channel.toInt());
}

void TestHostMode::offByDefault()
{
    Terminal terminal;
    terminal.settle();
    QVERIFY(!terminal.takeSent().contains("JHOST"));
    QVERIFY(!terminal.window().linkControl().HostModeRunning());
    QVERIFY(!terminal.window().findChild<QAction*>(QStringLiteral("MenuPacketConnect"))->isEnabled());
    QVERIFY(terminal.window().findChild<QAction*>(QStringLiteral("Sub_MenuHostModeOff"))->isChecked());
}

void TestHostMode::pactorChannelShowsInTheReceivePane()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    // The decoder's own channel and status bytes in the data are text here, not switches; a
    // backspace still takes back the character before it.
    terminal.ptc().hostStationSays(std::string("Hello\x01 there\x1e!\r\nLine twoX\x08\r\n", 28));
    QTRY_VERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("Line two\n")));
    const QString text = terminal.window().ReceiveWindow()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Hello there!\nLine two\n")), qPrintable(text));
}

void TestHostMode::linkMessagesSetTheCallAndTheStatusByteTheBar()
{
    Terminal::Options options;
    // The link's messages are the PTC's own, shown with them.
    options.settingsFile = withSetting(hostModeSettings(), "Program", "Messages On Screen", "ON");
    Terminal terminal(options);
    callStation(terminal, QStringLiteral("DL1ABC"));
    // The simulator's station answers after its connect time, which only its clock moves.
    terminal.settle();
    terminal.ptc().advance(2000);
    QTRY_COMPARE(terminal.window().linkStatus().hisCall(), QByteArray("DL1ABC"));
    QTRY_VERIFY(terminal.window().linkStatus().connected());
    QVERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("CONNECTED to DL1ABC")));
    QTRY_VERIFY(terminal.window().Status().text(StatusModel::Pane1) != QStringLiteral("PORT LOST"));
}

void TestHostMode::typedTextGoesOutAsInformation()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    terminal.settle();
    terminal.takeSent();
    terminal.window().linkControl().ZendNaarPtc(QByteArrayLiteral("73 de PA3XYZ\r"));
    pollFor(terminal, 300);
    const QByteArray sent = terminal.takeSent();
    QCOMPARE(infoOn(sent, 4), QByteArray("73 de PA3XYZ\r"));
    // Shown in the receive pane once the PTC has it, as the terminal mode's echo is.
    QTRY_VERIFY(terminal.window().ReceiveWindow()->toPlainText().contains(QStringLiteral("73 de PA3XYZ\n")));
    // No XON or XOFF outside the frames, nor any other byte.
    QCOMPARE(HostFrameDecoder(HostDirection::ToPtc).feed(sent).size(), hostFramesIn(sent).size());
    // The line record holds the frames both ways, as every byte of the line.
    const LineRecord& record = terminal.window().Link()->lineRecord();
    QByteArray recordedToPtc;
    bool recordedFromPtc = false;
    for (qsizetype i = 0; i < record.runCount(); ++i) {
        if (record.run(i).toPtc)
            recordedToPtc += record.bytes(record.run(i));
        else
            recordedFromPtc = recordedFromPtc || record.bytes(record.run(i)).startsWith(QByteArray::fromHex("AAAA"));
    }
    QVERIFY(recordedToPtc.endsWith(sent));
    QVERIFY(recordedFromPtc);
}

void TestHostMode::aLongTextGoesOutWholeAndInOrder()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    callStation(terminal, QStringLiteral("DL1ABC"));
    terminal.settle();
    terminal.ptc().advance(2000);
    QTRY_VERIFY(terminal.window().linkStatus().connected());
    QByteArray text;
    for (int i = 0; text.size() < 20000; ++i)
        text += "line " + QByteArray::number(i) + " of the text\r";
    terminal.window().transmitPath().SendText(text, QStringLiteral("pane"));
    // Handed over as the PTC takes it: never more than four frames unsent in the PTC, so the
    // simulator's air time (20 characters a second) is what moves it on.
    // The counts are asked once a round of the channel list, which an idle master polls every 100 ms.
    for (int i = 0; i < 100 && terminal.ptc().hostOnAir().size() < size_t(text.size()); ++i) {
        terminal.ptc().advance(60000);
        pollFor(terminal, 110);
    }
    const QByteArray onAir = QByteArray::fromStdString(terminal.ptc().hostOnAir());
    qsizetype same = 0;
    while (same < std::min(onAir.size(), text.size()) && onAir.at(same) == text.at(same))
        ++same;
    QVERIFY2(onAir == text, qPrintable(QStringLiteral("%1 of %2 bytes, the same up to %3: %4")
                                           .arg(onAir.size()).arg(text.size()).arg(same)
                                           .arg(QString::fromLatin1(onAir.mid(same - 20, 60)))));
    QTRY_VERIFY(!terminal.window().transmitPath().FileTransmissionRunning());
}

void TestHostMode::operatingCommandsSendTheirFrames_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addRow("connect") << QStringLiteral("connect") << false << QList<QByteArray>{"C DL1ABC"};
    QTest::addRow("disconnect") << QStringLiteral("disconnect") << true << QList<QByteArray>{"D"};
    QTest::addRow("hard disconnect") << QStringLiteral("hard disconnect") << true << QList<QByteArray>{"DD"};
    QTest::addRow("changeover") << QStringLiteral("changeover") << true << QList<QByteArray>{"%O"};
    QTest::addRow("changeover in the text") << QStringLiteral("ctrl-y") << true << QList<QByteArray>{"%O"};
    QTest::addRow("break-in") << QStringLiteral("break-in") << true << QList<QByteArray>{"%I"};
    QTest::addRow("listen off") << QStringLiteral("listen") << false << QList<QByteArray>{"%L0"};
    QTest::addRow("listen off and on") << QStringLiteral("listen twice") << false << QList<QByteArray>{"%L0", "%L1"};
}

void TestHostMode::operatingCommandsSendTheirFrames()
{
    QFETCH(QString, operation);
    QFETCH(bool, linked);
    QFETCH(QList<QByteArray>, frames);
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    terminal.settle();
    if (linked) {
        callStation(terminal, QStringLiteral("DL1ABC"));
        terminal.settle();
        terminal.ptc().advance(2000);
        QTRY_VERIFY(terminal.window().linkStatus().connected());
    }
    pollFor(terminal, 150);
    terminal.takeSent();
    ModeCommands& modes = terminal.window().modeCommands();
    if (operation == QLatin1String("connect")) {
        callStation(terminal, QStringLiteral("DL1ABC"));
    } else if (operation == QLatin1String("disconnect")) {
        modes.MenuDisconnectClick();
    } else if (operation == QLatin1String("hard disconnect")) {
        modes.MenuHardDisconnectClick();
    } else if (operation == QLatin1String("changeover")) {
        modes.MenuChangeOverClick();
    } else if (operation == QLatin1String("ctrl-y")) {
        terminal.window().linkControl().ZendNaarPtc(QByteArrayLiteral("over\x19"));
    } else if (operation == QLatin1String("break-in")) {
        modes.MenuBreakInClick();
    } else if (operation == QLatin1String("listen")) {
        modes.MenuToggleListenClick();
    } else if (operation == QLatin1String("listen twice")) {
        modes.MenuToggleListenClick();
        modes.MenuToggleListenClick();
    }
    pollFor(terminal, 300);
    const QByteArray sent = terminal.takeSent();
    QCOMPARE(commandsOn(sent, 4), frames);
    // Nothing of the terminal mode's commands leaves the frames.
    QCOMPARE(HostFrameDecoder(HostDirection::ToPtc).feed(sent).size(), hostFramesIn(sent).size());
    if (operation == QLatin1String("ctrl-y"))
        QCOMPARE(infoOn(sent, 4), QByteArray("over"));
}

void TestHostMode::commandsWithoutHostModeFormAreDisabled()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    terminal.settle();
    Window& window = terminal.window();
    const QString standbyTip = window.PactorStandby()->toolTip();
    QTRY_VERIFY(!window.PactorStandby()->isEnabled());
    for (QWidget* button : QList<QWidget*>{window.PactorStandby(), window.PactorUnpro(), window.PactorCQ(),
                                           window.PactorDuplex(), window.Pactor3Button()}) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QCOMPARE(button->toolTip(), QString::fromLatin1(NotInHostMode));
    }
    for (const char* name : {"MenuStandby", "MenuCallCQ", "MenuToggleMaildrop", "MenuMaildropCheck"}) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action && !action->isEnabled(), name);
        QCOMPARE(action->toolTip(), QString::fromLatin1(NotInHostMode));
    }
    QVERIFY(window.findChild<QAction*>(QStringLiteral("MenuPacketConnect"))->isEnabled());

    // Back in terminal mode they are there again, with their own tooltips.
    window.modeCommands().Sub_MenuHostModeOffClick();
    pollFor(terminal, 200);
    QTRY_VERIFY(!window.linkControl().HostModeRunning());
    QVERIFY(window.PactorStandby()->isEnabled());
    QVERIFY(window.PactorStandby()->toolTip() != QString::fromLatin1(NotInHostMode));
    QVERIFY(window.findChild<QAction*>(QStringLiteral("MenuCallCQ"))->isEnabled());
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("MenuPacketConnect"))->isEnabled());
    Q_UNUSED(standbyTip);
}

void TestHostMode::closeLeavesHostModeBeforeTheCloseCommands()
{
    Terminal::Options options;
    options.settingsFile = settingsWith({{"PtcParameters", "Call", "PA3XYZ"},
                                         {"PtcParameters", "Host Mode", "ON"},
                                         {"ShutDown Commands", "ShutDown_2", "BYE"}});
    Terminal terminal(options);
    terminal.settle();
    terminal.takeSent();
    QVERIFY(terminal.closeWindow());
    const QByteArray sent = terminal.takeSent();
    // JHOST0 on the monitor channel is the last frame; after it the terminal mode's close.
    const QByteArray tail = "BYE\rPac Mon 0\r" + ESC + "Q\rReset\r";
    QVERIFY2(sent.endsWith(tail), sent.toHex(' ').constData());
    const QList<HostFrame> frames = hostFramesIn(sent.left(sent.size() - tail.size()));
    QVERIFY(!frames.isEmpty());
    QCOMPARE(frames.last().channel, quint8(0));
    QCOMPARE(frames.last().info, QByteArray("JHOST0"));
    QVERIFY(!terminal.ptc().inHostMode());
    QCOMPARE(terminal.station().settingsFile().contains("Host Mode=ON"), true);
}

void TestHostMode::switchingTheSettingWhileRunning()
{
    Terminal terminal;
    terminal.settle();
    terminal.takeSent();
    Window& window = terminal.window();
    window.modeCommands().Sub_MenuHostModeOnClick();
    terminal.settle();
    QVERIFY(window.linkControl().HostModeRunning());
    QVERIFY(terminal.takeSent().startsWith(EnterHostMode));
    QTRY_VERIFY(terminal.ptc().inHostMode());

    window.modeCommands().Sub_MenuHostModeOffClick();
    QTRY_VERIFY(!window.linkControl().HostModeRunning());
    QTRY_VERIFY(!terminal.ptc().inHostMode());
    const QByteArray sent = terminal.takeSent();
    QCOMPARE(hostFramesIn(sent).last().info, QByteArray("JHOST0"));
    // Terminal mode again: the PTC's text reaches the pane through the terminal mode's road.
    terminal.receive(QByteArrayLiteral("\x02terminal text\r\n"));
    QTRY_VERIFY(window.ReceiveWindow()->toPlainText().contains(QStringLiteral("terminal text")));
    QVERIFY(!terminal.station().settingsFile().isEmpty());
}

void TestHostMode::reinitialiseAndReopenSpeakTerminalMode_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::addRow("re-initialise PTC") << false;
    QTest::addRow("port opened again") << true;
}

void TestHostMode::reinitialiseAndReopenSpeakTerminalMode()
{
    QFETCH(bool, reopen);
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    terminal.settle();
    terminal.takeSent();
    Window& window = terminal.window();
    if (reopen)
        window.linkControl().ReopenPort();
    else
        window.linkControl().MenuReinitialisePtcClick();
    QTRY_VERIFY_WITH_TIMEOUT(window.linkControl().HostModeRunning(), 5000);
    terminal.settle();
    const QByteArray sent = terminal.takeSent();
    // JHOST0 while the port is still the old one, then terminal mode (the start-up, or only the ESC
    // that asks which mode the PTC runs), then host mode again.
    const qsizetype left = sent.indexOf(QByteArray::fromHex("AAAA00") );
    const qsizetype terminalMode = sent.indexOf(reopen ? ESC : QByteArray("\rVersion\r"), left + 1);
    const qsizetype entered = sent.indexOf(EnterHostMode, terminalMode + 1);
    QVERIFY2(left >= 0 && terminalMode > left && entered > terminalMode, sent.toHex(' ').constData());
    QCOMPARE(sent.contains("MYC PA3XYZ"), !reopen);
    QVERIFY(terminal.ptc().inHostMode());
}

void TestHostMode::receivePauseHoldsThePactorPolls()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    terminal.settle();
    Window& window = terminal.window();
    window.linkControl().StopTimers();
    terminal.ptc().hostStationSays("held back\r");
    pollFor(terminal, 400);
    terminal.takeSent();
    pollFor(terminal, 300);
    // The channel list is still asked, the PACTOR channel is not fetched.
    for (const HostFrame& frame : hostFramesIn(terminal.takeSent()))
        QVERIFY(!(frame.channel == 4 && frame.info == "G"));
    QVERIFY(!window.ReceiveWindow()->toPlainText().contains(QStringLiteral("held back")));
    window.linkControl().StartTimers();
    QTRY_VERIFY(window.ReceiveWindow()->toPlainText().contains(QStringLiteral("held back")));
}

void TestHostMode::packetContactBesideThePactorContact()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    Window& window = terminal.window();
    callStation(terminal, QStringLiteral("DL1ABC"));
    terminal.settle();
    terminal.ptc().advance(2000);
    QTRY_VERIFY(window.linkStatus().connected());
    auto* panes = window.findChild<HostModePanes*>();
    QVERIFY(panes && panes->isActive());
    QTRY_VERIFY(window.findChild<QLabel*>(QStringLiteral("HostStatusPane"))->isVisible());
    QTRY_COMPARE(window.findChild<QLabel*>(QStringLiteral("HostStatusPane"))->text(),
                 QStringLiteral("PACTOR 3  SL 4  -12 Hz"));

    whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<PacketConnectDialog*>(modal);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->callEdit, QStringLiteral("pa0pkt"));
        QTest::keyClicks(dialog->pathEdit, QStringLiteral("PI1DIG"));
        dialog->okButton->click();
    });
    window.findChild<QAction*>(QStringLiteral("MenuPacketConnect"))->trigger();
    terminal.settle();
    terminal.ptc().advance(1000);
    int channel = -1;
    QTRY_VERIFY((channel = panes->channels().channelsInUse().value(0, -1)) > 0);
    QTRY_COMPARE(panes->channels().state(channel), PacketChannels::State::Connected);
    // Its tab is current and its panes lie over the main ones.
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("HostModeArea"))->isVisible());
    QVERIFY(window.PageControl()->tabText(window.PageControl()->currentIndex()).startsWith(QStringLiteral("PA0PKT")));

    terminal.ptc().hostStationSays("pactor words\r");
    SessionView* view = panes->tabs().view(channel);
    QVERIFY(view);
    view->findChild<QLineEdit*>()->setText(QStringLiteral("packet words"));
    QTest::keyClick(view->findChild<QLineEdit*>(), Qt::Key_Return);
    QTRY_COMPARE(QByteArray::fromStdString(terminal.ptc().packetReceived(channel)), QByteArray("packet words\r"));
    // The packet station echoes what it got; the PACTOR station's words reach the PACTOR pane.
    QTRY_VERIFY(window.ReceiveWindow()->toPlainText().contains(QStringLiteral("pactor words")));
    pollFor(terminal, 300);
    QVERIFY(!window.ReceiveWindow()->toPlainText().contains(QStringLiteral("packet words")));
    QVERIFY(!view->pane()->toPlainText().contains(QStringLiteral("pactor words")));
    QVERIFY(view->pane()->toPlainText().contains(QStringLiteral("packet words")));

    // Back on the PACTOR tab the main panes are shown again; host mode's end closes the tabs.
    window.PageControl()->setCurrentIndex(0);
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("HostModeArea"))->isVisible());
    window.modeCommands().Sub_MenuHostModeOffClick();
    QTRY_VERIFY(!panes->isActive());
    QCOMPARE(window.PageControl()->count(), 1);
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("HostStatusPane"))->isVisible());
}

void TestHostMode::portLostAndBackFindsHostModeAgain()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    options.throughLink = true;
    Terminal terminal(options);
    terminal.settle();
    Window& window = terminal.window();
    QVERIFY(window.linkControl().HostModeRunning());
    terminal.ptc().vanish();
    QTRY_VERIFY(window.linkControl().PortLost());
    QCOMPARE(window.Status().text(StatusModel::Pane1), QStringLiteral("PORT LOST"));
    QVERIFY(!window.linkControl().HostModeRunning());
    terminal.takeSent();
    terminal.ptc().comeBack();
    QTRY_VERIFY_WITH_TIMEOUT(!window.linkControl().PortLost(), 5000);
    // ESC first: a host-mode PTC says nothing to it, so the polls start again without JHOST4 and
    // without a start-up over the link.
    QTRY_VERIFY_WITH_TIMEOUT(window.linkControl().HostModeRunning(), 5000);
    terminal.ptc().hostStationSays("still here\r");
    QTRY_VERIFY(window.ReceiveWindow()->toPlainText().contains(QStringLiteral("still here")));
    const QByteArray sent = terminal.takeSent();
    QVERIFY(sent.startsWith(ESC));
    QVERIFY(!sent.contains("JHOST4"));
    QVERIFY(!sent.contains("Version"));
    QVERIFY(!hostFramesIn(sent).isEmpty());
}

void TestHostMode::silentPtcIsShownAsALostPort()
{
    Terminal::Options options;
    options.settingsFile = hostModeSettings();
    Terminal terminal(options);
    terminal.settle();
    Window& window = terminal.window();
    // Every frame lost on the line; the silence the master waits out is shortened for the test.
    window.Link()->hostMode().master().setSilenceLimit(600);
    ptcsim::HostSide::Faults faults;
    faults.dropOneIn = 1;
    terminal.ptc().setHostFaults(faults);
    QTRY_VERIFY_WITH_TIMEOUT(
        window.ReceiveWindow()->toPlainText().contains(QStringLiteral("The PTC does not answer in host mode")), 5000);
    QTRY_COMPARE(window.Status().text(StatusModel::Pane1), QStringLiteral("PORT LOST"));
    QVERIFY(!window.linkControl().HostModeRunning());
}

QTEST_MAIN(TestHostMode)
#include "tst_hostmode.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Varnek against the simulated PTC of every model, and a whole contact from the call to the disconnect.
#include "../modes/whenmodal.h"
#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "modes/calling.h"
#include "modes/modecommands.h"
#include "platform/commportdriver.h"
#include "platform/serialportlist.h"
#include "link/linkcontrol.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace TestSupport;

// Runs the program's window against a simulated PTC and checks its panes, lights and controls, the
// bytes it sends and when it holds reception back. A test injects bytes or advances the PTC's
// clock, settles so that they are handled, and then compares. Sent bytes pile up until takeSent
// collects them, so tests that compare them first discard what the start produced. Stopping the
// receive timers leaves data waiting in the port, which is how the tests reach the XOFF threshold
// and the waiting counter. Tests with a _data slot run once for each row of their table.
class TestContact : public QObject
{
    Q_OBJECT

private slots:
    void startsWithEveryModel_data();
    void startsWithEveryModel();
    void wholeContactWithStatusChanges();
    void longTypedLineBreaksWithOneCr();
    void pausedDisplayHoldsThePtcBackWithOneXoffAndOneXon();
    void flowControlFromThePtcShowsOnTheXonLight_data();
    void flowControlFromThePtcShowsOnTheXonLight();
    void operatorCtrlSAndCtrlQPauseAndResume_data();
    void operatorCtrlSAndCtrlQPauseAndResume();
    void countersShowWhatWaitsAndWhatThePaneHolds();
    void statusBytesSetPanesAndControls_data();
    void statusBytesSetPanesAndControls();
};

namespace {
// Reads the colour from the label's palette and not from painted pixels, so a fill set in another
// way would not be seen here.
QColor fillOf(const QLabel* pane)
{
    return pane->palette().color(QPalette::Window);
}
QColor textOf(const QLabel* pane)
{
    return pane->palette().color(QPalette::WindowText);
}
// Runs the event loop until the program has sent something the test waits for.
QByteArray sentOnceIncludes(Terminal& terminal, QByteArray& sent, char byte)
{
    // The wait is limited to 5 seconds. After that the function returns what has arrived, so a
    // missing byte fails the caller's comparison and does not hang the test.
    QElapsedTimer waited;
    waited.start();
    while (!sent.contains(byte) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The bytes are added to the caller's own array, so callers may ignore the returned copy.
        // A byte already in the array ends the wait at once.
        sent += terminal.takeSent();
    }
    return sent;
}
} // namespace

void TestContact::startsWithEveryModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<bool>("bios");
    QTest::addColumn<QString>("modelName");

    QTest::addRow("PTC-IIpro") << int(ptcsim::Model::Pro) << 5 << false << QStringLiteral("PTC II Pro");
    QTest::addRow("PTC-IIe") << int(ptcsim::Model::IIe) << 3 << false << QStringLiteral("PTC IIe");
    QTest::addRow("PTC-II") << int(ptcsim::Model::II) << 4 << false << QStringLiteral("PTC II");
    QTest::addRow("PTC PLUS") << int(ptcsim::Model::Plus) << 2 << false << QStringLiteral("PTC PLUS");
    QTest::addRow("Z80 PTC") << int(ptcsim::Model::Z80) << 1 << false << QStringLiteral("Z80 PTC");
    // The BIOS and the silent PTC both leave type 0 and an empty name; only the bios column tells
    // them apart.
    QTest::addRow("in its BIOS") << int(ptcsim::Model::Bios) << 0 << true << QString();
    QTest::addRow("silent") << int(ptcsim::Model::Silent) << 0 << false << QString();
}

void TestContact::startsWithEveryModel()
{
    QFETCH(int, model);
    QFETCH(int, ptcType);
    QFETCH(bool, bios);
    QFETCH(QString, modelName);

    Terminal::Options options;
    options.model = ptcsim::Model(model);
    // The type, BIOS mode and pane text are compared without a settle, so the PTC must have been
    // identified by the time the constructor returns.
    Terminal terminal(options);
    QCOMPARE(int(terminal.window().linkStatus().ptcType()), ptcType);
    QCOMPARE(terminal.window().linkControl().biosMode(), bios);
    QCOMPARE(terminal.window().PtcTekst()->text(), modelName);
    // The fast unproto speeds exist only from the PTC-IIe on.
    const bool fastUnproto = ptcType == 0 || ptcType >= 3;
    // Types 1 and 2 switch these items off. Type 0, where no model was recognised, leaves them on,
    // and item 1 stays available in every row.
    QCOMPARE(terminal.window().UnproItems(2)->isEnabled(), fastUnproto);
    QCOMPARE(terminal.window().UnproItems(10)->isEnabled(), fastUnproto);
    QVERIFY(terminal.window().UnproItems(1)->isEnabled());
}

void TestContact::wholeContactWithStatusChanges()
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", "PA3VRK");
    Terminal terminal(options);
    terminal.settle();
    terminal.takeSent();
    TestSupport::Window& w = terminal.window();

    // Has to be set up before the menu click: the dialog is modal, so the click returns only after
    // this function has filled it in and pressed Return.
    whenModal([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QVERIFY(edit);
        // A call already in the field would otherwise run together with the typed one.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("dk5xy"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w.calling().MenuCallAstationClick();
    // The call was typed as dk5xy and must go out in capitals, after an escape and closed by a CR.
    QCOMPARE(terminal.takeSent(), QByteArray("\x1b" "C DK5XY\r"));
    // CALLING has to be set before the settle that follows, not only when the other station
    // answers.
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("CALLING"));
    terminal.settle();
    QCOMPARE(w.Pane3()->text(), QStringLiteral("DK5XY"));
    // No second call may be started while this one is running.
    QVERIFY(!w.PactorConnect()->isEnabled());

    // Three PACTOR cycles later the other station answers.
    terminal.ptc().advance(4000);
    terminal.settle();
    QTRY_VERIFY(terminal.window().linkStatus().connected());
    QCOMPARE(terminal.window().linkStatus().modeStatus(), QByteArray("CONNECT"));
    QCOMPARE(terminal.window().linkStatus().hisCall(), QByteArray("DK5XY"));
    QCOMPARE(w.Pane2()->text(), QStringLiteral("CONNECT"));
    QVERIFY(w.PactorDisconnect()->isEnabled());
    // This side is sending after the connect, which is why the typed line can go out at once and
    // the later disconnect needs no changeover.
    QVERIFY(terminal.window().linkStatus().directionBit());

    w.TransmitWindow()->setFocus();
    QTest::keyClicks(w.TransmitWindow(), QStringLiteral("tnx fer call"));
    QTest::keyClick(w.TransmitWindow(), Qt::Key_Return);
    QCOMPARE(terminal.takeSent(), QByteArray("tnx fer call\r"));

    // The text goes out on air and comes back as the delayed echo, in red.
    terminal.ptc().advance(2000);
    terminal.settle();
    QTRY_VERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("tnx fer call")));

    w.modeCommands().MenuDisconnectClick();
    // The PTC is sending, so no changeover comes first.
    QCOMPARE(terminal.takeSent(), QByteArray("\x1b" "D\r"));
    terminal.ptc().advance(5000);
    terminal.settle();
    QTRY_VERIFY(!terminal.window().linkStatus().connected());
    // The PTC's own "*** DISCONNECTED" line is a message of channel 1, hidden while PTC messages are
    // off; the port pane is set again all the same.
    QVERIFY(!w.ReceiveWindow()->toPlainText().contains(QStringLiteral("DISCONNECTED")));
    QVERIFY(w.PactorConnect()->isEnabled());
    QCOMPARE(w.Pane3()->text(), QString());
    // Emptied first, so the comparison below passes only if the DISCONNECTED line really writes
    // the pane again.
    w.Pane8()->setText(QString());
    terminal.receive(QByteArrayLiteral("\x01*** DISCONNECTED: DK5XY\r\n"));
    QCOMPARE(w.Pane8()->text(), QStringLiteral("COM1 %1: 9600").arg(ShortDeviceName(w.Link()->driver().devicePath())));

    QVERIFY(terminal.closeWindow());
    // The link is down by now, so Pac Mon 0 and Reset go out without an escape; only Q carries
    // one.
    QVERIFY(terminal.takeSent().endsWith("Pac Mon 0\r\x1bQ\rReset\r"));
}

void TestContact::longTypedLineBreaksWithOneCr()
{
    Terminal::Options options;
    // The 100 typed letters contain no space, and the break is expected at the maximum of 70, not
    // at the wrap length of 60.
    options.settingsFile = withSetting(withSetting(defaultSettingsFile(), "Program", "WrapLineLength", "60"), "Program",
                                       "MaxLineLength", "70");
    Terminal terminal(options);
    terminal.settle();
    terminal.takeSent();
    TestSupport::Window& w = terminal.window();
    // Text left in the pane could count towards the line length and would spoil the comparison of
    // the whole pane.
    w.TransmitWindow()->clear();
    w.TransmitWindow()->setFocus();
    QTest::keyClicks(w.TransmitWindow(), QString(100, QLatin1Char('a')));
    // The 71st letter exceeds the maximum: a CR follows it on the line. It is sent before the pane
    // shows it, so the pane gets its empty line behind the 70th and the 71st letter goes below it.
    QCOMPARE(terminal.takeSent(), QByteArray(71, 'a') + '\r' + QByteArray(29, 'a'));
    // The pane splits the letters 70 and 30 with an empty line between them, while the PTC got 71,
    // a CR and 29. Both add up to 100.
    QCOMPARE(w.TransmitWindow()->toPlainText(),
             QString(70, QLatin1Char('a')) + QStringLiteral("\n\n") + QString(30, QLatin1Char('a')));
}

void TestContact::pausedDisplayHoldsThePtcBackWithOneXoffAndOneXon()
{
    Terminal terminal;
    terminal.settle();
    terminal.takeSent();
    TestSupport::Window& w = terminal.window();
    // With the timers stopped nothing empties the port, so the injected bytes stay there and the
    // waiting count climbs. 1500 has to be above the count at which XOFF is sent.
    w.linkControl().StopTimers();
    terminal.ptc().inject(std::string(1500, 'x'));
    QByteArray sent;
    sentOnceIncludes(terminal, sent, '\x13');
    // The count goes on growing past the threshold; the PTC is told once.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sent += terminal.takeSent();
    QCOMPARE(sent, QByteArray("\x13"));
    QVERIFY(w.Link()->XoffSent());

    // The port is read again from here on, and the single XON may follow only once the backlog has
    // gone down.
    w.linkControl().StartTimers();
    sentOnceIncludes(terminal, sent, '\x11');
    // Settling and collecting once more gives a second XON the chance to show up in the
    // comparison.
    terminal.settle();
    sent += terminal.takeSent();
    QCOMPARE(sent, QByteArray("\x13\x11"));
    QVERIFY(!w.Link()->XoffSent());
}

void TestContact::flowControlFromThePtcShowsOnTheXonLight_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ptcXoff");
    QTest::addColumn<int>("beeps");
    // Only an XOFF without an XON in the same read leaves the PTC marked as holding. An XON in the
    // read clears the mark whichever came first, while the beep still sounds for the XOFF. The
    // literals are split because a and b are hex digits and would otherwise join the \x escape.
    QTest::addRow("XOFF") << QByteArray("\x02" "ab\x13") << true << 1;
    QTest::addRow("XON after XOFF in one read") << QByteArray("\x13" "ab\x11") << false << 1;
    QTest::addRow("XOFF after XON in one read") << QByteArray("\x11" "ab\x13") << false << 1;
    QTest::addRow("XON") << QByteArray("ab\x11") << false << 0;
}

void TestContact::flowControlFromThePtcShowsOnTheXonLight()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ptcXoff);
    QFETCH(int, beeps);

    Terminal terminal;
    terminal.settle();
    TestSupport::Window& w = terminal.window();
    // The label starts as "Xon" and later reads "XOn" with a capital O. In the row with only an
    // XON the green fill does not change, so this spelling is what shows that the light was set
    // again.
    QCOMPARE(w.XOnLed()->text(), QStringLiteral("Xon"));
    QCOMPARE(fillOf(w.XOnLed()), QColor(0, 255, 0));
    // Beeps from the start must not count towards the row.
    terminal.beeps().reset();
    terminal.receive(bytes);
    QCOMPARE(w.Link()->PtcXoff(), ptcXoff);
    QCOMPARE(terminal.beeps().count(), beeps);
    QCOMPARE(w.XOnLed()->text(), ptcXoff ? QStringLiteral("XOff") : QStringLiteral("XOn"));
    QCOMPARE(fillOf(w.XOnLed()), ptcXoff ? QColor(255, 0, 0) : QColor(0, 255, 0));
    QCOMPARE(textOf(w.XOnLed()), ptcXoff ? QColor(255, 255, 255) : QColor(0, 0, 0));
    // The flow-control bytes are not text.
    QVERIFY(w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("ab")));
}

void TestContact::operatorCtrlSAndCtrlQPauseAndResume_data()
{
    QTest::addColumn<bool>("readDuringThePause");
    QTest::addRow("left in the port") << false;
    // Something read the port meanwhile (as a file transmission does): the link held the block.
    QTest::addRow("held by the link") << true;
}

void TestContact::operatorCtrlSAndCtrlQPauseAndResume()
{
    QFETCH(bool, readDuringThePause);
    Terminal terminal;
    terminal.settle();
    terminal.takeSent();
    TestSupport::Window& w = terminal.window();
    w.TransmitWindow()->clear();
    // 19 is 0x13, Ctrl-S or XOFF; the 17 further down is 0x11, Ctrl-Q or XON.
    w.linkControl().SendCTRL(19);
    QCOMPARE(terminal.takeSent(), QByteArray("\x13"));
    // Ctrl-S does two things: it tells the PTC to stop and it pauses this side's own reading,
    // under the Timers reason. Ctrl-Q must undo both.
    QVERIFY(terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    QTRY_COMPARE(w.XOnLed()->text(), QStringLiteral("XOff"));
    terminal.ptc().inject("\x02held");
    terminal.settle();
    if (readDuringThePause) {
        // Waits until the bytes have reached the port; without this the loop below could end
        // before it had read anything, and the row would test the same as the other one.
        QTRY_VERIFY(w.Link()->PortWaiting() > 0);
        // Reading during the pause empties the port, but the text must stay out of the receive
        // window, which is checked next.
        while (w.Link()->PortWaiting() > 0)
            w.linkControl().LeesV24Poort();
    }
    QVERIFY(!w.ReceiveWindow()->toPlainText().contains(QStringLiteral("held")));
    w.linkControl().SendCTRL(17);
    // What the link held is shown at the XON itself, not only once the PTC sends again.
    if (readDuringThePause)
        QVERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("held")));
    QCOMPARE(terminal.takeSent(), QByteArray("\x11"));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    QTRY_COMPARE(w.XOnLed()->text(), QStringLiteral("XOn"));
    terminal.settle();
    QTRY_VERIFY(w.ReceiveWindow()->toPlainText().contains(QStringLiteral("held")));
    // Each control character leaves its own line in the transmit window. The pane was cleared
    // above, so the whole text can be compared.
    QCOMPARE(w.TransmitWindow()->toPlainText(), QStringLiteral("CTRL-S\nCTRL-Q\n"));
}

void TestContact::countersShowWhatWaitsAndWhatThePaneHolds()
{
    Terminal terminal;
    terminal.settle();
    TestSupport::Window& w = terminal.window();
    w.ReceiveWindow()->clear();
    terminal.receive(QByteArrayLiteral("\x02" "hello\r\n"));
    // Six is the five letters plus one for the line end: the leading 0x02 is not counted, and CR
    // and LF together count once.
    QCOMPARE(w.Pane6()->text(), QStringLiteral("Rx.buf.: 6"));
    QCOMPARE(w.Pane7()->text(), QStringLiteral("Data buf. 0"));
    QCOMPARE(fillOf(w.V24DataLed()), QColor(0, 255, 0));

    // Keeps the next bytes in the port, so that they can be counted before they are decoded.
    w.linkControl().StopTimers();
    terminal.ptc().inject("\x02" "0123456789");
    terminal.ptc().settle();
    // The port counts raw bytes, so the leading 0x02 is included: 1 + 10 digits = 11. The label
    // also has a colon when data waits and none at zero.
    QTRY_COMPARE(w.Pane7()->text(), QStringLiteral("Data buf.:11"));
    QCOMPARE(fillOf(w.V24DataLed()), QColor(255, 0, 0));
    QCOMPARE(textOf(w.V24DataLed()), QColor(255, 255, 255));
    // Nothing was decoded meanwhile.
    QCOMPARE(w.Pane6()->text(), QStringLiteral("Rx.buf.: 6"));
    w.linkControl().StartTimers();
    terminal.settle();
    QTRY_COMPARE(w.Pane7()->text(), QStringLiteral("Data buf. 0"));
    // The ten digits join the 6 already shown, without the 0x02: 6 + 10 = 16.
    QCOMPARE(w.Pane6()->text(), QStringLiteral("Rx.buf.: 16"));
}

void TestContact::statusBytesSetPanesAndControls_data()
{
    // The mode before the status byte is part of each row, because the result can depend on it as
    // well as on the byte.
    QTest::addColumn<QByteArray>("modeStatusBefore");
    QTest::addColumn<int>("statusByte");
    QTest::addColumn<QString>("pane2");
    QTest::addColumn<QColor>("pane2Fill");
    QTest::addColumn<QColor>("pane2Text");
    QTest::addColumn<QString>("pane4");
    QTest::addColumn<QColor>("pane4Fill");
    QTest::addColumn<QString>("pane5");
    QTest::addColumn<bool>("linked");

    const QColor red(255, 0, 0), white(255, 255, 255), silver(192, 192, 192), black(0, 0, 0), lime(0, 255, 0);
    QTest::addRow("0x20 connect, error") << QByteArray("LISTEN") << 0x20 << QStringLiteral("CONNECT") << red << white
                                         << QStringLiteral("ERROR") << red << QStringLiteral("Receive") << true;
    QTest::addRow("0x0B standby, sending, idle") << QByteArray("LISTEN") << 0x0B << QStringLiteral("STANDBY") << silver
                                                 << black << QStringLiteral("IDLE") << lime
                                                 << QStringLiteral("Transmit") << false;
    // The top bit is ignored: 0xF7 without 0x80 is 0x77. Panes 4 and 5 are expected empty, and
    // pane 4 goes back to silver.
    QTest::addRow("0xF7 as 0x77") << QByteArray("LISTEN") << 0xF7 << QStringLiteral("STANDBY") << silver << black
                                  << QString() << silver << QString() << false;
    QTest::addRow("0x61 listen, request") << QByteArray("STANDBY") << 0x61 << QStringLiteral("LISTEN") << silver
                                          << black << QStringLiteral("REQUEST") << QColor(255, 255, 0)
                                          << QStringLiteral("Receive") << false;
    // Pane 2 keeps its calling text here, yet the controls are expected as for a link, although
    // the test starts with the link marked as down.
    QTest::addRow("0x02 while calling") << QByteArray("CALLING") << 0x02 << QStringLiteral("Calling") << silver
                                        << black << QStringLiteral("TRAFFIC") << lime << QString() << true;
}

void TestContact::statusBytesSetPanesAndControls()
{
    QFETCH(QByteArray, modeStatusBefore);
    QFETCH(int, statusByte);
    QFETCH(QString, pane2);
    QFETCH(QColor, pane2Fill);
    QFETCH(QColor, pane2Text);
    QFETCH(QString, pane4);
    QFETCH(QColor, pane4Fill);
    QFETCH(QString, pane5);
    QFETCH(bool, linked);

    Terminal terminal;
    terminal.settle();
    TestSupport::Window& w = terminal.window();
    // Both values are forced before the byte arrives, so the outcome does not rest on the mode in
    // which the start left the window.
    w.linkStatus().setModeStatus(modeStatusBefore);
    w.linkStatus().setConnected(false);
    // The cast keeps the low eight bits, so 0xF7 is sent as that one byte even where char is
    // signed.
    terminal.receive(QByteArrayLiteral("\x1e") + char(statusByte));
    QCOMPARE(w.Pane1()->text(), QStringLiteral("PACTOR(Level 2)"));
    QCOMPARE(w.Pane2()->text(), pane2);
    QCOMPARE(fillOf(w.Pane2()), pane2Fill);
    QCOMPARE(textOf(w.Pane2()), pane2Text);
    QCOMPARE(w.Pane4()->text(), pane4);
    QCOMPARE(fillOf(w.Pane4()), pane4Fill);
    QCOMPARE(w.Pane5()->text(), pane5);
    // Disconnecting and the two speed controls make sense only on a link, so they follow it; the
    // buttons that start something new, checked next, must be the opposite.
    QCOMPARE(w.PactorDisconnect()->isEnabled(), linked);
    QCOMPARE(w.PactorHardDisconnect()->isEnabled(), linked);
    QCOMPARE(w.SpeedCho()->isEnabled(), linked);
    QCOMPARE(w.SpeedHiscall()->isEnabled(), linked);
    // The casts give the buttons of different classes one common type, which the braced list
    // needs.
    for (QWidget* b : {static_cast<QWidget*>(w.Pactor3Button()), static_cast<QWidget*>(w.PactorUnpro()),
                       static_cast<QWidget*>(w.PactorCQ()), static_cast<QWidget*>(w.PactorConnect()),
                       static_cast<QWidget*>(w.PactorListConnect())})
        QCOMPARE(b->isEnabled(), !linked);
    // Disabling a menu's own action closes off the whole menu, so its entries need no separate
    // check.
    QCOMPARE(w.MainMenuConfiguration()->menuAction()->isEnabled(), !linked);
    QCOMPARE(w.MainMenuMailbox()->menuAction()->isEnabled(), !linked);
    // These actions are looked up by object name, so the names here must match those given in the
    // window.
    for (const char* name : {"MenuToggleListen", "MenuCallAstation", "MenuCallAListStation", "MenuCallCQ"})
        QCOMPARE(w.findChild<QAction*>(QString::fromLatin1(name))->isEnabled(), !linked);
    // Only the case without a link is checked; the table says nothing about this button while a
    // link is up.
    if (!linked)
        QVERIFY(w.PactorListen()->isEnabled());
    // 0xF7 & 0x70 gives 0x70, so that row checks the button. 0x0B gives 0x00 and is skipped,
    // although its pane also reads STANDBY.
    if ((statusByte & 0x70) == 0x70)
        QVERIFY(w.PactorStandby()->isChecked());
}

QTEST_MAIN(TestContact)
#include "tst_contact.moc"

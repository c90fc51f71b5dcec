// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ways to the stored texts and the call-sign exchange: the Alt+n keys of the menu, the
// fifth text's restart of the receive side, and the "His de My" button and key.
#include "app/settings.h"
#include "testsupport.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace TestSupport;

namespace {


// Puts the call into the settings file that the options name, so it is in place before the
// terminal is constructed.
Terminal::Options withCall(const QByteArray& call)
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", call);
    return options;
}

struct Fixture
{
    // Stays declared before w: members are initialised in this order, and w is bound to the window
    // this terminal hands out.
    Terminal terminal;
    TestSupport::Window& w;

    explicit Fixture(const QByteArray& myCall = QByteArrayLiteral("PA3XYZ"))
        : terminal(withCall(myCall)), w(terminal.window())
    {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the main window did not become active");
        w.TransmitWindow()->setFocus();
        // Drops what start-up sent, so that the next takeSent() returns just what the test itself
        // caused.
        terminal.takeSent();
    }

    // Feeds the link bytes as if received and drops whatever the program sent in answer. A QVERIFY
    // that fails in here leaves this helper, not the test that called it.
    void connect()
    {
        terminal.receive(QByteArrayLiteral("\x1e\x20"));
        QVERIFY(terminal.window().linkStatus().connected());
        terminal.takeSent();
    }
    void write(const char* name, const QByteArray& bytes)
    {
        terminal.station().writeFile(QString::fromLatin1(name), bytes);
    }
    QString pane() const { return w.TransmitWindow()->toPlainText(); }
};

} // namespace

class TestTransmitControls : public QObject
{
    Q_OBJECT

private slots:
    void storedTextByItsShortcut_data();
    void storedTextByItsShortcut();
    void onlyTextFiveRestartsTheReceiveSide_data();
    void onlyTextFiveRestartsTheReceiveSide();
    void hisDeMyButton();
    void hisDeMyEntries_data();
    void hisDeMyEntries();
};

// The file names differ in case on purpose: a stored text has to be found by its number, whether
// the name on disk reads .tx1, .TX2 or .Tx9.
void TestTransmitControls::storedTextByItsShortcut_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("fileName");

    QTest::addRow("text 1") << 1 << QByteArray("Varnek.tx1");
    QTest::addRow("text 2 in capitals") << 2 << QByteArray("VARNEK.TX2");
    QTest::addRow("text 5") << 5 << QByteArray("Varnek.tx5");
    QTest::addRow("text 9 in mixed case") << 9 << QByteArray("varnek.Tx9");
}

void TestTransmitControls::storedTextByItsShortcut()
{
    QFETCH(int, n);
    QFETCH(QByteArray, fileName);

    Fixture f;
    f.connect();
    const QByteArray body = "stored text " + QByteArray::number(n);
    f.write(fileName.constData(), body + "\r\nsecond line\r\n");
    // Alt+n is taken by the menu before the pane could see it.
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key(Qt::Key_0 + n), Qt::AltModifier);
    // One line end takes three forms: CR LF in the file, a bare CR on the way to the PTC, and a
    // newline in the pane.
    QCOMPARE(f.terminal.takeSent(), body + "\rsecond line\r");
    QCOMPARE(f.pane(), QString::fromLatin1(body) + QStringLiteral("\nsecond line\n"));
}

// No row writes a stored text, so nothing can be transmitted in this test. Text 5 must release the
// receive side even so, with or without a link, while its neighbours 4 and 6 leave it held.
void TestTransmitControls::onlyTextFiveRestartsTheReceiveSide_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("stoppedAfter");

    QTest::addRow("text 4 missing") << 4 << true << true;
    QTest::addRow("text 5 missing") << 5 << true << false;
    QTest::addRow("text 5 not allowed") << 5 << false << false;
    QTest::addRow("text 6 not allowed") << 6 << false << true;
}

void TestTransmitControls::onlyTextFiveRestartsTheReceiveSide()
{
    QFETCH(int, n);
    QFETCH(bool, connected);
    QFETCH(bool, stoppedAfter);

    Fixture f;
    if (connected)
        f.connect();
    // The hold is placed by hand, so its state after the trigger shows whether the menu entry
    // released it.
    f.w.receivePause().hold(ReceivePause::Reason::Timers);
    const QByteArray name = "MenuTransmitText" + QByteArray::number(n);
    f.terminal.action(name.constData())->trigger();
    QCOMPARE(f.w.receivePause().holds(ReceivePause::Reason::Timers), stoppedAfter);
}

void TestTransmitControls::hisDeMyButton()
{
    Fixture f;
    f.connect();
    // The other station's call is given directly, because the bytes fed by connect() carry none.
    // The own call is the fixture's default, PA3XYZ.
    f.w.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    QTest::mouseClick(f.w.SpeedHiscall(), Qt::LeftButton);
    QCOMPARE(f.terminal.takeSent(), QByteArray("\rPA0ABC de PA3XYZ =>\r"));
    // Ctrl+End is the menu's: the pane does not move its caret to the end.
    f.w.TransmitWindow()->clear();
    // Empties the record again, so that the second comparison can be met by the key alone and not
    // by leftovers of the button.
    f.terminal.takeSent();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.terminal.takeSent(), QByteArray("\rPA0ABC de PA3XYZ =>\r"));
}

// The two entries differ by a single byte, 0x19, which the changeover variant puts between the
// arrow and the closing CR.
void TestTransmitControls::hisDeMyEntries_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("sent");
    QTest::addRow("His de My") << QByteArray("MenuSendHiscalldeMycall") << QByteArray("\rPA0ABC de PA3XYZ =>\r");
    QTest::addRow("with changeover") << QByteArray("MenuSendHiscalldeMycallCho")
                                     << QByteArray("\rPA0ABC de PA3XYZ =>\x19\r");
}

void TestTransmitControls::hisDeMyEntries()
{
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, sent);
    Fixture f;
    f.connect();
    f.w.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    // Triggers the action by its object name, so this checks the menu entries apart from the key
    // and the button.
    f.terminal.action(action.constData())->trigger();
    QCOMPARE(f.terminal.takeSent(), sent);
}

QTEST_MAIN(TestTransmitControls)
#include "tst_transmitcontrols.moc"

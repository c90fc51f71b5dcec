// SPDX-License-Identifier: GPL-3.0-or-later
// The port and word-wrap dialogs through the real window: the one-time preselection, the device list
// and the reopen at once, the values written at close, the +10 rule and the invalid-number message.
#include "../modes/whenmodal.h"
#include "app/settings.h"
#include "ui/comportdialog.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "ui/wordwrapform.h"
#include "platform/commportdriver.h"
#include "platform/linespeed.h"
#include "platform/serialportlist.h"
#include "link/receivepause.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/vkspeedbutton.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLayout>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <termios.h>

using namespace TestSupport;

namespace {
// The port pane: the COM name, the device it stands for, the speed.
QString portPane(const QString& com, const QString& device, int baud)
{
    // Builds the expected text with the same short device name the program uses. The first call
    // fills in both names and the second the speed, so COM3 at 19200 starts with "COM3 " and ends
    // with ": 19200".
    return QStringLiteral("%1 %2: %3").arg(com, ShortDeviceName(device)).arg(baud);
}

// The numbers are button ids counted from 0 and not COM numbers or speeds: {2, 2, true} means COM
// 3, 19200 and OK. A default Choice presses OK without touching either group.
struct Choice
{
    int port = -1; // item to click; -1 leaves the group as it is
    int baud = -1;
    bool ok = true;
};

// The fields start at -2 because checkedId() returns -1 for a group without a selection. A value
// still at -2 means that the dialog was never seen.
struct PortSeen
{
    int port = -2;
    int baud = -2;
    bool paused = false;
};

// Notes the groups' selection, makes the choice and leaves the port dialog with OK or Cancel.
void answerPortDialog(const ReceivePause& pause, PortSeen& seen, Choice choice)
{
    // Must be set up before the menu action is triggered, since the dialog is modal and has to be
    // answered while it is open. The pause and seen are used only then, so both must still exist;
    // the choice is copied.
    whenModal([paused = &pause, &seen, choice](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        // The selection is read before any click, so seen holds what the dialog showed on opening
        // and not the choice made here.
        seen.port = dialog->PoortItems->checkedId();
        seen.baud = dialog->BaudItems->checkedId();
        seen.paused = paused->holds(ReceivePause::Reason::Timers);
        if (choice.port >= 0)
            QTest::mouseClick(dialog->PoortItems->button(choice.port), Qt::LeftButton);
        if (choice.baud >= 0)
            QTest::mouseClick(dialog->BaudItems->button(choice.baud), Qt::LeftButton);
        (choice.ok ? dialog->PoortOkKnop : dialog->PoortCancelKnop)->click();
    });
}

// The inner call sets the port and the outer one the speed, both in the Port section. Everything
// else keeps the value of the default settings file.
Terminal::Options portSettings(const QByteArray& port, const QByteArray& baud)
{
    Terminal::Options options;
    options.settingsFile =
        withSetting(withSetting(defaultSettingsFile(), "Port", "Portnumber", port), "Port", "BaudRate", baud);
    return options;
}

// The line break belongs to the match, so a search for BaudRate=9600 is not satisfied by
// BaudRate=96000. Both kinds of line end are accepted; a last line without one is not found.
bool iniHas(const QByteArray& ini, const QByteArray& line)
{
    return ini.contains(line + "\r\n") || ini.contains(line + "\n");
}
} // namespace

// Each test starts a Terminal of its own and follows the same order: set up the answer for the
// modal dialog, trigger the menu action, then check what remained. Values noted inside the dialog
// are compared after it has closed.
class TestConfigDialogs : public QObject
{
    Q_OBJECT

private slots:
    void portDialogLooks();
    void preselection_data();
    void preselection();
    void okWithoutChangeKeepsThePort();
    void cancelledChoiceStaysSelected();
    void chosenPortIsWrittenAtClose();
    void portErrorIsReported();
    void deviceFromTheListIsOpenedAtOnce();
    void enterPressesOkAndASpeedReopens_data();
    void enterPressesOkAndASpeedReopens();
    void listFollowsPluggingWhileOpen();

    void wordwrapLengths_data();
    void wordwrapLengths();
    void wordwrapShowsTheCurrentLengths();
    void wordwrapInvalidNumber_data();
    void wordwrapInvalidNumber();
    void wordwrapCancelChangesNothing();
};

void TestConfigDialogs::portDialogLooks()
{
    Terminal terminal;
    TComBaudConfig* dialog = terminal.window().ComBaudConfig();
    QVERIFY(dialog);
    QCOMPARE(dialog->size(), QSize(548, 214));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Varnek "));
    // Without a close button, the dialog is left through its own buttons or the keyboard.
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The texts are compared in the order of the group, the order on which the item numbers in the
    // other tests rest. The blank at the end of the fourth name is part of the expected text.
    QStringList ports;
    for (QAbstractButton* b : dialog->PoortItems->buttons())
        ports << b->text();
    QCOMPARE(ports, (QStringList{QStringLiteral("COM 1"), QStringLiteral("COM 2"), QStringLiteral("COM 3"),
                                 QStringLiteral("COM 4 ")}));
    QStringList bauds;
    for (QAbstractButton* b : dialog->BaudItems->buttons())
        bauds << b->text();
    QCOMPARE(bauds, (QStringList{QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                                 QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200"),
                                 QStringLiteral("230400"), QStringLiteral("460800"), QStringLiteral("829440"),
                                 QStringLiteral("921600")}));
    // Every speed is readable in full.
    dialog->Baudrates->layout()->activate();
    for (QAbstractButton* b : dialog->BaudItems->buttons())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
}

void TestConfigDialogs::preselection_data()
{
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QByteArray>("baud");
    QTest::addColumn<int>("portItem");
    QTest::addColumn<int>("baudItem");
    // The port item is the digit less one, so COM1 is 0 and COM4 is 3. The speed item is the place
    // in the list of speeds, so 115200 is 5.
    QTest::addRow("COM1 at 9600") << QByteArray("COM1") << QByteArray("9600") << 0 << 1;
    QTest::addRow("COM4 at 115200") << QByteArray("COM4") << QByteArray("115200") << 3 << 5;
    QTest::addRow("COM2 at 4800") << QByteArray("COM2") << QByteArray("4800") << 1 << 0;
    QTest::addRow("COM5 and 2400: nothing") << QByteArray("COM5") << QByteArray("2400") << -1 << -1;
    // The two groups are set independently: a port name that matches nothing still leaves 57600
    // selected as item 4.
    QTest::addRow("no digit: nothing") << QByteArray("COMX") << QByteArray("57600") << -1 << 4;
    QTest::addRow("short name: nothing") << QByteArray("COM") << QByteArray("38400") << -1 << 3;
    QTest::addRow("COM1 at 829440") << QByteArray("COM1") << QByteArray("829440") << 0 << 8;
    QTest::addRow("COM1 at 921600") << QByteArray("COM1") << QByteArray("921600") << 0 << 9;
}

void TestConfigDialogs::preselection()
{
    QFETCH(QByteArray, port);
    QFETCH(QByteArray, baud);
    QFETCH(int, portItem);
    QFETCH(int, baudItem);

    Terminal terminal(portSettings(port, baud));
    TComBaudConfig* dialog = terminal.window().ComBaudConfig();
    // An expected -1 means that no button of the group is checked.
    QCOMPARE(dialog->PoortItems->checkedId(), portItem);
    QCOMPARE(dialog->BaudItems->checkedId(), baudItem);
}

void TestConfigDialogs::okWithoutChangeKeepsThePort()
{
    Terminal terminal;
    terminal.takeSent();
    OperatorDialogs::takeAsked();
    // Cleared by hand so that the check after the dialog shows that OK sets it again, even when
    // nothing was changed.
    terminal.window().linkControl().setPtcReady(false);
    // Remembered for the comparison after the dialog: OK without a change must leave the driver
    // with the same descriptor and send nothing.
    const int fd = terminal.window().Link()->driver().fd();
    PortSeen seen;
    answerPortDialog(terminal.window().receivePause(), seen, {});
    terminal.action("MenuComPort")->trigger();
    // The timers must be held while the dialog is open and released once it has closed, which is
    // checked further down.
    QVERIFY(seen.paused);

    // No restart warning any more: a change takes effect at once, and there was none.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());

    const LinkControl& link = terminal.window().linkControl();
    QCOMPARE(link.portName(), QByteArray("COM1"));
    QCOMPARE(link.baudValue(), 9600);
    QVERIFY(link.ptcReady());
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    QCOMPARE(terminal.window().Pane8()->text(),
             portPane(QStringLiteral("COM1"), terminal.window().Link()->driver().devicePath(), 9600));
    // The open port is not touched.
    QCOMPARE(terminal.window().Link()->driver().fd(), fd);
    QCOMPARE(terminal.takeSent(), QByteArray());

    // The window has to be closed before the file is read, because the port name and the speed are
    // written at close.
    QVERIFY(terminal.closeWindow());
    const QByteArray ini = terminal.station().settingsFile();
    QVERIFY2(iniHas(ini, "Portnumber=COM1") && iniHas(ini, "BaudRate=9600"), ini.constData());
}

void TestConfigDialogs::cancelledChoiceStaysSelected()
{
    Terminal terminal;
    OperatorDialogs::takeAsked();
    PortSeen first;
    // Picks COM 3 and 38400 and then leaves with Cancel. The values noted on opening are those of
    // the running port, item 0 for COM1 and item 1 for 9600.
    answerPortDialog(terminal.window().receivePause(), first, {2, 3, false});
    terminal.action("MenuComPort")->trigger();
    QCOMPARE(first.port, 0);
    QCOMPARE(first.baud, 1);
    // Nothing asked, nothing changed, the receive side runs again.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QCOMPARE(terminal.window().linkControl().portName(), QByteArray("COM1"));
    QCOMPARE(terminal.window().linkControl().baudValue(), 9600);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));

    // The second opening clicks nothing and only looks. It shows items 2 and 3, the cancelled
    // choice, while the link still runs on COM1 at 9600: the dialog is not preselected again and
    // its selection does not tell which port is in use.
    PortSeen second;
    answerPortDialog(terminal.window().receivePause(), second, {-1, -1, false});
    terminal.action("MenuComPort")->trigger();
    QCOMPARE(second.port, 2);
    QCOMPARE(second.baud, 3);
    QCOMPARE(terminal.window().Pane8()->text(),
             portPane(QStringLiteral("COM1"), terminal.window().Link()->driver().devicePath(), 9600));
}

void TestConfigDialogs::chosenPortIsWrittenAtClose()
{
    Terminal terminal;
    // COM3 has no device here: the reopen fails and says so; the dialog's error box follows.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    PortSeen seen;
    answerPortDialog(terminal.window().receivePause(), seen, {2, 2, true});
    terminal.action("MenuComPort")->trigger();
    // The chosen name and speed are kept although the device could not be opened. They stand in
    // the port pane and are written at close like a choice that worked.
    QCOMPARE(terminal.window().linkControl().portName(), QByteArray("COM3"));
    QCOMPARE(terminal.window().linkControl().baudValue(), 19200);
    // A COM name that is not mapped falls back to the serial device numbered one lower: COM3
    // stands for /dev/ttyS2, and COM2 for /dev/ttyS1 in the next test.
    QCOMPARE(terminal.window().Pane8()->text(), portPane(QStringLiteral("COM3"), QStringLiteral("/dev/ttyS2"), 19200));
    QVERIFY(terminal.closeWindow());
    const QByteArray ini = terminal.station().settingsFile();
    QVERIFY2(iniHas(ini, "Portnumber=COM3") && iniHas(ini, "BaudRate=19200"), ini.constData());
}

void TestConfigDialogs::portErrorIsReported()
{
    // COM2 is not mapped to a device, so the open at start-up failed.
    Terminal terminal(portSettings("COM2", "9600"));
    QVERIFY(terminal.window().linkControl().portError());
    // Drops what was asked at start-up, so that the single question counted below belongs to the
    // dialog. It appears although the dialog is left with Cancel.
    OperatorDialogs::takeAsked();
    PortSeen seen;
    answerPortDialog(terminal.window().receivePause(), seen, {-1, -1, false});
    terminal.action("MenuComPort")->trigger();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().caption, QStringLiteral("Warning"));
    QCOMPARE(asked.first().text, QStringLiteral("Port ERROR"));
    QCOMPARE(terminal.window().Pane8()->text(), portPane(QStringLiteral("COM2"), QStringLiteral("/dev/ttyS1"), 9600));
}

void TestConfigDialogs::deviceFromTheListIsOpenedAtOnce()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    terminal.takeSent();
    // A second PTC behind a by-id name in a fake device tree.
    ptcsim::Simulator other;
    // The simulator's own device path is the target of the link made below, so opening the link
    // reaches a line that really answers.
    const QString otherSlave = QString::fromStdString(other.open());
    QTemporaryDir tree;
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("dev/serial/by-id"))));
    const QString byId = tree.filePath(QStringLiteral("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_X1-if00-port0"));
    QVERIFY(QFile::link(otherSlave, byId));
    // The dialog searches for devices below this directory instead of the real root, so the list
    // depends only on what the test puts there and not on the machine. It must be set before the
    // dialog opens.
    w.ComBaudConfig()->PortRoot = tree.path();

    QStringList listed;
    // Capturing by reference works here because trigger() returns only after the dialog has
    // closed, while the locals still exist.
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        for (int i = 0; i < dialog->PoortLijst->count(); ++i)
            listed << dialog->PoortLijst->item(i)->text();
        // The field starts with the device in effect.
        QCOMPARE(dialog->PoortPad->text(), QString::fromStdString(terminal.ptc().slavePath()));
        // The entries of the list are not widgets, so the click goes to the viewport at the centre
        // of the entry's rectangle. The field then takes the path of the link itself, not the
        // device behind it.
        QListWidgetItem* item = dialog->PoortLijst->item(0);
        QVERIFY(item);
        QTest::mouseClick(dialog->PoortLijst->viewport(), Qt::LeftButton, {},
                          dialog->PoortLijst->visualItemRect(item).center());
        QCOMPARE(dialog->PoortPad->text(), byId);
        dialog->PoortOkKnop->click();
    });
    terminal.action("MenuComPort")->trigger();
    // The label is made from the link's name: the usb- prefix and the interface and port parts are
    // gone, underscores have become blanks, and the last part of the target's path follows in
    // brackets.
    QCOMPARE(listed, QStringList{QStringLiteral("FTDI FT232R USB UART X1 (%1)").arg(QFileInfo(otherSlave).fileName())});

    // Mapped in the settings file at once, foreign keys kept; the port is the new one.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    // Read while the window is still open: the mapping of COM1 to a device is stored at once,
    // unlike the port name and the speed. The Text section shows that the rest of the file was not
    // thrown away.
    const QByteArray ini = terminal.station().settingsFile();
    QVERIFY2(iniHas(ini, "COM1=" + QFile::encodeName(byId)), ini.constData());
    QVERIFY(iniHas(ini, "[Text]"));
    QCOMPARE(w.Link()->driver().devicePath(), byId);
    QVERIFY(w.Link()->driver().isOpen());
    // The driver keeps the path of the link, but the pane shows the short name of the device the
    // link points to.
    QCOMPARE(w.Pane8()->text(), portPane(QStringLiteral("COM1"), otherSlave, 9600));
    // No start-up on either line; what is typed goes to the new one.
    QCOMPARE(terminal.takeSent(), QByteArray());
    // Settling first gives stray bytes the time to arrive, so that the empty result means that
    // nothing was sent. After that the "x" must turn up on the new line and not on the old one.
    other.settle();
    QCOMPARE(other.takeReceived(), std::string());
    w.linkControl().ZendNaarPtc("x");
    other.settle();
    QCOMPARE(other.takeReceived(), std::string("x"));
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestConfigDialogs::enterPressesOkAndASpeedReopens_data()
{
    // The column item is the button's place in the list of speeds, and baud is the speed expected
    // on the line.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("baud");
    QTest::addRow("57600") << 4 << 57600;
    // No speed constant of its own: the line runs at it all the same.
    QTest::addRow("829440") << 8 << 829440;
    QTest::addRow("921600") << 9 << 921600;
}

void TestConfigDialogs::enterPressesOkAndASpeedReopens()
{
    QFETCH(int, item);
    QFETCH(int, baud);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    terminal.takeSent();
    whenModal([item](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->BaudItems->button(item), Qt::LeftButton);
        // The key goes to the dialog itself and not to a button, so this depends on OK answering
        // Enter even after a click on one of the speeds.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    terminal.action("MenuComPort")->trigger();
    QVERIFY(!w.ComBaudConfig()->isVisible());
    QCOMPARE(terminal.window().linkControl().baudValue(), baud);
    // The speed is checked in three places: the link's setting, the driver's own value and the
    // speed read back from the open descriptor. Only the last one shows that the line really runs
    // at it.
    QCOMPARE(w.Link()->driver().ComPortSpeed(), baud);
    QVERIFY(w.Link()->driver().isOpen());
    QCOMPARE(LineSpeed::read(w.Link()->driver().fd()), baud);
    QCOMPARE(terminal.takeSent(), QByteArray());
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
}

void TestConfigDialogs::listFollowsPluggingWhileOpen()
{
    Terminal terminal;
    QTemporaryDir tree;
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("dev"))));
    terminal.window().ComBaudConfig()->PortRoot = tree.path();
    // Neither count can be -1 in a list, so a dialog that never opened cannot pass for an empty
    // one.
    int before = -1;
    int after = -1;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        before = dialog->PoortLijst->count();
        // An empty ordinary file is enough to be listed, because the search goes by what stands in
        // the dev directory. Nothing is opened as a port in this test.
        QFile plugged(tree.filePath(QStringLiteral("dev/ttyACM0")));
        QVERIFY(plugged.open(QIODevice::WriteOnly));
        plugged.close();
        // The waiting macro keeps the event loop running, which lets the open dialog refresh its
        // list by itself. It has three seconds to do so.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->PoortLijst->count(), 1, 3000);
        after = dialog->PoortLijst->count();
        dialog->PoortCancelKnop->click();
    });
    terminal.action("MenuComPort")->trigger();
    QCOMPARE(before, 0);
    QCOMPARE(after, 1);
}

void TestConfigDialogs::wordwrapLengths_data()
{
    QTest::addColumn<QString>("wrapTyped");
    QTest::addColumn<QString>("maxTyped");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("max");
    // The maximum must be at least ten above the wrap length, or it is raised to that: 60 + 10 =
    // 70 is more than 65, so 70 is stored.
    QTest::addRow("60 and 65: maximum raised to 70") << QStringLiteral("60") << QStringLiteral("65") << 60 << 70;
    QTest::addRow("60 and 200: both kept") << QStringLiteral("60") << QStringLiteral("200") << 60 << 200;
    QTest::addRow("60 and 70: exactly ten above") << QStringLiteral("60") << QStringLiteral("70") << 60 << 70;
    // Only the low 8 bits are kept: 300 - 256 = 44. The maximum of 100 is above 44 + 10 = 54 and
    // stays.
    QTest::addRow("low 8 bits of 300") << QStringLiteral("300") << QStringLiteral("100") << 44 << 100;
    // The maximum of 0 is too low and is raised to 250 + 10 = 260, which in 8 bits becomes 260 -
    // 256 = 4. The stored maximum can therefore end up below the wrap length.
    QTest::addRow("250: raised maximum wraps in 8 bits") << QStringLiteral("250") << QStringLiteral("0") << 250 << 4;
    QTest::addRow("blanks around the number") << QStringLiteral(" 50 ") << QStringLiteral("90") << 50 << 90;
}

void TestConfigDialogs::wordwrapLengths()
{
    QFETCH(QString, wrapTyped);
    QFETCH(QString, maxTyped);
    QFETCH(int, wrap);
    QFETCH(int, max);

    Terminal terminal;
    OperatorDialogs::takeAsked();
    // Starts as true so that the later check fails if the dialog was never seen. Unlike the port
    // dialog, this one does not hold the timers while it is open.
    bool timersBefore = true;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TWordwrapForm*>(widget);
        QVERIFY(dialog);
        timersBefore = terminal.window().receivePause().holds(ReceivePause::Reason::Timers);
        // The fields already show the current lengths, so they are emptied before typing;
        // otherwise the digits would be added to them.
        dialog->WordwrapEdit->clear();
        QTest::keyClicks(dialog->WordwrapEdit, wrapTyped);
        dialog->LineLengthEdit->clear();
        QTest::keyClicks(dialog->LineLengthEdit, maxTyped);
        dialog->WordwrapOk->click();
        QVERIFY(!dialog->isVisible());
    });
    terminal.action("MenuWordwraplength")->trigger();
    QVERIFY(!timersBefore);
    QCOMPARE(int(settings().WrapLineLength), wrap);
    QCOMPARE(int(settings().MaxLineLength), max);
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
}

void TestConfigDialogs::wordwrapShowsTheCurrentLengths()
{
    Terminal terminal;
    // Set after the terminal has started and different from the usual 70 and 80, so the fields
    // must come from the settings as they are when the dialog opens.
    settings().WrapLineLength = 55;
    settings().MaxLineLength = 99;
    QString wrapShown;
    QString maxShown;
    QString caption;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TWordwrapForm*>(widget);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        wrapShown = dialog->WordwrapEdit->text();
        maxShown = dialog->LineLengthEdit->text();
        dialog->WordwrapCancel->click();
    });
    terminal.action("MenuWordwraplength")->trigger();
    QCOMPARE(caption, QStringLiteral("Pelgrin"));
    QCOMPARE(wrapShown, QStringLiteral("55"));
    QCOMPARE(maxShown, QStringLiteral("99"));
}

void TestConfigDialogs::wordwrapInvalidNumber_data()
{
    QTest::addColumn<QString>("wrapTyped");
    QTest::addColumn<QString>("maxTyped");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("wrapAfter");
    // An invalid first field stops everything: the wrap length stays at 70 and the second field is
    // not stored, although 90 is a valid number.
    QTest::addRow("first field") << QStringLiteral("abc") << QStringLiteral("90")
                                 << QStringLiteral("'abc' is not a valid integer value") << 70;
    // The fields are stored one after the other, so the 50 is already in effect when 9x is
    // refused. Nothing puts the old wrap length back.
    QTest::addRow("second field: first already stored")
        << QStringLiteral("50") << QStringLiteral("9x") << QStringLiteral("'9x' is not a valid integer value") << 50;
    QTest::addRow("empty field") << QString() << QStringLiteral("90")
                                 << QStringLiteral("'' is not a valid integer value") << 70;
}

void TestConfigDialogs::wordwrapInvalidNumber()
{
    QFETCH(QString, wrapTyped);
    QFETCH(QString, maxTyped);
    QFETCH(QString, message);
    QFETCH(int, wrapAfter);

    Terminal terminal;
    OperatorDialogs::takeAsked();
    bool stayedOpen = false;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TWordwrapForm*>(widget);
        QVERIFY(dialog);
        dialog->WordwrapEdit->setText(wrapTyped);
        dialog->LineLengthEdit->setText(maxTyped);
        // The answer to the message has to be queued before OK is clicked, because the message
        // comes up during that click.
        OperatorDialogs::queueButton(QMessageBox::Ok);
        dialog->WordwrapOk->click();
        // Noted at once, since the Cancel on the next line closes the dialog. That Cancel is
        // needed for trigger() to return, and it does not undo a wrap length that was already
        // stored.
        stayedOpen = dialog->isVisible();
        dialog->WordwrapCancel->click();
    });
    terminal.action("MenuWordwraplength")->trigger();
    QVERIFY(stayedOpen);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, message);
    QCOMPARE(int(settings().WrapLineLength), wrapAfter);
    // The maximum keeps its 80 in each row, since no row gets past both fields.
    QCOMPARE(int(settings().MaxLineLength), 80);
}

void TestConfigDialogs::wordwrapCancelChangesNothing()
{
    Terminal terminal;
    whenModal([](QWidget* widget) {
        auto* dialog = qobject_cast<TWordwrapForm*>(widget);
        QVERIFY(dialog);
        // OK would accept these numbers and store 20 and 30, so the unchanged 70 and 80 show that
        // Cancel does not read the fields.
        dialog->WordwrapEdit->setText(QStringLiteral("20"));
        dialog->LineLengthEdit->setText(QStringLiteral("25"));
        dialog->WordwrapCancel->click();
    });
    terminal.action("MenuWordwraplength")->trigger();
    QCOMPARE(int(settings().WrapLineLength), 70);
    QCOMPARE(int(settings().MaxLineLength), 80);
}

QTEST_MAIN(TestConfigDialogs)
#include "tst_configdialogs.moc"

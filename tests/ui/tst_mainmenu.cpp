// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu entry by entry, and what its shortcuts do when typed into the transmit pane.
#include "app/settings.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace TestSupport;

namespace {
// One line per entry: the caption, then its shortcut after a tab; "-" for a separator, "> " in
// front of a sub-menu's entries.
QStringList describe(const QMenu* menu, const QString& indent = QString())
{
    QStringList lines;
    // Entries are read in the menu's own order, so comparing two lists checks positions as well as
    // captions. The menu is not opened for this.
    for (const QAction* action : menu->actions()) {
        // A separator is written as the bare dash and skipped before its text or shortcut could be
        // read, so it takes up exactly one line.
        if (action->isSeparator()) {
            lines << indent + QStringLiteral("-");
            continue;
        }
        QString line = indent + action->text();
        // toString() without an argument gives the portable form, so "Alt+O" reads the same on any
        // platform or language. An entry without a shortcut gets no tab at all.
        if (!action->shortcut().isEmpty())
            line += QLatin1Char('\t') + action->shortcut().toString();
        lines << line;
        // The sub-menu's caption is already in the list, so its entries follow directly below it.
        // The indent grows by one "> " per level: an entry two levels down would start with "> >
        // ".
        if (action->menu())
            lines << describe(action->menu(), indent + QStringLiteral("> "));
    }
    return lines;
}
} // namespace

// Qt Test calls the private slots in the order declared here and runs a slot once per row of the
// slot with the same name plus "_data". A fresh Terminal is built in each run, so no menu state,
// focus or sent bytes carry over from one row to the next.
class TestMainMenu : public QObject
{
    Q_OBJECT

private slots:
    void toolTipsNameTheKey_data();
    void toolTipsNameTheKey();
    void menusHoldTheirEntries_data();
    void menusHoldTheirEntries();
    void shortcutRunsTheMenuOpenStepFirst_data();
    void shortcutRunsTheMenuOpenStepFirst();
    void ctrlNOnlyOpensTheMenuStep();
    void altHIsHardDisconnectNotTheHelpMenu();
    void disabledMenuTakesItsShortcutsAlong_data();
    void disabledMenuTakesItsShortcutsAlong();
};

// A row pairs a QMenu's object name with its complete contents in the notation of describe().
// Adding, moving or renaming an entry, or changing its shortcut, therefore means changing the row
// too.
void TestMainMenu::menusHoldTheirEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    // The ampersands count: text() returns them, so moving a mnemonic to another letter fails the
    // comparison just as a changed word does.
    QStringList file = {QStringLiteral("&Open Log File\tAlt+O"), QStringLiteral("C&lose Log File"), QStringLiteral("-"),
                        QStringLiteral("Show Logbook"), QStringLiteral("Edit Logbook"),
                        QStringLiteral("Export Logbook (&ADIF)..."), QStringLiteral("&Import ADIF..."), QStringLiteral("-"),
                        QStringLiteral("&Edit a file\tAlt+E"), QStringLiteral("-"),
                        QStringLiteral("Transmit Text &File"), QStringLiteral("-")};
    // arg() replaces both places of %1, so n = 3 gives "Transmit Text 3", a tab and "Alt+3". The
    // nine entries sit between the separator above and "Hisname".
    for (int n = 1; n <= 9; ++n)
        file << QStringLiteral("Transmit Text %1\tAlt+%1").arg(n);
    file << QStringLiteral("Hisname") << QStringLiteral("-") << QStringLiteral("E&xit Varnek\tAlt+X");
    QTest::addRow("File") << QStringLiteral("MainMenuFile") << file;

    // An "> On" and "> Off" pair belongs to the caption right above it. The dashes here are
    // unindented, so they are separators of the Configuration menu itself and not of a sub-menu.
    QTest::addRow("Configuration")
        << QStringLiteral("MainMenuConfiguration")
        << QStringList{QStringLiteral("Com Port"),
                       QStringLiteral("&Rig..."),
                       QStringLiteral("&Your call"),
                       QStringLiteral("Your ID"),
                       QStringLiteral("-"),
                       QStringLiteral("PTC &Messages On Screen"),
                       QStringLiteral("> On"),
                       QStringLiteral("> Off"),
                       QStringLiteral("-"),
                       QStringLiteral("Wordwrap length"),
                       QStringLiteral("LogBook"),
                       QStringLiteral("> On"),
                       QStringLiteral("> Off"),
                       QStringLiteral("Show Hints"),
                       QStringLiteral("> On"),
                       QStringLiteral("> Off"),
                       QStringLiteral("Install Editor"),
                       QStringLiteral("-"),
                       QStringLiteral("Max Length Receivebuffer (bytes)"),
                       QStringLiteral("Leave PTC active"),
                       QStringLiteral("> On"),
                       QStringLiteral("> Off"),
                       QStringLiteral("Host Mode"),
                       QStringLiteral("> On"),
                       QStringLiteral("> Off"),
                       QStringLiteral("Line Record")};

    // Of the ten entries under "Unpro Transmit" just the first carries a key, F7. That shortcut is
    // used below to check that disabling the sub-menu alone is enough to silence it.
    QTest::addRow("Action") << QStringLiteral("MainMenuAction")
                            << QStringList{QStringLiteral("Toggle &Listen\tF6"),
                                           QStringLiteral("-"),
                                           QStringLiteral("&Unpro Transmit"),
                                           QStringLiteral("> 100 Bd FSK\tF7"),
                                           QStringLiteral("> 200 Bd FSK"),
                                           QStringLiteral("> 100 Bd DPSK (S)"),
                                           QStringLiteral("> 200 Bd DPSK (S)"),
                                           QStringLiteral("> 400 Bd DPSK (S)"),
                                           QStringLiteral("> 800 Bd DPSK (S)"),
                                           QStringLiteral("> 100 Bd DPSK (L)"),
                                           QStringLiteral("> 200 Bd DPSK (L)"),
                                           QStringLiteral("> 400 Bd DPSK (L)"),
                                           QStringLiteral("> 800 Bd DPSK (L)"),
                                           QStringLiteral("&Standby in this Mode\tAlt+S"),
                                           QStringLiteral("-"),
                                           QStringLiteral("&Call a station\tF5"),
                                           QStringLiteral("Call a station from &List\tAlt+F5"),
                                           QStringLiteral("Heard Stations"),
                                           QStringLiteral("Log This Contact\tF9"),
                                           QStringLiteral("-"),
                                           QStringLiteral("&Disconnect\tAlt+D"),
                                           QStringLiteral("&Hard Disconnect\tAlt+H"),
                                           QStringLiteral("&Break-In"),
                                           QStringLiteral("-"),
                                           QStringLiteral("Call C&Q\tF8"),
                                           QStringLiteral("Change &Over\tEnd"),
                                           QStringLiteral("&Send Hiscall de Mycall\tCtrl+End"),
                                           QStringLiteral("&Send Hiscall de Mycall+Cho\tAlt+End"),
                                           QStringLiteral("-"),
                                           QStringLiteral("Clear &Tx Screen + Buffer\tAlt+T"),
                                           QStringLiteral("Clear &Rx Screen + Buffer\tAlt+R"),
                                           QStringLiteral("-"),
                                           QStringLiteral("Re-initialise PTC"),
                                           QStringLiteral("-"),
                                           QStringLiteral("Packet Connect...")};

    // The closing dash is part of the expectation: the menu ends in a separator with nothing after
    // it.
    QTest::addRow("MailBox") << QStringLiteral("MainMenuMailbox")
                             << QStringList{QStringLiteral("Toggle Maildrop"), QStringLiteral("Maildrop Check"),
                                            QStringLiteral("-")};
    QTest::addRow("Help") << QStringLiteral("MainMenuHelp")
                          << QStringList{QStringLiteral("Help\tF1"), QStringLiteral("Save Line Record..."),
                                         QStringLiteral("About")};
}

// The entries are read straight after the window is built, without aboutToShow being emitted, so
// they have to exist before the menu is first opened.
void TestMainMenu::menusHoldTheirEntries()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    Terminal terminal;
    // findChild() searches the whole object tree by object name and gives null when there is no
    // QMenu of that name. QVERIFY leaves the function then, so describe() does not get a null
    // pointer.
    const auto* found = terminal.window().findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(describe(found), entries);
}

// Key and modifiers travel as plain ints and are cast back to the Qt types in the test. The third
// column lists the expected waits in milliseconds, in order.
void TestMainMenu::shortcutRunsTheMenuOpenStepFirst_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("waits");

    // Not connected: the stored text is refused with the 3-second notice.
    QTest::addRow("Alt+3, a stored text") << int(Qt::Key_3) << int(Qt::AltModifier) << QList<int>({3000});
    // An empty list means that the command must not wait at all.
    QTest::addRow("Alt+T, clear the transmit pane") << int(Qt::Key_T) << int(Qt::AltModifier) << QList<int>();
}

// The key is typed into the transmit pane, and four things are checked afterwards: the menu's hold
// on reception, the waits, the bytes sent to the PTC and the pane's text. The last one shows that
// the key was taken as a shortcut and not as typing.
void TestMainMenu::shortcutRunsTheMenuOpenStepFirst()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, waits);
    Terminal terminal;
    // Bytes already sent and waits already recorded are dropped here, so that the comparisons
    // below see just what the key caused.
    terminal.takeSent();
    terminal.sleeps().clear();
    // Starting without the menu's hold makes the later check meaningful: a hold found after the
    // key can only have been set by it.
    terminal.window().receivePause().release(ReceivePause::Reason::Menu);
    terminal.window().TransmitWindow()->setFocus();
    // QTest offers a key press to the shortcuts first and delivers it to the widget only when none
    // takes it. An unclaimed key would thus end up in the pane or its key handler.
    QTest::keyClick(terminal.window().TransmitWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // No menu came on screen: the receive side is not paused.
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
    // The whole list is compared, so a second notice after Alt+3, or a wait of another length,
    // fails as well.
    QCOMPARE(terminal.sleeps().durations(), waits);
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(terminal.window().TransmitWindow()->toPlainText(), QString());
}

// Ctrl+N is pressed with nothing connected and must have no visible result: no bytes to the PTC,
// no character in the pane and no pause left behind.
void TestMainMenu::ctrlNOnlyOpensTheMenuStep()
{
    Terminal terminal;
    terminal.takeSent();
    terminal.window().receivePause().release(ReceivePause::Reason::Menu);
    terminal.window().TransmitWindow()->setFocus();
    QTest::keyClick(terminal.window().TransmitWindow(), Qt::Key_N, Qt::ControlModifier);
    // Only the state after the key is seen here. A hold that was set and released again while the
    // key was handled passes too.
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Menu));
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(terminal.window().TransmitWindow()->toPlainText(), QString());
}

// Alt+H is claimed twice, as the shortcut of "&Hard Disconnect" and as the mnemonic of "&Help". Qt
// hands an ambiguous key to its claimants in turn, so a single press could reach the right one by
// chance; the second press rules that out.
void TestMainMenu::altHIsHardDisconnectNotTheHelpMenu()
{
    Terminal terminal;
    terminal.takeSent();
    terminal.window().TransmitWindow()->setFocus();
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(terminal.window().TransmitWindow(), Qt::Key_H, Qt::AltModifier);
        // The literal is split because D is a hex digit: "\x1bDD" would be read as one long
        // escape. takeSent() also empties the record, so this asks for exactly one command per
        // press.
        QCOMPARE(terminal.takeSent(), QByteArray("\x1b" "DD\r"));
        QVERIFY(!terminal.window().MainMenuHelp()->isVisible());
    }
}

// Zero in the last column stands for no modifier. The rows cover a menu of the menu bar with a
// plain and an Alt shortcut, and a sub-menu whose parent stays enabled.
void TestMainMenu::disabledMenuTakesItsShortcutsAlong_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addRow("F6 under a disabled Action menu") << QByteArray("MainMenuAction") << int(Qt::Key_F6) << 0;
    QTest::addRow("Alt+H under a disabled Action menu")
        << QByteArray("MainMenuAction") << int(Qt::Key_H) << int(Qt::AltModifier);
    QTest::addRow("F7 under a disabled Unpro sub-menu") << QByteArray("MenuUnpro") << int(Qt::Key_F7) << 0;
}

// Without settings file the Action and MailBox menus are disabled; their entries' shortcuts must not
// reach the PTC either, as a disabled menu's entries cannot be chosen.
void TestMainMenu::disabledMenuTakesItsShortcutsAlong()
{
    QFETCH(QByteArray, menu);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    terminal.takeSent();
    auto* disabled = w.findChild<QMenu*>(QString::fromLatin1(menu));
    QVERIFY(disabled);
    // The action that represents the menu in its bar or parent menu is switched off, while the
    // entries' own enabled flags are left alone. The shortcuts have to fall silent through the
    // menu.
    disabled->menuAction()->setEnabled(false);
    w.TransmitWindow()->setFocus();
    QTest::keyClick(w.TransmitWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(terminal.takeSent(), QByteArray());
    // Alt+H is then only the mnemonic of "&Help", whose menu opened.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // The same key is pressed again with the menu enabled. Without this counter-check the test
    // would also pass if the key had no effect in the first place, for instance through lost
    // focus.
    disabled->menuAction()->setEnabled(true);
    QTest::keyClick(w.TransmitWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The three rows send different commands, so it is enough here that anything was sent.
    QVERIFY(!terminal.takeSent().isEmpty());
}

// The key in brackets is the one that the matching Action menu entry carries in
// menusHoldTheirEntries_data(): F5 for "&Call a station", for example. A changed shortcut has to
// be changed in both tables.
void TestMainMenu::toolTipsNameTheKey_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");

    QTest::addRow("Connect") << QStringLiteral("PactorConnect") << QStringLiteral("Connect to a station (F5)");
    QTest::addRow("ListCall") << QStringLiteral("PactorListConnect")
                              << QStringLiteral("Call a station from Pelgrin.cal (Alt+F5)");
    QTest::addRow("Listen") << QStringLiteral("PactorListen") << QStringLiteral("Listen Mode (F6)");
    QTest::addRow("Unpro") << QStringLiteral("PactorUnpro") << QStringLiteral("Unpro Transmit (F7)");
    QTest::addRow("CQ") << QStringLiteral("PactorCQ") << QStringLiteral("Call CQ (F8)");
    QTest::addRow("Standby") << QStringLiteral("PactorStandby") << QStringLiteral("Goto Standby mode (Alt+S)");
    QTest::addRow("CHO") << QStringLiteral("SpeedCho") << QStringLiteral("Change Transmit Direction (End)");
    QTest::addRow("His de My") << QStringLiteral("SpeedHiscall") << QStringLiteral("Transmit Hiscall de Mycall (Ctrl+End)");
    QTest::addRow("Clear RX") << QStringLiteral("SpeedRxClear") << QStringLiteral("Clear Receive Screen (Alt+R)");
    // The counterpart of the other rows: without a key the tip must end after its text, with no
    // empty brackets.
    QTest::addRow("a command without a key") << QStringLiteral("SaveBuffer")
                                             << QStringLiteral("Save Receive Buffer to a File");
}

// The toolTip property is read directly, so no tip has to appear on screen and the hint switch
// plays no part.
void TestMainMenu::toolTipsNameTheKey()
{
    QFETCH(QString, button);
    QFETCH(QString, tip);
    Terminal terminal;
    // QWidget is asked for because the name alone identifies the control, whatever its class.
    auto* widget = terminal.window().findChild<QWidget*>(button);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), tip);
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it, or the program does not link.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"

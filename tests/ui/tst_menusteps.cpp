// SPDX-License-Identifier: GPL-3.0-or-later
// The window's menus and keys around the menu-open step: which menus run it, the shortcuts that run
// it first, the pause while a menu is on screen, the editor entry arming the mail watch, and the
// hint switch over the window's own controls and tips.
#include "app/colours.h"
#include "app/settings.h"
#include "files/filecommands.h"
#include "files/fileexistsform.h"
#include "files/helpwindow.h"
#include "modes/mailbox.h"
#include "link/linkcontrol.h"
#include "testsupport.h"
#include "tooltips.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QDesktopServices>
#include <QDir>
#include <QTest>
#include <QUrl>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>

using namespace TestSupport;

namespace {

// The common start of the tests below: a terminal with its window active and the traces of
// start-up removed, so that later checks on sent bytes and questions concern the test's own steps.
struct Fixture
{
    Terminal terminal;
    // Members are initialised in the order of declaration. This reference is taken from the
    // terminal and must therefore stay below it.
    TestSupport::Window& w = terminal.window();
    Fixture()
    {
        terminal.takeSent();
        w.Error()->stop();
        OperatorDialogs::takeAsked();
        // Keyboard focus exists only in an active window; hasFocus() would report false for the
        // transmit pane otherwise. A failed activation is a warning and not a failure, since
        // several tests do not look at focus.
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("main window not active; focus checks may fail");
    }
    QString file(const QString& name) { return terminal.station().file(name); }
};

} // namespace

// The menu-open step is recognised by its effects: TempMemo receives the receive pane's text, the
// scroll-back hold gives way to the menu's hold, and the transmit pane gets the focus. After a
// shortcut the copy stays as evidence, while the menu's hold must be gone.
class TestMenuSteps : public QObject
{
    Q_OBJECT

private slots:
    void everyMainMenuRunsTheStep_data();
    void everyMainMenuRunsTheStep();
    void shortcutRunsTheStepFirst();
    void hisnameShortcutOnlyRunsTheStep();
    void shortcutsLeaveReceptionRunning_data();
    void shortcutsLeaveReceptionRunning();
    void menuOnScreenPausesReceptionUntilItCloses_data();
    void menuOnScreenPausesReceptionUntilItCloses();
    void editorEntryArmsTheMailWatch();
    void hintsOnAndOff();
    void longTipsWrap();
};

// The rows mix menus of the menu bar with sub-menus of Configuration, since both kinds have to run
// the step.
void TestMenuSteps::everyMainMenuRunsTheStep_data()
{
    QTest::addColumn<QString>("menu");
    for (const char* name : {"MainMenuFile", "MainMenuConfiguration", "MainMenuAction", "MainMenuMailbox",
                             "MainMenuHelp", "MenuMessagesOnScreen", "MenuLogBook", "MenuShowHints",
                             "MenuLeavePtcActive"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// The signals are emitted by hand, so the step is tested without a menu on screen. The state
// before is chosen so that each effect shows as a change.
void TestMenuSteps::everyMainMenuRunsTheStep()
{
    QFETCH(QString, menu);
    Fixture f;
    // Without text in the pane the copy check below would compare two empty strings and prove
    // nothing.
    f.w.ReceiveWindow()->appendRun("first\rsecond\rthird", Colours::Green);
    // The step has to replace this hold by the menu's, and to move the focus away from the receive
    // pane.
    f.w.receivePause().hold(ReceivePause::Reason::ScrollBack);
    f.w.ReceiveWindow()->setFocus();

    QMenu* m = f.w.findChild<QMenu*>(menu);
    QVERIFY(m);
    emit m->aboutToShow();

    QCOMPARE(f.w.TempMemo()->toPlainText(), f.w.ReceiveWindow()->toPlainText());
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
    QVERIFY(f.w.TransmitWindow()->hasFocus());
    // No menu is visible here, so closing releases the hold for the sub-menu rows as well. With a
    // parent menu still on screen the hold must stay, as tested further down.
    emit m->aboutToHide();
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
}

void TestMenuSteps::shortcutRunsTheStepFirst()
{
    Fixture f;
    f.w.ReceiveWindow()->appendRun("some text", Colours::Blue);
    // TempMemo must be empty beforehand, so that equal texts after the key can only come from the
    // step.
    QVERIFY(f.w.TempMemo()->toPlainText().isEmpty());
    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key_3, Qt::AltModifier);
    // The File menu's step ran (the key catcher took the pane's text) before Transmit Text 3.
    QCOMPARE(f.w.TempMemo()->toPlainText(), f.w.ReceiveWindow()->toPlainText());
    // The digit in the pane would mean that Alt+3 was handled as typing.
    QVERIFY(!f.w.TransmitWindow()->toPlainText().contains(QLatin1Char('3')));
}

// The copy in TempMemo proves that Ctrl+N reached the menu's step; the remaining checks make sure
// that nothing followed it.
void TestMenuSteps::hisnameShortcutOnlyRunsTheStep()
{
    Fixture f;
    f.w.ReceiveWindow()->appendRun("some text", Colours::Blue);
    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QCOMPARE(f.w.TempMemo()->toPlainText(), f.w.ReceiveWindow()->toPlainText());
    QCOMPARE(f.terminal.takeSent(), QByteArray());
    QVERIFY(f.w.TransmitWindow()->toPlainText().isEmpty());
}

void TestMenuSteps::shortcutsLeaveReceptionRunning_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addRow("Alt+1, a stored text") << int(Qt::Key_1) << int(Qt::AltModifier);
    QTest::addRow("Alt+T, clear the transmit pane") << int(Qt::Key_T) << int(Qt::AltModifier);
    QTest::addRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier);
}

// Checking the hold alone would not show that reception still works, so a line is fed in after the
// key and has to appear in the receive pane.
void TestMenuSteps::shortcutsLeaveReceptionRunning()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    // Split because the a and f of "after" are hex digits and would be drawn into the \x escape.
    f.terminal.receive("\x02" "after the shortcut\r\n");
    // The text may need a few turns of the event loop, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().contains(QStringLiteral("after the shortcut")));
}

// An empty second column skips the sub-menu part of the test.
void TestMenuSteps::menuOnScreenPausesReceptionUntilItCloses_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QByteArray>("subMenu");
    QTest::addRow("File menu") << QByteArray("MainMenuFile") << QByteArray();
    QTest::addRow("Help menu") << QByteArray("MainMenuHelp") << QByteArray();
    QTest::addRow("a sub-menu closes, its menu stays") << QByteArray("MainMenuConfiguration")
                                                       << QByteArray("MenuShowHints");
}

// The order matters: open, receive while open, close, then look for the held text. It shows that a
// pause delays received text and does not lose it.
void TestMenuSteps::menuOnScreenPausesReceptionUntilItCloses()
{
    QFETCH(QByteArray, menu);
    QFETCH(QByteArray, subMenu);
    Fixture f;
    auto* m = f.w.findChild<QMenu*>(QString::fromLatin1(menu));
    QVERIFY(m);
    // popup() returns at once, unlike exec(), so the test can go on while the menu is on screen.
    m->popup(f.w.mapToGlobal(QPoint(10, 30)));
    QTRY_VERIFY(m->isVisible());
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    if (!subMenu.isEmpty()) {
        auto* sub = f.w.findChild<QMenu*>(QString::fromLatin1(subMenu));
        QVERIFY(sub);
        sub->popup(m->mapToGlobal(QPoint(m->width(), 0)));
        QTRY_VERIFY(sub->isVisible());
        // Hiding the sub-menu emits its own aboutToHide. The hold has to survive that as long as
        // the parent menu is open.
        sub->hide();
        QTRY_VERIFY(!sub->isVisible());
        QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    }
    const int length = f.w.ReceiveWindow()->textLength();
    f.terminal.receive("\x02" "while the menu is open\r\n");
    QCOMPARE(f.w.ReceiveWindow()->textLength(), length);

    // Escape goes to the menu and only closes it; the empty takeSent() below shows that it is not
    // passed on to the PTC.
    QTest::keyClick(m, Qt::Key_Escape);
    QTRY_VERIFY(!m->isVisible());
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().contains(QStringLiteral("while the menu is open")));
    QCOMPARE(f.terminal.takeSent(), QByteArray());

    // The counterpart: with no menu open the same key in the transmit pane does send the escape
    // byte.
    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key_Escape);
    QCOMPARE(f.terminal.takeSent(), QByteArray("\x1b"));
}

void TestMenuSteps::editorEntryArmsTheMailWatch()
{
    Fixture f;
    // With a path that does not exist no real editor is started during the test.
    settings().Editor = QFile::encodeName(QStringLiteral("/no/such/editor"));
    // Disarmed first, so that a watch found armed afterwards is the entry's doing.
    f.w.mailbox().disarmMailWatch();
    f.terminal.action("MenuEditaFile")->trigger();
    // The mail watch is armed whatever became of the editor.
    QVERIFY(f.w.mailbox().mailWatch());
}

// Both directions are checked at three places: the marks of the entry pair, the stored setting and
// the tips that really appear.
void TestMenuSteps::hintsOnAndOff()
{
    Fixture f;
    f.terminal.action("Sub_MenuHintsOff")->trigger();
    QVERIFY(f.w.Sub_MenuHintsOff()->isChecked());
    QVERIFY(!f.w.Sub_MenuHintsOn()->isChecked());
    QCOMPARE(settings().Hints, QByteArray("Off"));
    // The casts give the list one element type; the controls are of different classes, and the
    // switch has to silence all four.
    for (QWidget* widget : {static_cast<QWidget*>(f.w.OpenLogFile()), static_cast<QWidget*>(f.w.Pane1()),
                            static_cast<QWidget*>(f.w.LeesLed()), static_cast<QWidget*>(f.w.PactorCQ())}) {
        askForTip(widget);
        QVERIFY2(!shownTip(), qPrintable(widget->objectName()));
    }

    f.terminal.action("Sub_MenuHintsOn")->trigger();
    QVERIFY(f.w.Sub_MenuHintsOn()->isChecked());
    QVERIFY(!f.w.Sub_MenuHintsOff()->isChecked());
    QCOMPARE(settings().Hints, QByteArray("On"));
    askForTip(f.w.OpenLogFile());
    QTRY_VERIFY(shownTip());
    QCOMPARE(shownTip()->text(), f.w.OpenLogFile()->toolTip());

    // "Off" goes into the settings file at exit.
    f.terminal.action("Sub_MenuHintsOff")->trigger();
    // The file is read only after the window has closed, because the setting is written on the way
    // out.
    QVERIFY(f.terminal.closeWindow());
    QVERIFY(f.terminal.station().settingsFile().contains("Hints=Off"));
}

void TestMenuSteps::longTipsWrap()
{
    Fixture f;
    f.w.fileCommands().Sub_MenuHintsOnClick();
    const QString longTip =
        QStringLiteral("Transmit a file (only if Transmitting or connected), line by line under the PTC's flow control");
    f.w.XmitFile()->setToolTip(longTip);
    askForTip(f.w.XmitFile());
    QTRY_VERIFY(shownTip());
    QLabel* tip = shownTip();
    // The limit is 200 pixels for the text plus 15 for the frame around it, so 215 in all.
    QVERIFY2(tip->width() <= 200 + 15, qPrintable(QString::number(tip->width())));
    // More than two line heights means that the text was really broken into lines and not cut off
    // at the width limit.
    QVERIFY(tip->height() > 2 * tip->fontMetrics().height());
    QVERIFY(tip->text().contains(QStringLiteral("line by line")));

    // A short tip is shown as it is.
    askForTip(f.w.OpenLogFile());
    // The long tip may still be on screen, so a visible tip is not enough: the wait goes on until
    // its text is the new one.
    QTRY_VERIFY(shownTip() && shownTip()->text() == f.w.OpenLogFile()->toolTip());
}

QTEST_MAIN(TestMenuSteps)
#include "tst_menusteps.moc"

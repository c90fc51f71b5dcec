// SPDX-License-Identifier: GPL-3.0-or-later
// The menu-open step, the editor, "Install Editor", help, the receive buffer length and the hint
// switch, through the real main window in a station folder.
#include "app/colours.h"
#include "app/settings.h"
#include "files/splashform.h"
#include "files/filecommands.h"
#include "files/fileexistsform.h"
#include "files/helpwindow.h"
#include "modes/mailbox.h"
#include "link/linkcontrol.h"
#include "testsupport.h"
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
using OperatorDialogs::Kind;

namespace {

// Records the fourth line of every timed notice shown (the text of a Warning).
class NoticeRecorder final : public QObject
{
public:
    NoticeRecorder() { qApp->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* splash = qobject_cast<TSplashForm*>(watched))
                texts.append(splash->Label4->text());
        return false;
    }
};

struct Fixture
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    Fixture()
    {
        terminal.takeSent();
        w.Error()->stop();
        OperatorDialogs::takeAsked();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("main window not active; focus checks may fail");
    }
    QString file(const QString& name) { return terminal.station().file(name); }
};

QLabel* shownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

void askForTip(QWidget* widget)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
}

} // namespace

class TestMenuHousekeeping : public QObject
{
    Q_OBJECT

private slots:
    void menuOpenStep_data();
    void menuOpenStep();
    void shortcutRunsTheStepFirst();
    void hisnameShortcutOnlyRunsTheStep();
    void shortcutsLeaveReceptionRunning_data();
    void shortcutsLeaveReceptionRunning();
    void menuOnScreenPausesReceptionUntilItCloses_data();
    void menuOnScreenPausesReceptionUntilItCloses();
    void editorStartsWithoutAShell_data();
    void editorStartsWithoutAShell();
    void installEditor_data();
    void installEditor();
    void noEditorOpensWithTheDesktopDefault_data();
    void noEditorOpensWithTheDesktopDefault();
    void helpShowsTheGuide_data();
    void helpShowsTheGuide();
    void helpFileMissing();
    void maxLength_data();
    void maxLength();
    void hintsOnAndOff();
    void hintsOffReachDialogs();
    void longTipsWrap();
};

void TestMenuHousekeeping::menuOpenStep_data()
{
    QTest::addColumn<QString>("menu");
    for (const char* name : {"MainMenuFile", "MainMenuConfiguration", "MainMenuAction", "MainMenuMailbox",
                             "MainMenuHelp", "MenuMessagesOnScreen", "MenuLogBook", "MenuShowHints",
                             "MenuLeavePtcActive"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestMenuHousekeeping::menuOpenStep()
{
    QFETCH(QString, menu);
    Fixture f;
    f.w.ReceiveWindow()->appendRun("first\rsecond\rthird", Colours::Green);
    QPalette p = f.w.ReceiveWindow()->palette();
    p.setColor(QPalette::Base, Colours::Yellow);
    f.w.ReceiveWindow()->setPalette(p);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(17);
    f.w.ReceiveWindow()->setFont(font);
    f.w.ReceiveWindow()->CaretToStart();
    f.w.receivePause().hold(ReceivePause::Reason::ScrollBack);
    f.w.ReceiveWindow()->setFocus();

    QMenu* m = f.w.findChild<QMenu*>(menu);
    QVERIFY(m);
    emit m->aboutToShow();

    QCOMPARE(f.w.TempMemo()->toPlainText(), f.w.ReceiveWindow()->toPlainText());
    QCOMPARE(f.w.TempMemo()->palette().color(QPalette::Base), Colours::Yellow);
    QCOMPARE(f.w.TempMemo()->font().pixelSize(), 17);
    QCOMPARE(f.w.TempMemo()->textCursor().position(), 0);
    QVERIFY(!f.w.TempMemo()->textCursor().hasSelection());
    QCOMPARE(f.w.TempMemo()->viewport()->x(), 6);
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(f.w.ReceiveWindow()->textCursor().position(), f.w.ReceiveWindow()->textLength());
    QVERIFY(f.w.TransmitWindow()->hasFocus());

    // While the menu is open the receive side waits; a mouse move over the pane lets it go on.
    const int length = f.w.ReceiveWindow()->textLength();
    f.terminal.ptc().inject("during the menu\r");
    f.terminal.settle();
    QCOMPARE(f.w.ReceiveWindow()->textLength(), length);
    QTest::mouseMove(f.w.ReceiveWindow()->viewport(), QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 21), f.w.ReceiveWindow()->viewport()->mapToGlobal(QPointF(21, 21)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.w.ReceiveWindow()->viewport(), &move);
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    f.w.linkControl().ScheduleReceivePoll();
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().endsWith(QStringLiteral("during the menu\n")));
}

void TestMenuHousekeeping::shortcutRunsTheStepFirst()
{
    Fixture f;
    f.w.ReceiveWindow()->appendRun("some text", Colours::Blue);
    QVERIFY(f.w.TempMemo()->toPlainText().isEmpty());
    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key_3, Qt::AltModifier);
    // The File menu's step ran (the key catcher took the pane's text) before Transmit Text 3.
    QCOMPARE(f.w.TempMemo()->toPlainText(), f.w.ReceiveWindow()->toPlainText());
    QVERIFY(!f.w.TransmitWindow()->toPlainText().contains(QLatin1Char('3')));
}

void TestMenuHousekeeping::hisnameShortcutOnlyRunsTheStep()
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

void TestMenuHousekeeping::shortcutsLeaveReceptionRunning_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addRow("Alt+1, a stored text") << int(Qt::Key_1) << int(Qt::AltModifier);
    QTest::addRow("Alt+T, clear the transmit pane") << int(Qt::Key_T) << int(Qt::AltModifier);
    QTest::addRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier);
}

// A keyboard-only operator: no menu comes on screen, so nothing pauses the receive side, and text
// keeps coming in without the mouse ever moving.
void TestMenuHousekeeping::shortcutsLeaveReceptionRunning()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    f.terminal.receive("\x02" "after the shortcut\r\n");
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().contains(QStringLiteral("after the shortcut")));
}

void TestMenuHousekeeping::menuOnScreenPausesReceptionUntilItCloses_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QByteArray>("subMenu");
    QTest::addRow("File menu") << QByteArray("MainMenuFile") << QByteArray();
    QTest::addRow("Help menu") << QByteArray("MainMenuHelp") << QByteArray();
    QTest::addRow("a sub-menu closes, its menu stays") << QByteArray("MainMenuConfiguration")
                                                       << QByteArray("MenuShowHints");
}

// The pause lasts exactly as long as a menu is on screen; the Esc that closes it is the menu's, and
// the next Esc in the transmit pane goes to the PTC.
void TestMenuHousekeeping::menuOnScreenPausesReceptionUntilItCloses()
{
    QFETCH(QByteArray, menu);
    QFETCH(QByteArray, subMenu);
    Fixture f;
    auto* m = f.w.findChild<QMenu*>(QString::fromLatin1(menu));
    QVERIFY(m);
    m->popup(f.w.mapToGlobal(QPoint(10, 30)));
    QTRY_VERIFY(m->isVisible());
    QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    if (!subMenu.isEmpty()) {
        auto* sub = f.w.findChild<QMenu*>(QString::fromLatin1(subMenu));
        QVERIFY(sub);
        sub->popup(m->mapToGlobal(QPoint(m->width(), 0)));
        QTRY_VERIFY(sub->isVisible());
        sub->hide();
        QTRY_VERIFY(!sub->isVisible());
        QVERIFY(f.w.receivePause().holds(ReceivePause::Reason::Menu));
    }
    const int length = f.w.ReceiveWindow()->textLength();
    f.terminal.receive("\x02" "while the menu is open\r\n");
    QCOMPARE(f.w.ReceiveWindow()->textLength(), length);

    QTest::keyClick(m, Qt::Key_Escape);
    QTRY_VERIFY(!m->isVisible());
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Menu));
    QTRY_VERIFY(f.w.ReceiveWindow()->toPlainText().contains(QStringLiteral("while the menu is open")));
    QCOMPARE(f.terminal.takeSent(), QByteArray());

    f.w.TransmitWindow()->setFocus();
    QTest::keyClick(f.w.TransmitWindow(), Qt::Key_Escape);
    QCOMPARE(f.terminal.takeSent(), QByteArray("\x1b"));
}

void TestMenuHousekeeping::editorStartsWithoutAShell_data()
{
    QTest::addColumn<QString>("editor");     // %1: the station folder
    QTest::addColumn<QString>("created");    // a file the editor's run leaves, if any
    QTest::addColumn<QString>("notCreated"); // a file a shell would have made
    QTest::addRow("program with a quoted argument")
        << QStringLiteral("/usr/bin/touch \"%1/edited file\"") << QStringLiteral("edited file") << QString();
    QTest::addRow("shell separators are plain arguments")
        << QStringLiteral("/usr/bin/touch %1/a;touch %1/b") << QStringLiteral("a;touch") << QStringLiteral("b;");
    QTest::addRow("command substitution is not run")
        << QStringLiteral("/usr/bin/touch %1/$(touch %1/pwned)") << QString() << QStringLiteral("pwned");
    QTest::addRow("empty editor") << QString() << QString() << QString();
    QTest::addRow("missing program") << QStringLiteral("/no/such/editor %1/x") << QString() << QString();
}

void TestMenuHousekeeping::editorStartsWithoutAShell()
{
    QFETCH(QString, editor);
    QFETCH(QString, created);
    QFETCH(QString, notCreated);
    Fixture f;
    const QString dir = f.terminal.station().path();
    settings().Editor = QFile::encodeName(editor.isEmpty() ? editor : editor.arg(dir));
    f.w.mailbox().disarmMailWatch();
    f.terminal.action("MenuEditaFile")->trigger();
    // The mail watch is armed whatever became of the editor.
    QVERIFY(f.w.mailbox().mailWatch());
    if (!created.isEmpty())
        QTRY_VERIFY(QFile::exists(f.file(created)));
    if (!notCreated.isEmpty()) {
        // A run that makes the expected file has ended; the shell's file would be there by then.
        settings().Editor = QFile::encodeName(QStringLiteral("/usr/bin/touch %1/done").arg(dir));
        f.w.fileCommands().MenuEditaFileClick();
        QTRY_VERIFY(QFile::exists(f.file(QStringLiteral("done"))));
        QVERIFY(!QFile::exists(f.file(notCreated)));
    }
}

namespace {
// Stands in for the desktop's handler of files.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
} // namespace

void TestMenuHousekeeping::noEditorOpensWithTheDesktopDefault_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("desktopOpens");
    QTest::addRow("a file picked, the desktop opens it") << true << true;
    QTest::addRow("a file picked, nothing opens it") << true << false;
    QTest::addRow("dialog cancelled") << false << true;
}

void TestMenuHousekeeping::noEditorOpensWithTheDesktopDefault()
{
    QFETCH(bool, picked);
    QFETCH(bool, desktopOpens);
    Fixture f;
    settings().Editor.clear();
    f.w.mailbox().disarmMailWatch();
    const QString file = f.file(QStringLiteral("Varnek.tx1"));
    FileOpener opener;
    if (desktopOpens)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    if (picked) {
        OperatorDialogs::queueOpenFile(file);
    } else {
        OperatorDialogs::Answer cancel;
        cancel.kind = Kind::OpenFile;
        cancel.accepted = false;
        OperatorDialogs::queueAnswer(cancel);
    }
    f.terminal.action("MenuEditaFile")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().kind, Kind::OpenFile);
    QCOMPARE(QDir(asked.first().defaultText).canonicalPath(), QDir(f.terminal.station().path()).canonicalPath());
    QVERIFY(f.w.mailbox().mailWatch());
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));
    QCOMPARE(opener.opened, picked && desktopOpens ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
    const bool told = asked.size() > 1 && asked.at(1).text == QStringLiteral(
                                                                    "No program opens text files; choose one with Install Editor");
    QCOMPARE(told, picked && !desktopOpens);
}

void TestMenuHousekeeping::installEditor_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addRow("editor picked") << true;
    QTest::addRow("dialog cancelled") << false;
}

void TestMenuHousekeeping::installEditor()
{
    QFETCH(bool, picked);
    Fixture f;
    settings().Editor = "/usr/bin/oldeditor";
    if (picked) {
        OperatorDialogs::queueOpenFile(QStringLiteral("/usr/bin/neweditor"));
    } else {
        OperatorDialogs::Answer cancel;
        cancel.kind = Kind::OpenFile;
        cancel.accepted = false;
        OperatorDialogs::queueAnswer(cancel);
    }
    f.terminal.action("MenuInstallEditor")->trigger();
    const OperatorDialogs::Question q = OperatorDialogs::takeAsked().value(0);
    QCOMPARE(q.kind, Kind::OpenFile);
    QCOMPARE(q.caption, QStringLiteral("Pelgrin  /usr/bin/oldeditor"));
    QCOMPARE(q.defaultText, QStringLiteral("*.exe"));
    QVERIFY(q.text.startsWith(QStringLiteral("Exe files")));
    QCOMPARE(q.filters.value(3), q.text);
    QCOMPARE(settings().Editor, picked ? QByteArray("/usr/bin/neweditor") : QByteArray("/usr/bin/oldeditor"));
    QCOMPARE(f.w.OpenfileDialogTitle(), QStringLiteral("Varnek"));
    QVERIFY(!f.w.receivePause().holds(ReceivePause::Reason::Timers));

    // From then on the general dialog is titled "Varnek".
    OperatorDialogs::queueAnswer({Kind::OpenFile, QMessageBox::Ok, false, {}, {}, {}});
    f.w.fileCommands().MenuInstallEditorClick();
    QVERIFY(OperatorDialogs::takeAsked().value(0).caption.startsWith(QStringLiteral("Varnek  ")));
}

void TestMenuHousekeeping::helpShowsTheGuide_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("as named") << QStringLiteral("Varnek.hlp");
    QTest::addRow("other letter case") << QStringLiteral("VARNEK.HLP");
}

void TestMenuHousekeeping::helpShowsTheGuide()
{
    QFETCH(QString, name);
    Fixture f;
    QFile guide(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.hlp"));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    f.terminal.station().writeFile(name, guide.readAll());

    f.terminal.action("MenuHelp")->trigger();
    auto* help = f.w.findChild<THelpWindow*>(QStringLiteral("HelpWindow"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    QCOMPARE(help->parentWidget(), &f.w);
    QVERIFY(help->Browser->isReadOnly());
    const QString text = help->Browser->toPlainText();
    for (const char* words : {"Transmit Text", "%%HISCALL", "Varnek.cal", "VkLbook.log", "Maildrop", "[Devices]",
                              "SCROLL BACK", "Open Log File"})
        QVERIFY2(text.contains(QString::fromLatin1(words)), words);

    // A second Help reuses the one window.
    f.w.fileCommands().Help1Click();
    QCOMPARE(f.w.findChildren<THelpWindow*>().size(), 1);
}

void TestMenuHousekeeping::helpFileMissing()
{
    Fixture f;
    NoticeRecorder notices;
    f.w.fileCommands().Help1Click();
    QCOMPARE(notices.texts, QStringList{QString::fromLatin1(settings().FileNotFoundText)});
    QVERIFY(f.terminal.sleeps().durations().contains(3000));
    QVERIFY(!f.w.findChild<THelpWindow*>());
}

void TestMenuHousekeeping::maxLength_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("answer"); // empty: the box is cancelled
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("report"); // "between", "number" or empty
    QTest::addRow("9999 refused") << 20000 << QStringLiteral("9999") << 20000 << QStringLiteral("between");
    QTest::addRow("10000 accepted") << 20000 << QStringLiteral("10000") << 10000 << QString();
    QTest::addRow("65500 accepted") << 20000 << QStringLiteral("65500") << 65500 << QString();
    QTest::addRow("65501 refused") << 20000 << QStringLiteral("65501") << 20000 << QStringLiteral("between");
    QTest::addRow("not a number") << 20000 << QStringLiteral("12k") << 20000 << QStringLiteral("number");
    QTest::addRow("far too large a number") << 20000 << QStringLiteral("99999999999") << 20000
                                            << QStringLiteral("number");
    QTest::addRow("cancelled with 0 set") << 0 << QString() << 0 << QStringLiteral("between");
    QTest::addRow("cancelled with a valid value") << 30000 << QString() << 30000 << QString();
}

void TestMenuHousekeeping::maxLength()
{
    QFETCH(int, before);
    QFETCH(QString, answer);
    QFETCH(int, after);
    QFETCH(QString, report);
    Fixture f;
    NoticeRecorder notices;
    settings().MaxLengthRecvBuffer = before;
    if (answer.isEmpty())
        OperatorDialogs::queueInput(QString(), false);
    else
        OperatorDialogs::queueInput(answer);
    if (report == QStringLiteral("number"))
        OperatorDialogs::queueButton(QMessageBox::Ok);
    f.terminal.action("MenuMaxLengthReceivebuffer")->trigger();

    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.value(0).kind, Kind::Input);
    QCOMPARE(asked.value(0).caption, QString::fromLatin1(settings().MaxlengthText));
    QCOMPARE(asked.value(0).text, QStringLiteral("max 65500"));
    QCOMPARE(asked.value(0).defaultText, QString::number(before));
    QCOMPARE(settings().MaxLengthRecvBuffer, after);
    QCOMPARE(notices.texts, report == QStringLiteral("between")
                                ? QStringList{QString::fromLatin1(settings().BetweenText)}
                                : QStringList());
    QCOMPARE(asked.size() == 2 && asked[1].kind == Kind::Message, report == QStringLiteral("number"));
}

void TestMenuHousekeeping::hintsOnAndOff()
{
    Fixture f;
    f.terminal.action("Sub_MenuHintsOff")->trigger();
    QVERIFY(f.w.Sub_MenuHintsOff()->isChecked());
    QVERIFY(!f.w.Sub_MenuHintsOn()->isChecked());
    QCOMPARE(settings().Hints, QByteArray("Off"));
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
    QVERIFY(f.terminal.closeWindow());
    QVERIFY(f.terminal.station().settingsFile().contains("Hints=Off"));
}

void TestMenuHousekeeping::hintsOffReachDialogs()
{
    Fixture f;
    f.w.fileCommands().Sub_MenuHintsOffClick();
    TFileBestaatForm form(&f.w);
    form.CancelKnop->setToolTip(QStringLiteral("Leave the file as it is"));
    form.show();
    askForTip(form.CancelKnop);
    QVERIFY(!shownTip());
    f.w.fileCommands().Sub_MenuHintsOnClick();
    askForTip(form.CancelKnop);
    QTRY_VERIFY(shownTip());
}

void TestMenuHousekeeping::longTipsWrap()
{
    Fixture f;
    f.w.fileCommands().Sub_MenuHintsOnClick();
    const QString longTip =
        QStringLiteral("Transmit a file (only if Transmitting or connected), line by line under the PTC's flow control");
    f.w.XmitFile()->setToolTip(longTip);
    askForTip(f.w.XmitFile());
    QTRY_VERIFY(shownTip());
    QLabel* tip = shownTip();
    QVERIFY2(tip->width() <= 200 + 15, qPrintable(QString::number(tip->width())));
    QVERIFY(tip->height() > 2 * tip->fontMetrics().height());
    QVERIFY(tip->text().contains(QStringLiteral("line by line")));

    // A short tip is shown as it is.
    askForTip(f.w.OpenLogFile());
    QTRY_VERIFY(shownTip() && shownTip()->text() == f.w.OpenLogFile()->toolTip());
}

QTEST_MAIN(TestMenuHousekeeping)
#include "tst_menuhousekeeping.moc"

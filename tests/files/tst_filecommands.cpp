// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands on the terminal's owners in a station folder: the editor, "Install Editor",
// help, the receive buffer length and the hint switch.
#include "app/settings.h"
#include "files/filecommands.h"
#include "files/fileexistsform.h"
#include "files/helpwindow.h"
#include "files/splashform.h"
#include "link/receivepause.h"
#include "owners.h"
#include "tooltips.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <QUrl>

using namespace TestSupport;
using OperatorDialogs::Kind;

namespace {

// Records the fourth line of every timed notice shown (the text of a Warning).
class NoticeRecorder final : public QObject
{
public:
    // Installed on the application object, the filter sees the events of all widgets, so a notice
    // is caught without knowing who creates it. Qt drops the filter when the recorder is destroyed
    // at the end of the test.
    NoticeRecorder() { qApp->installEventFilter(this); }
    QStringList texts;

protected:
    // The label is read at the moment of the Show event, so the text must have been set before the
    // notice is shown. Widgets of other classes fail the cast and are skipped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* splash = qobject_cast<TSplashForm*>(watched))
                texts.append(splash->Label4->text());
        // False passes the event on, so the notice still appears as it would without the recorder.
        return false;
    }
};

// The file commands with the two hint entries they mark and the general file dialog's title and
// filter as the window starts them.
struct Fixture
{
    // Declared first because the members below are built from its parts; being destroyed last, it
    // outlives them.
    Owners owners;
    QAction hintsOn;
    QAction hintsOff;
    // The file commands change this string through what they were given: installEditor() reads the
    // new title back from here. It must therefore be declared before files.
    QString dialogTitle = QStringLiteral("Pelgrin");
    QString dialogFilter = QStringLiteral("All files(*.*)");
    FileCommands files{owners.context(),
                       FileCommands::Controls{owners.host(), owners.receivePane(), owners.keyCatcher(), hintsOn,
                                              hintsOff},
                       FileCommands::FileDialog{dialogTitle, dialogFilter}};
    // A child of the host window and also a member. It is destroyed before owners, which takes it
    // off the host's list of children, so the host does not delete it a second time.
    TFileBestaatForm fileExists{&owners.host()};
    Fixture()
    {
        // A QAction that is not checkable ignores setChecked(), so without this the hint marks
        // could not show.
        hintsOn.setCheckable(true);
        hintsOff.setCheckable(true);
        files.setDialog(fileExists);
        // Empties what start-up left in the two records, so that a test finds its own traffic and
        // its own questions from index 0 on.
        owners.takeSent();
        OperatorDialogs::takeAsked();
    }
    QString file(const QString& name) { return owners.station().file(name); }
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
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
    void hintsOffReachDialogs();
};

void TestFileCommands::editorStartsWithoutAShell_data()
{
    QTest::addColumn<QString>("editor");     // %1: the station folder
    QTest::addColumn<QString>("created");    // a file the editor's run leaves, if any
    QTest::addColumn<QString>("notCreated"); // a file a shell would have made
    // The quoted part holds a space. Split correctly it is one argument and touch makes "edited
    // file"; split at the space it would make two other files.
    QTest::addRow("program with a quoted argument")
        << QStringLiteral("/usr/bin/touch \"%1/edited file\"") << QStringLiteral("edited file") << QString();
    // Without a shell, touch gets two file names, the first ending in "a;touch". That odd name on
    // disk proves the semicolon was passed on as an ordinary character.
    QTest::addRow("shell separators are plain arguments")
        << QStringLiteral("/usr/bin/touch %1/a;touch %1/b") << QStringLiteral("a;touch") << QStringLiteral("b;");
    // Split at the space, the arguments end in "$(touch" and "pwned)", and neither makes a file
    // named "pwned". A shell would run the inner command first and leave exactly that file.
    QTest::addRow("command substitution is not run")
        << QStringLiteral("/usr/bin/touch %1/$(touch %1/pwned)") << QString() << QStringLiteral("pwned");
    // This row and the next name no files, so the count of editorStarted is all they check: the
    // signal comes with no editor set and with one that cannot start.
    QTest::addRow("empty editor") << QString() << QString() << QString();
    QTest::addRow("missing program") << QStringLiteral("/no/such/editor %1/x") << QString() << QString();
}

void TestFileCommands::editorStartsWithoutAShell()
{
    QFETCH(QString, editor);
    QFETCH(QString, created);
    QFETCH(QString, notCreated);
    Fixture f;
    const QString dir = f.owners.station().path();
    // The station folder replaces %1 just when there is text, as arg() on a string without a place
    // marker prints a warning. The setting holds bytes, hence encodeName().
    settings().Editor = QFile::encodeName(editor.isEmpty() ? editor : editor.arg(dir));
    QSignalSpy started(&f.files, &FileCommands::editorStarted);
    f.files.MenuEditaFileClick();
    // A mail may be copied from it whatever became of the editor.
    QCOMPARE(started.size(), 1);
    // The editor is a separate process and may still be running when the click returns, so the
    // file is polled for instead of being checked once.
    if (!created.isEmpty())
        QTRY_VERIFY(QFile::exists(f.file(created)));
    if (!notCreated.isEmpty()) {
        // A run that makes the expected file has ended; the shell's file would be there by then.
        settings().Editor = QFile::encodeName(QStringLiteral("/usr/bin/touch %1/done").arg(dir));
        f.files.MenuEditaFileClick();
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
    // QDesktopServices calls the handler by its name through the meta-object system, so this must
    // stay a slot in a Q_OBJECT class and keep the name passed to setUrlHandler().
    void open(const QUrl& url) { opened << url; }
};
} // namespace

void TestFileCommands::noEditorOpensWithTheDesktopDefault_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("desktopOpens");
    QTest::addRow("a file picked, the desktop opens it") << true << true;
    QTest::addRow("a file picked, nothing opens it") << true << false;
    // The desktop would open a file here, so an empty list of opened files shows that the
    // cancelled dialog stopped the request.
    QTest::addRow("dialog cancelled") << false << true;
}

void TestFileCommands::noEditorOpensWithTheDesktopDefault()
{
    QFETCH(bool, picked);
    QFETCH(bool, desktopOpens);
    Fixture f;
    // An empty Editor setting sends the command to the file dialog instead of starting a program.
    settings().Editor.clear();
    QSignalSpy started(&f.files, &FileCommands::editorStarted);
    const QString file = f.file(QStringLiteral("Varnek.tx1"));
    FileOpener opener;
    // Without this handler the request goes to the platform's own service. The second row expects
    // that to fail, so it needs a test platform on which nothing opens the file.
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
    f.files.MenuEditaFileClick();
    // The registration holds for the whole process. It ends before the checks, because a failed
    // check returns at once and would leave the handler to the next row.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().kind, Kind::OpenFile);
    // Both paths are made canonical, so a symbolic link or a trailing slash in the temporary
    // folder's path does not make equal folders differ.
    QCOMPARE(QDir(asked.first().defaultText).canonicalPath(), QDir(f.owners.station().path()).canonicalPath());
    QCOMPARE(started.size(), 1);
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));
    // One click must hand over exactly one URL, in local file form; the cancelled row and the row
    // without a handler expect none.
    QCOMPARE(opener.opened, picked && desktopOpens ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
    // The notice would be the second question, after the file dialog. The size is tested first
    // because at(1) on a shorter list is out of range.
    const bool told = asked.size() > 1 && asked.at(1).text == QStringLiteral(
                                                                    "No program opens text files; choose one with Install Editor");
    QCOMPARE(told, picked && !desktopOpens);
}

void TestFileCommands::installEditor_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addRow("editor picked") << true;
    QTest::addRow("dialog cancelled") << false;
}

void TestFileCommands::installEditor()
{
    QFETCH(bool, picked);
    Fixture f;
    // A known old value serves two checks: the dialog's caption must show it, and cancelling must
    // leave it in place.
    settings().Editor = "/usr/bin/oldeditor";
    if (picked) {
        OperatorDialogs::queueOpenFile(QStringLiteral("/usr/bin/neweditor"));
    } else {
        OperatorDialogs::Answer cancel;
        cancel.kind = Kind::OpenFile;
        cancel.accepted = false;
        OperatorDialogs::queueAnswer(cancel);
    }
    f.files.MenuInstallEditorClick();
    // value(0) yields a default question if nothing was asked, so the comparisons below fail in
    // the ordinary way instead of reading past the end.
    const OperatorDialogs::Question q = OperatorDialogs::takeAsked().value(0);
    QCOMPARE(q.kind, Kind::OpenFile);
    QCOMPARE(q.caption, QStringLiteral("Pelgrin  /usr/bin/oldeditor"));
    QCOMPARE(q.defaultText, QStringLiteral("*.exe"));
    QVERIFY(q.text.startsWith(QStringLiteral("Exe files")));
    // The filter in force must be the fourth entry of the list, index 3, not merely some text that
    // begins alike.
    QCOMPARE(q.filters.value(3), q.text);
    QCOMPARE(settings().Editor, picked ? QByteArray("/usr/bin/neweditor") : QByteArray("/usr/bin/oldeditor"));
    // Checked in both rows: the title changes from "Pelgrin" even when the dialog is cancelled.
    QCOMPARE(f.dialogTitle, QStringLiteral("Varnek"));
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Timers));

    // From then on the general dialog is titled "Varnek".
    OperatorDialogs::queueAnswer({Kind::OpenFile, QMessageBox::Ok, false, {}, {}, {}});
    f.files.MenuInstallEditorClick();
    // Just the start is compared, since the editor named after the two spaces depends on whether
    // the first dialog was accepted.
    QVERIFY(OperatorDialogs::takeAsked().value(0).caption.startsWith(QStringLiteral("Varnek  ")));
}

void TestFileCommands::helpShowsTheGuide_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("as named") << QStringLiteral("Varnek.hlp");
    // Help asks for the same file in both rows, so on a case-sensitive file system this row passes
    // only if the lookup ignores letter case.
    QTest::addRow("other letter case") << QStringLiteral("VARNEK.HLP");
}

void TestFileCommands::helpShowsTheGuide()
{
    QFETCH(QString, name);
    Fixture f;
    // The guide comes from the source tree, so the words checked below also guard the shipped text
    // against losing a topic.
    QFile guide(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.hlp"));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    f.owners.station().writeFile(name, guide.readAll());

    f.files.Help1Click();
    auto* help = f.owners.host().findChild<THelpWindow*>(QStringLiteral("HelpWindow"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // A window of its own although it has a parent: the host owns it, and findChild() can reach it
    // from there.
    QVERIFY(help->isWindow());
    QCOMPARE(help->parentWidget(), &f.owners.host());
    QVERIFY(help->Browser->isReadOnly());
    const QString text = help->Browser->toPlainText();
    for (const char* words : {"Transmit Text", "%%HISCALL", "Varnek.cal", "VkLbook.log", "Maildrop", "[Devices]",
                              "SCROLL BACK", "Open Log File"})
        QVERIFY2(text.contains(QString::fromLatin1(words)), words);

    // A second Help reuses the one window.
    f.files.Help1Click();
    QCOMPARE(f.owners.host().findChildren<THelpWindow*>().size(), 1);
}

void TestFileCommands::helpFileMissing()
{
    Fixture f;
    NoticeRecorder notices;
    f.files.Help1Click();
    QCOMPARE(notices.texts, QStringList{QString::fromLatin1(settings().FileNotFoundText)});
    // The wait is looked up in the owners' record of requested sleeps, so the test need not
    // measure time.
    QVERIFY(f.owners.sleeps().durations().contains(3000));
    QVERIFY(!f.owners.host().findChild<THelpWindow*>());
}

void TestFileCommands::maxLength_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("answer"); // empty: the box is cancelled
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("report"); // "between", "number" or empty
    // The range is 10000 to 65500 with both ends allowed; the first four rows test each end and
    // its neighbour outside, 9999 and 65501.
    QTest::addRow("9999 refused") << 20000 << QStringLiteral("9999") << 20000 << QStringLiteral("between");
    QTest::addRow("10000 accepted") << 20000 << QStringLiteral("10000") << 10000 << QString();
    QTest::addRow("65500 accepted") << 20000 << QStringLiteral("65500") << 65500 << QString();
    QTest::addRow("65501 refused") << 20000 << QStringLiteral("65501") << 20000 << QStringLiteral("between");
    QTest::addRow("not a number") << 20000 << QStringLiteral("12k") << 20000 << QStringLiteral("number");
    // 99999999999 is beyond a 32-bit int, whose largest value is 2147483647, so it is reported as
    // no number and not as out of range.
    QTest::addRow("far too large a number") << 20000 << QStringLiteral("99999999999") << 20000
                                            << QStringLiteral("number");
    // Cancelling keeps the old value, but that value is still tested against the range: 0 brings
    // the notice, 30000 in the next row does not.
    QTest::addRow("cancelled with 0 set") << 0 << QString() << 0 << QStringLiteral("between");
    QTest::addRow("cancelled with a valid value") << 30000 << QString() << 30000 << QString();
}

void TestFileCommands::maxLength()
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
    // A bad number is reported in a message box that needs an answer; a value out of range brings
    // a timed notice, which needs none.
    if (report == QStringLiteral("number"))
        OperatorDialogs::queueButton(QMessageBox::Ok);
    f.files.MenuMaxLengthReceivebufferClick();

    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.value(0).kind, Kind::Input);
    QCOMPARE(asked.value(0).caption, QString::fromLatin1(settings().MaxlengthText));
    QCOMPARE(asked.value(0).text, QStringLiteral("max 65500"));
    QCOMPARE(asked.value(0).defaultText, QString::number(before));
    QCOMPARE(settings().MaxLengthRecvBuffer, after);
    QCOMPARE(notices.texts, report == QStringLiteral("between")
                                ? QStringList{QString::fromLatin1(settings().BetweenText)}
                                : QStringList());
    // Both sides are truth values, so this also fails when a message box appears in a row that
    // expects none.
    QCOMPARE(asked.size() == 2 && asked[1].kind == Kind::Message, report == QStringLiteral("number"));
}

void TestFileCommands::hintsOffReachDialogs()
{
    Fixture f;
    f.files.Sub_MenuHintsOffClick();
    // Created after the hints were switched off, so the switch must also reach dialogs that did
    // not exist at that time.
    TFileBestaatForm form(&f.owners.host());
    form.CancelKnop->setToolTip(QStringLiteral("Leave the file as it is"));
    form.show();
    askForTip(form.CancelKnop);
    QVERIFY(!shownTip());
    f.files.Sub_MenuHintsOnClick();
    askForTip(form.CancelKnop);
    // Polled, because a tip may take a moment to appear. The same dialog is used again, so the
    // switch works in both directions on an open window.
    QTRY_VERIFY(shownTip());
}

// The include below brings in the meta-object code for the two Q_OBJECT classes defined in this
// source; without it the program would not link.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"

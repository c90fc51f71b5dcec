// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a file from the window: the entry and button with their file dialog and its filter, the
// refusal without a link, and a transmission the PTC holds back ended by closing the window.
#include "app/settings.h"
#include "files/splashform.h"
#include "link/linkcontrol.h"
#include "link/ptclink.h"
#include "platform/commportdriver.h"
#include "splashcatcher.h"
#include "everypass.h"
#include "testsupport.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

#include <unistd.h>

using namespace TestSupport;

namespace {

const QByteArray EscClr = QByteArrayLiteral("\x1b"
                                            "CLR\r");

// Every test starts from its own Terminal, with whatever was recorded while it was built thrown
// away, so that later takeSent() and takeAsked() calls return only what the test caused. The
// terminal must stay declared before w: members are initialised in the order of declaration, and w
// is bound to the window the terminal owns.
struct Fixture
{
    Terminal terminal;
    TestSupport::Window& w;

    Fixture() : w(terminal.window())
    {
        terminal.takeSent();
        terminal.beeps().reset();
        OperatorDialogs::takeAsked();
    }

    // Feeds the terminal the bytes after which the window's link status reads connected. A failing
    // QVERIFY returns from this helper only, so the calling test would still run on after the
    // failure is recorded.
    void connect()
    {
        terminal.receive(QByteArrayLiteral("\x1e\x20"));
        QVERIFY(terminal.window().linkStatus().connected());
    }
    // Returns the full path of the new file in the station's folder, ready for SendFile() or for a
    // queued dialog answer.
    QString write(const QString& name, const QByteArray& bytes)
    {
        terminal.station().writeFile(name, bytes);
        return terminal.station().file(name);
    }
    QByteArray send(const QByteArray& bytes)
    {
        w.transmitPath().SendFile(write(QStringLiteral("file.txt"), bytes));
        TestSupport::showFrameNow(w);
        return terminal.takeSent();
    }
    QString pane() const { return w.TransmitWindow()->toPlainText(); }
};

} // namespace

class TestFileTransmissionInWindow : public QObject
{
    Q_OBJECT

private slots:
    void notAllowedShowsTheMessageAndOpensNoDialog_data();
    void notAllowedShowsTheMessageAndOpensNoDialog();
    void pickedFileIsSentAndTheFilterRemembered();
    void cancelledDialogSendsNothing();
    void dialogKeepsTheFilterOfTheBufferSave();
    void dialogOpensInAFolderWithAnAccentedName();
    void closingEndsATransmissionThePtcHoldsBack();
};

// Both ways in run through the same checks: false triggers the menu entry, true clicks the button.
void TestFileTransmissionInWindow::notAllowedShowsTheMessageAndOpensNoDialog_data()
{
    QTest::addColumn<bool>("button");
    QTest::addRow("menu entry") << false;
    QTest::addRow("Xmit File button") << true;
}

void TestFileTransmissionInWindow::notAllowedShowsTheMessageAndOpensNoDialog()
{
    QFETCH(bool, button);
    Fixture f;
    SplashCatcher splashes;
    // A bait: the link is down, so the dialog must not open and this answer must stay in the
    // queue. Were the dialog opened by mistake, it would use the answer up and the
    // pendingAnswers() check below would find 0 where it expects 1.
    OperatorDialogs::queueOpenFile(f.write(QStringLiteral("file.txt"), "never\r\n"));
    if (button)
        QTest::mouseClick(f.w.XmitFile(), Qt::LeftButton);
    else
        f.terminal.action("MenuTransmitFile")->trigger();
    QCOMPARE(splashes.shown().size(), 1);
    // Four lines are expected: a blank one, the message, another blank one and the configured
    // text, which is stored as bytes and read as Latin-1.
    QCOMPARE(splashes.shown().first().lines, QStringList({QString(), QStringLiteral("You are not Connected"), QString(),
                                                          QString::fromLatin1(settings().NotAllowedtext)}));
    QCOMPARE(splashes.shown().first().ms, 3000);
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QCOMPARE(OperatorDialogs::pendingAnswers(), 1);
    QCOMPARE(f.terminal.takeSent(), QByteArray());
}

void TestFileTransmissionInWindow::pickedFileIsSentAndTheFilterRemembered()
{
    Fixture f;
    f.connect();
    // Connecting may have sent something itself; it is dropped here so that the comparisons below
    // see the file's bytes alone.
    f.terminal.takeSent();
    const QString path = f.write(QStringLiteral("notes.txt"), "first\r\n");
    // The second argument is the filter the operator picks in the dialog. It has to turn up again
    // as the starting filter of the second dialog.
    OperatorDialogs::queueOpenFile(path, QStringLiteral("Text files (*.txt)"));
    f.terminal.action("MenuTransmitFile")->trigger();
    // The file's CR LF goes out as a CR alone: seven bytes on disk, "first\r\n", become six on the
    // line.
    QCOMPARE(f.terminal.takeSent(), QByteArray("first\r"));

    // Taking the questions also empties the record, which is why the second dialog further down is
    // again counted as 1.
    auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::OpenFile);
    QCOMPARE(asked.first().caption, QStringLiteral("Pelgrin"));
    QCOMPARE(asked.first().filters,
             QStringList({QStringLiteral("All files(*.*)"), QStringLiteral("Text files (*.txt)"),
                          QStringLiteral("Buffer Files (*.Buf *.buf)"), QStringLiteral("Exe files (*)")}));
    // Both sides are made canonical, so a trailing slash or a symbolic link in the temporary path
    // makes no difference.
    QCOMPARE(QDir(asked.first().defaultText).canonicalPath(), QDir(f.terminal.station().path()).canonicalPath());
    QCOMPARE(asked.first().text, QStringLiteral("All files(*.*)"));

    // The next time the dialog starts with the filter chosen last.
    OperatorDialogs::queueOpenFile(path);
    f.terminal.action("MenuTransmitFile")->trigger();
    asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    // The second answer named no filter, so this one can only come from the first dialog.
    QCOMPARE(asked.first().text, QStringLiteral("Text files (*.txt)"));
    QCOMPARE(f.terminal.takeSent(), QByteArray("first\r"));
}

void TestFileTransmissionInWindow::cancelledDialogSendsNothing()
{
    Fixture f;
    f.connect();
    f.terminal.takeSent();
    OperatorDialogs::Answer cancel;
    cancel.kind = OperatorDialogs::Kind::OpenFile;
    cancel.accepted = false;
    OperatorDialogs::queueAnswer(cancel);
    f.terminal.action("MenuTransmitFile")->trigger();
    // One question asked proves that the dialog did open, so the empty output below comes from the
    // cancel and not from the refusal shown without a link.
    QCOMPARE(OperatorDialogs::takeAsked().size(), 1);
    QCOMPARE(f.terminal.takeSent(), QByteArray());
}

void TestFileTransmissionInWindow::dialogKeepsTheFilterOfTheBufferSave()
{
    // One file dialog serves the buffer save, the editor pick and the file transmission; the filter
    // chosen last in it must be one it offers the next time.
    Fixture f;
    f.connect();
    f.terminal.takeSent();
    OperatorDialogs::Answer cancel;
    cancel.kind = OperatorDialogs::Kind::OpenFile;
    cancel.accepted = false;
    OperatorDialogs::queueAnswer(cancel);
    // The buffer save comes first and is cancelled. Its filter is still the one the next dialog
    // starts with, so a cancel does not put the earlier filter back.
    QTest::mouseClick(f.w.SaveBuffer(), Qt::LeftButton);
    QCOMPARE(OperatorDialogs::takeAsked().size(), 1);

    OperatorDialogs::queueAnswer(cancel);
    f.terminal.action("MenuTransmitFile")->trigger();
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("Buffer Files (*.Buf *.buf)"));
    // Starting with a filter that is missing from the dialog's own list would leave nothing to
    // select; on failure the list offered is printed, its entries parted by bars.
    QVERIFY2(asked.first().filters.contains(asked.first().text), qPrintable(asked.first().filters.join(u'|')));
    QCOMPARE(f.terminal.takeSent(), QByteArray());
}

void TestFileTransmissionInWindow::dialogOpensInAFolderWithAnAccentedName()
{
    Fixture f;
    f.connect();
    f.terminal.takeSent();
    const QString folder = f.terminal.station().file(QStringLiteral("St\u00e4tion"));
    // The folder has to exist before the comparison at the end, because canonicalPath() returns an
    // empty string for one that does not.
    QVERIFY(QDir().mkpath(folder));
    // ProgramDir holds bytes in the encoding of file names and ends in a slash. The accented
    // letter comes out right only if the dialog's side decodes it with the same encoding.
    settings().ProgramDir = QFile::encodeName(folder) + '/';
    OperatorDialogs::Answer cancel;
    cancel.kind = OperatorDialogs::Kind::OpenFile;
    cancel.accepted = false;
    OperatorDialogs::queueAnswer(cancel);
    f.terminal.action("MenuTransmitFile")->trigger();
    const auto asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QDir(asked.first().defaultText).canonicalPath(), QDir(folder).canonicalPath());
}

void TestFileTransmissionInWindow::closingEndsATransmissionThePtcHoldsBack()
{
    Fixture f;
    f.connect();
    f.terminal.ptc().setHoldXoff(true);
    f.terminal.settle();
    // The link has to know of the hold before the file is handed over, or its first line could
    // leave before the XOFF is seen.
    QTRY_VERIFY(f.w.Link()->PtcXoff());
    f.terminal.takeSent();
    f.w.transmitPath().SendFile(f.write(QStringLiteral("held.txt"), "never\r\nsent\r\n"));
    QVERIFY(f.w.transmitPath().FileTransmissionRunning());
    // Lets the event loop turn for a while, so that a transmission ignoring the hold would have
    // the time to send something.
    QTest::qWait(20);
    QVERIFY(f.terminal.closeWindow());
    QVERIFY(!f.w.transmitPath().FileTransmissionRunning());
    const QByteArray sent = f.terminal.takeSent();
    // Neither line of the file may have slipped out, neither during the wait nor when closing
    // ended the transmission. The second is looked for with its CR, the form in which a file's
    // line goes out.
    QVERIFY2(!sent.contains("never") && !sent.contains("sent\r"), sent.constData());
    // The window's closing still talks to the PTC after giving up the file, and this command is
    // the last thing it sends.
    QVERIFY2(sent.endsWith("Reset\r"), sent.constData());
    f.terminal.ptc().setHoldXoff(false);
}

QTEST_MAIN(TestFileTransmissionInWindow)
#include "tst_filetransmissioninwindow.moc"

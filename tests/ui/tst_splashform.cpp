// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutbox.h"
#include "app/programend.h"
#include "app/settings.h"
#include "files/splashform.h"
#include "app/version.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A copy of what the splash showed, taken during the blocking wait. ShowSplash() destroys its
// window before it returns, so a test cannot look at the labels afterwards. The three lists run in
// parallel, one entry per label.
struct Shown
{
    bool visible = false;
    QStringList lines;
    QList<int> lefts;
    QList<int> widths;
};

// Finds the splash among the application's top-level windows, because ShowSplash() hands no
// pointer out. A null result means that none exists, which cleanup() uses to catch one left
// behind.
TSplashForm* findSplash()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<TSplashForm*>(widget))
            return splash;
    }
    return nullptr;
}

Shown snapshot()
{
    Shown shown;
    TSplashForm* splash = findSplash();
    // Without a splash the result stays invisible and its lists stay empty. Callers must check
    // visible before they index the lists, since at() on an empty list asserts.
    if (!splash)
        return shown;
    shown.visible = splash->isVisible();
    for (QLabel* label : {splash->Label1, splash->Label2, splash->Label3, splash->Label4}) {
        shown.lines << label->text();
        shown.lefts << label->x();
        shown.widths << label->width();
    }
    return shown;
}

} // namespace

// Runs each test, and each data row, against a temporary program folder holding a small
// Varnek.ini. The splash checks for that file when it is constructed, so tests that expect a
// missing file remove it first. Questions, program ends and waits are recorded, which lets a test
// run on past them.
class TestSplashForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lookOfTheWindow();
    void missingSettingsFileEndsProgram();
    void missingSettingsFileNamesTheShippedCopy();
    void fileNameIsCaseBlind();
    void activationWithoutFileOnlyCloses();
    void designTimeSplash();
    void showSplashBlocksForItsTime();
    void noTimerRunsWhileShown();
    void warning_data();
    void warning();
    void aboutBox();
    void identityLines();

private:
    std::unique_ptr<QTemporaryDir> m_station;
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;
    // The settings are one object for the whole program; this copy undoes what init() and a test
    // change in them.
    Settings m_savedSettings;
};

void TestSplashForm::init()
{
    // Must come before ProgramDir and Warningtext are changed below, or cleanup() would restore
    // the test's values.
    m_savedSettings = settings();
    m_station = std::make_unique<QTemporaryDir>();
    QFile file(m_station->filePath(QStringLiteral("Varnek.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Text]\r\nWarningtext=Careful\r\n");
    file.close();
    // QTemporaryDir gives its path without a closing slash, so one is added. The setting holds
    // bytes, hence the conversion to the file system's encoding.
    settings().ProgramDir = QFile::encodeName(m_station->path()) + '/';
    settings().Warningtext = "Careful";
    m_dialogs = std::make_unique<OperatorDialogs::TestMode>();
    OperatorDialogs::takeAsked();
}

void TestSplashForm::cleanup()
{
    // Runs after a failed test too. The settings are restored before the folder is deleted, so
    // ProgramDir does not point at a folder that is gone.
    m_dialogs.reset();
    OperatorDialogs::takeAsked();
    settings() = m_savedSettings;
    m_station.reset();
    // The last check: a splash that outlived its test would be found by the next test's
    // snapshot().
    QCOMPARE(findSplash(), nullptr);
}

void TestSplashForm::lookOfTheWindow()
{
    // Has to exist before the splash, whose constructor is what may end the program. With the file
    // from init() in place it must stay at 0.
    ProgramEndRecorder ends;
    TSplashForm splash;
    QCOMPARE(ends.count(), 0);
    QVERIFY(OperatorDialogs::asked().isEmpty());

    QCOMPARE(splash.size(), QSize(293, 119));
    QCOMPARE(splash.windowTitle(), QStringLiteral("Varnek"));
    QVERIFY(!splash.isEnabled());
    QVERIFY(!(splash.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(splash.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(splash.palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::ToolTipBase));

    const QList<QLabel*> labels{splash.Label1, splash.Label2, splash.Label3, splash.Label4};
    // Tops, font sizes and colours are matched to Label1 to Label4 by index.
    const int tops[] = {10, 33, 56, 81};
    const int sizes[] = {15, 15, 13, 13};
    const QColor colours[] = {Qt::blue, Qt::blue, Qt::red, Qt::red};
    for (int i = 0; i < 4; ++i) {
        QLabel* label = labels.at(i);
        QCOMPARE(label->objectName(), QStringLiteral("Label%1").arg(i + 1));
        QCOMPARE(label->y(), tops[i]);
        QCOMPARE(label->font().pixelSize(), sizes[i]);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        // The form is disabled, so its labels are drawn with the Disabled colours; checking the
        // active group would miss what the user sees.
        QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), colours[i]);
        QVERIFY(!label->text().isEmpty());
        // Centred in the 293 pixels with whole-number division: a label 101 wide starts at 146 -
        // 50 = 96.
        QCOMPARE(label->x(), 293 / 2 - label->width() / 2);
    }
}

void TestSplashForm::missingSettingsFileNamesTheShippedCopy()
{
    // Builds an installation in a temporary folder, bin beside share/varnek. The message is asked
    // for twice with the same bin folder, before and after the shipped file exists.
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    // Not installed (the build tree): the text alone.
    QCOMPARE(settingsFileMissingMessage(bin), settingsFileMissingText());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/varnek")));
    QFile shipped(prefix.filePath(QStringLiteral("share/varnek/Varnek.ini")));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    // Left empty on purpose: the message depends on the file being there, not on its contents.
    shipped.close();
    // canonicalFilePath() resolves symbolic links in the temporary path and returns an empty
    // string for a file that does not exist, so it can be asked only after the file has been
    // created.
    const QString path = QFileInfo(shipped.fileName()).canonicalFilePath();
    QCOMPARE(settingsFileMissingMessage(bin),
             QStringLiteral("File Varnek.ini NOT found\r\n\r\nDownload the file from the Web site of Merrow   \r\n"
                            "The shipped copy is %1: copy it into this folder")
                 .arg(path));
}

void TestSplashForm::missingSettingsFileEndsProgram()
{
    QVERIFY(QFile::remove(m_station->filePath(QStringLiteral("Varnek.ini"))));
    // Queued before the splash is constructed, because the message box is asked for inside the
    // constructor.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    // Records the end of the program in place of leaving it, so the code after the splash still
    // runs. It lives to the end of the test and keeps counting: 1 after the splash, 2 after the
    // Warning() below.
    ProgramEndRecorder ends;
    {
        TSplashForm splash;
    }
    QCOMPARE(ends.count(), 1);
    QVERIFY(ends.lastExitCode() != 0);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).kind, OperatorDialogs::Kind::Message);
    QCOMPARE(asked.at(0).caption, QStringLiteral("Warning"));
    QCOMPARE(asked.at(0).text,
             QStringLiteral("File Varnek.ini NOT found\r\n\r\nDownload the file from the Web site of Merrow   "));
    QCOMPARE(asked.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // A timed notice during the run checks the same way.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    SleepRecorder sleeps;
    Warning(settings(), "gone");
    QCOMPARE(ends.count(), 2);
    // One question, not two: the earlier one was already taken out of the list above.
    QCOMPARE(OperatorDialogs::takeAsked().size(), 1);
}

void TestSplashForm::fileNameIsCaseBlind()
{
    // On a file system that tells upper from lower case the exact name Varnek.ini no longer
    // exists, so a plain lookup would fail and end the program.
    QVERIFY(QFile::rename(m_station->filePath(QStringLiteral("Varnek.ini")),
                          m_station->filePath(QStringLiteral("varnek.INI"))));
    ProgramEndRecorder ends;
    TSplashForm splash;
    QCOMPARE(ends.count(), 0);
    QVERIFY(OperatorDialogs::asked().isEmpty());
}

void TestSplashForm::activationWithoutFileOnlyCloses()
{
    ProgramEndRecorder ends;
    std::unique_ptr<TSplashForm> splash(TSplashForm::showDesignTime());
    QVERIFY(splash->isVisible());

    // The event is sent directly and handled before sendEvent() returns, so the test does not
    // depend on a window manager giving the splash the focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(splash.get(), &activate);
    QVERIFY(splash->isVisible()); // the file is there

    // With the file gone, the same activation closes the window, but unlike the constructor it
    // neither shows a message nor ends the program.
    QVERIFY(QFile::remove(m_station->filePath(QStringLiteral("Varnek.ini"))));
    QApplication::sendEvent(splash.get(), &activate);
    QVERIFY(!splash->isVisible());
    QCOMPARE(ends.count(), 0);
    QVERIFY(OperatorDialogs::asked().isEmpty());
}

void TestSplashForm::designTimeSplash()
{
    // The caller owns the window that showDesignTime() returns; the unique_ptr destroys it before
    // cleanup() looks for leftovers.
    std::unique_ptr<TSplashForm> splash(TSplashForm::showDesignTime());
    QVERIFY(splash->isVisible());
    // Checked without waiting, so the window must already be on the screen when showDesignTime()
    // returns. The first half guards against a window that has no handle yet.
    QVERIFY(splash->windowHandle() && splash->windowHandle()->isExposed());
    QVERIFY(splash->Label1->text().startsWith(QStringLiteral("Varnek")));
    for (QLabel* label : {splash->Label2, splash->Label3, splash->Label4})
        QVERIFY(!label->text().isEmpty());
    // Centred on the screen.
    const QRect screen = splash->screen()->availableGeometry();
    // One pixel is allowed because the centre of an even width or height is rounded to a whole
    // pixel.
    QVERIFY(qAbs(splash->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash->geometry().center().y() - screen.center().y()) <= 1);
}

void TestSplashForm::showSplashBlocksForItsTime()
{
    Shown during;
    // The callback runs when ShowSplash() comes to its wait, the moment when the window is
    // complete and still exists.
    SleepRecorder sleeps([&during](int) { during = snapshot(); });
    ShowSplash("One", "Two lines wide", "", "4", 1234);

    // One wait of the full time, not several short ones with event handling in between.
    QCOMPARE(sleeps.durations(), QList<int>{1234});
    QVERIFY(during.visible);
    // The empty third text must leave an empty label in its place, so the fourth does not move up.
    QCOMPARE(during.lines,
             (QStringList{QStringLiteral("One"), QStringLiteral("Two lines wide"), QString(), QStringLiteral("4")}));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(during.lefts.at(i), 293 / 2 - during.widths.at(i) / 2);
    QCOMPARE(findSplash(), nullptr); // destroyed once the time is up
}

// The notice is a blocking wait: the receive poll and the housekeeping timer must not run in it, not
// even while the window is being put on screen.
void TestSplashForm::noTimerRunsWhileShown()
{
    int ticks = 0;
    QTimer poll;
    // An interval of 0 fires on every pass of the event loop, so even one round of ordinary event
    // handling while the splash is shown would count as a tick.
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&ticks] { ++ticks; });
    poll.start();
    // Starts at -1 so that a callback that was not called is told apart from one that saw no
    // ticks.
    int ticksDuring = -1;
    SleepRecorder sleeps([&](int) { ticksDuring = ticks; });
    ShowSplash("a", "b", "c", "d", 3000);
    QCOMPARE(ticksDuring, 0);
    QCOMPARE(ticks, 0);
    QTRY_VERIFY(ticks > 0); // the timer itself works
}

// In the last row \x63 is the letter c. Written as a plain c it would be read as part of the
// escape before it; as it stands the bytes decode to "Fichier écrit".
void TestSplashForm::warning_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("with a text") << QByteArray("File not found");
    QTest::addRow("empty text shows only the second line") << QByteArray();
    QTest::addRow("Latin-1 text") << QByteArray("Fichier \xe9\x63rit");
}

void TestSplashForm::warning()
{
    QFETCH(QByteArray, text);
    Shown during;
    SleepRecorder sleeps([&during](int) { during = snapshot(); });
    // The notice is a splash with the settings' Warningtext on the second line, "Careful" from
    // init(), and the given text on the fourth. Lines one and three stay empty, and the wait is
    // 3000 ms.
    Warning(settings(), text);
    QCOMPARE(sleeps.durations(), QList<int>{3000});
    QVERIFY(during.visible);
    QCOMPARE(during.lines, (QStringList{QString(), QStringLiteral("Careful"), QString(), QString::fromLatin1(text)}));
}

void TestSplashForm::aboutBox()
{
    TAboutBox about;
    QCOMPARE(about.size(), QSize(284, 178));
    QCOMPARE(about.windowTitle(), QStringLiteral("Varnek"));
    QCOMPARE(about.Label1->text(), QStringLiteral("Varnek      Version"));
    QCOMPARE(about.Label5->text(), QString::fromLatin1(VersionText));
    // Fixes the version as text, so raising VersionText means changing this line as well.
    QCOMPARE(QString::fromLatin1(VersionText), QStringLiteral("1.0"));
    QVERIFY(!about.ProgramIcon->pixmap().isNull());
    for (QLabel* line : {about.Label2, about.Label3, about.Label4}) {
        QVERIFY(!line->text().isEmpty());
        QCOMPARE(line->font().pixelSize(), 15);
        QVERIFY(line->font().bold());
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    QCOMPARE(about.CloseButton->text(), QStringLiteral("Close"));
    QVERIFY(about.CloseButton->isDefault());

    // Enter closes through the default button, Escape as the cancel button.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QRect screen = about.screen()->availableGeometry();
    QVERIFY(qAbs(about.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(about.geometry().center().y() - screen.center().y()) <= 1);
    // Counts across both closings: 1 after Return, 2 after Escape. The dialog is only hidden in
    // between, so the same object can be shown again.
    QSignalSpy finished(&about, &QDialog::finished);
    QTest::keyClick(&about, Qt::Key_Return);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    QCOMPARE(finished.size(), 2);
    QVERIFY(!about.isVisible());
}

// The splash and the about box name the makers and the licence; the project owns no domain, so neither
// may send a user to a web or mail address, and every line is seen whole.
void TestSplashForm::identityLines()
{
    const QStringList expected{QStringLiteral("Varnek developers"), QStringLiteral("Licence: GNU GPL 3 or later"),
                               QStringLiteral("ABSOLUTELY NO WARRANTY")};
    TAboutBox about;
    std::unique_ptr<TSplashForm> splash(TSplashForm::showDesignTime());
    // Entry i of both lists must carry line i of expected; Label1 is left out because it holds the
    // program's name.
    const QList<QLabel*> aboutLines{about.Label2, about.Label3, about.Label4};
    const QList<QLabel*> splashLines{splash->Label2, splash->Label3, splash->Label4};
    for (int i = 0; i < 3; ++i) {
        for (QLabel* line : {aboutLines.at(i), splashLines.at(i)}) {
            // Names the window and label in a failure, since one loop checks six labels.
            const QString where = line->window()->objectName() + QLatin1Char('.') + line->objectName();
            QVERIFY2(line->text() == expected.at(i), qPrintable(where + QStringLiteral(": ") + line->text()));
            for (const char* address : {"://", "@", "example.", "www."})
                QVERIFY2(!line->text().contains(QLatin1String(address)), qPrintable(where));
            // Measured in the label's own font, because the same text can fit in one font and be
            // cut off in another.
            const int textWidth = QFontMetrics(line->font()).horizontalAdvance(line->text());
            QVERIFY2(textWidth <= line->width(), qPrintable(where + QStringLiteral(" is cut off")));
            // right() is the last pixel inside the label, so in a window 293 wide it may be at
            // most 292.
            QVERIFY2(line->x() >= 0 && line->geometry().right() < line->window()->width(), qPrintable(where));
        }
    }
}

QTEST_MAIN(TestSplashForm)
#include "tst_splashform.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the help window on the screen: every edge within the screen's available
// area, the main window's place kept in the settings at close and taken again at the next start.
#include "app/settings.h"
#include "files/filecommands.h"
#include "files/helpwindow.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

using namespace TestSupport;

namespace {
// Runs the placement arithmetic on fixed rectangles first, then real windows through the Terminal
// fixture. The data functions build settings files as bytes; the tests hand them to a Terminal in
// its options and read back the place or state its window took. The two helpers below ask the
// primary screen at each call, so expected values follow the screen the test runs on. Keeping the
// place is tested as a round trip: the file written when one Terminal closes is the input of the
// next. The help window is tested last, against a main window that is moved between two openings.
QByteArray stationWithWindow(const QByteArray& left, const QByteArray& top, const QByteArray& width,
                             const QByteArray& height, const QByteArray& screen)
{
    QByteArray ini = defaultSettingsFile();
    ini += "[Window]\r\nLeft=" + left + "\r\nTop=" + top + "\r\nWidth=" + width + "\r\nHeight=" + height +
           "\r\nScreen=" + screen + "\r\n";
    return ini;
}

// The name as it stands in the Screen key: a stored place is taken only when this matches a screen
// that is present.
QByteArray primaryName()
{
    return QGuiApplication::primaryScreen()->name().toLatin1();
}

// The screen without panels and docks, in logical pixels. Its right() and bottom() are the last
// pixels inside, one less than left plus width.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}
} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitWithin_data();
    void fitWithin();
    void centredOn_data();
    void centredOn();
    void startPlace_data();
    void startPlace();
    void maximisedAsStored_data();
    void maximisedAsStored();
    void placeIsKeptAtCloseAndTakenAgain();
    void helpWindowCentredOnTheMainWindowAndClosedByEsc();
};

// All rectangles are client areas, while the frame margins come on top of them and must fit in the
// area too. So the client's room is the area less the margins: with the 4, 30, 4, 4 frame on 1920
// x 1080 it starts at 4,30 and measures 1912 x 1046.
void TestWindowPlacement::fitWithin_data()
{
    QTest::addColumn<QRect>("inside");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");

    const QMargins title(0, 30, 0, 0);
    const QMargins frame(4, 30, 4, 4);
    QTest::addRow("fits: unchanged") << QRect(100, 100, 800, 600) << title << QRect(0, 0, 1920, 1050)
                                     << QRect(100, 100, 800, 600);
    // 800 x 600 at scale 2 on a 1920 x 1080 screen with a 30-pixel panel: 960 x 525 logical pixels.
    QTest::addRow("scale 2 on 1920 x 1080: shrunk to the area") << QRect(0, 0, 800, 600) << title
                                                                << QRect(0, 15, 960, 525) << QRect(0, 45, 800, 495);
    // The size fits, so only the place changes: left becomes 1920 - 4 - 800 = 1116 and top 1080 -
    // 4 - 600 = 476.
    QTest::addRow("off the right and bottom: moved in") << QRect(1500, 900, 800, 600) << frame
                                                        << QRect(0, 0, 1920, 1080) << QRect(1116, 476, 800, 600);
    QTest::addRow("off the left and top: moved in") << QRect(-300, -50, 800, 600) << frame << QRect(0, 0, 1920, 1080)
                                                    << QRect(4, 30, 800, 600);
    // The area need not start at 0,0: the left edge goes to 1920 + 4 = 1924, while the top of 100
    // already fits and stays.
    QTest::addRow("a second screen to the right") << QRect(1800, 100, 800, 600) << frame
                                                  << QRect(1920, 0, 1280, 1024) << QRect(1924, 100, 800, 600);
    // Too large in both directions, so the size gives way: 1024 - 4 - 4 = 1016 wide and 768 - 30 -
    // 4 = 734 high, placed directly inside the frame.
    QTest::addRow("larger than the area both ways") << QRect(10, 10, 5000, 4000) << frame << QRect(0, 0, 1024, 768)
                                                    << QRect(4, 30, 1016, 734);
}

void TestWindowPlacement::fitWithin()
{
    QFETCH(QRect, inside);
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    const QRect result = WindowPlacement::FitWithin(inside, frame, area);
    QCOMPARE(result, fitted);
    // Holds for each row whatever its expected value says: the window with its frame lies wholly
    // inside the area, edges included.
    QVERIFY(area.contains(result.marginsAdded(frame)));
}

void TestWindowPlacement::centredOn_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");

    // The owner is given with its frame, the size without. The new window is 560 + 30 = 590 high
    // with its title, so its outer top is 100 + (630 - 590) / 2 = 120 and its client top 150; left
    // is 100 + (800 - 640) / 2 = 180.
    QTest::addRow("centred on the owner") << QRect(100, 100, 800, 630) << QSize(640, 560) << QRect(0, 0, 1920, 1080)
                                          << QRect(180, 150, 640, 560);
    // Centring alone would give left 1580; the area allows at most 1920 - 640 = 1280, and for the
    // top 1080 - 560 = 520.
    QTest::addRow("owner near the edge: kept on the screen")
        << QRect(1500, 700, 800, 630) << QSize(640, 560) << QRect(0, 0, 1920, 1080) << QRect(1280, 520, 640, 560);
    QTest::addRow("larger than the area") << QRect(0, 0, 400, 300) << QSize(640, 560) << QRect(0, 0, 600, 500)
                                          << QRect(0, 30, 600, 470);
}

void TestWindowPlacement::centredOn()
{
    QFETCH(QRect, owner);
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QCOMPARE(WindowPlacement::CentredOn(owner, size, QMargins(0, 30, 0, 0), area), placed);
}

// True in asStored means the place is taken to the pixel. The stored numbers are small, 400 x 300
// at 40,30, so that they fit the screen without being moved or shrunk.
void TestWindowPlacement::startPlace_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("asStored");

    QTest::addRow("nothing stored: centred") << defaultSettingsFile() << false;
    QTest::addRow("stored on this screen") << stationWithWindow("40", "30", "400", "300", primaryName()) << true;
    QTest::addRow("stored far off the screen") << stationWithWindow("5000", "-900", "3000", "2000", primaryName())
                                               << false;
    // Same numbers as the row that is taken; only the screen's name differs, and that alone makes
    // the window start centred.
    QTest::addRow("stored on a screen that is gone") << stationWithWindow("40", "30", "400", "300", "HDMI-9")
                                                     << false;
    // Width, Height and Screen are absent: a place counts only as a whole, so the valid Left and
    // Top are not used on their own.
    QTest::addRow("half a place stored") << defaultSettingsFile() + "[Window]\r\nLeft=40\r\nTop=30\r\n" << false;
    QTest::addRow("nonsense stored") << stationWithWindow("x", "30", "-400", "0", primaryName()) << false;
}

void TestWindowPlacement::startPlace()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, asStored);
    Terminal::Options options;
    options.settingsFile = ini;
    options.show = false;
    Terminal terminal(options);
    TestSupport::Window& w = terminal.window();
    const QMargins frame = WindowPlacement::FrameOf(&w);
    // In Qt pos() is the frame's corner but size() leaves the frame out, so the margins are added
    // to the size only.
    const QRect outside(w.pos(), w.size().grownBy(frame));
    QVERIFY2(available().contains(outside), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(outside.x())
                                                          .arg(outside.y())
                                                          .arg(outside.width())
                                                          .arg(outside.height())));
    if (asStored) {
        QCOMPARE(w.pos(), QPoint(40, 30));
        QCOMPARE(w.size(), QSize(400, 300));
    } else if (!ini.contains("5000")) {
        // The row with 5000 skips this: its place is only required to lie on the screen, as
        // checked above. One pixel of play is needed because the centre of a QRect is rounded to
        // whole pixels.
        QVERIFY(qAbs(outside.center().x() - available().center().x()) <= 1);
        QVERIFY(qAbs(outside.center().y() - available().center().y()) <= 1);
    }
}

void TestWindowPlacement::maximisedAsStored_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("maximised");

    QTest::addRow("Max Screen on") << withSetting(defaultSettingsFile(), "Program", "Max Screen", "ON") << true;
    QTest::addRow("Max Screen off") << withSetting(defaultSettingsFile(), "Program", "Max Screen", "OFF") << false;
    // A stored place must not cancel the maximised state: the setting decides, with or without a
    // [Window] section.
    QTest::addRow("Max Screen on, a place stored")
        << withSetting(stationWithWindow("40", "30", "400", "300", primaryName()), "Program", "Max Screen", "ON")
        << true;
}

void TestWindowPlacement::maximisedAsStored()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, maximised);
    Terminal::Options options;
    options.settingsFile = ini;
    options.show = false;
    Terminal terminal(options);
    TestSupport::Window& w = terminal.window();
    // The state is a flag on the widget, so it can be read although the window is not shown.
    QCOMPARE(w.windowState().testFlag(Qt::WindowMaximized), maximised);
}

// Through the project's own settings writer: our section beside the others, foreign keys kept.
void TestWindowPlacement::placeIsKeptAtCloseAndTakenAgain()
{
    Terminal::Options options;
    // The [Window] section exists already with a key the program does not know, so the writer has
    // to add its own keys to it rather than replace it or start a second one.
    options.settingsFile = defaultSettingsFile() + "[Window]\r\nMy Own Key=kept\r\n[Foreign]\r\nx=1\r\n";
    options.show = false;
    QByteArray written;
    {
        Terminal first(options);
        first.window().resize(420, 310);
        first.window().move(55, 25);
        QVERIFY(first.closeWindow());
        // Taken before the block ends, since the Terminal and its station are gone after it; the
        // second start then has nothing but these bytes to go by.
        written = first.station().settingsFile();
    }
    // The line ends belong to the search: without them Left=55 would also be found in Left=550.
    for (const char* line : {"[Window]\r\n", "Left=55\r\n", "Top=25\r\n", "Width=420\r\n", "Height=310\r\n",
                             "My Own Key=kept\r\n", "[Foreign]\r\nx=1\r\n"})
        QVERIFY2(written.contains(line), written.constData());
    QVERIFY(written.contains("Screen=" + primaryName() + "\r\n"));
    QCOMPARE(written.count("[Window]"), 1);

    options.settingsFile = written;
    Terminal second(options);
    QCOMPARE(second.window().pos(), QPoint(55, 25));
    QCOMPARE(second.window().size(), QSize(420, 310));
}

void TestWindowPlacement::helpWindowCentredOnTheMainWindowAndClosedByEsc()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    terminal.station().writeFile(QStringLiteral("Varnek.hlp"), "<html><body>Help</body></html>");
    w.move(available().right() - 500, available().top() + 20);
    // Lets the move be handled before the help window reads the main window's place.
    QCoreApplication::processEvents();
    w.fileCommands().Help1Click();
    auto* help = w.findChild<THelpWindow*>(QStringLiteral("HelpWindow"));
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    const QRect f = help->frameGeometry();
    QVERIFY2(available().contains(f), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())));
    // Centred on the main window as far as the screen lets it: the main window is near the right edge.
    QCOMPARE(help->frameGeometry().right(), available().right());

    w.move(available().topLeft());
    w.resize(700, 500);
    // The same pointer is used after this close, so the window must be hidden and not deleted, and
    // the second click must show this one again at a newly worked out place.
    help->close();
    w.fileCommands().Help1Click();
    QTRY_VERIFY(help->isVisible());
    QVERIFY(qAbs(help->frameGeometry().center().x() - w.frameGeometry().center().x()) <= 1);
    // The main window now stands at the top of the area. A help window taller than it would stick
    // out above when centred, so it may rest against the top edge instead.
    QVERIFY(qAbs(help->frameGeometry().center().y() - w.frameGeometry().center().y()) <= 1 ||
            help->frameGeometry().top() == available().top());

    // Activation comes from the window system and may take some turns of the event loop; the key
    // is sent only after it. It goes to the browser inside, where the focus is while reading.
    help->activateWindow();
    QTRY_VERIFY(help->isActiveWindow());
    QTest::keyClick(help->Browser, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"

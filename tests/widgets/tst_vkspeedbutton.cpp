// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panecolours.h"
#include "widgets/vkspeedbutton.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// Checks how a TVkSpeedButton draws its caption as the mouse enters, presses, releases and leaves
// it, under light and dark palettes. The helpers grab the button as an image, sort strongly
// coloured pixels into the four Ink colours, and send enter and leave events straight to the
// button. A typical test sets fonts and size, calls showAway to start from FontState 0, then steps
// the mouse and compares both FontState and the pixels. The order of Ink's values must match the
// counts array in shows, which is indexed by it.
enum class Ink { Black, Red, Blue, Green };

// What the caption looks like on screen: counts of strongly coloured pixels.
struct Caption
{
    int black = 0, red = 0, blue = 0, green = 0;
    int top = -1, bottom = -1; // rows holding caption ink
    int left = -1, right = -1;  // columns holding caption ink
};

// Each pixel falls into at most one colour class and background shades fall into none. With no ink
// at all the four edges stay -1. Edges are in pixels of the grabbed image.
Caption look(TVkSpeedButton& button)
{
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Caption c;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            bool here = true;
            // The limits leave gaps between the classes, so blended edge pixels mostly go
            // uncounted. Green is accepted from 91 upwards because the tests use QColor(0, 128,
            // 0), which a limit of 160 would miss.
            if (p.red() < 80 && p.green() < 80 && p.blue() < 80)
                ++c.black;
            else if (p.red() > 160 && p.green() < 90 && p.blue() < 90)
                ++c.red;
            else if (p.blue() > 160 && p.red() < 90 && p.green() < 90)
                ++c.blue;
            else if (p.green() > 90 && p.red() < 60 && p.blue() < 60)
                ++c.green;
            else
                here = false;
            if (here) {
                ink = true;
                // The test for a negative value is needed here because -1 would win any minimum;
                // for the right edge -1 loses every maximum, so qMax alone will do.
                if (c.left < 0 || x < c.left)
                    c.left = x;
                c.right = qMax(c.right, x);
            }
        }
        if (ink) {
            // Rows are scanned downwards, so the first row with ink is the top and the latest one
            // seen is the bottom.
            if (c.top < 0)
                c.top = y;
            c.bottom = y;
        }
    }
    return c;
}

bool shows(TVkSpeedButton& button, Ink ink)
{
    const Caption c = look(button);
    const int counts[] = {c.black, c.red, c.blue, c.green};
    const int wanted = counts[int(ink)];
    // Integer division sets the tolerance: 200 wanted pixels allow up to 19 of other colours,
    // while 11 wanted pixels allow none, since 11 / 10 is 1.
    int others = 0;
    for (int i = 0; i < 4; ++i)
        if (i != int(ink))
            others += counts[i];
    // Anti-aliased edges may tint a few pixels; the caption itself must be the wanted colour.
    return wanted > 10 && others < wanted / 10;
}

void enter(TVkSpeedButton& button)
{
    const QPointF at(3, 4);
    QEnterEvent e(at, at, button.mapToGlobal(at));
    // sendEvent delivers synchronously, so the button has already handled the event when this
    // returns and no event loop is needed.
    QCoreApplication::sendEvent(&button, &e);
}

void leave(TVkSpeedButton& button)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &e);
}

// Shows the button with the mouse elsewhere: the offscreen pointer may rest on a new window.
bool showAway(TVkSpeedButton& button)
{
    button.show();
    if (!QTest::qWaitForWindowExposed(&button))
        return false;
    // This has to come after the exposure wait, so that it undoes an enter event delivered while
    // the window was appearing.
    leave(button);
    return button.FontState() == 0;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it
// supplies rows, and the slot of the same name without the ending runs once per row.
class TestVkSpeedButton : public QObject
{
    Q_OBJECT

private slots:
    void darkPaletteCaptionsRead_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("button");
        QTest::addColumn<QColor>("buttonText");
        QTest::addRow("Fusion dark") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << QColor(Qt::white);
        QTest::addRow("Breeze dark") << QColor(0x2A, 0x2E, 0x32) << QColor(0x31, 0x36, 0x3B)
                                     << QColor(0xFC, 0xFC, 0xFC);
        QTest::addRow("Adwaita dark") << QColor(0x24, 0x24, 0x24) << QColor(0x3A, 0x3A, 0x3A)
                                      << QColor(0xEE, 0xEE, 0xEE);
        // On this grey even white reaches only about 4.0:1, while black reaches about 5.2:1. This
        // row therefore forces the flare and click colours to go darker instead of lighter.
        QTest::addRow("lightness 127, the lightest dark")
            << QColor(0x7F, 0x7F, 0x7F) << QColor(0x7F, 0x7F, 0x7F) << QColor(Qt::white);
    }

    // Under a dark palette the black caption at rest would read 1.6:1 on dark grey.
    void darkPaletteCaptionsRead()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, button);
        QFETCH(QColor, buttonText);
        QPalette dark;
        dark.setColor(QPalette::Window, window);
        dark.setColor(QPalette::Button, button);
        dark.setColor(QPalette::ButtonText, buttonText);
        // Wide letters in a large bold font give strokes thick enough to hold solid pixels. Thin
        // strokes could be all blended edge, and drawnIn looks for exact colours.
        TVkSpeedButton b(QStringLiteral("WWWMMM"));
        QFont big = b.font();
        big.setPixelSize(30);
        big.setBold(true);
        // The common font must be set first because it goes into all three fonts and would
        // overwrite the flare and click colours.
        b.setCommonFont({big, Qt::black});
        b.setFlareFont({big, Qt::red});
        b.setClickFont({big, Qt::blue});
        b.setPalette(dark);
        b.resize(220, 50);
        QVERIFY(showAway(b));

        // Drawn in the colour it names: pixels of exactly that colour inside the glyphs.
        auto drawnIn = [&b](const QColor& colour) {
            // Unlike look, this counts only exact matches, because the adjusted dark palette
            // colours need not fall into any of look's classes.
            const QImage image = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y).rgb() == colour.rgb();
            return count > 20;
        };
        // At rest the black of the common font gives way to the palette's own button text colour.
        QCOMPARE(b.captionColour(), buttonText);
        QVERIFY(drawnIn(buttonText));

        enter(b);
        // captionColour depends on the current state, so the flare colour is saved now and
        // compared with the pixels again after the release.
        const QColor flare = b.captionColour();
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 25));
        const QColor click = b.captionColour();
        QVERIFY(drawnIn(click));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 25));
        QVERIFY(drawnIn(flare));
        for (const QColor& c : {flare, click}) {
            // The ratio is checked against both Window and Button, so the caption reads whichever
            // of the two lies behind it. 4.5:1 is the usual WCAG minimum for normal text.
            const double onWindow = PaneColours::ContrastRatio(c, window);
            const double onButton = PaneColours::ContrastRatio(c, button);
            QVERIFY2(onWindow >= 4.5 && onButton >= 4.5,
                     qPrintable(QStringLiteral("%1: %2:1 and %3:1").arg(c.name()).arg(onWindow).arg(onButton)));
        }
        // Still red and blue, only lighter (darker on the mid grey that not even white reads on).
        QCOMPARE(flare.hue(), 0);
        // Equal green and blue mean that the red was only mixed towards white or black, without
        // drifting to another hue.
        QVERIFY(flare.red() > flare.green() && flare.green() == flare.blue());
        QCOMPARE(click.hue(), 240);
        QVERIFY(click.blue() > click.red() && click.red() == click.green());
        // Where white itself reads well enough, lightening can reach the ratio with the main
        // channel still full, as in (255, n, n). The 0x7F row skips this, since its colours are
        // darkened.
        if (PaneColours::ContrastRatio(Qt::white, window) >= 4.5) {
            QCOMPARE(flare.red(), 255);
            QCOMPARE(click.blue(), 255);
        }

        leave(b);
        QCOMPARE(b.captionColour(), buttonText);

        // A light palette keeps the named colours exactly.
        b.setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
        // This is the same button as before, so the dark palette must not have overwritten the
        // stored font colours.
        QCOMPARE(b.captionColour(), QColor(Qt::black));
        enter(b);
        QCOMPARE(b.captionColour(), QColor(Qt::red));
        leave(b);
    }

    void startsWithThreeCopiesOfItsFont()
    {
        TVkSpeedButton b(QStringLiteral("Listen"));
        QCOMPARE(b.FontState(), quint8(0));
        QCOMPARE(b.BaseFont().font, b.font());
        QCOMPARE(b.FlareFont().font, b.font());
        QCOMPARE(b.ClickFont().font, b.font());
        QCOMPARE(b.BaseFont().colour, QColor(0, 0, 0));
        QCOMPARE(b.FlareFont().colour, QColor(255, 0, 0));
        QCOMPARE(b.ClickFont().colour, QColor(0, 0, 255));
        // Without a focus policy, clicking the button leaves the keyboard focus where it was.
        QCOMPARE(b.focusPolicy(), Qt::NoFocus);
        QVERIFY(b.autoRaise());
    }

    void captionFollowsTheMouse_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::addRow("dialog button") << false;
        QTest::addRow("tool bar button") << true;
    }

    void captionFollowsTheMouse()
    {
        QFETCH(bool, toolbar);
        TVkSpeedButton b(QStringLiteral("WWWMMM"));
        if (toolbar)
            b.useToolbarFonts();
        b.resize(120, 30);
        QVERIFY(showAway(b));
        // The spies are made after showAway, so the enter and leave events around showing the
        // window are not counted.
        QSignalSpy entered(&b, &TVkSpeedButton::OnEnter);
        QSignalSpy exited(&b, &TVkSpeedButton::OnExit);
        QSignalSpy clicked(&b, &QToolButton::clicked);

        QVERIFY(shows(b, Ink::Black));

        enter(b);
        QCOMPARE(b.FontState(), quint8(1));
        QVERIFY(shows(b, Ink::Red));
        QCOMPARE(entered.count(), 1);
        // The signal carries the button that sent it as its first argument.
        QCOMPARE(entered.at(0).at(0).value<TVkSpeedButton*>(), &b);

        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 15));
        QCOMPARE(b.FontState(), quint8(2));
        QVERIFY(shows(b, Ink::Blue));
        // A press alone is not a click; the signal comes with the release inside the button.
        QCOMPARE(clicked.count(), 0);

        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 15));
        // The mouse is still over the button after the release, so the caption returns to the
        // flare state and not to rest.
        QCOMPARE(b.FontState(), quint8(1));
        QVERIFY(shows(b, Ink::Red));
        QCOMPARE(clicked.count(), 1);

        leave(b);
        QCOMPARE(b.FontState(), quint8(0));
        QVERIFY(shows(b, Ink::Black));
        QCOMPARE(exited.count(), 1);
    }

    void rightButtonLeavesTheCaptionAlone()
    {
        TVkSpeedButton b(QStringLiteral("CQ"));
        enter(b);
        QTest::mousePress(&b, Qt::RightButton, {}, QPoint(2, 2));
        // State 2 belongs to the left button; after a right press the caption stays in the flare
        // state set by enter.
        QCOMPARE(b.FontState(), quint8(1));
    }

    void toolbarCaptionGrowsOnePixel()
    {
        TVkSpeedButton b(QStringLiteral("Listen"));
        b.useToolbarFonts();
        QCOMPARE(b.BaseFont().font.family(), QStringLiteral("Courier New"));
        QCOMPARE(b.BaseFont().font.pixelSize(), 11);
        QCOMPARE(b.FlareFont().font.pixelSize(), 12);
        QCOMPARE(b.ClickFont().font.pixelSize(), 12);
        QCOMPARE(b.BaseFont().colour, QColor(0, 0, 0));
        QCOMPARE(b.FlareFont().colour, QColor(255, 0, 0));
        QCOMPARE(b.ClickFont().colour, QColor(0, 0, 255));
        // The button keeps its size; only the caption is drawn larger.
        b.resize(100, 30);
        QVERIFY(showAway(b));
        // Both captions are measured on a button of the same size, so their column ranges can be
        // compared directly.
        const Caption rest = look(b);
        enter(b);
        const Caption flare = look(b);
        QCOMPARE(b.size(), QSize(100, 30));
        QCOMPARE(QFontMetrics(b.FlareFont().font).height(), QFontMetrics(b.BaseFont().font).height() + 1);
        // Drawn in the larger font, the caption covers more of the button.
        QVERIFY2(flare.right - flare.left > rest.right - rest.left,
                 qPrintable(QStringLiteral("rest %1..%2, flare %3..%4")
                                .arg(rest.left).arg(rest.right).arg(flare.left).arg(flare.right)));
    }

    void commonFontGoesIntoAllThree()
    {
        TVkSpeedButton b(QStringLiteral("WWWMMM"));
        QFont f = b.font();
        f.setPixelSize(14);
        const QColor green(0, 128, 0);
        b.setCommonFont({f, green});
        // The loop takes the addresses of what the getters return by reference, so it looks at the
        // button's fonts without copying them.
        for (const TVkFont* font : {&b.BaseFont(), &b.FlareFont(), &b.ClickFont()}) {
            QCOMPARE(font->font.pixelSize(), 14);
            QCOMPARE(font->colour, green);
        }
        QCOMPARE(b.CommonFont().colour, green);
        b.resize(120, 30);
        QVERIFY(showAway(b));
        QVERIFY(shows(b, Ink::Green));
        enter(b);
        QVERIFY(shows(b, Ink::Green));
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 15));
        QVERIFY(shows(b, Ink::Green));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 15));
    }

    void singleFontWritesRepaint()
    {
        TVkSpeedButton b(QStringLiteral("WWWMMM"));
        b.resize(120, 30);
        QVERIFY(showAway(b));
        b.setBaseFont({b.font(), QColor(0, 0, 255)});
        QVERIFY(shows(b, Ink::Blue));
        // The flare font is set while the button is at rest, so the new colour shows only after
        // enter.
        b.setFlareFont({b.font(), QColor(0, 128, 0)});
        enter(b);
        QVERIFY(shows(b, Ink::Green));
    }

    void groupKeepsOneDownWithoutTouchingTheCaption()
    {
        // The parent is declared before the buttons, so they are destroyed first and detach from
        // it. In the other order the parent would try to delete objects on the stack.
        QWidget w;
        TVkSpeedButton standby(QStringLiteral("Standby"), &w);
        TVkSpeedButton listen(QStringLiteral("Listen"), &w);
        standby.setCheckable(true);
        listen.setCheckable(true);
        QButtonGroup group;
        group.addButton(&standby);
        group.addButton(&listen);
        standby.setChecked(true);
        // A QButtonGroup is exclusive by default, so checking one button unchecks the other. click
        // sends no mouse events, so only the checked state changes.
        listen.click();
        QVERIFY(listen.isChecked());
        QVERIFY(!standby.isChecked());
        QCOMPARE(standby.FontState(), quint8(0));
    }
};

QTEST_MAIN(TestVkSpeedButton)
#include "tst_vkspeedbutton.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// screencheck: the eyes of the real-window tests.
//
//   screencheck grab OUT.png              saves the whole screen of $DISPLAY
//   screencheck check IMAGE X Y W H       checks that the window at X,Y (W x H device pixels) lies
//                                         wholly on the screen and shows its main parts
//   screencheck crop IMAGE X Y W H OUT    saves that part of IMAGE as OUT
//
// The check reads the picture from the top of the window down, row by row: the receive pane is the
// tallest band of white rows, the transmit pane the tallest band of silver rows below it, the receive
// bar the rows just above the receive pane, the transmit bar the rows between the two panes, the
// status bar the rows below the transmit pane. Each part must be there and hold text (dark pixels),
// the receive pane coloured text, the transmit bar its coloured indicator lights. Nothing here knows
// a pixel position of the layout, so the check holds at any window size and scale factor.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>

#include <cstdio>
#include <cstdlib>

namespace {

struct Band {
    int top = -1;
    int bottom = -1; // exclusive
    int height() const { return bottom - top; }
    bool found() const { return top >= 0 && bottom > top; }
};

bool isWhite(QRgb c)
{
    return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250;
}

bool isSilver(QRgb c)
{
    return qAbs(qRed(c) - 192) <= 3 && qAbs(qGreen(c) - 192) <= 3 && qAbs(qBlue(c) - 192) <= 3;
}

bool isDark(QRgb c)
{
    return qGray(c) < 100;
}

// Saturated colour: text in the receive pane's channel colours, the indicator lights.
bool isColoured(QRgb c)
{
    const int hi = qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
    const int lo = qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
    return hi - lo >= 100;
}

class Checker {
public:
    Checker(const QImage& image, const QRect& window) : image_(image), window_(window) {}

    int failures = 0;

    void expect(bool ok, const char* what)
    {
        std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
        if (!ok)
            ++failures;
    }

    double rowShare(int y, bool (*pred)(QRgb)) const
    {
        int n = 0;
        for (int x = window_.left(); x <= window_.right(); ++x)
            n += pred(image_.pixel(x, y)) ? 1 : 0;
        return double(n) / window_.width();
    }

    // The tallest run of rows in [from, to) whose share of pred-pixels is at least `share`.
    Band tallestBand(int from, int to, bool (*pred)(QRgb), double share) const
    {
        Band best;
        int start = -1;
        for (int y = from; y <= to; ++y) {
            const bool in = y < to && rowShare(y, pred) >= share;
            if (in && start < 0)
                start = y;
            if (!in && start >= 0) {
                if (y - start > best.height())
                    best = {start, y};
                start = -1;
            }
        }
        return best;
    }

    int count(const Band& band, bool (*pred)(QRgb)) const
    {
        int n = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = window_.left(); x <= window_.right(); ++x)
                n += pred(image_.pixel(x, y)) ? 1 : 0;
        return n;
    }

private:
    const QImage& image_;
    QRect window_;
};

int grab(const char* out)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screencheck: no screen\n");
        return 2;
    }
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "screencheck: could not grab the screen into %s\n", out);
        return 2;
    }
    std::printf("%s: %d x %d\n", out, shot.width(), shot.height());
    return 0;
}

int check(const char* path, const QRect& window)
{
    const QImage image = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "screencheck: cannot read %s\n", path);
        return 2;
    }
    std::printf("screen %d x %d, window %d,%d %d x %d\n", image.width(), image.height(), window.x(), window.y(),
                window.width(), window.height());
    const bool fits = window.width() >= 100 && window.height() >= 100 && image.rect().contains(window);
    if (!fits) {
        std::printf("FAIL the window lies wholly on the screen\n");
        return 1;
    }
    Checker c(image, window);
    c.expect(true, "the window lies wholly on the screen");

    QSet<QRgb> colours;
    for (int y = window.top(); y <= window.bottom(); y += 2)
        for (int x = window.left(); x <= window.right(); x += 2)
            colours.insert(image.pixel(x, y));
    std::printf("     %lld distinct colours\n", static_cast<long long>(colours.size()));
    c.expect(colours.size() >= 16, "the window is not blank (16 or more colours)");

    const int top = window.top();
    const int end = window.bottom() + 1;
    const Band receive = c.tallestBand(top, end, isWhite, 0.6);
    const Band transmit = receive.found() ? c.tallestBand(receive.bottom, end, isSilver, 0.6) : Band{};
    std::printf("     receive pane rows %d..%d, transmit pane rows %d..%d\n", receive.top, receive.bottom,
                transmit.top, transmit.bottom);
    c.expect(receive.found() && receive.height() >= window.height() / 8, "a receive pane (white) is shown");
    c.expect(transmit.found() && transmit.height() >= window.height() / 20, "a transmit pane (silver) below it");
    if (!receive.found() || !transmit.found())
        return 1;

    // The receive bar: the rows above the receive pane that are neither white nor silver, at most
    // a tenth of the window.
    Band receiveBar{receive.top, receive.top};
    while (receiveBar.top > top && receive.top - receiveBar.top < window.height() / 10 &&
           c.rowShare(receiveBar.top - 1, isWhite) < 0.6)
        --receiveBar.top;
    const Band transmitBar{receive.bottom, transmit.top};
    const Band statusBar{transmit.bottom, end};
    std::printf("     receive bar rows %d..%d, transmit bar rows %d..%d, status bar rows %d..%d\n", receiveBar.top,
                receiveBar.bottom, transmitBar.top, transmitBar.bottom, statusBar.top, statusBar.bottom);

    const int minBar = window.height() / 60; // a bar of 10 pixels in a window of 600
    c.expect(receiveBar.height() >= minBar && c.count(receiveBar, isDark) >= 30,
             "the receive bar is shown with its texts");
    c.expect(transmitBar.height() >= minBar && c.count(transmitBar, isDark) >= 30,
             "the transmit bar is shown with its text");
    c.expect(c.count(transmitBar, isColoured) >= 40, "the transmit bar shows its indicator lights");
    c.expect(statusBar.height() >= minBar && c.count(statusBar, isDark) >= 60,
             "the status bar is shown with the texts of its panes");
    c.expect(c.count(receive, isColoured) >= 30, "the receive pane shows coloured received text");
    c.expect(c.count(transmit, isDark) >= 15, "the transmit pane shows the typed text");
    return c.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "grab") == 0) {
        QGuiApplication app(argc, argv);
        return grab(argv[2]);
    }
    if (argc == 7 && qstrcmp(argv[1], "check") == 0) {
        const QRect window(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        return check(argv[2], window);
    }
    if (argc == 8 && qstrcmp(argv[1], "crop") == 0) {
        const QRect part(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        const QImage image(QString::fromLocal8Bit(argv[2]));
        if (image.isNull() || !image.rect().contains(part) ||
            !image.copy(part).save(QString::fromLocal8Bit(argv[7]), "PNG")) {
            std::fprintf(stderr, "screencheck: cannot crop %s to %s\n", argv[2], argv[7]);
            return 2;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: screencheck grab OUT.png | screencheck check IMAGE X Y W H | "
                         "screencheck crop IMAGE X Y W H OUT\n");
    return 2;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What a Qt widget costs on this display when it shows something new once a display frame, with
// none of Varnek's code: the floor under any receive pane that paints at the display's pace.
//
//   <build>/bench/bench_paintfloor        # on the display in DISPLAY (bench/paint-floor runs it
//                                         # under a private Xvfb beside picocom)
//
// Each case runs FLOOR_SECONDS (10) after a second of warm-up, 60 times a second (a 16 ms precise
// timer), and prints the CPU of the whole process (every thread, getrusage) as a share of a core:
//   timer     the timer alone, nothing painted (the wake-up itself)
//   glyph     one 8 x 16 pixel cell of a plain QWidget painted with one character
//   textedit  three characters appended to a QPlainTextEdit, a line break every fortieth frame
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace {

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class GlyphCell final : public QWidget
{
public:
    int frame = 0;
    QRect cell() const { return QRect(10 + (frame % 50) * 8, 10, 8, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(cell(), Qt::white);
        p.drawText(cell(), Qt::AlignCenter, QString(QChar(u'a' + frame % 26)));
    }
};

// Runs step 60 times a second for the given seconds after a second's warm-up; the CPU share.
double measure(int seconds, const std::function<void()>& step)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(16);
    QObject::connect(&timer, &QTimer::timeout, step);
    timer.start();
    QElapsedTimer wall;
    double cpuAtStart = 0;
    QEventLoop loop;
    QTimer::singleShot(1000, [&] {
        cpuAtStart = processCpuSeconds();
        wall.start();
    });
    QTimer::singleShot(1000 + seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (processCpuSeconds() - cpuAtStart) / (double(wall.elapsed()) / 1000) * 100;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = qEnvironmentVariableIsSet("FLOOR_SECONDS") ? qEnvironmentVariableIntValue("FLOOR_SECONDS") : 10;

    GlyphCell glyph;
    glyph.resize(800, 600);
    glyph.show();
    const double timerOnly = measure(seconds, [] {});
    const double glyphCell = measure(seconds, [&glyph] {
        ++glyph.frame;
        glyph.update(glyph.cell());
    });
    glyph.hide();

    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    int frames = 0;
    const double textEdit = measure(seconds, [&] {
        QTextCursor c(edit.document());
        c.movePosition(QTextCursor::End);
        c.insertText(++frames % 40 == 0 ? QStringLiteral("\n") : QStringLiteral("abc"));
    });

    std::printf("timer %.3f\nglyph %.3f\ntextedit %.3f\n", timerOnly, glyphCell, textEdit);
    return 0;
}

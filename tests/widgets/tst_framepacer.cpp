// SPDX-License-Identifier: GPL-3.0-or-later
// The display's pace on a clock of the test's own: when a frame comes after a request, that
// requests in between join it, and that the status model's changes reach the screen once a frame
// with the state they ended in.
#include "receive/statusmodel.h"
#include "widgets/framepacer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Fixture
{
    qint64 now = 1000;
    FramePacer pacer;
    QSignalSpy frames{&pacer, &FramePacer::frame};

    Fixture() { pacer.setClock([this] { return now; }); }
    // The event loop's turn that runs due zero timers, as the end of a pass gives it.
    void returnToEventLoop() { QCoreApplication::processEvents(); }
};

} // namespace

class TestFramePacer : public QObject
{
    Q_OBJECT

private slots:
    void frameDelayAfterTheLastFrame_data();
    void frameDelayAfterTheLastFrame();
    void requestsWhilePendingJoinOneFrame();
    void firstRequestIsShownAtOnceButNotInsideThePass();
    void showNowGivesThePendingFrameAndRestartsThePace();
    void statusChangesOfOneFrameArePaintedTogether();
};

void TestFramePacer::frameDelayAfterTheLastFrame_data()
{
    QTest::addColumn<int>("sinceFrame");
    QTest::addColumn<int>("delay");
    QTest::addRow("right after a frame") << 0 << 32;
    QTest::addRow("5 ms after a frame") << 5 << 27;
    QTest::addRow("29 ms after a frame") << 29 << 3;
    QTest::addRow("due within 2 ms: with this turn") << 30 << 0;
    QTest::addRow("a frame's time: at once") << 32 << 0;
    QTest::addRow("a quiet spell of 50 ms: at once") << 50 << 0;
    QTest::addRow("long quiet: at once") << 5000 << 0;
}

void TestFramePacer::frameDelayAfterTheLastFrame()
{
    QFETCH(int, sinceFrame);
    QFETCH(int, delay);
    Fixture f;
    f.pacer.request();
    f.returnToEventLoop();
    QCOMPARE(f.frames.size(), 1);

    f.now += sinceFrame;
    f.pacer.request();
    QCOMPARE(f.pacer.frameDelay(), delay);
    if (delay >= 10) {
        // Not before its time: the turns of the event loop that run the pass's zero timers pass it by.
        f.returnToEventLoop();
        QCOMPARE(f.frames.size(), 1);
        QVERIFY(f.pacer.pending());
    }
    QTRY_COMPARE(f.frames.size(), 2);
    QVERIFY(!f.pacer.pending());
    QCOMPARE(f.pacer.frameDelay(), -1);
}

void TestFramePacer::requestsWhilePendingJoinOneFrame()
{
    Fixture f;
    f.pacer.request();
    f.returnToEventLoop();
    f.now += 4;
    f.pacer.request();
    QCOMPARE(f.pacer.frameDelay(), 28);
    // More passes before the frame is due: they neither move it nor add one.
    for (int i = 0; i < 5; ++i) {
        f.now += 2;
        f.pacer.request();
        QCOMPARE(f.pacer.frameDelay(), 28);
    }
    QTRY_COMPARE(f.frames.size(), 2);
    QTest::qWait(80);
    QCOMPARE(f.frames.size(), 2);
}

void TestFramePacer::firstRequestIsShownAtOnceButNotInsideThePass()
{
    Fixture f;
    f.pacer.request();
    QCOMPARE(f.pacer.frameDelay(), 0);
    // Inside the pass nothing is painted yet: the rest of the same burst joins the frame.
    QCOMPARE(f.frames.size(), 0);
    f.pacer.request();
    f.returnToEventLoop();
    QCOMPARE(f.frames.size(), 1);
}

void TestFramePacer::showNowGivesThePendingFrameAndRestartsThePace()
{
    Fixture f;
    f.pacer.showNow();
    QCOMPARE(f.frames.size(), 0); // nothing pending, nothing shown

    f.pacer.request();
    f.returnToEventLoop();
    f.now += 3;
    f.pacer.request();
    f.pacer.showNow();
    QCOMPARE(f.frames.size(), 2);
    QVERIFY(!f.pacer.pending());
    // The frame shown now counts as the last one.
    f.now += 10;
    f.pacer.request();
    QCOMPARE(f.pacer.frameDelay(), 22);
    QTRY_COMPARE(f.frames.size(), 3);
}

void TestFramePacer::statusChangesOfOneFrameArePaintedTogether()
{
    Fixture f;
    StatusModel model;
    model.initialise(StatusModel::Pane7, QStringLiteral("Data buf. 0"), Qt::lightGray, Qt::black);
    model.initialise(StatusModel::DataLight, QString(), Qt::green, Qt::black);
    QObject::connect(&model, &StatusModel::changed, &f.pacer, &FramePacer::request);
    struct Painted {
        std::array<int, StatusModel::ItemCount> changes;
        QString pane7;
        QColor light;
    };
    QList<Painted> painted;
    QObject::connect(&f.pacer, &FramePacer::frame, [&] {
        painted.append({model.takeChanges(), model.text(StatusModel::Pane7), model.fill(StatusModel::DataLight)});
    });

    // A lone change: painted with the next turn of the event loop.
    model.setText(StatusModel::Pane7, QStringLiteral("Data buf.:16"));
    model.setColours(StatusModel::DataLight, Qt::red, Qt::white);
    f.returnToEventLoop();
    QCOMPARE(painted.size(), 1);
    QCOMPARE(painted[0].changes[StatusModel::Pane7], int(StatusModel::TextChange));
    QCOMPARE(painted[0].changes[StatusModel::DataLight], int(StatusModel::ColourChange));
    QCOMPARE(painted[0].changes[StatusModel::Pane1], 0);

    // Passes within the next frame's time: states replaced meanwhile are never painted, the last
    // one is, in one frame a frame's time after the previous.
    f.now += 2;
    model.setText(StatusModel::Pane7, QStringLiteral("Data buf. 0"));
    model.setColours(StatusModel::DataLight, Qt::green, Qt::black);
    QCOMPARE(f.pacer.frameDelay(), 30);
    f.now += 5;
    model.setText(StatusModel::Pane7, QStringLiteral("Data buf.:32"));
    f.now += 5;
    model.setText(StatusModel::Pane7, QStringLiteral("Data buf. 0"));
    f.returnToEventLoop();
    QCOMPARE(painted.size(), 1);
    QTRY_COMPARE(painted.size(), 2);
    QCOMPARE(painted[1].pane7, QStringLiteral("Data buf. 0"));
    QCOMPARE(painted[1].light, QColor(Qt::green));
    QCOMPARE(painted[1].changes[StatusModel::Pane7], int(StatusModel::TextChange));
    QCOMPARE(painted[1].changes[StatusModel::DataLight], int(StatusModel::ColourChange));

    // Nothing changed: no frame at all.
    model.setText(StatusModel::Pane7, QStringLiteral("Data buf. 0"));
    QTest::qWait(80);
    QCOMPARE(painted.size(), 2);
}

QTEST_GUILESS_MAIN(TestFramePacer)
#include "tst_framepacer.moc"

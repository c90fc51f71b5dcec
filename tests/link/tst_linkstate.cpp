// SPDX-License-Identifier: GPL-3.0-or-later
// The receive pause and the link status on their own: which release resumes, and which change is
// told.
#include "link/linkstatus.h"
#include "link/receivepause.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using Reason = ReceivePause::Reason;

// Drives a ReceivePause and a LinkStatus directly, with a new object in each test, and counts
// their signals with QSignalSpy right after the calls, without waiting on an event loop. The pause
// tests tell the state (isPaused, holds) apart from the resumed signal, because the one can change
// without the other. The status tests check that a setter or call operation signals a real change
// and stays silent when the same value comes again. Functions ending in _data fill a table, and Qt
// Test runs the test of the same name once per row. The metatype declarations let a Reason and a
// std::function be stored in those tables.
Q_DECLARE_METATYPE(ReceivePause::Reason)
Q_DECLARE_METATYPE(std::function<void(LinkStatus&)>)

class TestLinkState : public QObject
{
    Q_OBJECT

private slots:
    void eachReasonPausesAlone_data();
    void eachReasonPausesAlone();
    void timersReleaseResumesUnderOtherReasons();
    void releaseWithoutResumingTellsNobody();

    void callOperations_data();
    void callOperations();
    void changesAreToldOnce();
    void modelNamedFromItsType_data();
    void modelNamedFromItsType();
};

void TestLinkState::eachReasonPausesAlone_data()
{
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<int>("resumes");
    // Blocks are held back only under Timers, so only its release has held blocks to decode.
    QTest::addRow("timers") << Reason::Timers << 1;
    QTest::addRow("scroll-back") << Reason::ScrollBack << 0;
    QTest::addRow("menu") << Reason::Menu << 0;
}

// Takes one reason through hold and release on a new pause. For the menu row, holds(Menu) turns
// true while the other two stay false, and the release ends the pause with resumed still at 0.
void TestLinkState::eachReasonPausesAlone()
{
    QFETCH(Reason, reason);
    QFETCH(int, resumes);
    ReceivePause pause;
    QSignalSpy resumed(&pause, &ReceivePause::resumed);
    QVERIFY(!pause.isPaused());

    pause.hold(reason);
    QVERIFY(pause.isPaused());
    // Asking about all three reasons catches a hold that is kept as one common flag: isPaused
    // would look right, but the other reasons would read as held too.
    for (const Reason other : {Reason::Timers, Reason::ScrollBack, Reason::Menu})
        QCOMPARE(pause.holds(other), other == reason);
    // The spy adds up over the whole test, so a signal sent by hold would also spoil the count
    // checked after the release.
    QCOMPARE(resumed.count(), 0);

    pause.release(reason);
    QVERIFY(!pause.isPaused());
    QVERIFY(!pause.holds(reason));
    QCOMPARE(resumed.count(), resumes);
}

// The spy is never cleared, so the expected counts are running totals: 1 after the release without
// a hold, 2 after Timers is released under Menu, and still 2 once Menu goes.
void TestLinkState::timersReleaseResumesUnderOtherReasons()
{
    ReceivePause pause;
    QSignalSpy resumed(&pause, &ReceivePause::resumed);
    // A release of Timers that was not held still resumes: whoever ends a pause gets what was read.
    pause.release(Reason::Timers);
    QCOMPARE(resumed.count(), 1);

    pause.hold(Reason::Menu);
    pause.hold(Reason::Timers);
    pause.release(Reason::Timers);
    QCOMPARE(resumed.count(), 2);
    // The poll still reads nothing while the menu is open.
    QVERIFY(pause.isPaused());
    QVERIFY(pause.holds(Reason::Menu));
    // Here the pause really ends, yet no signal comes: resumed follows the release of Timers, not
    // the change of isPaused to false.
    pause.release(Reason::Menu);
    QVERIFY(!pause.isPaused());
    QCOMPARE(resumed.count(), 2);
}

// The counterpart of release(Timers): the hold goes in the same way, but resumed stays at 0, so a
// listener on that signal is not called.
void TestLinkState::releaseWithoutResumingTellsNobody()
{
    ReceivePause pause;
    QSignalSpy resumed(&pause, &ReceivePause::resumed);
    pause.hold(Reason::Timers);
    pause.releaseWithoutResuming(Reason::Timers);
    QVERIFY(!pause.isPaused());
    QCOMPARE(resumed.count(), 0);
}

// Each row holds an operation to run and the hisCall expected after it, so one test body covers
// both the operations that set a call and those that empty it.
void TestLinkState::callOperations_data()
{
    using Operation = std::function<void(LinkStatus&)>;
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("call");

    // The lambda is wrapped in Operation because the table checks the stored type against its
    // column; a bare lambda has a type of its own and would not match std::function.
    QTest::addRow("connect message") << Operation([](LinkStatus& l) { l.callFromConnectMessage("PA3ABC"); })
                                     << QByteArray("PA3ABC");
    QTest::addRow("connect form") << Operation([](LinkStatus& l) { l.callFromConnectForm("DK5XY"); })
                                  << QByteArray("DK5XY");
    QTest::addRow("call list") << Operation([](LinkStatus& l) { l.callFromCallList("ON4AB"); }) << QByteArray("ON4AB");
    QTest::addRow("logbook") << Operation([](LinkStatus& l) { l.callFromLogBook("G4XYZ"); }) << QByteArray("G4XYZ");
    QTest::addRow("link ends") << Operation([](LinkStatus& l) { l.clearCallOnLinkEnd(); }) << QByteArray();
    QTest::addRow("copy from the pane") << Operation([](LinkStatus& l) { l.clearCallOnCopy(); }) << QByteArray();
    QTest::addRow("empty connect form") << Operation([](LinkStatus& l) { l.callFromConnectForm({}); })
                                        << QByteArray();
}

void TestLinkState::callOperations()
{
    using Operation = std::function<void(LinkStatus&)>;
    QFETCH(Operation, operation);
    QFETCH(QByteArray, call);
    LinkStatus status;
    // No row expects OLD, so the first run of each operation is a real change, also where the
    // result is empty. The spy is made afterwards and so does not count this call.
    status.callFromConnectMessage("OLD");
    QSignalSpy changed(&status, &LinkStatus::hisCallChanged);
    operation(status);
    QCOMPARE(status.hisCall(), call);
    QCOMPARE(changed.count(), 1);
    // The same call again is no change.
    operation(status);
    QCOMPARE(changed.count(), 1);
}

// The second round repeats the same five values and must add no signal. A count of 1 also shows
// that no setter sets off another's signal, such as setPtcType announcing a model name.
void TestLinkState::changesAreToldOnce()
{
    LinkStatus status;
    QSignalSpy mode(&status, &LinkStatus::modeStatusChanged);
    QSignalSpy connected(&status, &LinkStatus::connectedChanged);
    QSignalSpy direction(&status, &LinkStatus::directionChanged);
    QSignalSpy type(&status, &LinkStatus::ptcTypeChanged);
    QSignalSpy model(&status, &LinkStatus::modelNameChanged);
    for (int i = 0; i < 2; ++i) {
        status.setModeStatus("LISTEN");
        status.setConnected(true);
        status.setDirectionBit(true);
        status.setPtcType(5);
        status.setModelName("PTC II Pro");
    }
    QCOMPARE(mode.count(), 1);
    QCOMPARE(connected.count(), 1);
    // Reads the first argument of the first emission: the signal carries the new state.
    QCOMPARE(connected.first().first().toBool(), true);
    QCOMPARE(direction.count(), 1);
    QCOMPARE(type.count(), 1);
    QCOMPARE(model.count(), 1);
    QCOMPARE(status.modeStatus(), QByteArray("LISTEN"));
    QVERIFY(status.connected());
    QVERIFY(status.directionBit());
    QCOMPARE(status.ptcType(), quint8(5));
    QCOMPARE(status.modelName(), QByteArray("PTC II Pro"));
}

// Types 1 to 5 have a name; 0 and 6 lie just outside that range at either end and must leave the
// name set beforehand.
void TestLinkState::modelNamedFromItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("unknown") << 0 << false << QByteArray("before");
    QTest::newRow("Z80") << 1 << true << QByteArray("Z80 PTC");
    QTest::newRow("PLUS") << 2 << true << QByteArray("PTC PLUS");
    QTest::newRow("IIe") << 3 << true << QByteArray("PTC IIe");
    QTest::newRow("II") << 4 << true << QByteArray("PTC II");
    QTest::newRow("IIpro") << 5 << true << QByteArray("PTC II Pro");
    QTest::newRow("beyond") << 6 << false << QByteArray("before");
}

// The bar's name for the model; a type the test did not recognise keeps the name shown before.
void TestLinkState::modelNamedFromItsType()
{
    QFETCH(int, type);
    QFETCH(bool, known);
    QFETCH(QByteArray, name);
    LinkStatus status;
    status.setModelName("before");
    status.setPtcType(quint8(type));
    // nameModelFromType takes no argument and works from the type stored in the status, so
    // setPtcType has to come first. Its result tells whether the type had a name.
    QCOMPARE(status.nameModelFromType(), known);
    QCOMPARE(status.modelName(), name);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLinkState)
#include "tst_linkstate.moc"

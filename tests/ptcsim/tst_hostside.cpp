// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated PTC's side of CRC host mode, frame by frame: its reactions byte for byte, a repeat
// for a repeated counter, the request packet for a damaged frame, and JHOST0.
#include "ptcsim/hostside.h"

#include <QTest>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// One step: what the station says first (may be empty), the computer's bytes, the PTC's answer.
using Step = QByteArrayList;

} // namespace

class TestHostSide : public QObject
{
    Q_OBJECT

private slots:
    void exchanges_data();
    void exchanges();
    void faultSwitchSparesNoFrame();
};

void TestHostSide::exchanges_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("finished");

    const QByteArray forcedPoll = hex("AAAAFFC10047F15F");
    const QByteArray emptyList = hex("AAAAFF0100E719");
    QTest::addRow("the first poll: nothing waits") << QList<Step>{{{}, forcedPoll, emptyList}} << false;
    QTest::addRow("the same counter again: the same reaction, though the station spoke since")
        << QList<Step>{{{}, forcedPoll, emptyList},
                       {"hi", hex("AAAAFF8100478759"), emptyList},
                       {{}, hex("AAAAFF0100476B55"), hex("AAAAFF010500681D")}}
        << false;
    QTest::addRow("the force bit makes a frame new whatever its counter")
        << QList<Step>{{{}, forcedPoll, emptyList}, {"hi", forcedPoll, hex("AAAAFF010500681D")}} << false;
    QTest::addRow("fetching the channel the list named")
        << QList<Step>{{"hi", forcedPoll, hex("AAAAFF010500681D")},
                       {{}, hex("AAAA0401004755E2"), hex("AAAA0407016869C8BA")},
                       {{}, hex("AAAAFF8100478759"), emptyList}}
        << false;
    QTest::addRow("a damaged frame: the request packet")
        << QList<Step>{{{}, hex("AAAAFFC10047F15E"), hex("AAAAAA55")}, {{}, forcedPoll, emptyList}} << false;
    QTest::addRow("a stuffing error: the request packet")
        << QList<Step>{{{}, hex("AAAAFFC1AA47"), hex("AAAAAA55")}} << false;
    QTest::addRow("garbage, then a frame") << QList<Step>{{{}, hex("0D41AA00AA13") + forcedPoll, emptyList}} << false;
    QTest::addRow("the status byte alone and with its three companions")
        << QList<Step>{{{}, forcedPoll, emptyList},
                       {{}, hex("AAAAFE010047D049"), hex("AAAAFE0700E7033A")},
                       {{}, hex("AAAAFE810147331652"), hex("AAAAFE0703E7000080BEFB")}}
        << false;
    QTest::addRow("info for a channel that is not there")
        << QList<Step>{{{}, forcedPoll, emptyList},
                       {{}, hex("AAAA280000789A69"), hex("AAAA2802494E56414C4944204348414E4E454C204E554D42455200479E")}}
        << false;
    QTest::addRow("JHOST0 on the monitor channel")
        << QList<Step>{{{}, forcedPoll, emptyList}, {{}, hex("AAAA0001054A484F535430FB3D"), hex("AAAA0000470F")}}
        << true;
}

void TestHostSide::exchanges()
{
    QFETCH(QList<Step>, steps);
    QFETCH(bool, finished);
    ptcsim::HostSide ptc(ptcsim::HostSide::Config{});
    for (const Step& step : steps) {
        ptc.stationSays(step.at(0).toStdString());
        ptc.input(std::string_view(step.at(1).constData(), size_t(step.at(1).size())));
        const std::string out = ptc.takeOutput();
        const QByteArray answer(out.data(), qsizetype(out.size()));
        QCOMPARE(answer.toHex(' '), step.at(2).toHex(' '));
    }
    QCOMPARE(ptc.finished(), finished);
}

void TestHostSide::faultSwitchSparesNoFrame()
{
    // One in two damaged, one in three dropped: over many polls every kind of fault turns up, and a
    // frame that is neither goes through untouched.
    ptcsim::HostSide::Config config;
    config.faults = {2, 3, 7};
    ptcsim::HostSide ptc(config);
    const QByteArray polls[] = {hex("AAAAFF8100478759"), hex("AAAAFF0100476B55")};
    int whole = 0;
    for (int i = 0; i < 200; ++i) {
        ptc.input(std::string_view(polls[i % 2].constData(), size_t(polls[i % 2].size())));
        const std::string out = ptc.takeOutput();
        whole += out == std::string("\xAA\xAA\xFF\x01\x00\xE7\x19", 7) ? 1 : 0;
    }
    const ptcsim::HostSide::Counts& counts = ptc.counts();
    QVERIFY(counts.damagedIn > 0 && counts.droppedIn > 0 && counts.damagedOut > 0 && counts.droppedOut > 0);
    QCOMPARE(counts.requests, counts.damagedIn);
    QVERIFY(whole > 0);
}

QTEST_APPLESS_MAIN(TestHostSide)
#include "tst_hostside.moc"

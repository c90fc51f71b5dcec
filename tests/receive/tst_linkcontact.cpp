// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of a link as the status bytes give them: when it came up, when it went down, the other
// station's call and the mode, kept until the next link.
#include "link/linkcontact.h"
#include "link/linkstatus.h"
#include "receive/statustables.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

class TestLinkContact : public QObject
{
    Q_OBJECT

private slots:
    void timesFromTheStatusBytes_data();
    void timesFromTheStatusBytes();
    void levelWhenKnown_data();
    void levelWhenKnown();
    void callCorrectedDuringTheLinkOnly();
};

namespace {
const QDateTime Base(QDate(2024, 3, 12), QTime(14, 59, 54), Qt::UTC);

// Each status byte arrives one minute after the one before it; the connect message with the call
// comes after the byte at callAfter (-1: none).
void feed(LinkStatus& link, const QByteArray& bytes, int callAfter, const QByteArray& call = "DK5XY")
{
    StatusByteState state;
    QDateTime now;
    link.contact().clock = [&now] { return now; };
    for (int i = 0; i < bytes.size(); ++i) {
        now = Base.addSecs(60 * i);
        state.StatusByte = quint8(bytes.at(i));
        ApplyStatusByte(state, link);
        if (i == callAfter)
            link.callFromConnectMessage(call);
    }
    // A byte applied after the feed sees the feed's last moment, not the local that is gone by then.
    link.contact().clock = [last = now] { return last; };
}
} // namespace

void TestLinkContact::timesFromTheStatusBytes_data()
{
    // Mode field in bits 6..4: 010 CONNECT (0x20), 110 LISTEN (0x60), 111 STANDBY (0x70), 000 standby
    // (0x00), 001 says nothing (0x10). Bit 3 is the direction, bits 2..0 the traffic.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("callAfter");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("start"); // the byte that brought the link up
    QTest::addColumn<int>("end");   // the byte that took it down; -1 while it lasts
    QTest::addColumn<QByteArray>("call");

    QTest::addRow("up and down") << QByteArray("\x60\x23\x2b\x23\x70", 5) << 1 << true << 1 << 4
                                 << QByteArray("DK5XY");
    QTest::addRow("while it lasts") << QByteArray("\x60\x23\x2b\x2a", 4) << 1 << true << 1 << -1
                                    << QByteArray("DK5XY");
    QTest::addRow("call known before the link") << QByteArray("\x60\x23\x00", 3) << 0 << true << 1 << 2
                                                << QByteArray("DK5XY");
    QTest::addRow("a field that says nothing does not end it")
        << QByteArray("\x23\x13\x1b", 3) << 0 << true << 0 << -1 << QByteArray("DK5XY");
    QTest::addRow("standby ends it, the first byte only")
        << QByteArray("\x23\x03\x00\x70", 4) << 0 << true << 0 << 1 << QByteArray("DK5XY");
    QTest::addRow("the next link replaces the last")
        << QByteArray("\x23\x70\x60\x23", 4) << 3 << true << 3 << -1 << QByteArray("DK5XY");
    QTest::addRow("no link") << QByteArray("\x60\x70\x40", 3) << -1 << false << -1 << -1 << QByteArray();
}

void TestLinkContact::timesFromTheStatusBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, callAfter);
    QFETCH(bool, known);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QByteArray, call);

    LinkStatus link;
    link.setModeName("PACTOR");
    feed(link, bytes, callAfter);
    const LinkContact& contact = link.contact();
    QCOMPARE(contact.known(), known);
    QCOMPARE(contact.up(), known && end < 0);
    if (!known)
        return;
    const ContactFacts& facts = contact.facts();
    QCOMPARE(facts.call, call);
    QCOMPARE(facts.start, Base.addSecs(60 * start));
    QCOMPARE(facts.start.timeSpec(), Qt::UTC);
    if (end < 0)
        QVERIFY(!facts.end.isValid());
    else
        QCOMPARE(facts.end, Base.addSecs(60 * end));
    QCOMPARE(facts.mode, QByteArray("PAC"));
}

void TestLinkContact::levelWhenKnown_data()
{
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<bool>("level3");
    QTest::addColumn<QByteArray>("submode");
    QTest::addRow("PTC-IIpro at level 2") << 5 << false << QByteArray("PAC2");
    QTest::addRow("PTC-II at level 3") << 4 << true << QByteArray("PAC3");
    QTest::addRow("PTC-IIe at level 3") << 3 << true << QByteArray("PAC3");
    QTest::addRow("PTC PLUS") << 2 << false << QByteArray();
    QTest::addRow("Z80 PTC") << 1 << true << QByteArray();
    QTest::addRow("model unknown") << 0 << true << QByteArray();
}

void TestLinkContact::levelWhenKnown()
{
    QFETCH(int, ptcType);
    QFETCH(bool, level3);
    QFETCH(QByteArray, submode);
    LinkStatus link;
    link.setPtcType(quint8(ptcType));
    link.setPactorLevel3(level3);
    feed(link, QByteArray("\x23", 1), 0);
    QCOMPARE(link.contact().facts().mode, QByteArray("PAC"));
    QCOMPARE(link.contact().facts().submode, submode);
}

// The operator's correction in the entry form during the link becomes the contact's call; the
// clearing of the call at the link's end (and any change after it) leaves the facts alone.
void TestLinkContact::callCorrectedDuringTheLinkOnly()
{
    LinkStatus link;
    QSignalSpy changed(&link.contact(), &LinkContact::changed);
    feed(link, QByteArray("\x23", 1), 0, "DK5XY");
    link.callFromLogBook("DK5XYZ");
    QCOMPARE(link.contact().facts().call, QByteArray("DK5XYZ"));
    link.clearCallOnCopy();
    QCOMPARE(link.contact().facts().call, QByteArray("DK5XYZ"));
    StatusByteState state;
    state.StatusByte = 0x70;
    ApplyStatusByte(state, link);
    QVERIFY(link.hisCall().isEmpty());
    QVERIFY(!link.contact().up());
    link.callFromConnectForm("PA3ABC");
    QCOMPARE(link.contact().facts().call, QByteArray("DK5XYZ"));
    // Up, the call, the correction and the end: each told once.
    QCOMPARE(changed.size(), 4);
}

QTEST_GUILESS_MAIN(TestLinkContact)
#include "tst_linkcontact.moc"

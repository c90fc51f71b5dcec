// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/colours.h"
#include "link/linkstatus.h"
#include "receive/statustables.h"

#include <QTest>

// Checks the status byte logic bottom up: the lookup for the mode field, the lookup for the
// traffic field, the split of a byte into those fields, and then ApplyStatusByte, which brings
// them together on a LinkStatus. The first four tests are tables whose rows are independent, since
// each row builds its own state. The last one applies several bytes to a single link, because the
// result for mode 000 depends on the mode text left by earlier bytes. The metatype declarations
// let the enum and the two optionals serve as column types in those tables.
Q_DECLARE_METATYPE(PactorButton)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QColor>)

class TestStatusTables : public QObject
{
    Q_OBJECT

private slots:
    void modeTable_data();
    void modeTable();
    void trafficTable_data();
    void trafficTable();
    void split_data();
    void split();
    void statusByte_data();
    void statusByte();
    void callingSurvivesStandby();
};

// The modeStatus column is the mode text in force before the lookup; it is an input beside the
// field, while the columns from text onwards are expected results.
void TestStatusTables::modeTable_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("modeStatus");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<bool>>("connected");
    QTest::addColumn<bool>("clearHisCall");
    QTest::addColumn<PactorButton>("button");
    QTest::addColumn<bool>("callingText");

    using B = PactorButton;
    // An optional without a value means that the field says nothing about the connection, which
    // differs from false: 001 leaves a link as it is, 000 reports it as down.
    const std::optional<bool> same;
    QTest::addRow("000 idle") << QByteArray("000") << QByteArray("LISTEN") << QByteArray("STANDBY")
                              << std::optional<bool>(false) << false << B::None << false;
    // The earlier mode text decides here: the same field 000 gives STANDBY after LISTEN, but stays
    // CALLING after CALLING.
    QTest::addRow("000 while calling") << QByteArray("000") << QByteArray("CALLING") << QByteArray("CALLING")
                                       << std::optional<bool>(false) << false << B::None << true;
    // The comparison with CALLING is case sensitive, so this row falls back to plain standby.
    QTest::addRow("000 with calling in lower case")
        << QByteArray("000") << QByteArray("calling") << QByteArray("STANDBY") << std::optional<bool>(false) << false
        << B::None << false;
    QTest::addRow("001") << QByteArray("001") << QByteArray("CONNECT") << QByteArray() << same << false << B::None
                         << false;
    QTest::addRow("010") << QByteArray("010") << QByteArray("CALLING") << QByteArray("CONNECT")
                         << std::optional<bool>(true) << false << B::None << false;
    QTest::addRow("011") << QByteArray("011") << QByteArray("CALLING") << QByteArray() << same << false << B::None
                         << false;
    QTest::addRow("100") << QByteArray("100") << QByteArray() << QByteArray("UNPRO(L)") << std::optional<bool>(false)
                         << false << B::Unpro << false;
    // A single blank is a text of its own, not the empty text that 001 and 011 give.
    QTest::addRow("101") << QByteArray("101") << QByteArray() << QByteArray(" ") << same << false << B::None << false;
    // Of the fields, 110 and 111 ask for his call to be cleared; 000 also reports no connection
    // but leaves the call alone.
    QTest::addRow("110") << QByteArray("110") << QByteArray("CALLING") << QByteArray("LISTEN")
                         << std::optional<bool>(false) << true << B::None << false;
    QTest::addRow("111") << QByteArray("111") << QByteArray("CALLING") << QByteArray("STANDBY")
                         << std::optional<bool>(false) << true << B::Standby << false;
    // The field is compared by its numeric value, so a missing leading zero does no harm.
    QTest::addRow("read as a number: 10 is 010") << QByteArray("10") << QByteArray() << QByteArray("CONNECT")
                                                 << std::optional<bool>(true) << false << B::None << false;
    // Text that is no number, an empty field and a number without a row all give the same neutral
    // result: no text, no change of connection, no button.
    QTest::addRow("not a field") << QByteArray("0a0") << QByteArray() << QByteArray() << same << false << B::None
                                 << false;
    QTest::addRow("empty field") << QByteArray() << QByteArray() << QByteArray() << same << false << B::None << false;
    QTest::addRow("digits but no row") << QByteArray("002") << QByteArray() << QByteArray() << same << false << B::None
                                       << false;
}

// QTEST compares with the column of that name in the current row and reads it as the type of the
// actual value, so a column's type must match the member's exactly.
void TestStatusTables::modeTable()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, modeStatus);
    const ModeStatusEffects e = MakeModeStatus(field, modeStatus);
    QTEST(e.text, "text");
    QTEST(e.connected, "connected");
    QTEST(e.clearHisCall, "clearHisCall");
    QTEST(e.pressButton, "button");
    QTEST(e.showCallingText, "callingText");
}

void TestStatusTables::trafficTable_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<QColor>>("fill");
    QTest::addColumn<std::optional<QColor>>("textColour");

    using C = std::optional<QColor>;
    // A colour without a value means that the row names none, as for 100 to 110; 111 names a fill
    // but no text colour.
    QTest::addRow("000") << QByteArray("000") << QByteArray("ERROR") << C(Colours::Red) << C(Colours::White);
    QTest::addRow("001") << QByteArray("001") << QByteArray("REQUEST") << C(Colours::Yellow) << C(Colours::Black);
    QTest::addRow("010") << QByteArray("010") << QByteArray("TRAFFIC") << C(Colours::Lime) << C(Colours::Black);
    QTest::addRow("011") << QByteArray("011") << QByteArray("IDLE") << C(Colours::Lime) << C(Colours::Black);
    QTest::addRow("100") << QByteArray("100") << QByteArray("C H O") << C() << C();
    QTest::addRow("101") << QByteArray("101") << QByteArray("PHASE") << C() << C();
    QTest::addRow("110") << QByteArray("110") << QByteArray("SYNC") << C() << C();
    QTest::addRow("111") << QByteArray("111") << QByteArray() << C(Colours::Silver) << C();
    QTest::addRow("not a field") << QByteArray("x") << QByteArray() << C() << C();
}

void TestStatusTables::trafficTable()
{
    QFETCH(QByteArray, field);
    const TrafficStatusEffects e = MakeTrafficStatus(field);
    QTEST(e.text, "text");
    QTEST(e.fill, "fill");
    QTEST(e.textColour, "textColour");
}

void TestStatusTables::split_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QByteArray>("bits");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("direction");
    QTest::addColumn<QByteArray>("traffic");

    QTest::addRow("0x20") << 0x20 << QByteArray("00100000") << QByteArray("010") << false << QByteArray("000");
    // 0x0B is 0 000 1 011: bits 6 to 4 give mode 000, bit 3 the direction, bits 2 to 0 traffic
    // 011.
    QTest::addRow("0x0B") << 0x0B << QByteArray("00001011") << QByteArray("000") << true << QByteArray("011");
    QTest::addRow("0x77") << 0x77 << QByteArray("01110111") << QByteArray("111") << false << QByteArray("111");
    // Differs from 0x77 in bit 7 alone, which shows up in the bit string but in none of the three
    // fields.
    QTest::addRow("0xF7") << 0xF7 << QByteArray("11110111") << QByteArray("111") << false << QByteArray("111");
    QTest::addRow("0x00") << 0x00 << QByteArray("00000000") << QByteArray("000") << false << QByteArray("000");
    QTest::addRow("0xFF") << 0xFF << QByteArray("11111111") << QByteArray("111") << true << QByteArray("111");
}

void TestStatusTables::split()
{
    QFETCH(int, byte);
    const StatusFields f = SplitStatusByte(static_cast<quint8>(byte));
    QTEST(f.StatusBits, "bits");
    QTEST(f.ModeBits, "mode");
    QTEST(f.DirectionBit, "direction");
    QTEST(f.TrafficBits, "traffic");
}

void TestStatusTables::statusByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("connectedBefore");
    QTest::addColumn<QByteArray>("modeStatus");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QByteArray>("hisCall");
    QTest::addColumn<bool>("direction");
    QTest::addColumn<QByteArray>("trafficText");

    QTest::addRow("0x20 connect, error") << 0x20 << false << QByteArray("CONNECT") << true << QByteArray("DL1ABC")
                                         << false << QByteArray("ERROR");
    // Mode 000 takes the connection down yet keeps the call, unlike 0xF7 and 0x62 below.
    QTest::addRow("0x0B standby sending, idle")
        << 0x0B << true << QByteArray("STANDBY") << false << QByteArray("DL1ABC") << true << QByteArray("IDLE");
    QTest::addRow("0xF7 standby clears the call")
        << 0xF7 << true << QByteArray("STANDBY") << false << QByteArray() << false << QByteArray();
    QTest::addRow("0x62 listen clears the call")
        << 0x62 << true << QByteArray("LISTEN") << false << QByteArray() << false << QByteArray("TRAFFIC");
    // Mode 001 has an empty text, and that replaces the LISTEN set beforehand, while the
    // connection stays up.
    QTest::addRow("0x11 keeps Connected")
        << 0x11 << true << QByteArray() << true << QByteArray("DL1ABC") << false << QByteArray("REQUEST");
    // 0x5E is 0 101 1 110: the blank mode text, direction set, traffic SYNC.
    QTest::addRow("0x5E blank, sending, sync")
        << 0x5E << true << QByteArray(" ") << true << QByteArray("DL1ABC") << true << QByteArray("SYNC");
}

void TestStatusTables::statusByte()
{
    QFETCH(int, byte);
    QFETCH(bool, connectedBefore);
    StatusByteState t;
    LinkStatus link;
    t.StatusByte = static_cast<quint8>(byte);
    link.setConnected(connectedBefore);
    link.callFromConnectMessage(QByteArrayLiteral("DL1ABC"));
    // Must not be CALLING, or the 0x0B row would keep that text instead of changing to STANDBY.
    link.setModeStatus(QByteArrayLiteral("LISTEN"));

    ApplyStatusByte(t, link);

    QTEST(link.modeStatus(), "modeStatus");
    QCOMPARE(t.ModeText, link.modeStatus());
    QTEST(link.connected(), "connected");
    QTEST(link.hisCall(), "hisCall");
    QTEST(link.directionBit(), "direction");
    QTEST(t.TrafficText, "trafficText");
    // Leading zeros have to stay, as the fields are found by their position among eight digits.
    QCOMPARE(t.StatusBits.size(), 8);
}

// While a call is being made, standby bytes must neither overwrite CALLING nor drop the call
// entered in the connect form.
void TestStatusTables::callingSurvivesStandby()
{
    StatusByteState t;
    LinkStatus link;
    link.setModeStatus(QByteArrayLiteral("CALLING"));
    link.callFromConnectForm(QByteArrayLiteral("PA0XYZ"));
    // Repeated because each pass reads the mode text that the pass before wrote back; a single
    // byte would not show that CALLING lasts.
    for (int i = 0; i < 3; ++i) {
        t.StatusByte = 0x03; // mode 000, traffic 011
        const StatusByteEffects e = ApplyStatusByte(t, link);
        QCOMPARE(link.modeStatus(), QByteArrayLiteral("CALLING"));
        QVERIFY(e.mode.showCallingText);
        QCOMPARE(link.hisCall(), QByteArrayLiteral("PA0XYZ"));
        QVERIFY(!link.connected());
    }
    // CONNECT replaces CALLING, so the same 0x03 that kept it above now gives STANDBY and ends the
    // connection.
    t.StatusByte = 0x23; // mode 010
    ApplyStatusByte(t, link);
    QCOMPARE(link.modeStatus(), QByteArrayLiteral("CONNECT"));
    QVERIFY(link.connected());
    t.StatusByte = 0x03;
    ApplyStatusByte(t, link);
    QCOMPARE(link.modeStatus(), QByteArrayLiteral("STANDBY"));
    QVERIFY(!link.connected());
}

QTEST_GUILESS_MAIN(TestStatusTables)
#include "tst_statustables.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linecounter.h"

#include <QTest>

// Feeds a stream through the counter and returns it with a '|' wherever a break became pending.
static QByteArray Feed(quint8 type, const QByteArray& stream, quint8 wrap, quint8 max)
{
    quint8 rx = 0;
    quint8 tx = 0;
    bool rxPending = false;
    bool txPending = false;
    QByteArray out;
    for (const char c : stream) {
        BepaalAantalKarakters(type, c, wrap, max, {rx, tx, rxPending, txPending});
        out.append(c);
        bool& pending = type == CountReceived ? rxPending : txPending;
        if (pending) {
            out.append('|');
            pending = false;
        }
    }
    return out;
}

class TestLineCounter : public QObject
{
    Q_OBJECT

private slots:
    void breaks_data();
    void breaks();
    void otherTypeDoesNothing();
    void counterWrapsAtEightBits();
};

void TestLineCounter::breaks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("max");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray letters100(100, 'a');
    const QByteArray brokenLetters = QByteArray(71, 'a') + '|' + QByteArray(29, 'a');
    for (const int type : {int(CountReceived), int(CountSent)}) {
        const char* side = type == CountReceived ? "received" : "sent";
        QTest::addRow("%s: 100 letters break after the 71st", side) << type << 60 << 70 << letters100 << brokenLetters;

        // Words of five letters and a space: the 60th character is a space.
        QByteArray words;
        for (int i = 0; i < 12; ++i)
            words += "abcde ";
        QByteArray wordsBroken = words;
        wordsBroken.insert(60, '|');
        QTest::addRow("%s: words break at the space that is the 60th", side)
            << type << 60 << 70 << words << wordsBroken;

        // 59 letters, then "ab cd": the first space at or after the 60th is the 62nd character.
        const QByteArray late = QByteArray(59, 'x') + "ab cd";
        QTest::addRow("%s: a space before the 60th does not break", side)
            << type << 60 << 70 << (QByteArray(10, 'x') + " y") << (QByteArray(10, 'x') + " y");
        QTest::addRow("%s: first space at or after the 60th", side)
            << type << 60 << 70 << late << (QByteArray(59, 'x') + "ab |cd");
        QTest::addRow("%s: CR resets the count", side)
            << type << 60 << 70 << (QByteArray(50, 'a') + '\r' + QByteArray(50, 'b'))
            << (QByteArray(50, 'a') + '\r' + QByteArray(50, 'b'));
    }

    // The received side skips only XON, XOFF and the status marker; other control bytes count.
    const QByteArray flow = QByteArray(70, 'a') + "\x11\x13\x1e" + 'b';
    QTest::addRow("received: XON, XOFF, 0x1E not counted")
        << int(CountReceived) << 60 << 70 << flow << (QByteArray(70, 'a') + "\x11\x13\x1e" + "b|");
    QTest::addRow("received: other control bytes count")
        << int(CountReceived) << 60 << 70 << (QByteArray(70, 'a') + '\x07') << (QByteArray(70, 'a') + "\x07|");
    // Not counted, but it still passes the test: after a 71st character of 0x11 the count is still 70.
    QTest::addRow("received: uncounted byte does not break alone")
        << int(CountReceived) << 60 << 70 << (QByteArray(70, 'a') + '\x11') << (QByteArray(70, 'a') + '\x11');
    // The sent side counts nothing below 32.
    QTest::addRow("sent: control bytes not counted")
        << int(CountSent) << 60 << 70 << (QByteArray(70, 'a') + "\x07\x1b\x04\x11" + 'b')
        << (QByteArray(70, 'a') + "\x07\x1b\x04\x11" + "b|");
    QTest::addRow("sent: LF is not counted and does not reset")
        << int(CountSent) << 60 << 70 << (QByteArray(40, 'a') + '\n' + QByteArray(31, 'b'))
        << (QByteArray(40, 'a') + '\n' + QByteArray(31, 'b') + '|');
    QTest::addRow("received: LF is counted and does not reset")
        << int(CountReceived) << 60 << 70 << (QByteArray(40, 'a') + '\n' + QByteArray(30, 'b'))
        << (QByteArray(40, 'a') + '\n' + QByteArray(30, 'b') + '|');
    QTest::addRow("sent: high bytes count")
        << int(CountSent) << 60 << 70 << QByteArray(71, '\xe9') << (QByteArray(71, '\xe9') + '|');
}

void TestLineCounter::breaks()
{
    QFETCH(int, type);
    QFETCH(int, wrap);
    QFETCH(int, max);
    QFETCH(QByteArray, stream);
    QTEST(Feed(static_cast<quint8>(type), stream, static_cast<quint8>(wrap), static_cast<quint8>(max)), "expected");
}

void TestLineCounter::otherTypeDoesNothing()
{
    quint8 rx = 5;
    quint8 tx = 7;
    bool rxPending = false;
    bool txPending = false;
    for (int i = 0; i < 300; ++i)
        BepaalAantalKarakters(3, ' ', 1, 1, {rx, tx, rxPending, txPending});
    BepaalAantalKarakters(0, '\r', 1, 1, {rx, tx, rxPending, txPending});
    QCOMPARE(rx, quint8(5));
    QCOMPARE(tx, quint8(7));
    QVERIFY(!rxPending);
    QVERIFY(!txPending);
}

void TestLineCounter::counterWrapsAtEightBits()
{
    // With a maximum of 255 the count can never exceed it and wraps to 0 after 256 characters.
    quint8 rx = 0;
    quint8 tx = 0;
    bool rxPending = false;
    bool txPending = false;
    for (int i = 0; i < 256; ++i)
        BepaalAantalKarakters(CountReceived, 'a', 255, 255, {rx, tx, rxPending, txPending});
    QCOMPARE(rx, quint8(0));
    QVERIFY(!rxPending);
}

QTEST_GUILESS_MAIN(TestLineCounter)
#include "tst_linecounter.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/connectcall.h"

#include <QTest>

// Checks the functions that read a connect or disconnect message straight from a block of bytes.
// One table fixes which bytes HisCallFromConnectBlock takes as the other station's call, including
// blocks that break off early or hold control bytes. The other fixes when BlockHasConnectedTo and
// BlockHasDiscon answer yes, each independently of the other.
class TestConnectCall : public QObject
{
    Q_OBJECT

private slots:
    void hisCall_data();
    void hisCall();
    void checks_data();
    void checks();
};

void TestConnectCall::hisCall_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("call");

    QTest::addRow("six characters and CR") << QByteArray("\x02*** CONNECTED TO DL1ABC\r") << QByteArray("DL1ABC");
    QTest::addRow("CR LF behind the call") << QByteArray("CONNECTED TO PA0X\r\nHello") << QByteArray("PA0X");
    // The call is cut after eight bytes, whatever follows: DL1ABCDEF loses its F.
    QTest::addRow("nine characters cut to eight") << QByteArray("CONNECTED TO DL1ABCDEF\r") << QByteArray("DL1ABCDE");
    QTest::addRow("block ends early") << QByteArray("CONNECTED TO G4") << QByteArray("G4");
    QTest::addRow("block ends at the blank") << QByteArray("CONNECTED TO ") << QByteArray();
    QTest::addRow("block ends at TO") << QByteArray("CONNECTED TO") << QByteArray();
    // The first "TO" in the block counts, even inside a word. One byte behind it is skipped, here
    // the M of AUTOMATIC, and the rest up to the CR is taken.
    QTest::addRow("earlier TO inside a word")
        << QByteArray("AUTOMATIC\r*** CONNECTED TO DL1ABC\r") << QByteArray("ATIC");
    // A blank does not end the call, so "ON4AB de" fills the eight bytes.
    QTest::addRow("text after the call within eight bytes")
        << QByteArray("CONNECTED TO ON4AB de X") << QByteArray("ON4AB de");
    QTest::addRow("macro text is just text") << QByteArray("CONNECTED TO %%ASC..04\r") << QByteArray("%%ASC..0");
    QTest::addRow("ESC ends the call") << QByteArray("CONNECTED TO AB\x1bRESET\r") << QByteArray("AB");
    QTest::addRow("status marker ends the call") << QByteArray("CONNECTED TO DL1A\x1e\x20\r") << QByteArray("DL1A");
    // The length is given because the constructor would otherwise stop at the NUL, and the row
    // would no longer test it. The 17 bytes are 13 up to the blank, then DL, the NUL and X.
    QTest::addRow("NUL ends the call") << QByteArray("CONNECTED TO DL\0X", 17) << QByteArray("DL");
    QTest::addRow("DEL ends the call") << QByteArray("CONNECTED TO DL1\x7f\x7f\x7f\r") << QByteArray("DL1");
    QTest::addRow("a byte above 0x7F ends the call") << QByteArray("CONNECTED TO PA3\xc4X\r") << QByteArray("PA3");
    QTest::addRow("0xFF ends the call") << QByteArray("CONNECTED TO \xff\xfe") << QByteArray();
    QTest::addRow("no TO at all") << QByteArray("connected to x") << QByteArray();
}

void TestConnectCall::hisCall()
{
    QFETCH(QByteArray, block);
    QTEST(HisCallFromConnectBlock(block), "call");
}

void TestConnectCall::checks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("connectedTo");
    QTest::addColumn<bool>("discon");

    QTest::addRow("connect message") << QByteArray("*** CONNECTED TO X\r") << true << false;
    QTest::addRow("lower case is not the message") << QByteArray("*** connected to X\r") << false << false;
    // The match is exact, so a second blank between the words is enough to miss it.
    QTest::addRow("one blank only") << QByteArray("CONNECTED  TO X") << false << false;
    QTest::addRow("disconnect") << QByteArray("*** DISCONNECTED\r") << false << true;
    // Nothing needs to follow "TO" for the check to succeed.
    QTest::addRow("both") << QByteArray("DISCON CONNECTED TO") << true << true;
    QTest::addRow("empty") << QByteArray() << false << false;
}

void TestConnectCall::checks()
{
    QFETCH(QByteArray, block);
    // QTEST compares the result with the named column of the current row, so that column needs no
    // QFETCH.
    QTEST(BlockHasConnectedTo(block), "connectedTo");
    QTEST(BlockHasDiscon(block), "discon");
}

QTEST_GUILESS_MAIN(TestConnectCall)
#include "tst_connectcall.moc"

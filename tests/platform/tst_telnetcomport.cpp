// SPDX-License-Identifier: GPL-3.0-or-later
// The telnet layer of a port served with com-port control: what is sent at the start, the PTC's
// bytes out of the stream, the answers to the server, and the server's answers to the settings.
#include "platform/telnetcomport.h"

#include <QTest>

namespace {
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

// The server's answer to a setting: IAC SB COM-PORT (code + 100) value IAC SE.
QByteArray answer(int code, QByteArray value)
{
    return bytes({255, 250, 44, code + 100}) + value.replace("\xff", "\xff\xff") + bytes({255, 240});
}
} // namespace

class TestTelnetComPort : public QObject
{
    Q_OBJECT

private slots:
    void greetingAsksForWhatThePtcNeeds();
    void receivedDataIsUndoubled_data();
    void receivedDataIsUndoubled();
    void otherOptionsAreDeclined();
    void answersThatRefuse();
    void missingAnswersButNotForModemLines();
};

void TestTelnetComPort::greetingAsksForWhatThePtcNeeds()
{
    TelnetComPort telnet;
    const QByteArray greeting = telnet.greeting(829440);
    // Binary both ways, no go-ahead, the com-port option.
    QVERIFY(greeting.startsWith(bytes({255, 251, 0, 255, 253, 0, 255, 251, 3, 255, 253, 3, 255, 251, 44})));
    // 829440 = 0x000CA800, big-endian; 8 data bits, no parity, 1 stop bit, no flow control, DTR on, RTS off.
    QVERIFY(greeting.contains(bytes({255, 250, 44, 1, 0x00, 0x0C, 0xA8, 0x00, 255, 240})));
    QVERIFY(greeting.contains(bytes({255, 250, 44, 2, 8, 255, 240})));
    QVERIFY(greeting.contains(bytes({255, 250, 44, 3, 1, 255, 240})));
    QVERIFY(greeting.contains(bytes({255, 250, 44, 4, 1, 255, 240})));
    QVERIFY(greeting.contains(bytes({255, 250, 44, 5, 1, 255, 240})));
    QVERIFY(greeting.contains(bytes({255, 250, 44, 5, 8, 255, 240})));
    QVERIFY(greeting.contains(bytes({255, 250, 44, 5, 12, 255, 240})));
    // A speed with 0xFF in it has it doubled inside the subnegotiation.
    QVERIFY(TelnetComPort().greeting(0x0100FF).contains(bytes({255, 250, 44, 1, 0, 1, 0, 255, 255, 255, 240})));
}

void TestTelnetComPort::receivedDataIsUndoubled_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("data");
    QByteArray all;
    QByteArray allOnWire;
    for (int i = 0; i < 256; ++i) {
        all += char(i);
        allOnWire += char(i);
        if (i == 255)
            allOnWire += char(i);
    }
    QTest::newRow("every byte value") << allOnWire << all;
    QTest::newRow("a run of 0xFF") << QByteArray(600, '\xff') << QByteArray(300, '\xff');
    QTest::newRow("CR NUL") << QByteArray("\r\0\r\0", 4) << QByteArray("\r\0\r\0", 4);
    QTest::newRow("an answer between the data") << QByteArray("ab") + answer(2, QByteArray(1, 8)) + "cd"
                                                << QByteArray("abcd");
    QTest::newRow("a no-operation") << QByteArray("a") + bytes({255, 241}) + "b" << QByteArray("ab");
}

void TestTelnetComPort::receivedDataIsUndoubled()
{
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, data);
    // Whole and one byte at a time: a doubled 0xFF or a command may be cut anywhere.
    for (const qsizetype piece : {wire.size(), qsizetype(1)}) {
        TelnetComPort telnet;
        telnet.greeting(9600);
        QByteArray got, reply;
        for (qsizetype i = 0; i < wire.size(); i += piece)
            telnet.receive(wire.constData() + i, std::min(piece, wire.size() - i), got, reply);
        QCOMPARE(got, data);
        QCOMPARE(reply, QByteArray());
    }
}

void TestTelnetComPort::otherOptionsAreDeclined()
{
    TelnetComPort telnet;
    telnet.greeting(9600);
    QByteArray data, reply;
    // DO ECHO, WILL ECHO, DO BINARY (already offered), WILL SGA (already asked for).
    const QByteArray wire = bytes({255, 253, 1, 255, 251, 1, 255, 253, 0, 255, 251, 3});
    telnet.receive(wire.constData(), wire.size(), data, reply);
    QCOMPARE(reply, bytes({255, 252, 1, 255, 254, 1}));
    QCOMPARE(data, QByteArray());
}

void TestTelnetComPort::answersThatRefuse()
{
    TelnetComPort telnet;
    telnet.greeting(829440);
    QByteArray data, reply;
    // The speed answered with another one, the data size as asked, parity answered "odd".
    const QByteArray wire =
        answer(1, bytes({0, 0x07, 0x08, 0x00})) + answer(2, QByteArray(1, 8)) + answer(3, QByteArray(1, 2));
    telnet.receive(wire.constData(), wire.size(), data, reply);
    const QList<QString> refusals = telnet.takeRefusals();
    QCOMPARE(refusals.size(), 2);
    QCOMPARE(refusals.at(0), QStringLiteral("The port server refused 829440 baud (it answered 460800)"));
    QVERIFY(refusals.at(1).contains(QStringLiteral("no parity")));
    QVERIFY(telnet.takeRefusals().isEmpty());
}

void TestTelnetComPort::missingAnswersButNotForModemLines()
{
    TelnetComPort telnet;
    telnet.greeting(115200);
    QVERIFY(!telnet.settingsAnswered());
    QByteArray data, reply;
    // Everything answered but the stop bits and the modem lines; the flow control's answer comes
    // among the SET-CONTROL answers and is told apart from them.
    const QByteArray wire = answer(1, bytes({0, 1, 0xC2, 0})) + answer(2, QByteArray(1, 8)) +
                            answer(3, QByteArray(1, 1)) + answer(5, QByteArray(1, 1));
    telnet.receive(wire.constData(), wire.size(), data, reply);
    QVERIFY(telnet.takeRefusals().isEmpty());
    QVERIFY(!telnet.settingsAnswered());
    const QByteArray stop = answer(4, QByteArray(1, 1));
    telnet.receive(stop.constData(), stop.size(), data, reply);
    QVERIFY(telnet.settingsAnswered());
    QCOMPARE(telnet.unanswered(), QList<QString>());

    TelnetComPort silent;
    silent.greeting(9600);
    const QList<QString> missing = silent.unanswered();
    QCOMPARE(missing.size(), 5);
    QCOMPARE(missing.at(0), QStringLiteral("The port server did not answer the request for 9600 baud"));
    QVERIFY(!missing.join(u' ').contains(QStringLiteral("DTR")));
    QVERIFY(!missing.join(u' ').contains(QStringLiteral("RTS")));
    // Told once.
    QVERIFY(silent.unanswered().isEmpty());
}

QTEST_GUILESS_MAIN(TestTelnetComPort)
#include "tst_telnetcomport.moc"

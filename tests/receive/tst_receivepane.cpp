// SPDX-License-Identifier: GPL-3.0-or-later
// The stream decoder on the real receive pane: what reaches the pane and how it is kept in bounds.
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "receive/receivelogwriter.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "widgets/vkrichedit.h"

#include <QSignalSpy>
#include <QTest>

class TestReceivePane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void textWithoutCrIsTrimmedToo_data();
    void textWithoutCrIsTrimmedToo();
    void withoutLimitTheCrRuleStillKeepsLines();
};

namespace {

void feed(StreamDecoder& decoder, const QByteArray& block)
{
    decoder.decode(block);
}

} // namespace

void TestReceivePane::init()
{
    settings() = Settings();
    settings().MessagesOnScreen = true;
    settings().WrapLineLength = 200;
    settings().MaxLineLength = 250;
}

void TestReceivePane::textWithoutCrIsTrimmedToo_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addRow("no line end at all") << QByteArray("x");
    QTest::addRow("LF line ends only") << QByteArray("a line ended by LF alone\n");
}

// A million characters that never bring a CR, with the shipped limit: the pane stays within a tenth
// above the limit, and its end is the end of what was received. Reading back ends with the trims,
// and the scroll-back mark is reset for its owner.
void TestReceivePane::textWithoutCrIsTrimmedToo()
{
    QFETCH(QByteArray, pattern);
    settings().MaxLengthRecvBuffer = 32000;
    TVkRichEdit edit;
    ReceivePause pause;
    LinkStatus linkStatus;
    ReceiveLogWriter log;
    ReceivePane pane(edit, pause, log, settings());
    StreamDecoder decoder(pane, pause, linkStatus, settings());
    pause.hold(ReceivePause::Reason::ScrollBack);
    QSignalSpy markResets(&pane, &ReceivePane::scrollMarkReset);
    QByteArray block;
    while (block.size() < 2048)
        block += pattern;
    block.truncate(2048);
    QByteArray all;
    int longest = 0;
    for (int i = 0; i < 500; ++i) {
        const QByteArray numbered = block.left(2040) + QByteArray::number(100000 + i).right(8);
        feed(decoder, numbered);
        all += numbered;
        longest = std::max(longest, edit.textLength());
    }
    QVERIFY2(longest <= 32000 + 3200, qPrintable(QString::number(longest)));
    QVERIFY(edit.textLength() > 28000);
    QVERIFY(!markResets.isEmpty());
    QVERIFY(!pause.holds(ReceivePause::Reason::ScrollBack));
    // The word wrap breaks long lines; apart from its breaks the pane ends as the stream did.
    const QByteArray shown = edit.toPlainText().toLatin1().replace('\n', "");
    QCOMPARE(shown.right(1000), all.replace('\n', "").right(1000));
}

// A settings file without the limit reads 0: each CR still trims only the oldest tenth, so the pane
// keeps its last lines instead of being emptied by the bound for text without CR.
void TestReceivePane::withoutLimitTheCrRuleStillKeepsLines()
{
    settings().MaxLengthRecvBuffer = 0;
    TVkRichEdit edit;
    ReceivePause pause;
    LinkStatus linkStatus;
    ReceiveLogWriter log;
    ReceivePane pane(edit, pause, log, settings());
    StreamDecoder decoder(pane, pause, linkStatus, settings());
    for (int i = 0; i < 200; ++i)
        feed(decoder, "\x02line number " + QByteArray::number(1000 + i) + "\r\n");
    QVERIFY2(edit.textLength() > 100, qPrintable(QString::number(edit.textLength())));
    QVERIFY(edit.toPlainText().contains(QStringLiteral("line number 1199")));
}

QTEST_MAIN(TestReceivePane)
#include "tst_receivepane.moc"

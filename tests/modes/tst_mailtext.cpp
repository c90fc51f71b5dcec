// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/mailtext.h"
#include "transmit/textfilereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the pure text handling behind a mail from the clipboard: recognising it, cutting off the
// leading word, splitting it into lines and building the write command. The split test runs the
// functions as a chain, each taking the result of the one before, from clipboard text through
// body, lines and file contents to the message read back. The round trip test does the last part
// through a real file, so the reader is tried on both a byte array and a file. No terminal or PTC
// is involved.
class TestMailText : public QObject
{
    Q_OBJECT

private slots:
    void isMail_data();
    void isMail();
    void split_data();
    void split();
    void stagingFileRoundTrip();
};

// The word counts in any mix of case shown here, but it must stand at the very start: a blank in
// front or text before it is refused, and so are fewer than four characters.
void TestMailText::isMail_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("mail");

    QTest::addRow("mail") << QByteArray("mail\r\nDL1ABC\r\n") << true;
    QTest::addRow("capital M") << QByteArray("Mail\r\n") << true;
    QTest::addRow("all capitals") << QByteArray("MAIL") << true;
    QTest::addRow("mailbox") << QByteArray("mailbox\r\n") << true;
    QTest::addRow("too short") << QByteArray("mai") << false;
    QTest::addRow("other text") << QByteArray("Hello mail") << false;
    QTest::addRow("empty") << QByteArray() << false;
    QTest::addRow("leading blank") << QByteArray(" mail") << false;
}

void TestMailText::isMail()
{
    QFETCH(QByteArray, text);
    QTEST(IsMailText(text), "mail");
}

void TestMailText::split_data()
{
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("writeCommand");
    QTest::addColumn<QByteArrayList>("further");

    QTest::addRow("call, subject, two lines")
        << QByteArray("Mail\r\nDL1ABC\r\nTest\r\nLine one\r\nLine two\r\n")
        << QByteArray("DL1ABC\r\nTest\r\nLine one\r\nLine two\r\n")
        << QByteArrayList{"DL1ABC", "Test", "Line one", "Line two"} << QByteArray("Write DL1ABC Test\r")
        << QByteArrayList{"Line one", "Line two"};
    // Six characters go however the word continues. "mailbo" is removed and "x DL1ABC" stays
    // together as one line, so the whole of it stands where the call would be.
    QTest::addRow("mailbox loses six characters")
        << QByteArray("mailbox DL1ABC\r\nSubj\r\n") << QByteArray("x DL1ABC\r\nSubj\r\n")
        << QByteArrayList{"x DL1ABC", "Subj"} << QByteArray("Write x DL1ABC Subj\r") << QByteArrayList();
    // With a bare LF or CR behind the word five characters go instead of six; taking six would eat
    // the D of DL1ABC.
    QTest::addRow("LF line ends keep the first letter")
        << QByteArray("mail\nDL1ABC\nTest\nBody") << QByteArray("DL1ABC\nTest\nBody")
        << QByteArrayList{"DL1ABC", "Test", "Body"} << QByteArray("Write DL1ABC Test\r") << QByteArrayList{"Body"};
    QTest::addRow("lone CR after the word")
        << QByteArray("mail\rG4A\rS") << QByteArray("G4A\rS") << QByteArrayList{"G4A", "S"}
        << QByteArray("Write G4A S\r") << QByteArrayList();
    QTest::addRow("only the call") << QByteArray("mail\r\nDL1ABC") << QByteArray("DL1ABC") << QByteArrayList{"DL1ABC"}
                                   << QByteArray("Write DL1ABC \r") << QByteArrayList();
    // An empty mail still yields a command: call and subject are both empty, which leaves the two
    // blanks before \r.
    QTest::addRow("nothing behind the word")
        << QByteArray("mail") << QByteArray() << QByteArrayList() << QByteArray("Write  \r") << QByteArrayList();
    // An empty line in the middle is kept as a line of the text, but the final line end does not
    // add one more.
    QTest::addRow("empty lines inside stay")
        << QByteArray("mail\r\nA\r\nB\r\n\r\nC\r\n") << QByteArray("A\r\nB\r\n\r\nC\r\n")
        << QByteArrayList{"A", "B", "", "C"} << QByteArray("Write A B\r") << QByteArrayList{"", "C"};
}

void TestMailText::split()
{
    QFETCH(QByteArray, clipboard);
    const QByteArray body = MailBody(clipboard);
    QTEST(body, "body");
    const QByteArrayList lines = MailLines(body);
    QTEST(lines, "lines");

    // The lines are joined again and read back as the staging file would be, so writer and reader
    // have to agree on the line ends.
    TextFileReader reader(MailFileContents(lines));
    const MailMessage message = ReadMailMessage(reader);
    QTEST(message.writeCommand, "writeCommand");
    QTEST(message.furtherLines, "further");
}

void TestMailText::stagingFileRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("MailF.ile"));
    const QByteArrayList lines{"PA3XYZ", "Hello", "first", "second"};
    const QByteArray contents = MailFileContents(lines);
    QCOMPARE(contents, QByteArrayLiteral("PA3XYZ\r\nHello\r\nfirst\r\nsecond\r\n"));
    {
        // The file object lives in its own block, so it is closed and its buffer written out
        // before the same path is opened for reading.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(contents), contents.size());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    TextFileReader reader(&file);
    const MailMessage message = ReadMailMessage(reader);
    QCOMPARE(message.writeCommand, QByteArrayLiteral("Write PA3XYZ Hello\r"));
    QCOMPARE(message.furtherLines, (QByteArrayList{"first", "second"}));
    QCOMPARE(MailWriteCommand("A", "B"), QByteArrayLiteral("Write A B\r"));
}

// Runs without a GUI application, since byte arrays and files are all it touches.
QTEST_GUILESS_MAIN(TestMailText)
#include "tst_mailtext.moc"

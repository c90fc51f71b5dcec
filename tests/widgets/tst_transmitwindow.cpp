// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit pane's own bookkeeping of what the operator typed or pasted since the last Enter,
// under the program's own edits of the pane, and the limits that must keep it.
#include "widgets/transmitwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>

namespace {
QString unsent(const TTransmitWindow& pane)
{
    return pane.UnsentText().join(QLatin1Char('|'));
}
} // namespace

class TestTransmitWindow : public QObject
{
    Q_OBJECT

private slots:
    void unsentTextFollowsTheEdits_data();
    void unsentTextFollowsTheEdits();
};

void TestTransmitWindow::unsentTextFollowsTheEdits_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("unsentAfter");
    QTest::addColumn<QString>("paneAfterKeepOnlyUnsent");

    // Steps: a = the program appends a line, t = the operator types "abc", p = the operator pastes
    // "PASTE", e = Enter, f = a new font and palette, h = the caret to the start, b = Backspace,
    // T = trim to 10 characters.
    QTest::addRow("nothing typed") << QStringLiteral("aa") << QString() << QString();
    QTest::addRow("typed at the end") << QStringLiteral("at") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::addRow("an echo behind typed text is not part of it")
        << QStringLiteral("ata") << QStringLiteral("abc") << QStringLiteral("abc");
    // What was typed stays, just as it went to the PTC; the echo between goes.
    QTest::addRow("typed on both sides of an echo")
        << QStringLiteral("atat") << QStringLiteral("abc|abc") << QStringLiteral("abcabc");
    QTest::addRow("typed, pasted and typed again in one go")
        << QStringLiteral("atpt") << QStringLiteral("abcPASTEabc") << QStringLiteral("abcPASTEabc");
    QTest::addRow("Enter: nothing is unsent any more") << QStringLiteral("atpe") << QString() << QString();
    QTest::addRow("typed into the first line: the trim keeps that line")
        << QStringLiteral("aahtT") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::addRow("a paste after Enter") << QStringLiteral("atep") << QStringLiteral("PASTE")
                                         << QStringLiteral("PASTE");
    QTest::addRow("a trim before the typed text shifts it")
        << QStringLiteral("aaaaatT") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::addRow("Backspace takes typed text back") << QStringLiteral("atbbb") << QString() << QString();
    QTest::addRow("a new font and a new palette change no text")
        << QStringLiteral("atfa") << QStringLiteral("abc") << QStringLiteral("abc");
}

void TestTransmitWindow::unsentTextFollowsTheEdits()
{
    QFETCH(QString, steps);
    QFETCH(QString, unsentAfter);
    QFETCH(QString, paneAfterKeepOnlyUnsent);

    TTransmitWindow pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("PASTE"));
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'a':
            pane.AppendLine(QStringLiteral("line"));
            break;
        case 't':
            QTest::keyClicks(&pane, QStringLiteral("abc"));
            break;
        case 'p':
            pane.paste();
            break;
        case 'e':
            QTest::keyClick(&pane, Qt::Key_Return);
            break;
        case 'h':
            pane.moveCursor(QTextCursor::Start);
            break;
        case 'b':
            QTest::keyClick(&pane, Qt::Key_Backspace);
            break;
        case 'T':
            pane.TrimOldest(10);
            break;
        case 'f': {
            QFont font = pane.font();
            font.setPointSize(font.pointSize() + 3);
            pane.setFont(font);
            QPalette palette = pane.palette();
            palette.setColor(QPalette::Text, Qt::red);
            pane.setPalette(palette);
            break;
        }
        default:
            QFAIL("unknown step");
        }
    }
    QCOMPARE(unsent(pane), unsentAfter);
    pane.KeepOnlyUnsent();
    QCOMPARE(pane.toPlainText(), paneAfterKeepOnlyUnsent);
}

QTEST_MAIN(TestTransmitWindow)
#include "tst_transmitwindow.moc"

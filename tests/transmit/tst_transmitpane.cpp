// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit pane on the terminal's owners: what each key sends to the PTC, what the pane shows,
// and the keys that work on the receive pane without leaving the transmit pane.
#include "app/colours.h"
#include "app/settings.h"
#include "link/linkstatus.h"
#include "link/ptclink.h"
#include "link/receivepause.h"
#include "receive/statusmodel.h"
#include "owners.h"
#include "receive/housekeeping.h"
#include "transmit/transmitpath.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

using namespace TestSupport;

namespace {

// The owners with the start-up bytes dropped and the transmit pane focused in the active host.
struct Fixture
{
    // The reference must be declared after the member it binds to. Both names reach the same
    // object, and a copied Fixture would still refer to the first one's owners, so each test makes
    // a Fixture of its own and hands on f.w.
    Owners owners;
    Owners& w = owners;

    // The host has to be shown before it can become active, and the pane takes the focus after
    // that. Taking the sent bytes comes last, so that the first sent() in a test returns only what
    // the test itself caused.
    Fixture()
    {
        w.host().show();
        QApplication::setActiveWindow(&w.host());
        // A window that does not become active gives a warning and no failure, because the keys
        // are delivered to the pane widget directly. A test that compares the focus widget still
        // depends on the activation.
        if (!QTest::qWaitForWindowActive(&w.host()))
            qWarning("the host did not become active");
        (&w.transmitPane())->setFocus();
        owners.takeSent();
    }

    // A null text, the default, lets QTest work out the text from the key code. A given text is
    // delivered as it stands, which is needed for characters that do not follow from the key and
    // the modifiers. The choice is made on null and not on empty, so an empty but non-null string
    // would be delivered as an empty text.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        if (text.isNull())
            QTest::keyClick((&w.transmitPane()), Qt::Key(k), mods);
        else
            QTest::sendKeyEvent(QTest::Click, (&w.transmitPane()), Qt::Key(k), text, mods);
    }
    // Each character becomes a key click of its own, so "ab" reaches the pane as two separate
    // events. The letters are read as Latin-1, one byte a character.
    void type(const char* letters) { QTest::keyClicks((&w.transmitPane()), QString::fromLatin1(letters)); }
    QString pane() const { return (&w.transmitPane())->toPlainText(); }
    // Taking the bytes also removes them: after "a", sent(), "b", the next sent() returns "b" and
    // not "ab". Many tests call it without using the result, just to drop the bytes of their
    // preparation.
    QByteArray sent() { return owners.takeSent(); }
};

// Selects the first occurrence of the word, which must be in the pane. The first setPosition
// places the anchor and the second moves only the caret: in "hello world" the word "world" runs
// from 6 to 11, with the caret left at 11.
void selectInTransmitPane(Owners& w, const QString& word)
{
    const QString text = (&w.transmitPane())->toPlainText();
    const int at = int(text.indexOf(word));
    QTextCursor c = (&w.transmitPane())->textCursor();
    c.setPosition(at);
    c.setPosition(at + int(word.size()), QTextCursor::KeepAnchor);
    (&w.transmitPane())->setTextCursor(c);
}

// Selects the first occurrence by its start and end offsets. A word that is not found is recorded
// as a failure, but QVERIFY returns from this helper only, so the calling test goes on without the
// selection.
void selectInReceivePane(Owners& w, const QString& word)
{
    const QString text = (&w.receivePane())->toPlainText();
    const int at = int(text.indexOf(word));
    QVERIFY(at >= 0);
    (&w.receivePane())->setSelection(at, at + int(word.size()));
}

} // namespace

// Qt Test calls the private slots as tests, and a slot ending in _data fills the rows for the slot
// of the same name. The owners are new for each test and row, but the clipboard belongs to the
// whole process, so a test that expects it unchanged puts a known text there first.
class TestTransmitPane : public QObject
{
    Q_OBJECT

private slots:
    void keyTable_data();
    void keyTable();
    void typedLineGoesOutCharacterByCharacter();
    void enterSendsTheSelectionAndAddsItAsALine();
    void backspaceNeverJoinsASentLine();
    void backspaceInsideALineDeletes();
    void escape_data();
    void escape();
    void tabIsSentAndInserted();
    void ctrlInsCopiesTheReceiveSelection();
    void ctrlInsWithoutSelectionChangesNothing();
    void shiftInsPastesWithoutSending();
    void pastedTextStaysAndGoesOutUnderFlowControl_data();
    void pastedTextStaysAndGoesOutUnderFlowControl();
    void unsendableCharacterIsRefused_data();
    void unsendableCharacterIsRefused();
    void ctrlShiftInsDoesNeither();
    void ctrlPageUpStartsScrollBack();
    void typedCharacterPutsTheReceiveCaretAtTheEnd();
    void clrSendsTheClearCommandOnly();
    void clearTxEmptiesThePaneOnly();
    void clickAndMouseMoveClearTheMenuState();
    void transmitBarBackToNormal();
};

void TestTransmitPane::keyTable_data()
{
    // The cells of a row must follow these columns in order and type. The column ctrlLine holds
    // the expected pane text without its line break; an empty one means that no CTRL- line may
    // appear.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("ctrlLine");

    const int ctrl = int(Qt::ControlModifier);
    const QString none;
    // Control letters that are sent and echoed; Ctrl+N is a menu shortcut, Ctrl+H..M are below.
    for (char letter : QByteArrayLiteral("ABCDEFGOPQRSTWXYZ")) {
        // A control code is the letter's place in the alphabet: C gives 'C' - 'A' + 1 = 3, so the
        // row expects the byte 3 and the pane line "CTRL-C". U and V are missing from the letters
        // too, as their own rows below expect no byte at all.
        const int code = letter - 'A' + 1;
        QTest::addRow("Ctrl+%c -> %d with a CTRL- line", letter, code)
            << int(Qt::Key_A + (letter - 'A')) << ctrl << none << QByteArray(1, char(code))
            << (QStringLiteral("CTRL-") + QLatin1Char(letter));
    }
    QTest::addRow("Backspace -> 8") << int(Qt::Key_Backspace) << 0 << none << QByteArray("\x08") << none;
    QTest::addRow("Ctrl+H -> 8") << int(Qt::Key_H) << ctrl << none << QByteArray("\x08") << none;
    QTest::addRow("Tab -> 9") << int(Qt::Key_Tab) << 0 << none << QByteArray("\x09") << none;
    QTest::addRow("Ctrl+Enter -> line feed") << int(Qt::Key_Return) << ctrl << none << QByteArray("\x0a") << none;
    QTest::addRow("Ctrl+K -> 11") << int(Qt::Key_K) << ctrl << none << QByteArray("\x0b") << none;
    QTest::addRow("Ctrl+L -> 12") << int(Qt::Key_L) << ctrl << none << QByteArray("\x0c") << none;
    QTest::addRow("Enter -> CR") << int(Qt::Key_Return) << 0 << none << QByteArray("\r") << none;
    QTest::addRow("Ctrl+U -> nothing") << int(Qt::Key_U) << ctrl << none << QByteArray() << none;
    // Only the missing byte and the missing CTRL- line are checked here. That Ctrl+V pastes into
    // the pane is covered by a row of unsendableCharacterIsRefused.
    QTest::addRow("Ctrl+V -> nothing") << int(Qt::Key_V) << ctrl << none << QByteArray() << none;
    QTest::addRow("Ctrl+\\ (28) -> nothing") << int(Qt::Key_Backslash) << ctrl << none << QByteArray() << none;
    QTest::addRow("Ctrl+] (29) -> nothing") << int(Qt::Key_BracketRight) << ctrl << none << QByteArray() << none;
    QTest::addRow("Ctrl+^ (30) -> nothing") << int(Qt::Key_AsciiCircum) << ctrl << none << QByteArray() << none;
    QTest::addRow("Ctrl+_ (31) -> nothing") << int(Qt::Key_Underscore) << ctrl << none << QByteArray() << none;
    QTest::addRow("Ctrl+@ (0) -> nothing") << int(Qt::Key_At) << ctrl << none << QByteArray() << none;
    // This byte goes out because a new Fixture has neither a scroll-back nor a menu hold. With one
    // of them set, Esc is used up by clearing it, as the rows of escape show.
    QTest::addRow("Esc -> 27") << int(Qt::Key_Escape) << 0 << none << QByteArray("\x1b") << none;
    QTest::addRow("Ctrl+[ -> 27") << int(Qt::Key_BracketLeft) << ctrl << none << QByteArray("\x1b") << none;
    QTest::addRow("space") << int(Qt::Key_Space) << 0 << QStringLiteral(" ") << QByteArray(" ") << none;
    QTest::addRow("letter") << int(Qt::Key_Q) << 0 << QStringLiteral("q") << QByteArray("q") << none;
    // U+00E9 must leave as the single byte E9. In UTF-8 it would be the two bytes C3 A9, which
    // this row would catch.
    QTest::addRow("e acute as one Latin-1 byte")
        << int(Qt::Key_Eacute) << 0 << QString(QChar(0xE9)) << QByteArray("\xe9") << none;
    QTest::addRow("Ctrl+Backspace -> 127") << int(Qt::Key_Backspace) << ctrl << none << QByteArray("\x7f") << none;
}

void TestTransmitPane::keyTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);
    QFETCH(QString, ctrlLine);

    Fixture f;
    // The modifiers travel through the table as a plain int and are turned back into flags here.
    f.key(key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(f.sent(), sent);
    // Rows without a CTRL- line differ in what they leave in the pane: Enter adds a line break, a
    // letter adds itself. They share only the absence of the marker, so that is all that is
    // checked for them.
    if (ctrlLine.isEmpty())
        QVERIFY2(!f.pane().contains(QStringLiteral("CTRL-")), qPrintable(f.pane()));
    else
        QCOMPARE(f.pane(), ctrlLine + QLatin1Char('\n'));
}

// The bytes are taken after each key on purpose. One check at the end would see "ab\r" just as
// well if the line were held until Enter. The line end is a CR on the line to the PTC but a line
// feed in the pane.
void TestTransmitPane::typedLineGoesOutCharacterByCharacter()
{
    Fixture f;
    f.type("a");
    QCOMPARE(f.sent(), QByteArray("a"));
    f.type("b");
    QCOMPARE(f.sent(), QByteArray("b"));
    f.key(Qt::Key_Return);
    QCOMPARE(f.sent(), QByteArray("\r"));
    QCOMPARE(f.pane(), QStringLiteral("ab\n"));
}

void TestTransmitPane::enterSendsTheSelectionAndAddsItAsALine()
{
    Fixture f;
    f.type("hello world");
    f.key(Qt::Key_Return);
    f.type("next");
    // Drops the bytes of both typed lines, so that the comparison below sees only what Enter makes
    // of the selection.
    f.sent();

    // The word lies in the first line, which has already been sent. Sending it again must work
    // from there without the caret being at the end.
    selectInTransmitPane(f.w, QStringLiteral("world"));
    f.key(Qt::Key_Return);
    QCOMPARE(f.sent(), QByteArray("world\r"));
    // The sent lines stay as they were; the word stands on a line of its own at the end and the
    // Enter's own line break goes behind it.
    QCOMPARE(f.pane(), QStringLiteral("hello world\nnext\nworld\n\n"));
    // The selection has to be gone and the caret at the end. With the word still selected, the
    // next typed character would replace it inside a line that was already sent.
    QVERIFY(!(&f.w.transmitPane())->textCursor().hasSelection());
    QCOMPARE((&f.w.transmitPane())->textCursor().position(), (&f.w.transmitPane())->TextLength());
}

void TestTransmitPane::backspaceNeverJoinsASentLine()
{
    Fixture f;
    f.type("ab");
    f.key(Qt::Key_Return);
    f.sent();
    // The caret now stands on the empty line after the sent one. The backspace still goes to the
    // PTC, but the pane keeps its line break.
    f.key(Qt::Key_Backspace);
    QCOMPARE(f.sent(), QByteArray("\x08"));
    QCOMPARE(f.pane(), QStringLiteral("ab\n"));
    // Shows that the caret stayed on the new line as well: the result is "ab\nc" and not "abc".
    f.type("c");
    QCOMPARE(f.pane(), QStringLiteral("ab\nc"));
}

// The counterpart on a line that has not been ended: the same byte goes out, and here the pane
// loses the character too.
void TestTransmitPane::backspaceInsideALineDeletes()
{
    Fixture f;
    f.type("ab");
    f.sent();
    f.key(Qt::Key_Backspace);
    QCOMPARE(f.sent(), QByteArray("\x08"));
    QCOMPARE(f.pane(), QStringLiteral("a"));
}

void TestTransmitPane::escape_data()
{
    QTest::addColumn<bool>("scrollBack");
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("menuOpenAfter");

    // The rows give the order in which Esc looks for work: first the scroll-back, then the menu
    // state, and only with neither of them the byte 27. One press does one of these things, so
    // with both holds set the menu hold is still there afterwards.
    QTest::addRow("reading back: back to the end, nothing sent") << true << false << QByteArray() << false;
    QTest::addRow("reading back with a menu opened: only the scroll-back ends") << true << true << QByteArray() << true;
    QTest::addRow("menu opened: only the menu state clears") << false << true << QByteArray() << false;
    QTest::addRow("otherwise: ESC to the PTC") << false << false << QByteArray("\x1b") << false;
}

void TestTransmitPane::escape()
{
    QFETCH(bool, scrollBack);
    QFETCH(bool, menuOpen);
    QFETCH(QByteArray, sent);
    QFETCH(bool, menuOpenAfter);

    Fixture f;
    // Text is needed in the receive pane. In an empty one the start and the end are the same
    // position, and the caret check at the end of the test would prove nothing.
    f.owners.receive(QByteArrayLiteral("line one\rline two\rline three\r"));
    (scrollBack) ? f.w.pause().hold(ReceivePause::Reason::ScrollBack) : f.w.pause().release(ReceivePause::Reason::ScrollBack);
    (menuOpen) ? f.w.pause().hold(ReceivePause::Reason::Menu) : f.w.pause().release(ReceivePause::Reason::Menu);
    // Moves the caret away from the end, so that the last comparison shows Esc bringing it back
    // when it ends the scroll-back.
    if (scrollBack)
        (&f.w.receivePane())->CaretToStart();
    f.key(Qt::Key_Escape);
    QCOMPARE(f.sent(), sent);
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(f.w.pause().holds(ReceivePause::Reason::Menu), menuOpenAfter);
    QCOMPARE((&f.w.receivePane())->caretPosition(), (&f.w.receivePane())->textLength());
}

void TestTransmitPane::tabIsSentAndInserted()
{
    Fixture f;
    f.type("a");
    f.key(Qt::Key_Tab);
    f.type("b");
    QCOMPARE(f.sent(), QByteArray("a\tb"));
    QCOMPARE(f.pane(), QStringLiteral("a\tb"));
    // Tab normally moves the focus to the next widget in Qt. The pane must keep it, or the "b"
    // after the tab would not belong to the same line of typing.
    QCOMPARE(QApplication::focusWidget(), (&f.w.transmitPane()));
}

void TestTransmitPane::ctrlInsCopiesTheReceiveSelection()
{
    Fixture f;
    f.owners.receive(QByteArrayLiteral("name is Jan qth Delft\r"));
    // A call is set first so that the copy can be seen to empty it. Ctrl+Ins with a selection
    // fills the clipboard, clears the call, drops the selection and puts the receive caret at the
    // end, while the transmit pane and the line to the PTC stay untouched.
    f.w.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    selectInReceivePane(f.w, QStringLiteral("Delft"));
    f.key(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Delft"));
    QVERIFY(f.w.linkStatus().hisCall().isEmpty());
    QVERIFY(!(&f.w.receivePane())->hasSelection());
    QCOMPARE((&f.w.receivePane())->caretPosition(), (&f.w.receivePane())->textLength());
    QCOMPARE(f.pane(), QString());
    QCOMPARE(f.sent(), QByteArray());
}

void TestTransmitPane::ctrlInsWithoutSelectionChangesNothing()
{
    Fixture f;
    f.owners.receive(QByteArrayLiteral("name is Jan\r"));
    // The marker text and the call are there to survive. Without a selection the key must not
    // empty the clipboard, nor clear the call as a real copy does.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    f.w.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    f.key(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(f.w.linkStatus().hisCall(), QByteArray("PA0ABC"));
    QCOMPARE(f.pane(), QString());
}

void TestTransmitPane::shiftInsPastesWithoutSending()
{
    Fixture f;
    f.type("x");
    // The typed "x" has gone out already. Dropping it here lets the check after the paste show
    // that pasted text is not sent the way typed text is.
    f.sent();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    f.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.pane(), QStringLiteral("xpasted"));
    QCOMPARE(f.sent(), QByteArray());
    // It goes out when selected and sent with Enter.
    selectInTransmitPane(f.w, QStringLiteral("pasted"));
    f.key(Qt::Key_Return);
    QCOMPARE(f.sent(), QByteArray("pasted\r"));
}

void TestTransmitPane::pastedTextStaysAndGoesOutUnderFlowControl_data()
{
    // The test builds its text from these numbers: 100 lines of 50 make 5000 characters, and 1024
    // lines of 64 make 65536, exactly 64 KiB. The column taken tells whether the paste should
    // enter the pane.
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lineLength"); // with its line break
    QTest::addColumn<bool>("taken");

    QTest::addRow("5000 characters") << 100 << 50 << true;
    // Lines no longer than the PTC's line, so the line counter adds no CR of its own.
    QTest::addRow("64 KiB, the most a paste may bring") << 1024 << 64 << true;
    // Has the same numbers as the row above. The test recognises this row by its name and adds one
    // character, making 65537, so the name here and the one in the test must be changed together.
    QTest::addRow("one character more than 64 KiB") << 1024 << 64 << false;
    QTest::addRow("100000 characters") << 100 << 1000 << false;
}

// A paste stays in the pane, through the housekeeping tick, until it is selected and sent with
// Enter; then it goes out line by line, held back while the PTC says XOFF, byte for byte as it
// stood. A paste too large is refused before it enters the pane, with its size named.
void TestTransmitPane::pastedTextStaysAndGoesOutUnderFlowControl()
{
    QFETCH(int, lines);
    QFETCH(int, lineLength);
    QFETCH(bool, taken);

    Fixture f;
    f.type("typed first");
    QCOMPARE(f.sent(), QByteArray("typed first"));
    f.key(Qt::Key_Return);
    f.sent();
    // Each line carries its number and is filled with dashes to one less than the length, leaving
    // room for the line break. The numbers make a lost, doubled or misplaced line show up in the
    // byte comparison at the end.
    QString pasted;
    for (int i = 0; i < lines; ++i)
        pasted +=
            QStringLiteral("line %1 ").arg(i).leftJustified(lineLength - 1, QLatin1Char('-')) + QLatin1Char('\n');
    // Comparing with a QByteArray compares the characters of the tag. Two plain char pointers
    // would be compared by address.
    if (QTest::currentDataTag() == QByteArray("one character more than 64 KiB"))
        pasted += QLatin1Char('+');
    // Empties the list of questions, so that the one found later can only come from this paste.
    OperatorDialogs::takeAsked();
    QApplication::clipboard()->setText(pasted);
    f.key(Qt::Key_Insert, Qt::ShiftModifier);
    f.w.housekeeping().Tick();
    QCOMPARE(f.sent(), QByteArray());

    const QString before = QStringLiteral("typed first\n");
    // After a refusal the tick leaves the sent line standing, so the pane still holds just that
    // line. The message must name the full size of the paste, such as 65537 characters. The return
    // is needed because the rest of the test works on the pasted text.
    if (!taken) {
        QCOMPARE(f.pane(), before);
        const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().text.contains(QString::number(pasted.size()) + QStringLiteral(" characters")),
                 qPrintable(asked.first().text));
        return;
    }
    // The tick took the old line, which had been sent, and left the paste whole.
    QCOMPARE(f.pane(), pasted);
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());

    // The PTC holds back: nothing of the selection goes out, however many passes run.
    f.owners.ptc().setHoldXoff(true);
    // The hold must have reached the link before Enter is pressed, otherwise the first lines could
    // leave before the XOFF counts. Whatever was sent up to then is dropped.
    f.owners.settle();
    QTRY_VERIFY((&f.w.link())->PtcXoff());
    f.sent();
    // Selects the whole pane by setting the anchor at 0 and moving the caret to the end. The paste
    // ends in a line break, so the selection does too.
    QTextCursor c = (&f.w.transmitPane())->textCursor();
    c.setPosition(0);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    (&f.w.transmitPane())->setTextCursor(c);
    f.key(Qt::Key_Return);
    // The selection stands once more at the end of the pane as a line of its own (the selection's
    // last line break included), with the Enter's line break behind it.
    QCOMPARE(f.pane(), pasted + pasted + QStringLiteral("\n\n"));
    QVERIFY(f.w.transmit().FileTransmissionRunning());
    // Each tick of the poll is a pass of the transmission.
    QSignalSpy passes((&f.w.link()), &PtcLink::ticked);
    QTRY_VERIFY(passes.count() > 50);
    QCOMPARE(f.owners.takeSentSoFar(), QByteArray());
    QVERIFY(f.w.transmit().FileTransmissionRunning());

    f.owners.ptc().setHoldXoff(false);
    // Each line feed becomes one CR, so the length stays the same, and the Enter adds one more:
    // 5000 pasted characters give 5001 bytes. Anything lost, repeated or added by the hold would
    // break the comparison.
    QByteArray expected = pasted.toLatin1();
    expected.replace('\n', '\r');
    QCOMPARE(f.sent(), expected + '\r');
}

void TestTransmitPane::unsendableCharacterIsRefused_data()
{
    // The column how chooses the way in, pane is the text expected after the first round, and code
    // is how the refused character is named in the note.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("code");

    const QString euro = QStringLiteral("\u20ac");
    // This character takes two QChars in a QString. It must still be refused as one: one beep, and
    // a note with the whole code point instead of its two halves.
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::addRow("typed euro sign") << QStringLiteral("type") << euro << QStringLiteral("x") << QStringLiteral("U+20AC");
    QTest::addRow("typed character beyond the first plane")
        << QStringLiteral("type") << face << QStringLiteral("x") << QStringLiteral("U+1F600");
    // Only the euro sign is dropped. The e acute before it fits in Latin-1 and stays in the pane.
    QTest::addRow("composed by an input method")
        << QStringLiteral("compose") << (QStringLiteral("\u00e9") + euro) << QStringLiteral("x\u00e9")
        << QStringLiteral("U+20AC");
    // The blanks on both sides of the euro sign stay, which gives the two blanks in a row in the
    // expected text. The pound sign is U+00A3, within Latin-1, so it is kept.
    QTest::addRow("pasted with Shift+Ins") << QStringLiteral("Shift+Ins") << (QStringLiteral("5 ") + euro + QStringLiteral(" or 5 \u00a3"))
                                           << QStringLiteral("x5  or 5 \u00a3") << QStringLiteral("U+20AC");
    QTest::addRow("pasted with Ctrl+V") << QStringLiteral("Ctrl+V") << (QStringLiteral("a") + face + QStringLiteral("b"))
                                        << QStringLiteral("xab") << QStringLiteral("U+1F600");
}

// What the PTC cannot take (one Latin-1 byte a character) never enters the pane, so it can never be
// sent as something else later: a beep each time, and a note in the receive pane the first time.
void TestTransmitPane::unsendableCharacterIsRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, pane);
    QFETCH(QString, code);

    Fixture f;
    f.type("x");
    QCOMPARE(f.sent(), QByteArray("x"));
    // Beeps are counted from here, so earlier ones do not matter: the first round must end at
    // beeps + 1 and the second at beeps + 2.
    const int beeps = f.owners.beeps().count();
    const QString note = code + QStringLiteral(" cannot be sent: the PTC takes Latin-1 characters only");
    // The second round repeats the same input to show that the beep comes again while the note is
    // still there only once.
    for (int round = 0; round < 2; ++round) {
        if (how == QLatin1String("type")) {
            QTest::sendKeyEvent(QTest::Click, (&f.w.transmitPane()), Qt::Key_unknown, input, Qt::NoModifier);
        } else if (how == QLatin1String("compose")) {
            QInputMethodEvent composed;
            composed.setCommitString(input);
            QApplication::sendEvent((&f.w.transmitPane()), &composed);
        } else {
            QApplication::clipboard()->setText(input);
            if (how == QLatin1String("Ctrl+V"))
                f.key(Qt::Key_V, Qt::ControlModifier);
            else
                f.key(Qt::Key_Insert, Qt::ShiftModifier);
        }
        // The pane is compared in the first round only, because the second adds the sendable part
        // of the input again.
        if (round == 0)
            QCOMPARE(f.pane(), pane);
        QCOMPARE(f.owners.beeps().count(), beeps + round + 1);
        const QString received = (&f.w.receivePane())->toPlainText();
        QCOMPARE(received.count(note), 1);
    }
    // Covers the accepted characters as well: the e acute from the input method and the remains of
    // the pastes stand in the pane but have not been sent.
    QCOMPARE(f.sent(), QByteArray());
}

void TestTransmitPane::ctrlShiftInsDoesNeither()
{
    Fixture f;
    f.owners.receive(QByteArrayLiteral("name is Jan\r"));
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    f.w.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    // Copy and paste both have something to work on here, a selection and a clipboard text.
    // Unchanged results therefore mean that neither ran, and the call still being set shows the
    // same for the copy.
    selectInReceivePane(f.w, QStringLiteral("Jan"));
    f.key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
    QCOMPARE(f.w.linkStatus().hisCall(), QByteArray("PA0ABC"));
    QCOMPARE(f.pane(), QString());
    QCOMPARE(f.sent(), QByteArray());
}

void TestTransmitPane::ctrlPageUpStartsScrollBack()
{
    Fixture f;
    // Ten lines of 7 bytes and eighty of 8 make 710 bytes. There must be enough lines to overflow
    // the view, as the check on the scroll bar below requires, yet few enough to keep the flow
    // control quiet.
    QByteArray lines;
    // Less than the flow control's limit, so no XOFF goes out while reading back stops the poll.
    for (int i = 0; i < 90; ++i)
        lines += "line " + QByteArray::number(i) + '\r';
    f.owners.receive(lines);
    (&f.w.receivePane())->CaretToEnd();
    const int bottom = (&f.w.receivePane())->verticalScrollBar()->value();
    QVERIFY(bottom > 0);
    f.key(Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QVERIFY((&f.w.receivePane())->verticalScrollBar()->value() < bottom);
    QCOMPARE(f.sent(), QByteArray());
    // Plain PgUp is the pane's own key.
    f.w.pause().release(ReceivePause::Reason::ScrollBack);
    // The hold was released just before, so a hold found now could only come from the plain key.
    f.key(Qt::Key_PageUp);
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
}

void TestTransmitPane::typedCharacterPutsTheReceiveCaretAtTheEnd()
{
    Fixture f;
    f.owners.receive(QByteArrayLiteral("one\rtwo\r"));
    // Leaves a selection with the caret away from the end. Typing in the other pane has to undo
    // both.
    selectInReceivePane(f.w, QStringLiteral("one"));
    f.type("z");
    QVERIFY(!(&f.w.receivePane())->hasSelection());
    QCOMPARE((&f.w.receivePane())->caretPosition(), (&f.w.receivePane())->textLength());
}

void TestTransmitPane::clrSendsTheClearCommandOnly()
{
    Fixture f;
    f.type("kept");
    f.sent();
    // Set only so that the command can be seen to end it. The typed text must survive, since the
    // command empties the PTC's buffer and not the pane.
    f.w.pause().hold(ReceivePause::Reason::ScrollBack);
    f.w.transmit().ClearTransmitBufferClick();
    // The literal is split because C is a hexadecimal digit: written in one piece, the escape
    // would read on into the letter instead of ending after 1b.
    QCOMPARE(f.sent(), QByteArray("\x1b"
                                  "CLR\r"));
    QCOMPARE(f.pane(), QStringLiteral("kept"));
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
}

void TestTransmitPane::clearTxEmptiesThePaneOnly()
{
    Fixture f;
    f.type("some text");
    f.key(Qt::Key_Return);
    f.sent();
    // The reverse of the CLR command: the pane is emptied and no byte goes to the PTC.
    f.w.transmit().MenuClearTxScreenClick();
    QCOMPARE(f.pane(), QString());
    QCOMPARE(f.sent(), QByteArray());
}

void TestTransmitPane::clickAndMouseMoveClearTheMenuState()
{
    Fixture f;
    f.w.pause().hold(ReceivePause::Reason::Menu);
    // A text pane receives its mouse events through its viewport, so the events have to go there
    // and not to the pane itself.
    QWidget* viewport = (&f.w.transmitPane())->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::Menu));

    // The move has cleared the menu hold, so it is set again for the click. The scroll-back hold
    // is added and the focus moved to the receive pane, because a click must also end the one and
    // bring back the other.
    f.w.pause().hold(ReceivePause::Reason::Menu);
    f.w.pause().hold(ReceivePause::Reason::ScrollBack);
    (&f.w.receivePane())->setFocus();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::Menu));
    QVERIFY(!f.w.pause().holds(ReceivePause::Reason::ScrollBack));
    QCOMPARE(QApplication::focusWidget(), (&f.w.transmitPane()));
    QCOMPARE(f.sent(), QByteArray());
}

void TestTransmitPane::transmitBarBackToNormal()
{
    Fixture f;
    // Set by hand so that the return to normal can be seen to switch it off. The notice itself
    // only changes the bar's text and colours as checked here.
    settings().MaildropOn = true;
    f.w.transmit().ShowTransmitBarNotice(QStringLiteral("Maildrop"));
    QCOMPARE(f.w.status().text(StatusModel::TransmitBar), QStringLiteral("Maildrop"));
    QCOMPARE(f.w.status().fill(StatusModel::TransmitBar), Colours::Red);
    QCOMPARE(f.w.status().textColour(StatusModel::TransmitBar), Colours::White);

    f.w.transmit().ZetTransmitbalkTerug();
    QCOMPARE(f.w.status().text(StatusModel::TransmitBar), QString::fromLatin1(settings().Transmitbartext));
    QVERIFY(!settings().MaildropOn);
    // The normal fill is not a fixed colour: it has to match the window colour of the receive
    // bar's palette.
    QCOMPARE(f.w.status().fill(StatusModel::TransmitBar),
             (&f.w.receiveBar())->palette().color(QPalette::Window));
    QCOMPARE(f.w.status().textColour(StatusModel::TransmitBar), Colours::Black);
}

// Supplies main() with an application object and runs the slots. The moc file has to be included
// below, because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestTransmitPane)
#include "tst_transmitpane.moc"

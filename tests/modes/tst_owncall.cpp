// SPDX-License-Identifier: GPL-3.0-or-later
// "&Your call" and "Your ID" on the terminal's owners and their one dialog: what is sent, what is
// stored, and that every way of closing it lets the receive side run again.
#include "app/settings.h"
#include "link/linkcontrol.h"
#include "link/receivepause.h"
#include "modes/owncall.h"
#include "modes/yourcallform.h"
#include "owners.h"
#include "whenmodal.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {
// Drives the two own-call entries through their shared modal dialog and compares the bytes sent,
// the settings stored and the state of the receive pause. A menu click blocks until the dialog
// closes, so a test first arms answer(), which leaves the typing and the way of closing to a
// timer, and then clicks. The timer's action runs inside the dialog's own loop, copies what it
// finds into a Seen and closes the dialog; control then returns to the test, which does the
// comparing. OwnCallCommands supplies a fresh station with the form's signals connected to the
// link.
enum class Close { OkButton, Enter, CancelButton, Esc, CloseBox };

// Notes are taken while the dialog is up and compared afterwards, because a failed check inside
// the timer's lambda would return from the lambda and not from the test. The flags start false, so
// a dialog that did not appear fails the check on paused.
struct Seen
{
    QString heading;
    QString shown;
    bool paused = false;
    bool focused = false;
};

// Types text key by key, as a keyboard would deliver it (letters beyond ASCII included).
void typeText(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and the letter travels in the event's text, which is what a QLineEdit
        // inserts. sendEvent delivers at once, so the closing key cannot overtake a letter.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Answers the dialog: notes what it shows, replaces the box's text by typing, and closes it.
void answer(const ReceivePause& pause, Seen& seen, const QString& typed, Close how, bool clearFirst = true)
{
    // answer() returns before this lambda runs, so typed is copied, while seen and pause must
    // outlive the menu click that follows. One call serves one dialog.
    whenModal([paused = &pause, &seen, typed, how, clearFirst](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("CallInput"));
        seen.heading = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        seen.shown = box->text();
        seen.paused = paused->holds(ReceivePause::Reason::Timers);
        // Read before typing: typeText sends its events straight to the box, so the letters would
        // arrive even with the keyboard focus elsewhere.
        seen.focused = box->hasFocus();
        if (clearFirst)
            box->clear();
        typeText(box, typed);
        // Return and Escape are sent to the box, where the operator's cursor is, so these cases
        // also cover how a key gets from the box to the dialog.
        switch (how) {
        case Close::OkButton:
            dialog->findChild<TVkSpeedButton*>(QStringLiteral("OkKnop"))->click();
            break;
        case Close::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Close::CancelButton:
            dialog->findChild<TVkSpeedButton*>(QStringLiteral("CancelKnop"))->click();
            break;
        case Close::Esc:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Close::CloseBox:
            dialog->close();
            break;
        }
    });
}

Owners::Options station(const QByteArray& call, const QByteArray& id)
{
    Owners::Options options;
    options.settingsFile =
        withSetting(withSetting(defaultSettingsFile(), "PtcParameters", "Call", call), "Program", "ID String", id);
    return options;
}

// The own call's entries and its dialog, wired to the link as the window wires them.
struct OwnCallCommands
{
    explicit OwnCallCommands(const Owners::Options& options) : owners(options)
    {
        QObject::connect(&form, &TYourcallForm::startTimersRequested, &owners.linkControl(), &LinkControl::StartTimers);
        QObject::connect(&form, &TYourcallForm::sendToPtcRequested, &owners.linkControl(), &LinkControl::ZendNaarPtc);
        ownCall.setDialog(form);
        // Empties the record of sent bytes after the set-up, so that takeSent() in a test shows
        // what the menu entry caused and nothing older.
        owners.takeSent();
    }
    // The order of these members matters: form is built with the owners' host, and ownCall from
    // owners and both actions. They are constructed from top to bottom and destroyed in reverse.
    Owners owners;
    // The entries' captions head the dialog.
    QAction yourCall{QStringLiteral("&Your call")};
    QAction yourId{QStringLiteral("Your ID")};
    TYourcallForm form{settings(), &owners.host()};
    OwnCall ownCall{owners.context(), OwnCall::Controls{owners.host(), yourCall, yourId}};
};
} // namespace

class TestOwnCall : public QObject
{
    Q_OBJECT

private slots:
    void yourCall_data();
    void yourCall();
    void yourId_data();
    void yourId();
    void idThenCancelledCallKeepsTheCall();
};

void TestOwnCall::yourCall_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("how");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("myCall");

    QTest::addRow("small letters, Ok") << QStringLiteral("pa3xyz") << int(Close::OkButton) << QByteArray("MYC PA3XYZ\r")
                                       << QByteArray("PA3XYZ");
    QTest::addRow("Enter") << QStringLiteral("pa3xyz/p") << int(Close::Enter) << QByteArray("MYC PA3XYZ/P\r")
                           << QByteArray("PA3XYZ/P");
    // What cannot go to the PTC as one byte is not taken; a small letter whose capital is no such
    // byte stays small.
    QTest::addRow("letter outside the line's bytes is refused")
        << QStringLiteral("pa3\u0436xyz") << int(Close::OkButton) << QByteArray("MYC PA3XYZ\r") << QByteArray("PA3XYZ");
    // The capital of U+00E9 is U+00C9, which fits in one byte, but that of U+00FF is U+0178, which
    // does not, so 0xFF stays. The literals are split because A is a hex digit and would be read
    // as part of the \xc9 escape.
    QTest::addRow("accented letters") << QStringLiteral("\u00e9a\u00ff") << int(Close::OkButton)
                                      << QByteArray("MYC \xc9"
                                                    "A\xff\r")
                                      << QByteArray("\xc9"
                                                    "A\xff");
    // The one accepted row where sent and stored differ: the command goes out with nothing after
    // its space, while MyCall keeps the old value.
    QTest::addRow("emptied box: MYC alone, call kept")
        << QString() << int(Close::OkButton) << QByteArray("MYC \r") << QByteArray("PA0OLD");
    QTest::addRow("Cancel") << QStringLiteral("pa3xyz") << int(Close::CancelButton) << QByteArray()
                            << QByteArray("PA0OLD");
    QTest::addRow("Esc") << QStringLiteral("pa3xyz") << int(Close::Esc) << QByteArray() << QByteArray("PA0OLD");
    QTest::addRow("close box") << QStringLiteral("pa3xyz") << int(Close::CloseBox) << QByteArray()
                               << QByteArray("PA0OLD");
}

void TestOwnCall::yourCall()
{
    QFETCH(QString, typed);
    QFETCH(int, how);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, myCall);

    OwnCallCommands c(station("PA0OLD", "PA0OLD/M"));
    Seen seen;
    answer(c.owners.pause(), seen, typed, Close(how));
    c.ownCall.MenuYourcallClick();
    QCOMPARE(seen.heading, QStringLiteral("&Your call"));
    QCOMPARE(seen.shown, QStringLiteral("PA0OLD"));
    QVERIFY(seen.paused);
    QVERIFY(seen.focused);
    QCOMPARE(c.owners.takeSent(), expected);
    QCOMPARE(settings().MyCall, myCall);
    QCOMPARE(settings().IdString, QByteArray("PA0OLD/M"));
    // Read after the dialog has closed: the form keeps the mode of the entry that opened it last,
    // false for the call and true for the ID.
    QVERIFY(!c.form.IdMode);
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestOwnCall::yourId_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QByteArray>("idString");
    QTest::addRow("Ok") << int(Close::OkButton) << QByteArray("PA3XYZ/MM");
    QTest::addRow("Enter") << int(Close::Enter) << QByteArray("PA3XYZ/MM");
    QTest::addRow("Cancel") << int(Close::CancelButton) << QByteArray("PA0OLD/M");
    QTest::addRow("Esc") << int(Close::Esc) << QByteArray("PA0OLD/M");
    QTest::addRow("close box") << int(Close::CloseBox) << QByteArray("PA0OLD/M");
}

void TestOwnCall::yourId()
{
    QFETCH(int, how);
    QFETCH(QByteArray, idString);

    OwnCallCommands c(station("PA0OLD", "PA0OLD/M"));
    Seen seen;
    answer(c.owners.pause(), seen, QStringLiteral("pa3xyz/mm"), Close(how));
    c.ownCall.MenuYourIDClick();
    QCOMPARE(seen.heading, QStringLiteral("Your ID"));
    QCOMPARE(seen.shown, QStringLiteral("PA0OLD/M"));
    QVERIFY(seen.paused);
    // The identification is never sent.
    QCOMPARE(c.owners.takeSent(), QByteArray());
    QCOMPARE(settings().IdString, idString);
    QCOMPARE(settings().MyCall, QByteArray("PA0OLD"));
    QVERIFY(c.form.IdMode);
    QVERIFY(!c.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestOwnCall::idThenCancelledCallKeepsTheCall()
{
    // The ID starts empty while the call does not, so each entry has its own recognisable text to
    // show in the box.
    OwnCallCommands c(station("PA0OLD", ""));
    Seen first;
    answer(c.owners.pause(), first, QStringLiteral("pa3xyz"), Close::OkButton);
    c.ownCall.MenuYourIDClick();
    QCOMPARE(first.shown, QString());
    Seen second;
    answer(c.owners.pause(), second, QStringLiteral("dl1abc"), Close::CancelButton);
    c.ownCall.MenuYourcallClick();
    // The one dialog shows what the entry edits, not what was typed last time.
    QCOMPARE(second.shown, QStringLiteral("PA0OLD"));
    QCOMPARE(settings().MyCall, QByteArray("PA0OLD"));
    QCOMPARE(settings().IdString, QByteArray("PA3XYZ"));
    // Covers both dialogs at once: accepting an ID and cancelling a call each leave the line
    // silent.
    QCOMPARE(c.owners.takeSent(), QByteArray());
}

QTEST_MAIN(TestOwnCall)
#include "tst_owncall.moc"

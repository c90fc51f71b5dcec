// SPDX-License-Identifier: GPL-3.0-or-later
// "&Your call" and "Your ID" through the real window and their one dialog: what is sent, what is
// stored, and that every way of closing it lets the receive side run again.
#include "app/settings.h"
#include "files/splashform.h"
#include "lifecycle/lifecycle.h"
#include "modes/yourcallform.h"
#include "link/receivepause.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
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
enum class Close { OkButton, Enter, CancelButton, Esc, CloseBox };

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
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Answers the dialog: notes what it shows, replaces the box's text by typing, and closes it.
void answer(const ReceivePause& pause, Seen& seen, const QString& typed, Close how, bool clearFirst = true)
{
    whenModal([paused = &pause, &seen, typed, how, clearFirst](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("CallInput"));
        seen.heading = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        seen.shown = box->text();
        seen.paused = paused->holds(ReceivePause::Reason::Timers);
        seen.focused = box->hasFocus();
        if (clearFirst)
            box->clear();
        typeText(box, typed);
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

Terminal::Options station(const QByteArray& call, const QByteArray& id)
{
    Terminal::Options options;
    options.settingsFile =
        withSetting(withSetting(defaultSettingsFile(), "PtcParameters", "Call", call), "Program", "ID String", id);
    return options;
}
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
    void valuesAreWrittenAtClose();
    void emptyCallIsAskedForAtStart_data();
    void emptyCallIsAskedForAtStart();
    void setCallIsNotAskedForAtStart();
    void splashMakesWayForTheQuestion();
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
    QTest::addRow("accented letters") << QStringLiteral("\u00e9a\u00ff") << int(Close::OkButton)
                                      << QByteArray("MYC \xc9"
                                                    "A\xff\r")
                                      << QByteArray("\xc9"
                                                    "A\xff");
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

    Terminal terminal(station("PA0OLD", "PA0OLD/M"));
    terminal.takeSent();
    Seen seen;
    answer(terminal.window().receivePause(), seen, typed, Close(how));
    terminal.action("MenuYourcall")->trigger();
    QCOMPARE(seen.heading, QStringLiteral("&Your call"));
    QCOMPARE(seen.shown, QStringLiteral("PA0OLD"));
    QVERIFY(seen.paused);
    QVERIFY(seen.focused);
    QCOMPARE(terminal.takeSent(), expected);
    QCOMPARE(settings().MyCall, myCall);
    QCOMPARE(settings().IdString, QByteArray("PA0OLD/M"));
    QVERIFY(!terminal.window().YourcallForm()->IdMode);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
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

    Terminal terminal(station("PA0OLD", "PA0OLD/M"));
    terminal.takeSent();
    Seen seen;
    answer(terminal.window().receivePause(), seen, QStringLiteral("pa3xyz/mm"), Close(how));
    terminal.action("MenuYourID")->trigger();
    QCOMPARE(seen.heading, QStringLiteral("Your ID"));
    QCOMPARE(seen.shown, QStringLiteral("PA0OLD/M"));
    QVERIFY(seen.paused);
    // The identification is never sent.
    QCOMPARE(terminal.takeSent(), QByteArray());
    QCOMPARE(settings().IdString, idString);
    QCOMPARE(settings().MyCall, QByteArray("PA0OLD"));
    QVERIFY(terminal.window().YourcallForm()->IdMode);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
}

void TestOwnCall::idThenCancelledCallKeepsTheCall()
{
    Terminal terminal(station("PA0OLD", ""));
    terminal.takeSent();
    Seen first;
    answer(terminal.window().receivePause(), first, QStringLiteral("pa3xyz"), Close::OkButton);
    terminal.action("MenuYourID")->trigger();
    QCOMPARE(first.shown, QString());
    Seen second;
    answer(terminal.window().receivePause(), second, QStringLiteral("dl1abc"), Close::CancelButton);
    terminal.action("MenuYourcall")->trigger();
    // The one dialog shows what the entry edits, not what was typed last time.
    QCOMPARE(second.shown, QStringLiteral("PA0OLD"));
    QCOMPARE(settings().MyCall, QByteArray("PA0OLD"));
    QCOMPARE(settings().IdString, QByteArray("PA3XYZ"));
    QCOMPARE(terminal.takeSent(), QByteArray());
}

void TestOwnCall::valuesAreWrittenAtClose()
{
    Terminal terminal(station("PA0OLD", ""));
    Seen seen;
    answer(terminal.window().receivePause(), seen, QStringLiteral("pa3xyz"), Close::OkButton);
    terminal.action("MenuYourcall")->trigger();
    answer(terminal.window().receivePause(), seen, QStringLiteral("pa3xyz/p"), Close::OkButton);
    terminal.action("MenuYourID")->trigger();
    QVERIFY(terminal.closeWindow());
    const QByteArray ini = terminal.station().settingsFile();
    QVERIFY2(ini.contains("Call=PA3XYZ\r\n") || ini.contains("Call=PA3XYZ\n"), ini.constData());
    QVERIFY2(ini.contains("ID String=PA3XYZ/P"), ini.constData());
}

void TestOwnCall::emptyCallIsAskedForAtStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("myCall");

    QTest::addRow("a call, in small letters") << QStringLiteral(" pa3abc ") << QByteArray("PA3ABC");
    QTest::addRow("accents kept, a letter outside the line's bytes dropped")
        << QStringLiteral("\u00e9a\u0436\u00ff") << QByteArray("\xc9"
                                                         "A\xff");
    QTest::addRow("OK on an empty box leaves the call empty") << QString(QLatin1String("")) << QByteArray();
    QTest::addRow("Cancel leaves the call empty") << QString() << QByteArray();
}

// The start-up asks for the call before anything goes to the PTC; the answer only sets MyCall, and
// the start-up's own MYC line carries it: no second MYC.
void TestOwnCall::emptyCallIsAskedForAtStart()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, myCall);

    Terminal::Options options = station("", "");
    options.ownCallAnswer = answer;
    Terminal terminal(options);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().kind, OperatorDialogs::Kind::Input);
    QCOMPARE(asked.first().caption, QStringLiteral("Varnek"));
    QCOMPARE(asked.first().text, QStringLiteral("Your call sign is not set: it is sent to the PTC at start"));
    QVERIFY(asked.first().answered);
    QCOMPARE(settings().MyCall, myCall);

    const QByteArray sent = terminal.takeSent();
    QCOMPARE(sent.count("MYC"), 1);
    QVERIFY2(sent.contains("\rMYC " + myCall + "\r"), sent.constData());
    QCOMPARE(terminal.window().lifecycle().MyCallCopy(), myCall);

    QVERIFY(terminal.closeWindow());
    QVERIFY(terminal.station().settingsFile().contains("\r\nCall=" + myCall + "\r\n"));
}

void TestOwnCall::setCallIsNotAskedForAtStart()
{
    Terminal::Options options = station("PA0OLD", "");
    options.ownCallAnswer = QStringLiteral("PA9NEW");
    Terminal terminal(options);
    for (const OperatorDialogs::Question& q : OperatorDialogs::takeAsked())
        QVERIFY(q.text != QStringLiteral("Your call sign is not set: it is sent to the PTC at start"));
    QCOMPARE(settings().MyCall, QByteArray("PA0OLD"));
    QVERIFY(terminal.takeSent().contains("\rMYC PA0OLD\r"));
}

// The splash stands in the middle of the screen, where the question for the call opens: it is
// hidden while the question is open and back for the rest of the start.
void TestOwnCall::splashMakesWayForTheQuestion()
{
    Terminal::Options options = station("", "");
    options.ownCallAnswer = QStringLiteral("PA3ABC");
    std::unique_ptr<TSplashForm> splash;
    bool splashBeforeCreate = false;
    bool splashWhileAsked = true;
    options.beforeCreate = [&](THoofdForm& w) {
        splash.reset(TSplashForm::showDesignTime());
        splashBeforeCreate = splash && splash->isVisible();
        w.subsystems().lifecycle.setStartSplash(splash.get());
    };
    options.whenOwnCallAsked = [&] { splashWhileAsked = splash->isVisible(); };
    Terminal terminal(options);
    QVERIFY(terminal.created());
    QVERIFY(splashBeforeCreate);
    QVERIFY(!splashWhileAsked);
    QVERIFY(splash->isVisible());
    QCOMPARE(settings().MyCall, QByteArray("PA3ABC"));
}

QTEST_MAIN(TestOwnCall)
#include "tst_owncall.moc"

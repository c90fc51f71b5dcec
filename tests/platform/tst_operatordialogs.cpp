// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/operatordialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QFontMetrics>
#include <QTimer>

using namespace OperatorDialogs;

// Checks the questions put to the operator (confirmations, message boxes, input boxes and
// file-open dialogs) and the way tests answer them beforehand. Answers are queued first; each
// question then takes the next one and is recorded, and asked() or takeAsked() shows what the
// operator would have seen. While a TestMode object lives, a question without an answer is
// cancelled with a warning instead of opening a dialog. The last two tests do without TestMode and
// work real dialogs from a timer, since the call that opens one does not return until it closes.
class TestOperatorDialogs : public QObject
{
    Q_OBJECT

private slots:
    void queuedAnswersInOrder();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void inputBox_data();
    void inputBox();
    void openFileWithFilter();
    void unansweredInTestModeCancels();
    void answerOfTheWrongKindWarns();
    void realDialogsWhenNothingIsQueued();
    void inputBoxWithoutItsWindowOnScreenOpensMidScreen_data();
    void inputBoxWithoutItsWindowOnScreenOpensMidScreen();
};

void TestOperatorDialogs::queuedAnswersInOrder()
{
    // Lives to the end of the test, so that a question too many cannot open a dialog and block the
    // run.
    TestMode testMode;
    // Answers are used in the order queued: the first confirm() gets true, the second false, and
    // the message box gets OK.
    queueConfirm(true);
    queueConfirm(false);
    queueButton(QMessageBox::Ok);
    QCOMPARE(pendingAnswers(), 3);
    QVERIFY(confirm(nullptr, QStringLiteral("Varnek"), QStringLiteral("Close Varnek?")));
    QVERIFY(!confirm(nullptr, QStringLiteral("Varnek"), QStringLiteral("Again?")));
    QCOMPARE(message(nullptr, QStringLiteral("Warning"), QStringLiteral("Port ERROR")), QMessageBox::Ok);
    QCOMPARE(pendingAnswers(), 0);

    // Hands over the record and empties it, as the last check of this test shows; asked() leaves
    // it in place.
    const QList<Question> q = takeAsked();
    QCOMPARE(q.size(), 3);
    QCOMPARE(q.at(0).kind, Kind::Confirmation);
    QCOMPARE(q.at(0).text, QStringLiteral("Close Varnek?"));
    QCOMPARE(q.at(0).icon, QMessageBox::Question);
    QCOMPARE(q.at(0).buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(q.at(1).text, QStringLiteral("Again?"));
    QCOMPARE(q.at(2).kind, Kind::Message);
    QCOMPARE(q.at(2).caption, QStringLiteral("Warning"));
    QCOMPARE(q.at(2).text, QStringLiteral("Port ERROR"));
    // No icon was passed to message(), so this is its default.
    QCOMPARE(q.at(2).icon, QMessageBox::Warning);
    QVERIFY(q.at(2).answered);
    QVERIFY(asked().isEmpty());
}

void TestOperatorDialogs::messageBoxButtons_data()
{
    // Buttons and answers travel as plain int, which Qt Test can store and print without a
    // declared type; the test casts them back.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addRow("OK") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
    QTest::addRow("Yes of Yes/No") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes);
    QTest::addRow("No of Yes/No") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
}

void TestOperatorDialogs::messageBoxButtons()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    TestMode testMode;
    queueButton(QMessageBox::StandardButton(answer));
    // Texts keep their CR LF line ends in what was asked.
    const QString text = QStringLiteral("If you changed the Comport parameters with\r\nthe PTC switched ON");
    QCOMPARE(int(message(nullptr, QStringLiteral("Varnek    Warning"), text, QMessageBox::Information,
                         QMessageBox::StandardButtons(buttons))),
             answer);
    QCOMPARE(asked().first().text, text);
    QCOMPARE(int(asked().first().buttons), buttons);
    QCOMPARE(asked().first().icon, QMessageBox::Information);
}

void TestOperatorDialogs::inputBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::addRow("typed and OK") << QStringLiteral("pa0abc") << true << QStringLiteral("pa0abc");
    // An empty text confirmed with OK gives the same text as a cancelled box. Only the ok flag
    // tells them apart, so a caller has to look at that first.
    QTest::addRow("empty and OK") << QString() << true << QString();
    // What was typed is dropped on cancel.
    QTest::addRow("cancelled") << QStringLiteral("ignored") << false << QString();
}

void TestOperatorDialogs::inputBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    TestMode testMode;
    queueInput(typed, ok);
    // The last argument is the text the box starts with. It is recorded with the question but
    // never returned in its place: the empty row must give an empty text, not X.
    const InputResult r = input(nullptr, QStringLiteral("Varnek"), QStringLiteral("Type Call"), QStringLiteral("X"));
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.text, result);
    const Question q = asked().first();
    QCOMPARE(q.kind, Kind::Input);
    QCOMPARE(q.caption, QStringLiteral("Varnek"));
    QCOMPARE(q.text, QStringLiteral("Type Call"));
    QCOMPARE(q.defaultText, QStringLiteral("X"));
}

void TestOperatorDialogs::openFileWithFilter()
{
    TestMode testMode;
    const QStringList filters{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")};
    QString filter = filters.first();
    // The second argument is the filter the operator is taken to have switched to; openFile()
    // writes it back through its filter pointer.
    queueOpenFile(QStringLiteral("/tmp/station/cq.txt"), filters.last());
    QCOMPARE(openFile(nullptr, QStringLiteral("Send file"), QStringLiteral("/tmp/station"), filters, &filter),
             QStringLiteral("/tmp/station/cq.txt"));
    QCOMPARE(filter, filters.last());
    const Question q = asked().first();
    QCOMPARE(q.kind, Kind::OpenFile);
    QCOMPARE(q.caption, QStringLiteral("Send file"));
    QCOMPARE(q.defaultText, QStringLiteral("/tmp/station"));
    QCOMPARE(q.filters, filters);
    QCOMPARE(q.text, filters.first()); // the filter it started with

    // Cancelled: empty path, the filter is left as it was.
    queueOpenFile(QString());
    // The filter still holds the last entry from the call before, so a cancelled dialog that reset
    // it to the first would be noticed below.
    QVERIFY(openFile(nullptr, QStringLiteral("Send file"), QString(), filters, &filter).isEmpty());
    QCOMPARE(filter, filters.last());
    queueOpenFile(QStringLiteral("/x"));
    // The filter pointer may be left out.
    QCOMPARE(openFile(nullptr, QStringLiteral("t"), QString(), filters), QStringLiteral("/x"));
}

void TestOperatorDialogs::unansweredInTestModeCancels()
{
    TestMode testMode;
    // Each expected warning has to be announced before the call that prints it. The test fails if
    // the announced text does not appear word for word, so this checks the warning as well as
    // hiding it.
    QTest::ignoreMessage(QtWarningMsg, "OperatorDialogs: unanswered confirmation \"Varnek\"");
    QVERIFY(!confirm(nullptr, QStringLiteral("Varnek"), QStringLiteral("Close?")));
    QTest::ignoreMessage(QtWarningMsg, "OperatorDialogs: unanswered message box \"Warning\"");
    // NoButton, not one of the buttons offered: a caller that tests only for the button it wants
    // takes this as a refusal.
    QCOMPARE(message(nullptr, QStringLiteral("Warning"), QStringLiteral("x")), QMessageBox::NoButton);
    QTest::ignoreMessage(QtWarningMsg, "OperatorDialogs: unanswered input box \"Varnek\"");
    const InputResult r = input(nullptr, QStringLiteral("Varnek"), QStringLiteral("Type Call"), QStringLiteral("d"));
    QVERIFY(!r.ok);
    QVERIFY(r.text.isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "OperatorDialogs: unanswered file-open dialog \"Open\"");
    QVERIFY(openFile(nullptr, QStringLiteral("Open"), QString(), {}).isEmpty());
    // Unanswered questions are recorded too, in order, with their answered flag false.
    const QList<Question> q = asked();
    QCOMPARE(q.size(), 4);
    for (const Question& one : q)
        QVERIFY(!one.answered);
}

void TestOperatorDialogs::answerOfTheWrongKindWarns()
{
    TestMode testMode;
    queueInput(QStringLiteral("abc"));
    QTest::ignoreMessage(QtWarningMsg,
                         "OperatorDialogs: a confirmation was asked but the queued answer is for a input box");
    // The answer is used in spite of its kind: the queued input counts as accepted, so the
    // confirmation returns true. It is also used up, so it cannot upset the next question.
    QVERIFY(confirm(nullptr, QStringLiteral("c"), QStringLiteral("t")));
    QCOMPARE(pendingAnswers(), 0);
}

void TestOperatorDialogs::realDialogsWhenNothingIsQueued()
{
    // Outside test mode and without a queued answer the real dialog comes up; answer it as an
    // operator would, from the event loop that the modal dialog runs.
    QStringList seen;
    // Has to be called before the dialog is opened, because the call that opens it blocks. The
    // timer fires in the dialog's own event loop, notes the window title and runs the given
    // action. The action is copied into the timer's function, as the parameter is gone by then;
    // the title list is taken by reference and outlives every dialog here.
    auto answerWith = [&](std::function<void(QWidget*)> act) {
        QTimer::singleShot(0, this, [&seen, act] {
            QWidget* modal = QApplication::activeModalWidget();
            // The timer may fire before the dialog is up, so this keeps looking for up to 5 s.
            QTRY_VERIFY_WITH_TIMEOUT((modal = QApplication::activeModalWidget()) != nullptr, 5000);
            seen.append(modal->windowTitle());
            act(modal);
        });
    };

    answerWith([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        // Wide enough for its caption beside the title bar's buttons, though its text is short.
        QVERIFY(box->width() >= QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Warning")) + 160);
        QCOMPARE(box->text(), QStringLiteral("line one\nline two")); // CR LF shown as a line break
        // The click closes the box, which lets the waiting message() call below return.
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(message(nullptr, QStringLiteral("Warning"), QStringLiteral("line one\r\nline two")), QMessageBox::Ok);

    answerWith([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(!confirm(nullptr, QStringLiteral("Varnek"), QStringLiteral("Close?")));

    answerWith([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        // Esc must work like the Cancel button, so closing the box from the keyboard never
        // confirms anything.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QVERIFY(!confirm(nullptr, QStringLiteral("Varnek"), QStringLiteral("Escape cancels")));

    answerWith([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QVERIFY(dialog);
        // The default text is already in the field when the box opens; the next step replaces it.
        QCOMPARE(dialog->textValue(), QStringLiteral("def"));
        dialog->setTextValue(QStringLiteral("PA3XYZ"));
        dialog->accept();
    });
    const InputResult r = input(nullptr, QStringLiteral("Varnek"), QStringLiteral("Type Call"), QStringLiteral("def"));
    QVERIFY(r.ok);
    QCOMPARE(r.text, QStringLiteral("PA3XYZ"));

    // One title for each dialog, in order, which shows that all four really came up.
    QCOMPARE(seen, (QStringList{QStringLiteral("Warning"), QStringLiteral("Varnek"), QStringLiteral("Varnek"),
                                QStringLiteral("Varnek")}));
    // Real dialogs are recorded just like those answered from the queue. The count also needs the
    // record to be empty when this test starts.
    QCOMPARE(asked().size(), 4);
    // Outside TestMode the test clears the record itself, so that nothing is left for the next
    // one.
    takeAsked();
}

void TestOperatorDialogs::inputBoxWithoutItsWindowOnScreenOpensMidScreen_data()
{
    QTest::addColumn<int>("parent"); // 0 none, 1 a window not yet shown, 2 a window on screen
    QTest::addRow("no window") << 0;
    QTest::addRow("its window not shown yet (the start)") << 1;
    QTest::addRow("its window on screen") << 2;
}

// The start asks for the own call before the main window is shown: the box must not open over
// that window's unplaced corner at the top left.
void TestOperatorDialogs::inputBoxWithoutItsWindowOnScreenOpensMidScreen()
{
    QFETCH(int, parent);
    QWidget window;
    // Far from the middle of an ordinary screen, so the two expected places cannot be confused:
    // the centre of this rectangle is 189,139, while that of a 1920 by 1080 screen is near
    // 960,540.
    window.setGeometry(40, 40, 300, 200);
    if (parent == 2) {
        window.show();
        // Waits until the window is really on screen; show() alone only asks for it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QPoint centre;
    // Set up before input() blocks. The position has to be read while the box is open, so it is
    // kept in a variable that outlives the box.
    QTimer::singleShot(0, this, [&centre] {
        QWidget* modal = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((modal = QApplication::activeModalWidget()) != nullptr, 5000);
        centre = modal->geometry().center();
        // Closes the box so that input() returns. Its answer does not matter here, only where it
        // stood.
        static_cast<QDialog*>(modal)->reject();
    });
    input(parent == 0 ? nullptr : &window, QStringLiteral("Varnek"), QStringLiteral("Your call"));
    takeAsked();
    // Read after the box has closed, so it follows the place the window really got, which a window
    // manager may have changed. The distance below adds the horizontal and vertical offsets: 10
    // across and 25 down make 35, which passes.
    const QPoint expected =
        parent == 2 ? window.geometry().center() : QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within a title bar's height: the frame is not the same on every platform.
    QVERIFY2((centre - expected).manhattanLength() <= 40,
             qPrintable(QStringLiteral("at %1,%2, expected about %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

QTEST_MAIN(TestOperatorDialogs)
#include "tst_operatordialogs.moc"

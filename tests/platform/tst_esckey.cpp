// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/esckey.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// Checks how the program learns whether Esc is down, or was tapped since it last asked, by sending
// key events to its own widgets. The tests share one EscKeyState for the whole process. Qt Test
// runs the slots in the order declared, and the first one needs the state absent, then installs it
// for the rest. Any later slot run by itself would therefore find no Esc key at all. The later key
// tests begin with ResetEscQuery(), because a press in one test can leave a tap that the next
// would see.
class TestEscKey : public QObject
{
    Q_OBJECT

private slots:
    void notInstalledMeansNotHeld();
    void pressAndRelease();
    void anyWindowOfTheProgram();
    void autoRepeatKeepsItDown();
    void otherKeysDoNotCount();
    void tapBetweenTwoLooksIsSeen();
    void leavingTheProgramReleasesIt();
    void installIsOnce();
};

void TestEscKey::notInstalledMeansNotHeld()
{
    QVERIFY(!EscKeyState::instance());
    QLineEdit edit;
    edit.show();
    QTest::keyPress(&edit, Qt::Key_Escape);
    QVERIFY(!EscKeyHeld());
    QVERIFY(!EscKeyTapped());
    QTest::keyRelease(&edit, Qt::Key_Escape);
    // Installed last, after the checks that need it absent; the tests below count on it.
    QVERIFY(EscKeyState::install());
}

void TestEscKey::pressAndRelease()
{
    ResetEscQuery();
    QLineEdit edit;
    edit.show();
    QVERIFY(!EscKeyHeld());
    QTest::keyPress(&edit, Qt::Key_Escape);
    QVERIFY(EscKeyHeld());
    QVERIFY(EscKeyHeld()); // asking does not change it
    QTest::keyRelease(&edit, Qt::Key_Escape);
    QVERIFY(!EscKeyHeld());
}

void TestEscKey::anyWindowOfTheProgram()
{
    ResetEscQuery();
    QLineEdit main;
    main.show();
    QDialog other;
    other.show();
    // Esc also closes a QDialog, so the release goes to the other window: press and release need
    // not reach the same widget.
    QTest::keyPress(&other, Qt::Key_Escape);
    QVERIFY(EscKeyHeld());
    QTest::keyRelease(&main, Qt::Key_Escape);
    QVERIFY(!EscKeyHeld());
}

void TestEscKey::autoRepeatKeepsItDown()
{
    ResetEscQuery();
    QLineEdit edit;
    edit.show();
    QTest::keyPress(&edit, Qt::Key_Escape);
    // The last argument marks the event as auto-repeat. A key held down can produce such release
    // and press pairs, and taking this release for a real one would report Esc as let go.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&edit, &repeatRelease);
    QVERIFY(EscKeyHeld());
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&edit, &repeatPress);
    QVERIFY(EscKeyHeld());
    QTest::keyRelease(&edit, Qt::Key_Escape);
    QVERIFY(!EscKeyHeld());
}

void TestEscKey::otherKeysDoNotCount()
{
    ResetEscQuery();
    QLineEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(!EscKeyHeld());
    QTest::keyPress(&edit, Qt::Key_Escape);
    QTest::keyRelease(&edit, Qt::Key_A); // another key let go while Esc stays down
    QVERIFY(EscKeyHeld());
    QTest::keyRelease(&edit, Qt::Key_Escape);
}

void TestEscKey::tapBetweenTwoLooksIsSeen()
{
    ResetEscQuery();
    QLineEdit edit;
    edit.show();
    QVERIFY(!EscKeyTapped());
    QTest::keyClick(&edit, Qt::Key_Escape);
    QVERIFY(!EscKeyHeld());
    QVERIFY(EscKeyTapped());
    QVERIFY(!EscKeyTapped()); // taken
    // This tap is not asked about before the reset, which must drop it.
    QTest::keyClick(&edit, Qt::Key_Escape);
    ResetEscQuery();
    QVERIFY(!EscKeyTapped());
}

void TestEscKey::leavingTheProgramReleasesIt()
{
    ResetEscQuery();
    QLineEdit edit;
    edit.show();
    QTest::keyPress(&edit, Qt::Key_Escape);
    QVERIFY(EscKeyHeld());
    // Sent to the application object itself, since no real change of focus happens here. No key
    // release follows: once another program has the keyboard, the release would go there, and Esc
    // would seem held for good.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    QVERIFY(!EscKeyHeld());
}

void TestEscKey::installIsOnce()
{
    EscKeyState* first = EscKeyState::install();
    QCOMPARE(EscKeyState::install(), first);
    QCOMPARE(EscKeyState::instance(), first);
    // A second filter would not change the answer, but one is enough.
    QCOMPARE(qApp->findChildren<EscKeyState*>().size(), 1);
}

QTEST_MAIN(TestEscKey)
#include "tst_esckey.moc"

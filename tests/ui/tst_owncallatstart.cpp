// SPDX-License-Identifier: GPL-3.0-or-later
// The own call at the program's start and close: asked for at a start without one, before anything
// goes to the PTC, with the splash out of the way, and written to the settings file at the close.
#include "app/settings.h"
#include "files/splashform.h"
#include "lifecycle/lifecycle.h"
#include "link/receivepause.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "../modes/whenmodal.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {
// Answers the own call's dialog with text typed into its box and its Ok button.
void answer(const QString& typed)
{
    whenModal([typed](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("CallInput"));
        box->clear();
        QTest::keyClicks(box, typed);
        dialog->findChild<TVkSpeedButton*>(QStringLiteral("OkKnop"))->click();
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

class TestOwnCallAtStart : public QObject
{
    Q_OBJECT

private slots:
    void valuesAreWrittenAtClose();
    void emptyCallIsAskedForAtStart_data();
    void emptyCallIsAskedForAtStart();
    void setCallIsNotAskedForAtStart();
    void splashMakesWayForTheQuestion();
};

void TestOwnCallAtStart::valuesAreWrittenAtClose()
{
    Terminal terminal(station("PA0OLD", ""));
    answer(QStringLiteral("pa3xyz"));
    terminal.action("MenuYourcall")->trigger();
    answer(QStringLiteral("pa3xyz/p"));
    terminal.action("MenuYourID")->trigger();
    QVERIFY(terminal.closeWindow());
    const QByteArray ini = terminal.station().settingsFile();
    QVERIFY2(ini.contains("Call=PA3XYZ\r\n") || ini.contains("Call=PA3XYZ\n"), ini.constData());
    QVERIFY2(ini.contains("ID String=PA3XYZ/P"), ini.constData());
}

void TestOwnCallAtStart::emptyCallIsAskedForAtStart_data()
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
void TestOwnCallAtStart::emptyCallIsAskedForAtStart()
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

void TestOwnCallAtStart::setCallIsNotAskedForAtStart()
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
void TestOwnCallAtStart::splashMakesWayForTheQuestion()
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

QTEST_MAIN(TestOwnCallAtStart)
#include "tst_owncallatstart.moc"

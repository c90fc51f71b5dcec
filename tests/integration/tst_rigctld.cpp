// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program with a rig behind hamlib's own rigctld on loopback: the status bar's pane, the
// macros, a contact logged from a link with the rig's frequency (in a German locale too), the daemon
// going away and coming back, and the Rig dialog.
#include "../modes/whenmodal.h"
#include "app/settings.h"
#include "link/linkstatus.h"
#include "logbook/adif.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookinvulform.h"
#include "modes/calling.h"
#include "platform/operatordialogs.h"
#include "rig/rigcontrol.h"
#include "testsupport.h"
#include "transmit/transmitpath.h"
#include "ui/hoofdform.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <clocale>
#include <csignal>
#include <string>
#include <sys/prctl.h>

using namespace TestSupport;

namespace {
// Milliseconds the waits below may take at most. They end as soon as their condition holds, so a
// generous value costs time on a failure alone.
constexpr int Bound = 10000;

// A port nobody listens on now.
quint16 freeLoopbackPort()
{
    // Given no port number, listen() lets the system choose a free one. The probe closes when it
    // goes out of scope, which leaves the number for the daemon to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// hamlib's rigctld with its dummy rig, ended with the test.
class Rigctld final
{
public:
    explicit Rigctld(quint16 port) : m_port(port)
    {
        // Ended with the test even when the test itself dies.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    ~Rigctld() { stop(); }

    // True once the daemon has answered a frequency query. False if it could not be launched or if
    // 200 tries, 25 ms apart, brought no answer.
    bool start()
    {
        m_process.start(QStringLiteral("rigctld"), {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                                                     QStringLiteral("127.0.0.1"), QStringLiteral("-t"),
                                                     QString::number(m_port)});
        if (!m_process.waitForStarted(5000))
            return false;
        // Listening once rigctl gets an answer.
        for (int i = 0; i < 200; ++i) {
            // A started process may not have opened its port yet, so a complete query through a
            // second program is what counts as ready.
            if (rigctl({QStringLiteral("f")}))
                return true;
            QTest::qWait(25);
        }
        return false;
    }
    // Does nothing when the process is not running, so a test may stop the daemon itself and the
    // destructor can call this again.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        // Waiting for the end lets the system close the daemon's sockets before a caller starts
        // another daemon on the same port.
        m_process.waitForFinished(5000);
    }
    // Takes hertz. The change reaches the daemon through a client of its own, so the program under
    // test learns of it from its own polling.
    bool setFrequency(qint64 hz) { return rigctl({QStringLiteral("F"), QString::number(hz)}); }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(m_port); }

private:
    // Runs one command through hamlib's network model (2), which talks to the daemon instead of to
    // a rig. A client that doesn't start, takes over five seconds, crashes or exits with an error
    // counts as a failure.
    bool rigctl(QStringList command) const
    {
        QProcess rigctl;
        rigctl.start(QStringLiteral("rigctl"),
                     QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                 QString::fromLatin1(address())} +
                         command);
        return rigctl.waitForFinished(5000) && rigctl.exitStatus() == QProcess::NormalExit && rigctl.exitCode() == 0;
    }

    quint16 m_port;
    QProcess m_process;
};

// The program's own waits, short: a poll of 50 ms, silence after 300 ms, the back-off run at once.
void fastRig(THoofdForm& window, QList<int>* retries)
{
    RigControl::Timing timing;
    timing.pollMs = 50;
    timing.silenceMs = 300;
    timing.answerTimeoutMs = 300;
    // Receives the wait the program would have made, notes it and returns 20 ms in its place. The
    // tests can so check the real back-off values without sitting through them. The list is
    // reached through a pointer and must outlive the window, which is why the tests declare it
    // before their Terminal.
    timing.retryWait = [retries](int ms) {
        retries->append(ms);
        return 20;
    };
    window.subsystems().rig.setTiming(timing);
}

QByteArray withRig(const QByteArray& address)
{
    // Model 2 is hamlib's NET rigctl, whose device is a host and port, here the daemon's own
    // address.
    return withSetting(withSetting(defaultSettingsFile(), "Rig", "Model", "2"), "Rig", "Device", address);
}

// The process under a locale of its own (the C library's and Qt's default) while it lives.
class ProcessLocale final
{
public:
    // A null name only queries the current locale. The answer is copied into a string because a
    // later setlocale() may overwrite the buffer it points to.
    explicit ProcessLocale(const char* name)
        : m_cBefore(std::setlocale(LC_ALL, nullptr)), m_qtBefore(QLocale()),
          m_taken(std::setlocale(LC_ALL, name) != nullptr)
    {
        // When the locale isn't installed, setlocale() returns null and changes nothing. Qt's
        // default is then left alone too, and taken() tells the caller.
        if (m_taken)
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, m_cBefore.c_str());
        QLocale::setDefault(m_qtBefore);
    }
    bool taken() const { return m_taken; }

private:
    // Members are initialised in the order declared here: both old locales have to be saved before
    // m_taken, whose initialiser makes the switch.
    std::string m_cBefore;
    QLocale m_qtBefore;
    bool m_taken;
};

// The call made as the operator makes it, until the other station answers.
void linkUp(Terminal& terminal, const QString& call)
{
    // Arranged before the menu call that brings up the dialog. The call sign is captured by value,
    // so the lambda doesn't depend on the caller's reference.
    whenModal([call](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, call);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    terminal.window().calling().MenuCallAstationClick();
    terminal.ptc().advance(4000);
    terminal.settle();
    // A check that fails in a helper returns from the helper alone; the test function that called
    // it runs on, already marked as failed.
    QTRY_VERIFY(terminal.window().linkStatus().connected());
}
} // namespace

// Every test but noRigNoPane runs a daemon of its own on a fresh port, so no dial setting carries
// over from one test to the next.
class TestRigctld : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paneAndMacrosFollowTheDial();
    // Qt Test pairs this with the next slot by the _data suffix and runs that slot once for each
    // row.
    void contactLoggedWithTheRigsFrequency_data();
    void contactLoggedWithTheRigsFrequency();
    void daemonKilledAndRestarted();
    void noRigNoPane();
    void rigChosenInTheDialogOpensAtOnce();
};

void TestRigctld::initTestCase()
{
    // Both programs are needed: rigctld plays the rig, and rigctl asks whether it is ready and
    // turns its dial. A failure here keeps Qt Test from running the test functions at all.
    if (QStandardPaths::findExecutable(QStringLiteral("rigctld")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("rigctl")).isEmpty())
        QFAIL("rigctld and rigctl (libhamlib-utils) are needed");
}

void TestRigctld::paneAndMacrosFollowTheDial()
{
    // Declared before the Terminal and so destroyed after it: the daemon is there for as long as
    // the program is.
    Rigctld daemon(freeLoopbackPort());
    QVERIFY(daemon.start());
    QVERIFY(daemon.setFrequency(14078500));

    QList<int> retries;
    Terminal::Options options;
    options.settingsFile = withRig(daemon.address());
    options.beforeCreate = [&retries](THoofdForm& w) { fastRig(w, &retries); };
    Terminal terminal(options);
    Window& w = terminal.window();
    QVERIFY(!w.RigPane()->isHidden());
    // 14078500 Hz is shown in kHz with two decimals, 14078.50, followed by the band it falls in.
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("14078.50 kHz 20m"), Bound);
    // At the status bar's right end, as wide as the others.
    QCOMPARE(w.RigPane()->width(), w.Pane8()->width());
    QVERIFY(w.RigPane()->x() > w.Pane8()->x() + w.Pane8()->width());
    QCOMPARE(w.RigPane()->palette().color(QPalette::WindowText), w.Pane8()->palette().color(QPalette::WindowText));

    QVERIFY(daemon.setFrequency(7047250));
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("7047.25 kHz 40m"), Bound);

    // A stored text sends the dial and the band during a link.
    terminal.station().writeFile(QStringLiteral("Varnek.tx1"), "QRG %%FREQ kHz on %%BAND\r\n");
    terminal.receive(QByteArray("\x1e\x2b", 2)); // connected, the PTC sending
    // Empties the record of sent bytes, so that the next takeSent() holds what the stored text
    // produced.
    terminal.takeSent();
    // The number selects the file by its extension: 1 sends the Varnek.tx1 written above.
    w.transmitPath().TransmitTextFile(1);
    const QByteArray sent = terminal.takeSent();
    QVERIFY2(sent.contains("QRG 7047.25 kHz on 40m"), sent.constData());
    // No wait was ever asked for, so the connection held throughout.
    QVERIFY(retries.isEmpty());
}

void TestRigctld::contactLoggedWithTheRigsFrequency_data()
{
    QTest::addColumn<QByteArray>("locale"); // empty: the one the test started with
    QTest::addRow("as started") << QByteArray();
    QTest::addRow("German") << QByteArray("de_DE.UTF-8");
}

// The dial as the link came up goes into the entry form, its record, its companion line and the
// ADIF export, with a dot whatever the locale; the rig moved on after the link's start changes nothing.
void TestRigctld::contactLoggedWithTheRigsFrequency()
{
    QFETCH(QByteArray, locale);
    // Declared first, so the old locale comes back after the program and the daemon are gone, and
    // also when a check returns early.
    std::optional<ProcessLocale> german;
    if (!locale.isEmpty()) {
        german.emplace(locale.constData());
        QVERIFY2(german->taken(), "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)");
        // Makes sure that this locale really writes a decimal comma; without that the checks for a
        // dot further down would prove nothing.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }
    Rigctld daemon(freeLoopbackPort());
    QVERIFY(daemon.start());
    QVERIFY(daemon.setFrequency(14078500));

    QList<int> retries;
    Terminal::Options options;
    options.settingsFile = withSetting(withRig(daemon.address()), "PtcParameters", "Call", "PA3VRK");
    options.beforeCreate = [&retries](THoofdForm& w) { fastRig(w, &retries); };
    Terminal terminal(options);
    Window& w = terminal.window();
    terminal.settle();
    // The reading has to be in before the link comes up, as the frequency at the link's start is
    // taken from it.
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("14078.50 kHz 20m"), Bound);

    linkUp(terminal, QStringLiteral("dk5xy"));
    QCOMPARE(w.rig().frequencyAtLinkStart(), std::optional<qint64>(14078500));
    QVERIFY(daemon.setFrequency(7047250));
    // Waiting until the pane shows the new dial proves that the program knows of the move, so the
    // 14078.50 expected in the form can't be just a reading not yet renewed.
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("7047.25 kHz 40m"), Bound);

    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.TransmitWindow()->setFocus();
    QTest::keyClick(w.TransmitWindow(), Qt::Key_F9);
    TLogBookInvulForm* form = w.logBook().invulForm();
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->CallEdit->text(), QStringLiteral("DK5XY"));
    QCOMPARE(form->FreqEdit->text(), QStringLiteral("14078.50"));
    QCOMPARE(form->BandLabel->text(), QStringLiteral("20m"));
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_COMPARE(QApplication::focusWidget(), form->NameEdit);
    // Drops questions asked earlier; whatever is in the list after Return was asked while saving
    // the entry.
    OperatorDialogs::takeAsked();
    QTest::keyClick(form->NameEdit, Qt::Key_Return);
    const QList<OperatorDialogs::Question> refused = OperatorDialogs::takeAsked();
    QVERIFY2(refused.isEmpty(), refused.isEmpty() ? "" : qPrintable(refused.first().text));
    QVERIFY(!form->isVisible());

    LogBookContacts& contacts = logBookContacts();
    QCOMPARE(contacts.recordCount(), 1);
    AdifRecord contact;
    QVERIFY(contacts.readContact(0, contact));
    QCOMPARE(contact.value("CALL"), QByteArray("DK5XY"));
    // ADIF gives megahertz: 14078500 Hz becomes 14.078500. Those are nine characters, hence the
    // FREQ:9 looked for in the files below.
    QCOMPARE(contact.value("FREQ"), QByteArray("14.078500"));
    QCOMPARE(contact.value("BAND"), QByteArray("20m"));
    QFile companionFile(terminal.station().file(QStringLiteral("VkLbook.adx")));
    QVERIFY(companionFile.open(QIODevice::ReadOnly));
    const QByteArray companion = companionFile.readAll();
    QVERIFY2(companion.contains("<FREQ:9>14.078500") && companion.contains("<BAND:3>20m"), companion.constData());
    // The start of the number as a comma locale would write it, which must not appear anywhere in
    // the file.
    QVERIFY2(!companion.contains("14,0785"), companion.constData());

    const QString target = terminal.station().file(QStringLiteral("export.adi"));
    OperatorDialogs::takeAsked();
    // Both answers are queued before the export is called: the file name first, then the OK for
    // the message that reports the number of records. These are the two questions counted below.
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    w.logBook().MenuExportLogbookAdifClick();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("1 record written")), qPrintable(asked.at(1).text));
    QFile exported(target);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray adif = exported.readAll();
    QVERIFY2(adif.contains("<FREQ:9>14.078500") && adif.contains("<BAND:3>20m"), adif.constData());
    QVERIFY2(!adif.contains("14,0785"), adif.constData());
    QVERIFY(retries.isEmpty());
}

void TestRigctld::daemonKilledAndRestarted()
{
    // One port for both daemons: the program keeps the address from its settings, so the second
    // daemon has to be found where the first one was.
    const quint16 port = freeLoopbackPort();
    auto daemon = std::make_unique<Rigctld>(port);
    QVERIFY(daemon->start());
    QVERIFY(daemon->setFrequency(3583000));

    QList<int> retries;
    Terminal::Options options;
    options.settingsFile = withRig(daemon->address());
    options.beforeCreate = [&retries](THoofdForm& w) { fastRig(w, &retries); };
    Terminal terminal(options);
    Window& w = terminal.window();
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("3583.00 kHz 80m"), Bound);

    daemon->stop();
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("rig: no answer"), Bound);
    // After the loss there is no frequency at all, rather than the last one read.
    QCOMPARE(w.rig().frequencyHz(), std::nullopt);
    // Tried again and again, each wait twice the one before.
    QTRY_VERIFY_WITH_TIMEOUT(retries.size() >= 3, Bound);
    // These are the waits asked for; each really lasted 20 ms. Further tries may have been noted
    // by now, so the first three are compared.
    QCOMPARE(retries.mid(0, 3), (QList<int>{1000, 2000, 4000}));
    QVERIFY(!w.RigPane()->toolTip().isEmpty());
    // Not one line in the receive pane for all those tries.
    QVERIFY(!w.ReceiveWindow()->toPlainText().contains(QStringLiteral("rig"), Qt::CaseInsensitive));

    // The new object is built before the old one is destroyed. That doesn't clash over the port,
    // since the old daemon is already stopped and the new one launches in start().
    daemon = std::make_unique<Rigctld>(port);
    QVERIFY(daemon->start());
    QVERIFY(daemon->setFrequency(10147000));
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("10147.00 kHz 30m"), Bound);
    // Reached again, the back-off starts from the beginning.
    retries.clear();
    daemon->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!retries.isEmpty(), Bound);
    // Had the count carried on from the first loss, this wait would be longer than 1000.
    QCOMPARE(retries.first(), 1000);
}

void TestRigctld::noRigNoPane()
{
    Terminal terminal;
    Window& w = terminal.window();
    QVERIFY(w.RigPane()->isHidden());
    QVERIFY(!w.rig().configured());
    // The eight panes have the bar to themselves.
    QVERIFY(w.Pane8()->x() + w.Pane8()->width() > w.width() * 7 / 8);
}

void TestRigctld::rigChosenInTheDialogOpensAtOnce()
{
    Rigctld daemon(freeLoopbackPort());
    QVERIFY(daemon.start());
    QVERIFY(daemon.setFrequency(21078000));

    QList<int> retries;
    Terminal::Options options;
    // No rig is in the settings here, but the short timing is in place for the one the dialog will
    // open.
    options.beforeCreate = [&retries](THoofdForm& w) { fastRig(w, &retries); };
    Terminal terminal(options);
    Window& w = terminal.window();
    QVERIFY(w.RigPane()->isHidden());

    const QByteArray address = daemon.address();
    QString refusal;
    whenModal([address, &refusal](QWidget* dialog) {
        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("RigSearch"));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("RigModelList"));
        auto* device = dialog->findChild<QComboBox*>(QStringLiteral("RigDevice"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("RigOkKnop"));
        QVERIFY(search && list && device && ok);
        // Typed in lower case, the search still has to make the NET rigctl entry the current one.
        QTest::keyClicks(search, QStringLiteral("net rigctl"));
        QVERIFY(list->currentItem());
        QVERIFY(list->currentItem()->text().contains(QStringLiteral("NET rigctl")));
        // A serial device is no address of a daemon.
        device->setEditText(QStringLiteral("/dev/ttyUSB7"));
        // This first OK must be refused: the dialog stays open and says why. The second, with the
        // daemon's address, is accepted.
        ok->click();
        QVERIFY(dialog->isVisible());
        refusal = dialog->findChild<QLabel*>(QStringLiteral("RigProblem"))->text();
        device->setEditText(QString::fromLatin1(address));
        ok->click();
    });
    terminal.action("MenuRig")->trigger();
    // Filled by the lambda while the dialog was up; an empty text here would mean that no reason
    // was given.
    QVERIFY2(refusal.contains(QStringLiteral("host and port")), qPrintable(refusal));
    QCOMPARE(terminal.window().subsystems().rig.config().model, 2);
    QTRY_COMPARE_WITH_TIMEOUT(w.RigPane()->text(), QStringLiteral("21078.00 kHz 15m"), Bound);
    QVERIFY(!w.RigPane()->isHidden());
    // The choice has to reach the settings as well as the running rig control, with the address
    // exactly as typed.
    QCOMPARE(settings().RigModel, 2);
    QCOMPARE(settings().RigDevice, address);
}

QTEST_MAIN(TestRigctld)
#include "tst_rigctld.moc"

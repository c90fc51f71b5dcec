// SPDX-License-Identifier: GPL-3.0-or-later
// Host mode's other channels in the window's parts, on the simulator: packet contacts in their own
// tabs beside a PACTOR contact with nothing in the wrong pane, the connect dialog and the exact frame
// it sends, an incoming call's tab, Disconnect and Close, the views over the main panes as the tabs
// change, the monitor's two colours, the receive side's hold and the status pane. Real widgets on
// the offscreen platform; the link on the test's clock.
#include "link/hostmode/hoststatus.h"
#include "link/hostmode/packetchannels.h"
#include "platform/operatordialogs.h"
#include "ui/hostmodepanes.h"
#include "ui/monitorpane.h"
#include "ui/packetconnectdialog.h"
#include "ui/packettabs.h"
#include "ui/sessionview.h"
#include "widgets/vkspeedbutton.h"

#include "../modes/whenmodal.h"
#include "hostline.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

using TestSupport::HostLine;
using State = PacketChannels::State;

namespace {

// A window as the main window lays its parts out: the short page control with the PACTOR tab
// first, and under it the area of the receive and transmit panes.
struct Window
{
    // Order matters here: the panes are built on the link and the widgets, then the window is
    // shown, host mode is entered and its opening exchange runs to an end. Only after the
    // simulator's record of that exchange is cleared are the panes made active, so commandsOn()
    // starts without the entry's traffic.
    explicit Window(ptcsim::Simulator::Options options = TestSupport::quietHost()) : line(std::move(options))
    {
        window.resize(640, 480);
        auto* layout = new QVBoxLayout(&window);
        pages = new QTabWidget(&window);
        pages->setFixedHeight(60);
        pactorTab = new QWidget;
        pages->addTab(pactorTab, QStringLiteral("PACTOR"));
        area = new QWidget(&window);
        // Placed by hand and in no layout, it stands for the main window's panes, which the
        // session views have to cover.
        mainPane = new QPlainTextEdit(area);
        mainPane->setGeometry(0, 0, 600, 380);
        layout->addWidget(pages);
        layout->addWidget(area, 1);
        panes = std::make_unique<HostModePanes>(*line.link, *pages, *area, 2, &window);
        window.show();
        line.link->enter();
        line.settle();
        line.sim.clearReceived();
        panes->setActive(true);
    }

    // The panes go while the link, the page control and the area they were built on still exist.
    // After a test has reset them itself, this does nothing.
    ~Window() { panes.reset(); }

    // A channel without a tab gives -1, and title() is then an empty string.
    int indexOf(int channel) const { return pages->indexOf(panes->tabs().page(channel)); }
    QString title(int channel) const { return pages->tabText(indexOf(channel)); }
    // Needs a channel that has its tab, since the view is used unchecked. A condition that waits
    // for a tab to open has to test page(channel) first, as incomingCallOpensItsTab() does.
    QString paneText(int channel) const { return panes->tabs().view(channel)->pane()->toPlainText(); }
    QString monitorText() const { return panes->monitor().view()->pane()->toPlainText(); }
    // Finds the button by its object name within the channel's own page, so equal names on other
    // tabs do not get mixed up.
    TVkSpeedButton* button(int channel, const char* name) const
    {
        return panes->tabs().page(channel)->findChild<TVkSpeedButton*>(QString::fromLatin1(name));
    }
    // The views shown over the main panes now.
    QList<QWidget*> shownViews() const
    {
        // isHidden() asks about the view's own state, where isVisible() would also depend on the
        // window and the area around it. The monitor's view is a child of the same area and is
        // counted as well.
        QList<QWidget*> shown;
        for (SessionView* view : area->findChildren<SessionView*>()) {
            if (!view->isHidden())
                shown.append(view);
        }
        return shown;
    }
    // Types a line into a packet contact's view as the operator does.
    void type(int channel, const QString& text)
    {
        // The line is enabled only while its contact is up, and a disabled one takes no keys, so
        // the channel has to be connected before this is called.
        QLineEdit* edit = panes->tabs().view(channel)->line();
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Declared first and so destroyed last, after the panes and widgets that use its link. The raw
    // pointers below belong to the Qt parents under window.
    HostLine line;
    QWidget window;
    QTabWidget* pages = nullptr;
    QWidget* pactorTab = nullptr;
    QWidget* area = nullptr;
    QPlainTextEdit* mainPane = nullptr;
    std::unique_ptr<HostModePanes> panes;
};

// Answers the next "Packet Connect" dialog with a call and a path.
void answerPacketConnect(const QString& call, const QString& path)
{
    // Has to be called before the dialog opens, because opening it blocks the caller until it is
    // closed. The strings are captured by value, since the lambda runs after this function has
    // returned.
    TestSupport::whenModal([call, path](QWidget* modal) {
        auto* dialog = qobject_cast<PacketConnectDialog*>(modal);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->callEdit, call);
        QTest::keyClicks(dialog->pathEdit, path);
        dialog->okButton->click();
    });
}

// Every run of one colour in a pane, as (text, colour), lines apart.
QList<std::pair<QString, QColor>> colouredLines(const QPlainTextEdit& pane)
{
    // Within a block, Qt keeps one fragment for each stretch of equal format. A line in two
    // colours therefore gives two entries, and an empty line, such as the one after a closing line
    // end, gives none.
    QList<std::pair<QString, QColor>> runs;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.append({it.fragment().text(), it.fragment().charFormat().foreground().color()});
    }
    return runs;
}

} // namespace

// Each test has its own simulator and link. Waiting is done with line.run(), which lets the two
// talk until a condition holds and returns false if the given limit passes first; a negated run()
// thus shows that something does not happen.
class TestHostModePanes : public QObject
{
    Q_OBJECT

private slots:
    void packetContactBesidePactor();
    void incomingCallOpensItsTab();
    void disconnectAndClose();
    void viewsFollowTheCurrentTab();
    void monitorInTwoColours();
    void holdKeepsTheShownChannels();
    void refusedConnectShownInItsTab();
    void endsWithHostMode();
    void noFreeChannel();
    void connectDialog_data();
    void connectDialog();
    void sessionPaneRules_data();
    void sessionPaneRules();
    void linesBetweenReceivedBytes_data();
    void linesBetweenReceivedBytes();
    void sessionPaneIsBounded();
    void statusPane();
    void windowGoesFirst();
};

void TestHostModePanes::packetContactBesidePactor()
{
    // Monitor lines now and then as well, as the simulator runs for an operator.
    ptcsim::Simulator::Options options = TestSupport::quietHost();
    options.hostChatter = true;
    Window w(options);
    QByteArray pactor;
    QByteArray pactorLinks;
    connect(w.line.link.get(), &HostModeLink::pactorDataReceived, this, [&](const QByteArray& b) { pactor += b; });
    connect(w.line.link.get(), &HostModeLink::pactorLinkMessage, this, [&](const QByteArray& b) { pactorLinks += b; });

    // The PACTOR call is started first and not waited for, so both links are being set up at the
    // same time and an answer for one could show up at the other.
    w.line.link->sendPactorCommand("C DL1ABC");
    answerPacketConnect(QStringLiteral("db0abc"), QStringLiteral("db0xyz"));
    w.panes->packetConnectClicked();
    QCOMPARE(w.panes->channels().channelsInUse(), QList<int>{1});
    // The contact's tab opens at once and is current; its view lies over the main panes.
    QCOMPARE(w.pages->currentIndex(), w.indexOf(1));
    // Typed in small letters, shown in capitals, with the channel's state behind the call.
    QCOMPARE(w.title(1), QStringLiteral("DB0ABC connecting"));
    QCOMPARE(w.shownViews(), QList<QWidget*>{w.panes->tabs().view(1)});

    // Both links must be up before any text is sent: the PACTOR side reports by its signal, the
    // packet side by its channel state.
    QVERIFY(w.line.run([&] { return !pactorLinks.isEmpty() && w.panes->channels().state(1) == State::Connected; }));
    QCOMPARE(w.title(1), QStringLiteral("DB0ABC connected"));
    // Exactly one command on the channel, with the digipeater behind the call and parted from it
    // by a space.
    QCOMPARE(w.line.commandsOn(1), QList<QByteArray>{"C 2:DB0ABC DB0XYZ"});

    // Forgets the connect traffic, so that the counts below concern the text alone.
    w.line.sim.clearReceived();
    w.line.link->sendData("pactor text\r");
    w.type(1, QStringLiteral("packet text"));
    // "pactor text" and its CR make 12 bytes, all coming back through the signal. The packet text
    // has to appear twice in its pane: once as the operator's own line and once as the station's
    // reply.
    QVERIFY(w.line.run([&] { return pactor.size() >= 12 && w.paneText(1).count(QStringLiteral("packet text")) == 2; }));
    // Monitor lines came in meanwhile too.
    QVERIFY(w.line.run([&] { return w.monitorText().contains(QStringLiteral("Beacon")); }, 40000));

    // The typed line went out as info on the packet channel alone, with its CR.
    QCOMPARE(QByteArray::fromStdString(w.line.sim.packetReceived(1)), QByteArray("packet text\r"));
    // received() covers everything the simulator got, so a count of 1 rules out a second copy sent
    // on another channel.
    QCOMPARE(QByteArray::fromStdString(w.line.sim.received()).count("packet text"), 1);
    // The PACTOR channel's data only in its signal; the packet pane has its own and nothing else.
    QCOMPARE(pactor, QByteArray("pactor text\r"));
    QCOMPARE(pactorLinks, QByteArray("CONNECTED to DL1ABC"));
    // The link message, the typed line and the station's copy, each on its own line; the CR that
    // went over the link shows as a line end.
    QCOMPARE(w.paneText(1), QStringLiteral("CONNECTED to DB0ABC via DB0XYZ\npacket text\npacket text\n"));
    QVERIFY(!w.monitorText().contains(QStringLiteral("text")));
    QVERIFY(!w.mainPane->toPlainText().contains(QStringLiteral("text")));
    // Own text in the echo colour, the station's in the other station's.
    const QList<std::pair<QString, QColor>> runs = colouredLines(*w.panes->tabs().view(1)->pane());
    // Three lines, three runs: the empty block after the last line end adds none.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs.at(0).second, QColor(Qt::blue));
    // The extra parentheses keep the preprocessor from splitting the pair at its commas into
    // several macro arguments.
    QCOMPARE(runs.at(1), (std::pair<QString, QColor>{QStringLiteral("packet text"), QColor(Qt::red)}));
    QCOMPARE(runs.at(2), (std::pair<QString, QColor>{QStringLiteral("packet text"), QColor(0, 128, 0)}));
}

void TestHostModePanes::incomingCallOpensItsTab()
{
    Window w;
    QCOMPARE(w.pages->count(), 2); // PACTOR and Monitor
    // The simulator returns the channel it called on, here the first.
    QCOMPARE(w.line.sim.packetStationCalls(), 1);
    QVERIFY(
        w.line.run([&] { return w.panes->tabs().page(1) && w.paneText(1).contains(QStringLiteral("simulator\n")); }));
    // The caller's call is the simulator's choice, so the test reads it from the channel and
    // builds the expected texts from it.
    const QByteArray call = w.panes->channels().call(1);
    QVERIFY(!call.isEmpty());
    QCOMPARE(w.pages->count(), 3);
    QCOMPARE(w.title(1), QString::fromLatin1(call) + QStringLiteral(" connected"));
    // One arg() fills both places marked %1.
    QCOMPARE(w.paneText(1), QStringLiteral("CONNECTED to %1\nHello from %1, packet station of the simulator\n")
                                .arg(QString::fromLatin1(call)));
    // It does not take the operator away from the tab in front; its title is red until looked at.
    QCOMPARE(w.pages->currentIndex(), 0);
    QVERIFY(w.shownViews().isEmpty());
    QCOMPARE(w.pages->tabBar()->tabTextColor(w.indexOf(1)), QColor(Qt::red));
    w.pages->setCurrentIndex(w.indexOf(1));
    // An invalid colour means that the tab has none of its own and is drawn in the usual one, so
    // the red mark has been taken away and not merely replaced.
    QVERIFY(!w.pages->tabBar()->tabTextColor(w.indexOf(1)).isValid());
    // What comes while it is in front leaves it as it is.
    w.panes->channels().send(1, "echo\r");
    QVERIFY(w.line.run([&] { return w.paneText(1).contains(QStringLiteral("echo")); }));
    QVERIFY(!w.pages->tabBar()->tabTextColor(w.indexOf(1)).isValid());
}

void TestHostModePanes::disconnectAndClose()
{
    Window w;
    QCOMPARE(w.line.sim.packetStationCalls(), 1);
    QVERIFY(w.line.run([&] { return w.panes->channels().state(1) == State::Connected; }));
    w.pages->setCurrentIndex(w.indexOf(1));
    const QString call = QString::fromLatin1(w.panes->channels().call(1));
    // Close stays off while the contact is up, so a tab cannot be put away with a live link behind
    // it. The way out is Disconnect, then the station's confirmation, then Close.
    QVERIFY(!w.button(1, "PacketClose")->isEnabled());
    QVERIFY(w.panes->tabs().view(1)->line()->isEnabled());
    w.line.sim.clearReceived();

    w.button(1, "PacketDisconnect")->click();
    QVERIFY(w.line.run([&] { return w.panes->channels().state(1) == State::Disconnected; }));
    // A single "D" on the channel: the button asks the TNC once, and the state changes only when
    // the answer has come.
    QCOMPARE(w.line.commandsOn(1), QList<QByteArray>{"D"});
    QCOMPARE(w.title(1), call + QStringLiteral(" disconnected"));
    // Compared at its end only, since the greeting and the connect message stand above it.
    QVERIFY(w.paneText(1).endsWith(QStringLiteral("DISCONNECTED fm ") + call + u'\n'));
    QVERIFY(!w.button(1, "PacketDisconnect")->isEnabled());
    QVERIFY(w.button(1, "PacketClose")->isEnabled());
    QVERIFY(!w.panes->tabs().view(1)->line()->isEnabled());

    QTest::mouseClick(w.button(1, "PacketClose"), Qt::LeftButton);
    QCOMPARE(w.pages->count(), 2);
    QVERIFY(!w.panes->tabs().page(1));
    // Closing the tab also gives the channel back, and a later contact can use it.
    QCOMPARE(w.panes->channels().state(1), State::Free);
    // Objects given to deleteLater() go only when an event loop gets round to them. The test has
    // not returned to one, so the pending deletions are carried out here before the views are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.area->findChildren<SessionView*>().size() == 1); // the monitor's alone
    QVERIFY(w.shownViews().size() <= 1);
    // Either remaining tab may have become the current one. With PACTOR in front no view may be
    // shown, with the monitor in front exactly its own.
    QCOMPARE(w.shownViews().isEmpty(), w.pages->currentWidget() != w.panes->monitor().page());
}

void TestHostModePanes::viewsFollowTheCurrentTab()
{
    Window w;
    // connectStation() returns the channel it took, so two calls in a row give 1 and 2.
    QCOMPARE(w.panes->channels().connectStation("DB0ABC", {}, 2), 1);
    QCOMPARE(w.panes->channels().connectStation("DB0XYZ", {}, 2), 2);
    // PACTOR, the monitor and one tab for each of the two contacts.
    QCOMPARE(w.pages->count(), 4);
    SessionView* monitor = w.panes->monitor().view();
    // Each entry pairs a tab with the view it must bring up, null where the main panes stay
    // uncovered. The order returns to the monitor and to PACTOR, so views are checked when they
    // are hidden again and not just when first shown.
    const QList<std::pair<QWidget*, QWidget*>> tabs{{w.pactorTab, nullptr},
                                                    {w.panes->monitor().page(), monitor},
                                                    {w.panes->tabs().page(1), w.panes->tabs().view(1)},
                                                    {w.panes->tabs().page(2), w.panes->tabs().view(2)},
                                                    {w.panes->monitor().page(), monitor},
                                                    {w.pactorTab, nullptr},
                                                    {w.panes->tabs().page(2), w.panes->tabs().view(2)}};
    for (const auto& [page, view] : tabs) {
        w.pages->setCurrentWidget(page);
        QCOMPARE(w.shownViews(), view ? QList<QWidget*>{view} : QList<QWidget*>{});
        if (view) {
            // Over the whole area, in front of the main panes.
            QCOMPARE(view->geometry(), w.area->rect());
            QCOMPARE(w.area->childAt(w.area->rect().center())->window(), &w.window);
            // childAt() returns the topmost widget at the point. The centre of the area would be
            // the main pane's if the view lay behind it, so this checks the stacking, which the
            // geometry alone does not show.
            QVERIFY(view->isAncestorOf(w.area->childAt(w.area->rect().center())));
        }
    }
    // The typing line of the view in front takes the focus, once its contact is up.
    QVERIFY(w.line.run([&] { return w.panes->channels().state(1) == State::Connected; }));
    w.pages->setCurrentWidget(w.pactorTab);
    w.pages->setCurrentWidget(w.panes->tabs().page(1));
    // focusWidget() of the window is asked because it holds even when the window is not the active
    // one, which a test cannot count on.
    QCOMPARE(w.window.focusWidget(), w.panes->tabs().view(1)->line());
    // The view follows the area when the window is laid out again.
    w.window.resize(800, 600);
    // The new layout arrives through events after resize(), so the comparison is repeated for up
    // to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(w.panes->tabs().view(1)->geometry(), w.area->rect(), 2000);
    // Guards the comparison before it: had the area not grown, an unchanged view would still
    // match. The window was 640 wide at first, so more than 700 can only come from the resize.
    QVERIFY(w.area->rect().width() > 700);
}

void TestHostModePanes::monitorInTwoColours()
{
    ptcsim::Simulator::Options options = TestSupport::quietHost();
    options.hostChatter = true;
    Window w(options);
    // A header with its information, then a header without.
    QVERIFY(w.line.run([&] { return w.monitorText().count(QStringLiteral("fm ")) >= 2; }, 70000));
    const QList<std::pair<QString, QColor>> runs = colouredLines(*w.panes->monitor().view()->pane());
    // Header, information, header: the colour has to change to the information's and back again.
    QVERIFY(runs.size() >= 3);
    QCOMPARE(runs.at(0), (std::pair<QString, QColor>{QStringLiteral("fm DL2SIM to CQ via DB0SIM ctl UI^ pid F0"),
                                                     MonitorPane::headerColour()}));
    QCOMPARE(runs.at(1).first, QStringLiteral("Beacon 1 of DL2SIM"));
    QCOMPARE(runs.at(1).second, MonitorPane::infoColour());
    // The calling station is not fixed here, so only the start and the end of the line are
    // compared.
    QVERIFY(runs.at(2).first.startsWith(QStringLiteral("fm ")));
    QVERIFY(runs.at(2).first.endsWith(QStringLiteral(" to DB0SIM ctl RR3-")));
    QCOMPARE(runs.at(2).second, MonitorPane::headerColour());
    // Without this the colour checks above would pass even if both kinds of text were drawn alike.
    QVERIFY(MonitorPane::headerColour() != MonitorPane::infoColour());
    // Each on a line of its own (a run is one block's text here).
    const QStringList lines = w.monitorText().split(u'\n');
    QCOMPARE(lines.at(0), runs.at(0).first);
    QCOMPARE(lines.at(1), runs.at(1).first);
    QCOMPARE(lines.at(2), runs.at(2).first);

    // Its page's Clear empties it.
    w.panes->monitor().page()->findChild<TVkSpeedButton*>(QStringLiteral("MonitorClear"))->click();
    QVERIFY(w.monitorText().isEmpty());
}

void TestHostModePanes::holdKeepsTheShownChannels()
{
    Window w;
    QCOMPARE(w.line.sim.packetStationCalls(), 1);
    QVERIFY(w.line.run([&] { return w.panes->channels().state(1) == State::Connected; }));
    const HostMaster& master = w.line.link->master();

    w.panes->setHeld(true);
    // The hold covers channel 0 as well as the contact that was already open.
    QVERIFY(master.isHeld(0));
    QVERIFY(master.isHeld(1));
    // The PACTOR channel's hold is not this one's.
    QVERIFY(!master.isHeld(4));
    // A contact that opens meanwhile is held as it opens.
    QCOMPARE(w.line.sim.packetStationCalls(), 2);
    // The contact still reaches Connected under the hold: its state gets through while its text is
    // kept back.
    QVERIFY(w.line.run([&] { return w.panes->channels().state(2) == State::Connected; }));
    QVERIFY(master.isHeld(2));
    // Sent through the channels and not typed into the view, so no echo of our own is written;
    // "held" can reach the pane only as the station's reply.
    w.panes->channels().send(1, "held\r");
    QVERIFY(!w.line.run([&] { return w.paneText(1).contains(QStringLiteral("held")); }, 2000));

    w.panes->setHeld(false);
    QVERIFY(!master.isHeld(0));
    QVERIFY(!master.isHeld(1));
    QVERIFY(!master.isHeld(2));
    // The reply was kept and not lost: releasing the hold is enough to bring it, with nothing sent
    // again.
    QVERIFY(w.line.run([&] { return w.paneText(1).contains(QStringLiteral("held")); }));
    // The second station greeted while its channel was held, and its text comes after the release
    // too.
    QVERIFY(w.line.run([&] { return w.paneText(2).contains(QStringLiteral("Hello")); }));
}

void TestHostModePanes::refusedConnectShownInItsTab()
{
    Window w;
    // A station calls in on channel 1 while its poll is held, so our own call goes there too.
    w.line.link->setHeld(1, true);
    QCOMPARE(w.line.sim.packetStationCalls(), 1);
    answerPacketConnect(QStringLiteral("DB0ABC"), QString());
    w.panes->packetConnectClicked();
    QVERIFY(w.line.run([&] { return w.panes->channels().state(1) == State::Disconnected; }));
    // The tab carries the call the operator asked for, not that of the station which holds the
    // channel.
    QCOMPARE(w.title(1), QStringLiteral("DB0ABC disconnected"));
    QCOMPARE(w.paneText(1), QStringLiteral("CHANNEL ALREADY CONNECTED\n"));
    // A refused call ends like a finished contact, so its tab can be closed.
    QVERIFY(w.button(1, "PacketClose")->isEnabled());
}

void TestHostModePanes::endsWithHostMode()
{
    Window w;
    QCOMPARE(w.panes->channels().connectStation("DB0ABC", {}, 2), 1);
    w.pages->setCurrentWidget(w.panes->tabs().page(1));
    QVERIFY(w.line.run([&] { return w.panes->channels().state(1) == State::Connected; }));
    // Ends the contact's tab and takes the monitor's page out, leaving PACTOR as the only and
    // current tab.
    w.panes->setActive(false);
    QCOMPARE(w.pages->count(), 1);
    QCOMPARE(w.pages->currentWidget(), w.pactorTab);
    QVERIFY(w.shownViews().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The contact's view is gone for good; the one left is the monitor's, which is kept for the
    // next time host mode runs.
    QCOMPARE(w.area->findChildren<SessionView*>().size(), 1);
    QVERIFY(w.panes->channels().channelsInUse().isEmpty());
    QVERIFY(w.panes->statusPane()->text().isEmpty());
    // Nothing to connect while host mode does not run: no dialog comes.
    w.panes->packetConnectClicked();
    QCOMPARE(w.pages->count(), 1);

    w.panes->setActive(true);
    QCOMPARE(w.pages->count(), 2);
    QCOMPARE(w.pages->tabText(1), QStringLiteral("Monitor"));
    // A new run of host mode starts with an empty monitor.
    QVERIFY(w.monitorText().isEmpty());
}

void TestHostModePanes::noFreeChannel()
{
    // Declared before the window, so it is still in force when the window is taken down.
    OperatorDialogs::TestMode dialogs;
    Window w;
    // Takes every channel, 30 in all. The same call may be used on each, since channels are told
    // apart by their number.
    for (int i = 0; i < 30; ++i)
        QVERIFY(w.panes->channels().connectStation("DB0ABC", {}, 2) > 0);
    OperatorDialogs::takeAsked();
    // Both replies have to be ready before the click: the OK for the message box and the call for
    // the connect dialog, as each of them would otherwise block the test.
    OperatorDialogs::queueButton(QMessageBox::Ok);
    answerPacketConnect(QStringLiteral("DL1ABC"), QString());
    w.panes->packetConnectClicked();
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("Every packet channel is in use."));
    // The failed attempt has neither taken a channel nor freed one.
    QCOMPARE(w.panes->channels().channelsInUse().size(), 30);
}

// The last two columns matter only where the call is taken; in the refused rows they stay empty
// and are not compared.
void TestHostModePanes::connectDialog_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QList<QByteArray>>("digipeaters");

    QTest::addRow("a call") << QStringLiteral("dl1abc") << QString() << true << QByteArray("DL1ABC")
                            << QList<QByteArray>();
    // A comma and a blank together part two digipeaters without an empty one between them, and the
    // number behind the hyphen is kept.
    QTest::addRow("a path apart by commas") << QStringLiteral("DB0ABC-7") << QStringLiteral("db0xyz, db0qrs-2") << true
                                            << QByteArray("DB0ABC-7") << QList<QByteArray>{"DB0XYZ", "DB0QRS-2"};
    QTest::addRow("no call") << QString() << QString() << false << QByteArray() << QList<QByteArray>();
    // Eight characters; an AX.25 call has six at most, not counting its SSID.
    QTest::addRow("a call too long") << QStringLiteral("DL1ABCDE") << QString() << false << QByteArray()
                                     << QList<QByteArray>();
    // An SSID runs from 0 to 15, so 16 is the first one out of range. A bad digipeater has to stop
    // the call even though the station's own call is good.
    QTest::addRow("a bad digipeater") << QStringLiteral("DL1ABC") << QStringLiteral("DB0XYZ-16") << false
                                      << QByteArray() << QList<QByteArray>();
    // AX.25 allows eight digipeaters; the row has one more.
    QTest::addRow("nine digipeaters") << QStringLiteral("DL1ABC") << QStringLiteral("A B C D E F G H I") << false
                                      << QByteArray() << QList<QByteArray>();
}

void TestHostModePanes::connectDialog()
{
    QFETCH(QString, call);
    QFETCH(QString, path);
    QFETCH(bool, taken);
    QFETCH(QByteArray, target);
    QFETCH(QList<QByteArray>, digipeaters);

    QWidget parent;
    bool stayedOpen = false;
    QString problem;
    // Set up before ask(), which does not return until the dialog is closed. The lambda works
    // inside that call and leaves its findings in the two variables above.
    TestSupport::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<PacketConnectDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Packet Connect"));
        QTest::keyClicks(dialog->callEdit, call);
        QTest::keyClicks(dialog->pathEdit, path);
        dialog->okButton->click();
        // An accepted call has closed the dialog by now, so both variables keep their first
        // values.
        if (!dialog->isVisible())
            return;
        // A bad call is said in the dialog, which waits for a correction.
        stayedOpen = true;
        problem = dialog->problem->isVisibleTo(dialog) ? dialog->problem->text() : QString();
        // The dialog is still open after a refusal, and ask() would never return without this. The
        // cancel also makes its answer empty.
        dialog->cancelButton->click();
    });
    const std::optional<PacketTarget> answer = PacketConnectDialog::ask(&parent);
    QCOMPARE(answer.has_value(), taken);
    // The three checks go together: a taken call closes the dialog without a word, a refused one
    // keeps it open with a message and yields no answer.
    QCOMPARE(stayedOpen, !taken);
    QCOMPARE(problem.isEmpty(), taken);
    if (answer) {
        QCOMPARE(answer->call, target);
        QCOMPARE(answer->digipeaters, digipeaters);
    }
}

// Each piece is handed over in a call of its own, as frames arrive, so the rows with two pieces
// check what the pane remembers from one call to the next.
void TestHostModePanes::sessionPaneRules_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QString>("text");

    QTest::addRow("CR") << QByteArrayList{"one\rtwo"} << QStringLiteral("one\ntwo");
    QTest::addRow("LF") << QByteArrayList{"one\ntwo"} << QStringLiteral("one\ntwo");
    QTest::addRow("CR LF") << QByteArrayList{"one\r\ntwo"} << QStringLiteral("one\ntwo");
    // The CR ends the line at once, without waiting for what follows; the LF that opens the next
    // piece then belongs to it and is dropped.
    QTest::addRow("CR LF split across frames") << QByteArrayList{"one\r", "\ntwo"} << QStringLiteral("one\ntwo");
    QTest::addRow("LF CR is two") << QByteArrayList{"one\n\rtwo"} << QStringLiteral("one\n\ntwo");
    QTest::addRow("CR CR is two") << QByteArrayList{"one\r\rtwo"} << QStringLiteral("one\n\ntwo");
    // Only the first LF after a CR is swallowed. The second ends another line and leaves an empty
    // one.
    QTest::addRow("CR LF LF is two") << QByteArrayList{"one\r\n\ntwo"} << QStringLiteral("one\n\ntwo");
    QTest::addRow("backspace") << QByteArrayList{"onx\bf"} << QStringLiteral("onf");
    // The two backspaces take away c and b from the earlier piece, and the X goes behind the a
    // that is left.
    QTest::addRow("backspace in the next frame") << QByteArrayList{"abc", "\b\bX"} << QStringLiteral("aX");
    // With nothing to take away a backspace does nothing, and the text after it is kept.
    QTest::addRow("backspace on an empty pane") << QByteArrayList{"\b\bok"} << QStringLiteral("ok");
    // The literal is in parts because a hex escape runs on over following hex digits: the c after
    // \x07 would be read into it. Its length is given because of the NUL inside; 13 takes in the
    // twelve bytes written and the closing NUL, dropped like the other. The tab goes too, while
    // 0x7f stays.
    QTest::addRow("other control bytes dropped") << QByteArrayList{QByteArray("a\x00"
                                                                              "b\x07"
                                                                              "c\x1b"
                                                                              "d\x1e"
                                                                              "e\tf\x7f",
                                                                              13)}
                                                 << QStringLiteral("abcdef\u007f");
    // Each byte becomes the character of the same number, 0xe4 giving U+00E4, so bytes that are
    // not valid UTF-8 cannot spoil the text.
    QTest::addRow("Latin-1, one character a byte")
        << QByteArrayList{"\xe4\xf6\xfc\xdf \xa0\xff"} << QStringLiteral("\u00e4\u00f6\u00fc\u00df \u00a0\u00ff");
    QTest::addRow("a NUL does not end the text") << QByteArrayList{QByteArray("ab\0cd", 5)} << QStringLiteral("abcd");
}

// The raw text is compared because toPlainText() turns a no-break space into an ordinary one,
// which would hide a fault in the Latin-1 row. Raw text parts its blocks by U+2029, hence the
// replacement.
void TestHostModePanes::sessionPaneRules()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QString, text);

    SessionPane pane;
    for (const QByteArray& piece : pieces)
        pane.appendBytes(piece, Qt::black);
    // The characters as they stand, a no-break space among them, one line apart from the next.
    QCOMPARE(pane.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), text);
}

// A whole line of the program's own is put between two pieces of received text. It must stand
// alone on its line without adding an empty one, whatever the received text was in the middle of.
void TestHostModePanes::linesBetweenReceivedBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("text");

    QTest::addRow("into an empty pane") << QByteArray() << QByteArray("hi") << QByteArray("abc")
                                        << QStringLiteral("hi\nabc");
    QTest::addRow("after a line end") << QByteArray("abc\r") << QByteArray("hi") << QByteArray("def")
                                      << QStringLiteral("abc\nhi\ndef");
    QTest::addRow("in the middle of a received line")
        << QByteArray("abc") << QByteArray("hi") << QByteArray("def") << QStringLiteral("abc\nhi\ndef");
    // The CR has ended the line before "hi" comes in, and the late LF is still recognised as its
    // second half, so no empty line appears under "hi".
    QTest::addRow("between the CR and the LF of a received line end")
        << QByteArray("abc\r") << QByteArray("hi") << QByteArray("\ndef") << QStringLiteral("abc\nhi\ndef");
    // The line put in had to end "abc" early. The received LF is the end that "abc" was waiting
    // for, so it has been served already and is dropped.
    QTest::addRow("the line end of a received line broken into")
        << QByteArray("abc") << QByteArray("hi") << QByteArray("\ndef") << QStringLiteral("abc\nhi\ndef");
    QTest::addRow("its CR LF") << QByteArray("abc") << QByteArray("hi") << QByteArray("\r\ndef")
                               << QStringLiteral("abc\nhi\ndef");
    // Just one line end is made up for in this way: the first CR is dropped, the second leaves an
    // empty line before "def".
    QTest::addRow("only that one line end")
        << QByteArray("abc") << QByteArray("hi") << QByteArray("\r\rdef") << QStringLiteral("abc\nhi\n\ndef");
    // Once text has followed the line put in, the allowance is over, and the CR after "de" ends a
    // line as usual.
    QTest::addRow("text goes on under the line")
        << QByteArray("abc") << QByteArray("hi") << QByteArray("de\rf") << QStringLiteral("abc\nhi\nde\nf");
    QTest::addRow("a line's control bytes dropped")
        << QByteArray() << QByteArray("h\x07i") << QByteArray() << QStringLiteral("hi\n");
}

void TestHostModePanes::linesBetweenReceivedBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, after);
    QFETCH(QString, text);

    SessionPane pane;
    pane.appendBytes(before, Qt::black);
    pane.appendLine(line, Qt::red);
    pane.appendBytes(after, Qt::black);
    QCOMPARE(pane.toPlainText(), text);
}

void TestHostModePanes::sessionPaneIsBounded()
{
    SessionPane pane;
    // 99 letters and a CR make 100 bytes, and a number goes in front of each line. The loop
    // therefore writes about twice what the pane may hold, and the number tells which lines have
    // survived.
    QByteArray line(99, 'x');
    line.append('\r');
    for (int i = 0; i < 2 * SessionPane::MaxCharacters / line.size(); ++i)
        pane.appendBytes(QByteArray::number(i) + line, Qt::black);
    QVERIFY(pane.document()->characterCount() <= SessionPane::MaxCharacters);
    // Cutting must not throw away nearly everything: more than half the allowed text has to
    // remain.
    QVERIFY(pane.document()->characterCount() > SessionPane::MaxCharacters / 2);
    // The newest stays.
    const int last = 2 * SessionPane::MaxCharacters / int(line.size()) - 1;
    QVERIFY(pane.toPlainText().endsWith(QString::number(last) + QString(99, u'x') + u'\n'));
    // One long line without a break is bounded as well.
    pane.appendBytes(QByteArray(SessionPane::MaxCharacters + 10, 'y'), Qt::black);
    // Ten characters over the limit in a single block, so dropping whole old lines is not enough
    // and the line itself has to be cut.
    QVERIFY(pane.document()->characterCount() <= SessionPane::MaxCharacters);
}

void TestHostModePanes::statusPane()
{
    Window w;
    QLabel* pane = w.panes->statusPane();
    QVERIFY(pane);
    w.line.link->sendPactorCommand("C DL1ABC");
    // The label stays empty until the link's first status arrives, and it is emptied again below
    // when the link ends.
    QVERIFY(w.line.run([&] { return !pane->text().isEmpty(); }));
    // The simulator's PACTOR-3 link at speed level 4, 12 Hz low.
    QCOMPARE(pane->text(), QStringLiteral("PACTOR 3  SL 4  -12 Hz"));
    w.line.link->sendPactorCommand("D");
    QVERIFY(w.line.run([&] { return pane->text().isEmpty(); }));

    // Taken into a status bar that goes before the panes do.
    auto* bar = new QWidget;
    // The label now belongs to the bar and is deleted with it. The panes have to notice this and
    // return null from then on, not a pointer to a deleted label.
    pane->setParent(bar);
    delete bar;
    QVERIFY(!w.panes->statusPane());
}

void TestHostModePanes::windowGoesFirst()
{
    // The window's widgets may go before the panes do, with a contact and the monitor shown.
    Window w;
    QCOMPARE(w.panes->channels().connectStation("DB0ABC", {}, 2), 1);
    w.pages->setCurrentWidget(w.panes->tabs().page(1));
    // Takes the tab pages with it, while the views go with the area. That is the reverse of the
    // usual order, in which the panes are destroyed first.
    delete w.pages;
    delete w.area;
    // Both lookups give null once the widgets are gone, though the contact itself was never ended.
    QVERIFY(!w.panes->tabs().page(1));
    QVERIFY(!w.panes->monitor().view());
    // Reset here, within the test, so that the panes' destructor runs with their widgets already
    // deleted.
    w.panes.reset();
}

QTEST_MAIN(TestHostModePanes)
#include "tst_hostmodepanes.moc"

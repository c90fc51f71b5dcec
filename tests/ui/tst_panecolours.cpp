// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the receive and transmit panes under a light and a dark desktop: the light set is
// the program's named colours exactly, the dark set is readable on its background, and the real
// window takes the set its desktop asks for.
#include "app/colours.h"
#include "rig/rigcontrol.h"
#include "receive/streamdecoder.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "widgets/panecolours.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

using namespace TestSupport;

namespace {
// The colour of the character at position in the pane.
QColor colourAt(const TVkRichEdit& pane, int position)
{
    // position is an index into toPlainText(), as the callers find it with indexOf(), so the
    // pane's own text store has to count characters the same way.
    return pane.text().colourAt(position);
}

// Starts from the palette in force and replaces four roles; the other roles keep the values of the
// real desktop. Window is what IsDarkPalette() judges, and #2A2E32 is one of the rows that must
// come out dark.
QPalette darkDesktop()
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(0x2A, 0x2E, 0x32));
    p.setColor(QPalette::Base, QColor(0x1B, 0x1E, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
    p.setColor(QPalette::Text, QColor(0xFC, 0xFC, 0xFC));
    return p;
}
} // namespace

// The colour functions are checked by themselves first, then through a real window. The window
// tests share one pattern: keep the application palette, set the dark one if the row asks for it,
// build the Terminal, put the old palette back. The palette belongs to the whole process, so one
// left dark would spoil the "before" values of the rows that follow.
class TestPaneColours : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by the _data suffix and runs the slot once for each row,
    // so the two names must be changed together.
    void channelColours_data();
    void channelColours();
    void darkPaletteIsTheWindowColoursLightness_data();
    void darkPaletteIsTheWindowColoursLightness();
    void windowTakesTheDesktopsSet_data();
    void windowTakesTheDesktopsSet();
    void transmitPaneIsReadableOnDark();
    void rigPaneIsReadable_data();
    void rigPaneIsReadable();
};

// The colours are written out as numbers, not taken from Colours, so a changed constant there
// shows up as a failure here. Channel 0 stands in for the channels without a colour of their own.
void TestPaneColours::channelColours_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QColor>("light");

    QTest::addRow("1 PTC messages: blue") << 1 << QColor(0, 0, 255);
    QTest::addRow("2 received text: green") << 2 << QColor(0, 128, 0);
    QTest::addRow("3 echo: red") << 3 << QColor(255, 0, 0);
    QTest::addRow("4 fuchsia") << 4 << QColor(255, 0, 255);
    QTest::addRow("any other: black") << 0 << QColor(0, 0, 0);
}

// The contrast table: each dark counterpart reaches 4.5:1 on the dark background (where its light
// colour does not), and the light set is untouched.
void TestPaneColours::channelColours()
{
    QFETCH(int, channel);
    QFETCH(QColor, light);

    QCOMPARE(StreamDecoder::channelColour(quint8(channel)), light);
    const QColor dark = PaneColours::OnDark(light);
    const double ratio = PaneColours::ContrastRatio(dark, PaneColours::DarkReceiveBackground);
    // The measured ratios go to the test log for each row. The background's name is plain text in
    // the message and does not follow DarkReceiveBackground if that is changed.
    qInfo("%s on #1B1E20: %.2f:1 (the light colour: %.2f:1)", qPrintable(dark.name()), ratio,
          PaneColours::ContrastRatio(light, PaneColours::DarkReceiveBackground));
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    // An OnDark() that handed its argument back would be caught here even for a colour whose
    // contrast is high enough.
    QVERIFY(dark != light);
}

// The two greys next to each other pin the limit: 0x80 (128) still counts as light and 0x7F (127)
// is already dark. For a grey all three components are equal, so the limit does not depend on how
// they are weighted.
void TestPaneColours::darkPaletteIsTheWindowColoursLightness_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<bool>("dark");

    QTest::addRow("Fusion light #EFEFEF") << QColor(0xEF, 0xEF, 0xEF) << false;
    QTest::addRow("white") << QColor(Qt::white) << false;
    QTest::addRow("mid grey #808080 is light") << QColor(0x80, 0x80, 0x80) << false;
    QTest::addRow("#7F7F7F is dark") << QColor(0x7F, 0x7F, 0x7F) << true;
    QTest::addRow("Breeze dark #2A2E32") << QColor(0x2A, 0x2E, 0x32) << true;
    QTest::addRow("black") << QColor(Qt::black) << true;
}

void TestPaneColours::darkPaletteIsTheWindowColoursLightness()
{
    QFETCH(QColor, window);
    QFETCH(bool, dark);
    QPalette p;
    // Window is the one role set here, so a verdict drawn from Base or Text would not follow the
    // rows.
    p.setColor(QPalette::Window, window);
    QCOMPARE(PaneColours::IsDarkPalette(p), dark);
}

void TestPaneColours::windowTakesTheDesktopsSet_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addRow("light desktop") << false;
    QTest::addRow("dark desktop") << true;
}

// PTC messages, received text and the program's own lines through the real window.
void TestPaneColours::windowTakesTheDesktopsSet()
{
    QFETCH(bool, dark);
    // Taken before the dark palette is set: it is needed to restore the application, and on the
    // light row it is also the reference for the receive pane's background.
    const QPalette before = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkDesktop());
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "Messages On Screen", "ON");
    Terminal terminal(options);
    // Restored before the first check, because a failing check leaves the function at once. It
    // also means the window has to keep the set it took while it was being built: the text below
    // arrives when the application palette is back to the old one.
    QApplication::setPalette(before);
    TVkRichEdit& pane = *terminal.window().ReceiveWindow();
    // Removes what the start wrote, so that the word search below cannot hit an earlier line.
    pane.clear();
    // The bytes 1 to 4 switch the channel for the text after them. The literal is cut after each
    // escape because a hex escape takes in all hex digits that follow: "\x03echo" would read the e
    // as part of the number.
    terminal.receive(QByteArrayLiteral("\x01" "cmd: \x02" "hello\x03" "echo\x04" "four"));
    const QString text = pane.toPlainText();
    const QList<QPair<QString, QColor>> expected = {{QStringLiteral("cmd"), Colours::Blue},
                                                    {QStringLiteral("hello"), Colours::Green},
                                                    {QStringLiteral("echo"), Colours::Red},
                                                    {QStringLiteral("four"), Colours::Fuchsia}};
    for (const auto& [word, light] : expected) {
        // The first letter of each word is the sample for its channel. A word that is not there
        // gives -1, which must not reach colourAt() as a position.
        const int at = int(text.indexOf(word));
        QVERIFY2(at >= 0, qPrintable(text));
        QCOMPARE(colourAt(pane, at), dark ? PaneColours::OnDark(light) : light);
    }
    if (dark) {
        QCOMPARE(pane.palette().color(QPalette::Base), PaneColours::DarkReceiveBackground);
    } else {
        // On a light desktop the receive pane keeps the desktop's own background, while the
        // transmit pane has fixed colours of its own, blue on silver.
        QCOMPARE(pane.palette().color(QPalette::Base), before.color(QPalette::Base));
        const QPalette transmit = terminal.window().TransmitWindow()->palette();
        QCOMPARE(transmit.color(QPalette::Base), Colours::Silver);
        QCOMPARE(transmit.color(QPalette::Text), Colours::Blue);
    }
}

void TestPaneColours::transmitPaneIsReadableOnDark()
{
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkDesktop());
    Terminal terminal;
    QApplication::setPalette(before);
    const QPalette transmit = terminal.window().TransmitWindow()->palette();
    QCOMPARE(transmit.color(QPalette::Base), PaneColours::DarkTransmitBackground);
    // The text colour itself is left open; it may change as long as its contrast with the pane's
    // actual background stays at 4.5 or more.
    QVERIFY(PaneColours::ContrastRatio(transmit.color(QPalette::Text), transmit.color(QPalette::Base)) >= 4.5);
}

// Both desktops are crossed with both kinds of text. The model decides which text appears, and the
// prefix "rig:" in the expected text later selects which colour rule is checked.
void TestPaneColours::rigPaneIsReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("text");
    QTest::addRow("light desktop, the dial") << false << QByteArray("1") << QStringLiteral("145000.00 kHz 2m");
    QTest::addRow("dark desktop, the dial") << true << QByteArray("1") << QStringLiteral("145000.00 kHz 2m");
    QTest::addRow("light desktop, no answer") << false << QByteArray("999999") << QStringLiteral("rig: no answer");
    QTest::addRow("dark desktop, no answer") << true << QByteArray("999999") << QStringLiteral("rig: no answer");
}

// The rig pane in the colours of the panes beside it, its grey as readable as text must be.
void TestPaneColours::rigPaneIsReadable()
{
    QFETCH(bool, dark);
    QFETCH(QByteArray, model);
    QFETCH(QString, text);
    const QPalette before = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkDesktop());
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Rig", "Model", model);
    // Shortens the rig timing before the window is created: a poll every 50 ms, silence after 200
    // ms, and the same 50 ms before a retry whatever number the callback is given. Both texts can
    // then appear well within the five seconds QTRY_COMPARE waits by default.
    options.beforeCreate = [](THoofdForm& w) {
        RigControl::Timing timing;
        timing.pollMs = 50;
        timing.silenceMs = 200;
        timing.retryWait = [](int) { return 50; };
        w.subsystems().rig.setTiming(timing);
    };
    Terminal terminal(options);
    const QLabel* rig = terminal.window().RigPane();
    QTRY_COMPARE(rig->text(), text);
    // The palette goes back only now, after the awaited text has come, so the pane is filled under
    // the desktop of its row. Its colours are read afterwards and must have survived the change.
    QApplication::setPalette(before);
    const QPalette shown = rig->palette();
    const QPalette neighbour = terminal.window().Pane8()->palette();
    QCOMPARE(shown.color(QPalette::Window), neighbour.color(QPalette::Window));
    QCOMPARE(PaneColours::IsDarkPalette(shown), dark);
    QVERIFY(PaneColours::ContrastRatio(shown.color(QPalette::WindowText), shown.color(QPalette::Window)) >= 4.5);
    // A status text such as "rig: no answer" is set apart from the neighbouring pane by its
    // colour; a dial reading uses the neighbour's text colour exactly.
    if (text.startsWith(QStringLiteral("rig:")))
        QVERIFY(shown.color(QPalette::WindowText) != neighbour.color(QPalette::WindowText));
    else
        QCOMPARE(shown.color(QPalette::WindowText), neighbour.color(QPalette::WindowText));
}

QTEST_MAIN(TestPaneColours)
#include "tst_panecolours.moc"

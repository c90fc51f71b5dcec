// SPDX-License-Identifier: GPL-3.0-or-later
// Stored texts and the call-sign exchange on the terminal's owners: the file by number in any
// letter case, the warnings, the macros of a line, and "His de My" with and without changeover.
#include "app/settings.h"
#include "files/splashform.h"
#include "link/linkstatus.h"
#include "link/receivepause.h"
#include "modes/calllist.h"
#include "owners.h"
#include "splashcatcher.h"
#include "transmit/transmitpath.h"
#include "widgets/transmitwindow.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace TestSupport;

namespace {

// The call has to be in the settings file before Owners is built, as Owners gets it through its
// options.
Owners::Options withCall(const QByteArray& call)
{
    Owners::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", call);
    return options;
}

// Each test builds its own, so link state, station files and sent bytes start afresh. The usual
// order is connect(), write() the stored text, transmit, then compare takeSent() and pane().
struct Fixture
{
    Owners owners;

    explicit Fixture(const QByteArray& myCall = QByteArrayLiteral("PA3XYZ")) : owners(withCall(myCall))
    {
        // Drops what was sent during construction, so a later takeSent() shows only what the test
        // itself caused.
        owners.takeSent();
    }

    // Feeds in the received bytes that bring the link status to connected, checks that they did,
    // and drops whatever was sent in answer.
    void connect()
    {
        owners.receive(QByteArrayLiteral("\x1e\x20"));
        QVERIFY(owners.linkStatus().connected());
        owners.takeSent();
    }
    void write(const char* name, const QByteArray& bytes)
    {
        owners.station().writeFile(QString::fromLatin1(name), bytes);
    }
    QString pane() { return owners.transmitPane().toPlainText(); }
};

// Builds the four lines a warning splash shows: a blank one, the general warning text, another
// blank one and the text for the case at hand.
QStringList warningLines(const QByteArray& text)
{
    return {QString(), QString::fromLatin1(settings().Warningtext), QString(), QString::fromLatin1(text)};
}

} // namespace

// Drives the terminal's own objects from received bytes to sent bytes. Most tests check both ends,
// what went out to the link and what the transmit pane or a splash shows, because the two differ
// on purpose: line ends, control characters and " =>" appear differently in each.
class TestStoredTexts : public QObject
{
    Q_OBJECT

private slots:
    void missingStoredTextWarns();
    void storedTextInAFolderWithAnAccentedName();
    void notAllowedIsToldAndTheFileNotLookedFor();
    void macrosOfTheLineAreExpanded();
    void ascMacroSendsItsControlCharacterAndASpace();
    void receivedCallCannotPlantAMacro_data();
    void receivedCallCannotPlantAMacro();
    void hisDeMy_data();
    void hisDeMy();
    void shippedSamplesGoOutWhole_data();
    void shippedSamplesGoOutWhole();
    void shippedCallList();
};

void TestStoredTexts::missingStoredTextWarns()
{
    Fixture f;
    f.connect();
    // A file with another number is present, so the warning shows that 3 selects Varnek.tx3 and
    // nothing else is taken in its place.
    f.write("Varnek.tx1", "not this one\r\n");
    // Has to exist before the transmission starts, in order to catch the splash it raises.
    SplashCatcher splashes;
    f.owners.transmit().TransmitTextFile(3);
    QCOMPARE(splashes.shown().size(), 1);
    QCOMPARE(splashes.shown().first().lines, warningLines(settings().FileNotFoundText));
    QCOMPARE(splashes.shown().first().ms, 3000);
    QCOMPARE(f.owners.takeSent(), QByteArray());
}

void TestStoredTexts::storedTextInAFolderWithAnAccentedName()
{
    Fixture f;
    f.connect();
    // The program's directory is kept as the file system's bytes (UTF-8 here), not as Latin-1.
    const QString folder = f.owners.station().file(QStringLiteral("St\u00e4tion Jos\u00e9"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(f.owners.station().file(QStringLiteral("Varnek.ini")), folder + QStringLiteral("/Varnek.ini")));
    QFile text(folder + QStringLiteral("/Varnek.tx4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("from the folder\r\n");
    text.close();
    // ProgramDir holds encoded bytes and needs the slash at its end, since file names are appended
    // to it. In UTF-8 the accented e takes two bytes, in Latin-1 one, so a mix-up would lead to
    // another folder.
    settings().ProgramDir = QFile::encodeName(folder) + '/';
    SplashCatcher splashes;
    f.owners.transmit().TransmitTextFile(4);
    QCOMPARE(splashes.shown().size(), 0);
    // The CR LF of the file goes out as a single CR.
    QCOMPARE(f.owners.takeSent(), QByteArray("from the folder\r"));
}

void TestStoredTexts::notAllowedIsToldAndTheFileNotLookedFor()
{
    Fixture f;
    // The file exists and there is no connect(), so the missing link is the only reason for
    // refusing.
    f.write("Varnek.tx3", "never sent\r\n");
    SplashCatcher splashes;
    f.owners.transmit().TransmitTextFile(3);
    QCOMPARE(splashes.shown().size(), 1);
    QCOMPARE(splashes.shown().first().lines, QStringList({QString(), QStringLiteral("You are not Connected"), QString(),
                                                          QString::fromLatin1(settings().NotAllowedtext)}));
    QCOMPARE(f.owners.takeSent(), QByteArray());
    QCOMPARE(f.pane(), QString());
}

void TestStoredTexts::macrosOfTheLineAreExpanded()
{
    Fixture f;
    f.connect();
    // This message in the received stream is what sets his call, which %%HISCALL then takes.
    f.owners.receive(QByteArrayLiteral("\r*** CONNECTED TO PA0ABC\r"));
    QCOMPARE(f.owners.linkStatus().hisCall(), QByteArray("PA0ABC"));
    f.owners.linkStatus().nameFromLogBook(QByteArrayLiteral("Jan"));
    f.owners.takeSent();
    // The comma belongs to the token and goes with it; an unknown name and a lone %% vanish.
    f.write("Varnek.tx1", "Hello %%HISCALL, %%hisname\r\nde %%MyCall %%XYZ %% k\r\n");
    f.owners.transmit().TransmitTextFile(1);
    // Three blanks stand before the k: those in front of %%XYZ, %% and k stay when the two tokens
    // vanish.
    QCOMPARE(f.owners.takeSent(), QByteArray("Hello PA0ABC Jan\rde PA3XYZ   k\r"));
}

void TestStoredTexts::ascMacroSendsItsControlCharacterAndASpace()
{
    Fixture f;
    f.connect();
    f.write("Varnek.tx2", "before\r\nrest of line %%ASCxx04 dropped\r\nafter\r\n");
    f.owners.transmit().TransmitTextFile(2);
    // The control character goes out ahead of the blank that replaces its line. "rest of line" and
    // "dropped" are lost, while the lines before and after are sent as usual.
    QCOMPARE(f.owners.takeSent(), QByteArray("before\r\x04 \rafter\r"));
    // The pane names the control character on a line of its own, since 0x04 itself would not be
    // visible.
    QCOMPARE(f.pane(), QStringLiteral("before\nCTRL-D\n \nafter\n"));
}

void TestStoredTexts::receivedCallCannotPlantAMacro_data()
{
    QTest::addColumn<QByteArray>("plantedCall");
    QTest::addRow("own call macro") << QByteArray("%%MYCALL");
    // Expanded, this would send 0x04 and blank the whole line, so a remote station would control
    // what this one transmits.
    QTest::addRow("control character macro") << QByteArray("%%ASCab4");
    QTest::addRow("his call again") << QByteArray("%%HISCAL");
}

void TestStoredTexts::receivedCallCannotPlantAMacro()
{
    QFETCH(QByteArray, plantedCall);

    Fixture f;
    f.connect();
    // A remote station can type the PTC's connect message into the received stream.
    f.owners.receive("\r*** CONNECTED TO " + plantedCall + '\r');
    // Makes sure the planted text really was taken as his call, otherwise the comparison below
    // would prove nothing.
    QCOMPARE(f.owners.linkStatus().hisCall(), plantedCall);
    f.owners.takeSent();
    f.write("Varnek.tx1", "Hello %%HISCALL de %%MYCALL\r\n");
    f.owners.transmit().TransmitTextFile(1);
    // The %%MYCALL of the file is resolved, but the same text arriving as a value is sent as it
    // stands.
    QCOMPARE(f.owners.takeSent(), "Hello " + plantedCall + " de PA3XYZ\r");
    QVERIFY(!f.pane().contains(QStringLiteral("CTRL-")));
}

// On a link, connected or unproto, the line goes out between two CRs with " =>" behind it, and
// changeover adds 0x19 before the last CR. Without a link nothing is sent, but the pane still
// shows the line. A non-empty ID string takes the place of the own call.
void TestStoredTexts::hisDeMy_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("link"); // 0 nothing, 1 connected, 2 unproto
    QTest::addColumn<QByteArray>("idString");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("paneLine");

    const QByteArray plain = "MenuSendHiscalldeMycall";
    const QByteArray cho = "MenuSendHiscalldeMycallCho";
    QTest::addRow("connected, own call") << plain << 1 << QByteArray() << QByteArray("\rPA0ABC de PA3XYZ =>\r")
                                         << QByteArray("PA0ABC de PA3XYZ");
    QTest::addRow("connected, ID string")
        << plain << 1 << QByteArray("PA3XYZ/M") << QByteArray("\rPA0ABC de PA3XYZ/M =>\r")
        << QByteArray("PA0ABC de PA3XYZ/M");
    QTest::addRow("unproto") << plain << 2 << QByteArray() << QByteArray("\rPA0ABC de PA3XYZ =>\r")
                             << QByteArray("PA0ABC de PA3XYZ");
    QTest::addRow("not linked: only the pane line")
        << plain << 0 << QByteArray() << QByteArray() << QByteArray("PA0ABC de PA3XYZ");
    QTest::addRow("with changeover, connected")
        << cho << 1 << QByteArray() << QByteArray("\rPA0ABC de PA3XYZ =>\x19\r") << QByteArray("PA0ABC de PA3XYZ");
    QTest::addRow("with changeover, unproto, ID string")
        << cho << 2 << QByteArray("PA3XYZ/P") << QByteArray("\rPA0ABC de PA3XYZ/P =>\x19\r")
        << QByteArray("PA0ABC de PA3XYZ/P");
    QTest::addRow("with changeover, not linked")
        << cho << 0 << QByteArray("PA3XYZ/P") << QByteArray() << QByteArray("PA0ABC de PA3XYZ/P");
}

void TestStoredTexts::hisDeMy()
{
    QFETCH(QByteArray, action);
    QFETCH(int, link);
    QFETCH(QByteArray, idString);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, paneLine);

    Fixture f;
    if (link == 1)
        f.connect();
    else if (link == 2)
        f.owners.linkStatus().setModeStatus(QByteArrayLiteral("UNPRO(L)"));
    // Sets the call directly, so that it is known in the unlinked rows as well.
    f.owners.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    settings().IdString = idString;
    // Stands for the open menu that holds reception. The click handler has to release this hold,
    // linked or not, which the last check confirms.
    f.owners.pause().hold(ReceivePause::Reason::Menu);
    if (action == "MenuSendHiscalldeMycall")
        f.owners.transmit().MenuSendHiscalldeMycallClick();
    else
        f.owners.transmit().MenuSendHiscalldeMycallChoClick();
    QCOMPARE(f.owners.takeSent(), sent);
    // The line is handed over with a CR of its own behind the call, which the text box does not keep
    // as a character: it shows one line. " =>" is not shown.
    QCOMPARE(f.pane(), QString::fromLatin1(paneLine) + QStringLiteral("\n"));
    QVERIFY(!f.owners.pause().holds(ReceivePause::Reason::Menu));
}

void TestStoredTexts::shippedSamplesGoOutWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cq");
    for (const char* name : {"Varnek.tx1", "Varnek.tx2", "Varnek.tx3"})
        QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
    // The CQ text is sent within a CQ call instead of on a connection, which is what the flag
    // selects.
    QTest::addRow("Varnek.CQP") << QStringLiteral("Varnek.CQP") << true;
}

void TestStoredTexts::shippedSamplesGoOutWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, cq);

    QFile sample(QStringLiteral(VARNEK_SOURCE_DIR "/data/") + name);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    // CR LF text throughout, nothing behind the last line end.
    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts mean that no LF stands without a CR before it.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    Fixture f;
    if (cq)
        f.owners.transmit().beginCqCall();
    else
        f.connect();
    // Call and name are set before sending, so the macros in the samples have values to insert.
    f.owners.linkStatus().callFromConnectMessage(QByteArrayLiteral("PA0ABC"));
    f.owners.linkStatus().nameFromLogBook(QByteArrayLiteral("Jan"));
    f.owners.transmit().SendFile(sample.fileName());
    QByteArray sent = f.owners.takeSent();
    if (cq) {
        // A CQ call closes with 0x04 behind the text. It is taken off so that the checks below
        // apply to both kinds of file.
        QVERIFY(sent.endsWith('\x04'));
        sent.chop(1);
    }
    // A leftover marker would mean that a sample holds a macro which was not resolved.
    QVERIFY2(!sent.contains("%%"), sent.constData());
    QVERIFY(sent.contains("PA3XYZ"));
    // Every line fits the word-wrap length: no line break was inserted.
    QCOMPARE(sent.count('\r'), bytes.count("\r\n"));
}

void TestStoredTexts::shippedCallList()
{
    const QByteArrayList list = LeesCallList(QStringLiteral(VARNEK_SOURCE_DIR "/data/Varnek.cal"));
    // Guarantees that the loop below, which starts at entry 1, checks at least two entries.
    QVERIFY(list.size() > 2);
    for (int i = 1; i < list.size(); ++i) {
        // Takes the path of a user's choice: the list entry is turned into a picked entry and the
        // call is read from that.
        QVERIFY(!CallFromCallListEntry(PickedCallListEntry(list.at(i))).isEmpty());
        QVERIFY(list.at(i).contains(','));
    }
}

// The transmit pane is a widget, so this test needs the application object with GUI support.
QTEST_MAIN(TestStoredTexts)
#include "tst_storedtexts.moc"

// Varnek against the simulated PTC of every model, and a whole contact from the call to the disconnect.
#include "../modes/whenmodal.h"
#include "app/settings.h"
#include "app/terminalstate.h"
#include "testsupport.h"
#include "transmit/transmitwindow.h"
#include "ui/hoofdform.h"
#include "ui/vkrichedit.h"
#include "ui/vkspeedbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

class TestContact : public QObject
{
    Q_OBJECT

private slots:
    void startsWithEveryModel_data();
    void startsWithEveryModel();
    void wholeContactWithStatusChanges();
};

void TestContact::startsWithEveryModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("ptcType");
    QTest::addColumn<bool>("bios");
    QTest::addColumn<QString>("modelName");

    QTest::addRow("PTC-IIpro") << int(ptcsim::Model::Pro) << 5 << false << QStringLiteral("PTC II Pro");
    QTest::addRow("PTC-IIe") << int(ptcsim::Model::IIe) << 3 << false << QStringLiteral("PTC IIe");
    QTest::addRow("PTC-II") << int(ptcsim::Model::II) << 4 << false << QStringLiteral("PTC II");
    QTest::addRow("PTC PLUS") << int(ptcsim::Model::Plus) << 2 << false << QStringLiteral("PTC PLUS");
    QTest::addRow("Z80 PTC") << int(ptcsim::Model::Z80) << 1 << false << QStringLiteral("Z80 PTC");
    QTest::addRow("in its BIOS") << int(ptcsim::Model::Bios) << 0 << true << QString();
    QTest::addRow("silent") << int(ptcsim::Model::Silent) << 0 << false << QString();
}

void TestContact::startsWithEveryModel()
{
    QFETCH(int, model);
    QFETCH(int, ptcType);
    QFETCH(bool, bios);
    QFETCH(QString, modelName);

    Terminal::Options options;
    options.model = ptcsim::Model(model);
    Terminal terminal(options);
    QCOMPARE(int(terminalState().PtcType), ptcType);
    QCOMPARE(terminalState().BiosMode, bios);
    QCOMPARE(terminal.window().PtcTekst->text(), modelName);
    // The fast unproto speeds exist only from the PTC-IIe on.
    const bool fastUnproto = ptcType == 0 || ptcType >= 3;
    QCOMPARE(terminal.window().UnproItems[2]->isEnabled(), fastUnproto);
    QCOMPARE(terminal.window().UnproItems[10]->isEnabled(), fastUnproto);
    QVERIFY(terminal.window().UnproItems[1]->isEnabled());
}

void TestContact::wholeContactWithStatusChanges()
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "PtcParameters", "Call", "PA3VRK");
    Terminal terminal(options);
    terminal.settle();
    terminal.takeSent();
    THoofdForm& w = terminal.window();

    whenModal([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("InputCall"));
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("dk5xy"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w.MenuCallAstationClick();
    QCOMPARE(terminal.takeSent(), QByteArray("\x1b" "C DK5XY\r"));
    QCOMPARE(terminalState().ModeStatus, QByteArray("CALLING"));
    terminal.settle();
    QCOMPARE(w.Pane3->text(), QStringLiteral("DK5XY"));
    QVERIFY(!w.PactorConnect->isEnabled());

    // Three PACTOR cycles later the other station answers.
    terminal.ptc().advance(4000);
    terminal.settle();
    QTRY_VERIFY(terminalState().Connected);
    QCOMPARE(terminalState().ModeStatus, QByteArray("CONNECT"));
    QCOMPARE(terminalState().HisCall, QByteArray("DK5XY"));
    QCOMPARE(w.Pane2->text(), QStringLiteral("CONNECT"));
    QVERIFY(w.PactorDisconnect->isEnabled());
    QVERIFY(terminalState().DirectionBit);

    w.TransmitWindow->setFocus();
    QTest::keyClicks(w.TransmitWindow, QStringLiteral("tnx fer call"));
    QTest::keyClick(w.TransmitWindow, Qt::Key_Return);
    QCOMPARE(terminal.takeSent(), QByteArray("tnx fer call\r"));

    // The text goes out on air and comes back as the delayed echo, in red.
    terminal.ptc().advance(2000);
    terminal.settle();
    QTRY_VERIFY(w.ReceiveWindow->toPlainText().contains(QStringLiteral("tnx fer call")));

    w.MenuDisconnectClick();
    // The PTC is sending, so no changeover comes first.
    QCOMPARE(terminal.takeSent(), QByteArray("\x1b" "D\r"));
    terminal.ptc().advance(5000);
    terminal.settle();
    QTRY_VERIFY(!terminalState().Connected);
    // The PTC's own "*** DISCONNECTED" line is a message of channel 1, hidden while PTC messages are
    // off; the port pane is set again all the same.
    QVERIFY(!w.ReceiveWindow->toPlainText().contains(QStringLiteral("DISCONNECTED")));
    QVERIFY(w.PactorConnect->isEnabled());
    QCOMPARE(w.Pane3->text(), QString());
    w.Pane8->setText(QString());
    terminal.receive(QByteArrayLiteral("\x01*** DISCONNECTED: DK5XY\r\n"));
    QCOMPARE(w.Pane8->text(), QStringLiteral("COM1: 9600"));

    QVERIFY(terminal.closeWindow());
    QVERIFY(terminal.takeSent().endsWith("Pac Mon 0\r\x1bQ\rReset\r"));
}

QTEST_MAIN(TestContact)
#include "tst_contact.moc"

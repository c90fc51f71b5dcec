// SPDX-License-Identifier: GPL-3.0-or-later
// The Rig dialog on hamlib's own model list: the search, the devices offered and refused, the speed.
#include "rig/hamlibmodels.h"
#include "rig/rigform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Drives the rig dialog through its child widgets, found by object name, on hamlib's model list
// and a fixed list of ports. The table of rows feeds one test that types a search, a device and
// perhaps a speed, presses the OK button, and then reads either the refusal text or the accepted
// choice. The other tests look at the offered devices, at a link that leads to the PTC's port, and
// at a form opened on an existing setting. The tests share only the constants below, as a new form
// is built for every run.
const QString PtcPort = QStringLiteral("/dev/ttyS0");
// The PTC's own port is in the list on purpose, so that its absence from the form can be seen. The
// second label differs from its path, which shows up a mix-up of the two.
const QList<SerialPortEntry> Ports{
    {PtcPort, PtcPort, QStringLiteral("ttyS0 (built-in)")},
    {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB1"), QStringLiteral("FTDI CAT cable (ttyUSB1)")},
};
} // namespace

class TestRigForm : public QObject
{
    Q_OBJECT

private slots:
    void choices_data();
    void choices();
    void thePtcsPortIsNotOffered();
    void thePtcsPortThroughALinkIsRefused();
    void currentSettingIsPreselected();
};

// A row must stream its six values in the order and types of the columns. A refused row gives -1
// as model and a part of the expected message.
void TestRigForm::choices_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("speed"); // empty: the model's own
    QTest::addColumn<qint32>("model");  // -1: refused
    // 0 goes with a speed field left alone. Refused rows never get as far as this comparison.
    QTest::addColumn<qint32>("speedChosen");
    QTest::addColumn<QString>("problem");

    QTest::addRow("rigctld on this computer") << QStringLiteral("NET rigctl") << QStringLiteral("127.0.0.1:4532")
                                              << QString() << 2 << 0 << QString();
    // The search is in another case than in the row above and must still find model 2.
    QTest::addRow("rigctld elsewhere") << QStringLiteral("net RIGCTL") << QStringLiteral("shack.local:4533")
                                       << QString() << 2 << 0 << QString();
    QTest::addRow("network model on a serial device")
        << QStringLiteral("NET rigctl") << QStringLiteral("/dev/ttyUSB1") << QString() << -1 << 0
        << QStringLiteral("host and port");
    // 70000 is above 65535, the highest TCP port, so having a host, a colon and digits is not
    // enough.
    QTest::addRow("network model on a port beyond range")
        << QStringLiteral("NET rigctl") << QStringLiteral("localhost:70000") << QString() << -1 << 0
        << QStringLiteral("host and port");
    QTest::addRow("serial rig by maker and model") << QStringLiteral("kenwood ts-2000") << QStringLiteral("/dev/ttyUSB1")
                                                   << QStringLiteral("4800") << 2014 << 4800 << QString();
    QTest::addRow("serial rig by number, its own speed")
        << QStringLiteral("(2014)") << QStringLiteral("/dev/ttyUSB1") << QString() << 2014 << 0 << QString();
    QTest::addRow("serial rig without a device")
        << QStringLiteral("(2014)") << QString() << QString() << -1 << 0 << QStringLiteral("serial device");
    QTest::addRow("serial rig on the PTC's port")
        << QStringLiteral("(2014)") << PtcPort << QString() << -1 << 0 << QStringLiteral("PTC's port");
    QTest::addRow("speed that is no number") << QStringLiteral("(2014)") << QStringLiteral("/dev/ttyUSB1")
                                             << QStringLiteral("fast") << -1 << 0 << QStringLiteral("speed");
    // This text does convert to an integer, so a check for a failed conversion alone would let it
    // through.
    QTest::addRow("negative speed") << QStringLiteral("(2014)") << QStringLiteral("/dev/ttyUSB1")
                                    << QStringLiteral("-9600") << -1 << 0 << QStringLiteral("speed");
    QTest::addRow("a search that finds nothing")
        << QStringLiteral("no such rig anywhere") << QStringLiteral("/dev/ttyUSB1") << QString() << -1 << 0
        << QStringLiteral("No model");
    // Model 0 is a valid choice, not a refusal, and needs no device.
    QTest::addRow("no rig") << QStringLiteral("No rig") << QString() << QString() << 0 << 0 << QString();
}

void TestRigForm::choices()
{
    QFETCH(QString, search);
    QFETCH(QString, device);
    QFETCH(QString, speed);
    QFETCH(qint32, model);
    QFETCH(qint32, speedChosen);
    QFETCH(QString, problem);

    TRigForm form(RigConfig{}, HamlibRigModels(), Ports, PtcPort);
    // The form has to be visible first, because staying open or closing is how the test tells
    // refusal from acceptance.
    form.show();
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("RigSearch")), search);
    form.findChild<QComboBox*>(QStringLiteral("RigDevice"))->setEditText(device);
    // An empty speed leaves the field as the form filled it, instead of clearing it.
    if (!speed.isEmpty())
        form.findChild<QComboBox*>(QStringLiteral("RigSpeed"))->setEditText(speed);
    form.findChild<QPushButton*>(QStringLiteral("RigOkKnop"))->click();

    if (model < 0) {
        QVERIFY(form.isVisible());
        QVERIFY2(form.problem().contains(problem), qPrintable(form.problem()));
        return;
    }
    QVERIFY2(!form.isVisible(), qPrintable(form.problem()));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.chosen().model, model);
    QCOMPARE(form.chosen().speed, speedChosen);
    if (model != 0)
        QCOMPARE(form.chosen().device, device.toLocal8Bit());
}

void TestRigForm::thePtcsPortIsNotOffered()
{
    TRigForm form(RigConfig{}, HamlibRigModels(), Ports, PtcPort);
    auto* devices = form.findChild<QComboBox*>(QStringLiteral("RigDevice"));
    QStringList offered;
    for (int i = 0; i < devices->count(); ++i)
        offered << devices->itemData(i).toString();
    // The network address comes first although it is not in Ports; the PTC's port is gone.
    QCOMPARE(offered, (QStringList{QStringLiteral("127.0.0.1:4532"), QStringLiteral("/dev/ttyUSB1")}));
    // Picking an entry puts its device, not its label, into the field.
    devices->activated(1);
    QCOMPARE(devices->currentText(), QStringLiteral("/dev/ttyUSB1"));
}

// An ordinary file plays the port and a symbolic link leads to it. The two paths differ as text,
// so comparing strings would not catch the match.
void TestRigForm::thePtcsPortThroughALinkIsRefused()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("ttyPTC"));
    QFile file(target);
    // Opening for writing creates the file, so the link has an existing target to resolve to.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString link = dir.filePath(QStringLiteral("by-id-cable"));
    QVERIFY(QFile::link(target, link));

    TRigForm form(RigConfig{}, HamlibRigModels(), {}, target);
    form.show();
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("RigSearch")), QStringLiteral("(2014)"));
    form.findChild<QComboBox*>(QStringLiteral("RigDevice"))->setEditText(link);
    form.findChild<QPushButton*>(QStringLiteral("RigOkKnop"))->click();
    QVERIFY(form.isVisible());
    QVERIFY2(form.problem().contains(QStringLiteral("PTC's port")), qPrintable(form.problem()));
}

void TestRigForm::currentSettingIsPreselected()
{
    TRigForm form(RigConfig{2014, "/dev/ttyUSB1", 9600}, HamlibRigModels(), Ports, PtcPort);
    auto* list = form.findChild<QListWidget*>(QStringLiteral("RigModelList"));
    // Stops here when nothing is selected, as the next line follows the pointer.
    QVERIFY(list->currentItem());
    QVERIFY(list->currentItem()->text().contains(QStringLiteral("TS-2000")));
    QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("RigDevice"))->currentText(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("RigSpeed"))->currentText(), QStringLiteral("9600"));
    // Cancel changes nothing.
    form.reject();
    QCOMPARE(form.chosen(), (RigConfig{2014, "/dev/ttyUSB1", 9600}));
}

QTEST_MAIN(TestRigForm)
#include "tst_rigform.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The port list from a fake device tree: what is listed, in which order, and that listing opens
// nothing.
#include "platform/serialportlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A tree with dev/ and sys/ as a Linux machine has them.
class FakeTree
{
public:
    FakeTree() { QVERIFY(m_dir.isValid()); }
    QString root() const { return m_dir.path(); }
    QString path(const QString& p) const { return m_dir.filePath(p); }
    // Makes dev/<name> as an empty plain file, and with a uartType also sys/class/tty/<name>/type
    // holding that text. Leaving uartType out makes no sys entry, which is a case of its own:
    // ttyS3 in listOfAMachine() is not expected in the list.
    void device(const QString& name, const char* uartType = nullptr)
    {
        QDir().mkpath(path(QStringLiteral("dev")));
        // Mode 0: whoever opened it would fail, so a listing that opens devices cannot pass.
        QFile file(path(QStringLiteral("dev/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions({}));
        if (uartType) {
            QDir().mkpath(path(QStringLiteral("sys/class/tty/") + name));
            QFile type(path(QStringLiteral("sys/class/tty/%1/type").arg(name)));
            QVERIFY(type.open(QIODevice::WriteOnly));
            type.write(uartType);
        }
    }
    // Makes a symbolic link and stores the target as given, so a relative target counts from the
    // link's own folder: ../../ttyUSB1 seen from dev/serial/by-id is dev/ttyUSB1.
    void byId(const QString& name, const QString& target)
    {
        QDir().mkpath(path(QStringLiteral("dev/serial/by-id")));
        QVERIFY(QFile::link(target, path(QStringLiteral("dev/serial/by-id/") + name)));
    }

private:
    // Deletes the whole tree when the FakeTree goes out of scope, so the object has to live as
    // long as its paths are used.
    QTemporaryDir m_dir;
};

} // namespace

class TestSerialPortList : public QObject
{
    Q_OBJECT

private slots:
    void listOfAMachine();
    void emptyMachineListsNothing();
    void preferredPathIsTheById();
    void adapterNames_data();
    void adapterNames();
};

void TestSerialPortList::listOfAMachine()
{
    FakeTree tree;
    // The USB devices are made in falling order, so the rising order expected below cannot simply
    // be the order of creation.
    tree.device(QStringLiteral("ttyUSB1"));
    tree.device(QStringLiteral("ttyUSB0"));
    tree.device(QStringLiteral("ttyACM0"));
    tree.device(QStringLiteral("ttyS0"), "4\n");
    tree.device(QStringLiteral("ttyS1"), "0\n"); // an empty slot: no UART behind it
    // Sorted as text, ttyS10 would come before ttyS2. The expected order 0, 2, 10 needs the number
    // compared as a number.
    tree.device(QStringLiteral("ttyS10"), "4\n");
    tree.device(QStringLiteral("ttyS2"), "4\n");
    tree.device(QStringLiteral("ttyS3"));        // no sys entry
    tree.device(QStringLiteral("tty1"));         // a console, never listed
    tree.byId(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"), QStringLiteral("../../ttyUSB1"));
    tree.byId(QStringLiteral("usb-Prolific_PL2303-if00"), QStringLiteral("../../ttyUSB0"));

    const QString dev = tree.path(QStringLiteral("dev/"));
    const QString byId = tree.path(QStringLiteral("dev/serial/by-id/"));
    // Each entry is path, device, label. The by-id links come first, ordered by link name and not
    // by device, which puts ttyUSB1 ahead of ttyUSB0. The plain devices follow as ttyUSB, ttyACM
    // and ttyS, each by number. An adapter with a by-id link therefore appears twice, the second
    // time under its plain path, where path, device and label are the same.
    const QList<SerialPortEntry> expected = {
        {byId + QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"), dev + QStringLiteral("ttyUSB1"),
         QStringLiteral("FTDI FT232R USB UART A1B2C3 (ttyUSB1)")},
        {byId + QStringLiteral("usb-Prolific_PL2303-if00"), dev + QStringLiteral("ttyUSB0"),
         QStringLiteral("Prolific PL2303 (ttyUSB0)")},
        {dev + QStringLiteral("ttyUSB0"), dev + QStringLiteral("ttyUSB0"), dev + QStringLiteral("ttyUSB0")},
        {dev + QStringLiteral("ttyUSB1"), dev + QStringLiteral("ttyUSB1"), dev + QStringLiteral("ttyUSB1")},
        {dev + QStringLiteral("ttyACM0"), dev + QStringLiteral("ttyACM0"), dev + QStringLiteral("ttyACM0")},
        {dev + QStringLiteral("ttyS0"), dev + QStringLiteral("ttyS0"), dev + QStringLiteral("ttyS0")},
        {dev + QStringLiteral("ttyS2"), dev + QStringLiteral("ttyS2"), dev + QStringLiteral("ttyS2")},
        {dev + QStringLiteral("ttyS10"), dev + QStringLiteral("ttyS10"), dev + QStringLiteral("ttyS10")},
    };
    const QList<SerialPortEntry> found = ScanSerialPorts(tree.root());
    // Both lists become plain text, one line per entry, so that QCOMPARE needs no comparison
    // operator for SerialPortEntry and a failure shows the texts that differ.
    QStringList foundText, expectedText;
    for (const auto& e : found)
        foundText << e.path + QStringLiteral(" | ") + e.device + QStringLiteral(" | ") + e.label;
    for (const auto& e : expected)
        expectedText << e.path + QStringLiteral(" | ") + e.device + QStringLiteral(" | ") + e.label;
    QCOMPARE(foundText, expectedText);
}

void TestSerialPortList::emptyMachineListsNothing()
{
    FakeTree tree;
    // Only device() and byId() create dev/, so here the scan meets a root without that folder and
    // has to return an empty list.
    QVERIFY(ScanSerialPorts(tree.root()).isEmpty());
}

void TestSerialPortList::preferredPathIsTheById()
{
    FakeTree tree;
    tree.device(QStringLiteral("ttyUSB0"));
    tree.device(QStringLiteral("ttyUSB1"));
    tree.byId(QStringLiteral("usb-FTDI_X-if00-port0"), QStringLiteral("../../ttyUSB0"));
    const QString link = tree.path(QStringLiteral("dev/serial/by-id/usb-FTDI_X-if00-port0"));
    // A device that a by-id link points to is replaced by the link. The link's name stays the same
    // whichever ttyUSB number the adapter gets.
    QCOMPARE(PreferredPortPath(tree.path(QStringLiteral("dev/ttyUSB0")), tree.root()), link);
    // The call can be repeated on its own result: a path that is already the by-id link comes back
    // unchanged.
    QCOMPARE(PreferredPortPath(link, tree.root()), link);
    QCOMPARE(PreferredPortPath(tree.path(QStringLiteral("dev/ttyUSB1")), tree.root()),
             tree.path(QStringLiteral("dev/ttyUSB1")));
    // A path that does not exist is handed back as given, neither emptied nor replaced, so a
    // setting for an unplugged adapter is kept.
    QCOMPARE(PreferredPortPath(QStringLiteral("/no/such/device"), tree.root()), QStringLiteral("/no/such/device"));
}

void TestSerialPortList::adapterNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    // The usb- prefix and the tail from -if00 on are dropped, and underscores become blanks.
    QTest::addRow("FTDI with port") << QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0")
                                    << QStringLiteral("FTDI FT232R USB UART A1B2");
    QTest::addRow("ACM without port") << QStringLiteral("usb-Acme_Modem_0123-if00")
                                      << QStringLiteral("Acme Modem 0123");
    // With no prefix and no tail to drop, only the underscore changes; the name is not rejected
    // for its unusual form.
    QTest::addRow("no bus prefix") << QStringLiteral("odd_name") << QStringLiteral("odd name");
}

void TestSerialPortList::adapterNames()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QCOMPARE(AdapterNameFromById(entry), name);
}

QTEST_GUILESS_MAIN(TestSerialPortList)
#include "tst_serialportlist.moc"

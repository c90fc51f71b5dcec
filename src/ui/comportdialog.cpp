// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/comportdialog.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "link/linkcontrol.h"
#include "platform/linespeed.h"
#include "platform/networkport.h"
#include "platform/operatordialogs.h"
#include "platform/portnames.h"
#include "platform/serialportlist.h"
#include "widgets/dialogplacement.h"
#include "widgets/vkspeedbutton.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {
// Lets the operator choose the port and speed of the PTC: a COM item with a device mapped to it, a
// device path, or a network address. The constructor builds the widgets and FormCreate ticks the
// stored choice; each showing then fills in the link's current port and starts the rescan of
// devices, which stops on hiding. Serial choice and network address push each other out as the
// operator edits. m_deviceChosen tells a path the operator picked from one merely displayed, and
// only a picked path is used on OK. The link itself is changed nowhere but in PoortOkKnopClick.
constexpr const char* PortCaptions[] = {"COM 1", "COM 2", "COM 3", "COM 4 "};
// The index is the button id in PoortItems, so the order must match PortCaptions. These are the
// names used for the link and the mapping, without the captions' spaces.
constexpr const char* PortNames[] = {"COM1", "COM2", "COM3", "COM4"};
// The list follows plugging and unplugging while the dialog is open.
constexpr int RefreshIntervalMs = 1000;

// Reads the mapping from the settings file on each call, so a call after WriteDeviceMapping sees
// the new device.
QString deviceOfPort(const QByteArray& portName)
{
    return devicePathForPort(QString::fromLatin1(portName), ReadDevicesSection(settingsFilePath()));
}

// Hands the button group back through items. The layout made here is the one addItem later fetches
// with group->layout(), so it must exist before the first item is added.
QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& caption, QButtonGroup*& items)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    items = new QButtonGroup(group);
    items->setExclusive(true);
    new QVBoxLayout(group);
    return group;
}

void addItem(QGroupBox* group, QButtonGroup* items, const QString& caption, int id)
{
    auto* item = new QRadioButton(caption, group);
    items->addButton(item, id);
    group->layout()->addWidget(item);
}
} // namespace

TComBaudConfig::TComBaudConfig(LinkControl& link, const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_link(link), m_settings(settings)
{
    setObjectName(QStringLiteral("ComBaudConfig"));
    setWindowTitle(QStringLiteral("Varnek "));
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    Poorten = makeGroup(this, "Poorten", QStringLiteral("Com Port"), PoortItems);
    Poorten->setAutoFillBackground(true);
    QPalette silver = Poorten->palette();
    silver.setColor(QPalette::Window, Colours::Silver);
    Poorten->setPalette(silver);
    for (int i = 0; i < 4; ++i)
        addItem(Poorten, PoortItems, QString::fromLatin1(PortCaptions[i]), i);
    Poorten->setGeometry(8, 8, 108, 156);

    // Ten speeds in two columns of five, slowest first, so the group keeps the other groups' height.
    Baudrates = new QGroupBox(QStringLiteral("Baudrate"), this);
    Baudrates->setObjectName(QStringLiteral("Baudrates"));
    BaudItems = new QButtonGroup(Baudrates);
    BaudItems->setExclusive(true);
    auto* speedGrid = new QGridLayout(Baudrates);
    constexpr int SpeedRows = 5;
    // The button id is the index into LineSpeed::Offered, which FormCreate and PoortOkKnopClick
    // rely on. The grid fills column by column: index 7 goes to row 7 % 5 = 2, column 7 / 5 = 1.
    for (int i = 0; i < int(std::size(LineSpeed::Offered)); ++i) {
        auto* item = new QRadioButton(QString::number(LineSpeed::Offered[i]), Baudrates);
        BaudItems->addButton(item, i);
        speedGrid->addWidget(item, i % SpeedRows, i / SpeedRows);
    }
    Baudrates->setGeometry(124, 8, DeviceGroupLeft - 8 - 124, 156);

    PoortOkKnop = MakeDialogButton(this, "PoortOkKnop", QStringLiteral("OK"));
    PoortOkKnop->setGeometry(30, 174, 75, 28);
    PoortCancelKnop = MakeDialogButton(this, "PoortCancelKnop", QStringLiteral("Cancel"));
    PoortCancelKnop->setGeometry(135, 174, 75, 28);

    Apparaten = new QGroupBox(QStringLiteral("Device"), this);
    Apparaten->setObjectName(QStringLiteral("Apparaten"));
    auto* deviceLayout = new QVBoxLayout(Apparaten);
    PoortLijst = new QListWidget(Apparaten);
    PoortLijst->setObjectName(QStringLiteral("PoortLijst"));
    deviceLayout->addWidget(PoortLijst);
    PoortPad = new QLineEdit(Apparaten);
    PoortPad->setObjectName(QStringLiteral("PoortPad"));
    PoortPad->setPlaceholderText(QStringLiteral("any device path"));
    deviceLayout->addWidget(PoortPad);
    Apparaten->setGeometry(DeviceGroupLeft, 8, DeviceGroupWidth, 156);
    // Where the screen is too narrow for an entry its middle goes, not the device at its end.
    PoortLijst->setTextElideMode(Qt::ElideMiddle);

    auto* networkLabel = new QLabel(QStringLiteral("Network:"), this);
    networkLabel->setGeometry(228, 174, DeviceGroupLeft - 4 - 228, 28);
    networkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NetwerkAdres = new QLineEdit(this);
    NetwerkAdres->setObjectName(QStringLiteral("NetwerkAdres"));
    NetwerkAdres->setPlaceholderText(QStringLiteral("tcp://host:port"));
    NetwerkAdres->setToolTip(QStringLiteral("A PTC on the network: tcp://host:port for a raw TCP port, "
                                            "rfc2217://host:port for telnet with com-port control"));
    networkLabel->setBuddy(NetwerkAdres);
    NetwerkAdres->setGeometry(DeviceGroupLeft, 174, DeviceGroupWidth, 28);
    // Typing an address leaves the serial choice; choosing a serial port leaves the address.
    connect(NetwerkAdres, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires for the operator's typing only, so setText() and clear() elsewhere do
        // not come here. Emptying the field does not bring back the COM item that was unticked.
        if (text.trimmed().isEmpty())
            return;
        if (QAbstractButton* checked = PoortItems->checkedButton()) {
            // An exclusive group does not let its checked button be unticked, so exclusivity is
            // lifted for that one step.
            PoortItems->setExclusive(false);
            checked->setChecked(false);
            PoortItems->setExclusive(true);
        }
    });

    m_refresh = new QTimer(this);
    m_refresh->setInterval(RefreshIntervalMs);
    connect(m_refresh, &QTimer::timeout, this, &TComBaudConfig::RefreshPortList);
    connect(PoortLijst, &QListWidget::itemClicked, this, &TComBaudConfig::DeviceChosen);
    connect(PoortLijst, &QListWidget::itemActivated, this, &TComBaudConfig::DeviceChosen);
    connect(PoortPad, &QLineEdit::textEdited, this, [this] {
        // A path typed by hand counts as chosen; one that ShowDeviceOf fills in does not, as
        // setText() emits no textEdited.
        m_deviceChosen = true;
        NetwerkAdres->clear();
    });
    // Another COM item shows the device that item stands for now.
    connect(PoortItems, &QButtonGroup::idClicked, this, [this](int id) {
        // This also clears m_deviceChosen, so a path picked earlier is dropped. To map a device to
        // a COM item, the item is chosen first and the device after it.
        ShowDeviceOf(QByteArray(PortNames[id]));
        NetwerkAdres->clear();
    });

    connect(PoortOkKnop, &QAbstractButton::clicked, this, &TComBaudConfig::PoortOkKnopClick);
    connect(PoortCancelKnop, &QAbstractButton::clicked, this, &TComBaudConfig::PoortCancelknopClick);

    FormCreate();
}

void TComBaudConfig::FormCreate()
{
    LoadSettings();
    const Settings& s = m_settings;
    // "COMn": the fourth character names the port; anything but 1 to 4 selects no item.
    if (s.Portnumber.size() >= 4) {
        const char digit = s.Portnumber.at(3);
        if (digit >= '1' && digit <= '4')
            PoortItems->button(digit - '1')->setChecked(true);
    }
    // A stored speed that is not offered leaves every button unticked, and OK then keeps the
    // link's present speed.
    for (int i = 0; i < int(std::size(LineSpeed::Offered)); ++i)
        if (s.BaudRate == LineSpeed::Offered[i])
            BaudItems->button(i)->setChecked(true);
}

// Starts from the link's present name and speed and replaces just what was chosen. A network
// address wins over the COM item and the path; a chosen path comes next. Each way out emits
// startTimers to match the stopTimers at the top.
void TComBaudConfig::PoortOkKnopClick()
{
    emit stopTimers();
    const QByteArray oldName = m_link.portName();
    const qint32 oldBaud = m_link.baudValue();
    // Must be read before the mapping is written, or a new device behind the same COM name could
    // not be told from the old one.
    const QString oldDevice = deviceOfPort(oldName);
    QByteArray name = oldName;
    qint32 baud = oldBaud;

    // checkedId() is -1 when nothing is ticked, as after typing an address or with a port that is
    // no COM item.
    if (const int port = PoortItems->checkedId(); port >= 0)
        name = PortNames[port];
    if (const int item = BaudItems->checkedId(); item >= 0)
        baud = LineSpeed::Offered[item];
    const QString address = NetwerkAdres->text().trimmed();
    const QString chosen = PoortPad->text().trimmed();
    if (!address.isEmpty()) {
        const NetworkAddress network = parseNetworkAddress(address);
        // Two kinds of error end up in one text: input that is no network address at all, and an
        // address whose parts the parser objects to. An empty text means the address can be used.
        const QString problem = !network.isNetwork()
                                    ? QStringLiteral("%1 is not a network address: write tcp://host:port or "
                                                     "rfc2217://host:port")
                                          .arg(address)
                                    : network.problem;
        if (!problem.isEmpty()) {
            // Nothing is changed: the operator corrects the address or clears it.
            OperatorDialogs::message(this, QStringLiteral("Error"), problem, QMessageBox::Critical);
            emit startTimers();
            NetwerkAdres->setFocus();
            return;
        }
        name = address.toUtf8();
    } else if (m_deviceChosen && !chosen.isEmpty()) {
        // A by-id name survives re-plugging, where ttyUSB0 may come back as ttyUSB1.
        const QString path = PreferredPortPath(chosen, PortRoot);
        // With a COM name the name stays and only its mapping changes: COM2 ticked and a device
        // picked gives the name "COM2" with a new path behind it.
        if (portNumberFromName(QString::fromLatin1(name)) > 0) {
            QString error;
            if (!WriteDeviceMapping(name, path, &error))
                OperatorDialogs::message(this, QStringLiteral("Error"), error, QMessageBox::Critical);
        } else {
            // No COM item: the path is the port name itself, as Portnumber=/dev/... is.
            name = QFile::encodeName(path);
        }
    }
    m_link.setPort(name, baud);
    // The last test catches the case where name and speed are the same but the COM name now leads
    // to another device.
    const bool changed = name != oldName || baud != oldBaud || deviceOfPort(name) != oldDevice;

    emit startTimers();
    m_link.setPtcReady(true);
    accept();
    // Emitted after accept(), so directly connected slots run when the dialog is already hidden
    // and the link has its new port.
    if (changed)
        emit portChanged();
}

// The base class is named on purpose: a plain reject() would call the override below, which calls
// this method again without end.
void TComBaudConfig::PoortCancelknopClick()
{
    emit startTimers();
    QDialog::reject();
}

// Escape and the window's close request arrive here, so they restart the timers just as the Cancel
// button does.
void TComBaudConfig::reject()
{
    PoortCancelknopClick();
}

// Shows the link's port anew each time, so a path or address left from a cancelled visit is not
// kept. The list is filled at once instead of after the first timer interval.
void TComBaudConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    ShowPort(m_link.portName());
    RefreshPortList();
    m_refresh->start();
}

void TComBaudConfig::hideEvent(QHideEvent* event)
{
    m_refresh->stop();
    QDialog::hideEvent(event);
}

// Enter runs the OK handler directly, whichever button is the default. Other keys, Escape among
// them, keep QDialog's handling.
void TComBaudConfig::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PoortOkKnopClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// An address goes into the network field and empties the path; any other name does the reverse.
// Both branches leave m_deviceChosen false, so OK without further edits writes no mapping.
void TComBaudConfig::ShowPort(const QByteArray& portName)
{
    if (parseNetworkAddress(QString::fromUtf8(portName)).isNetwork()) {
        NetwerkAdres->setText(QString::fromUtf8(portName));
        PoortPad->clear();
        m_deviceChosen = false;
        return;
    }
    NetwerkAdres->clear();
    ShowDeviceOf(portName);
}

void TComBaudConfig::ShowDeviceOf(const QByteArray& portName)
{
    PoortPad->setText(deviceOfPort(portName));
    m_deviceChosen = false;
}

void TComBaudConfig::DeviceChosen()
{
    if (QListWidgetItem* item = PoortLijst->currentItem()) {
        // The path comes from the item's data; its visible text is the label, which need not be a
        // path.
        PoortPad->setText(item->data(Qt::UserRole).toString());
        m_deviceChosen = true;
        NetwerkAdres->clear();
    }
}

void TComBaudConfig::RefreshPortList()
{
    const QList<SerialPortEntry> entries = ScanSerialPorts(PortRoot);
    QStringList shown;
    for (int i = 0; i < PoortLijst->count(); ++i)
        shown << PoortLijst->item(i)->data(Qt::UserRole).toString() + QLatin1Char('\n') + PoortLijst->item(i)->text();
    QStringList found;
    for (const SerialPortEntry& e : entries)
        found << e.path + QLatin1Char('\n') + e.label;
    // With nothing plugged or unplugged the list is left alone, so selection and scroll position
    // are not disturbed every second. Path and label are both compared, so a changed label also
    // rebuilds the list.
    if (shown == found)
        return;
    // Kept as a path, not as an item pointer, because clear() deletes the items.
    const QString current = PoortLijst->currentItem() ? PoortLijst->currentItem()->data(Qt::UserRole).toString()
                                                      : QString();
    PoortLijst->clear();
    for (const SerialPortEntry& e : entries) {
        auto* item = new QListWidgetItem(e.label, PoortLijst);
        item->setData(Qt::UserRole, e.path);
        item->setToolTip(e.path);
        // Setting the current item emits neither itemClicked nor itemActivated, so DeviceChosen
        // does not run and the path field keeps what the operator typed.
        if (e.path == current)
            PoortLijst->setCurrentItem(item);
    }
    FitDeviceList();
}

void TComBaudConfig::FitDeviceList()
{
    // Wide enough for the longest entry with room for a scroll bar, so the device in brackets at
    // its end shows; never narrower than the dialog's own layout, never wider than the screen.
    Apparaten->layout()->activate();
    // What the group box adds around the list in margins and frame, measured from the layout just
    // activated.
    const int around = Apparaten->width() - PoortLijst->width();
    const int list = PoortLijst->sizeHintForColumn(0) + 2 * PoortLijst->frameWidth() +
                     PoortLijst->verticalScrollBar()->sizeHint().width();
    int group = std::max(DeviceGroupWidth, list + around);
    // The inner max keeps the upper limit from falling below DeviceGroupWidth on a narrow screen,
    // so the normal width wins there.
    if (const QScreen* shown = screen())
        group = std::min(group, std::max(DeviceGroupWidth, shown->availableGeometry().width() - DeviceGroupLeft - 40));
    // Stopping here also avoids centring again, which would move a dialog the operator has dragged
    // elsewhere.
    if (group == Apparaten->width())
        return;
    Apparaten->resize(group, Apparaten->height());
    // The dialog has a fixed size, so it must be given a new one or the wider group would be cut
    // off. The 8 is the right margin.
    setFixedSize(DeviceGroupLeft + group + 8, ClientHeight);
    if (isVisible())
        CentreOnScreen(this);
}

/*
 * Lets the operator pick one of four serial ports and one of six speeds, and puts the choice into
 * the shared terminal state without touching the open port. The constructor builds two exclusive
 * radio groups whose button ids are indexes into the tables below, then preselects from the
 * settings just loaded. OK writes the chosen entries and marks the PTC as ready; Cancel and Esc
 * write nothing. Every one of these ways out calls the start callback, if set, because the
 * dialog's caller stops the timers before showing it.
 */
#include "link/comportdialog.h"

#include "app/colours.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "app/terminalstate.h"
#include "platform/operatordialogs.h"
#include "ui/dialogplacement.h"
#include "ui/vkspeedbutton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Captions and names run in parallel: a button's id is its index in both, so a port must be added
// at the same place in each.
constexpr const char* PortCaptions[] = {"COM 1", "COM 2", "COM 3", "COM 4 "};
constexpr const char* PortNames[] = {"COM1", "COM2", "COM3", "COM4"};
constexpr qint32 BaudValues[] = {4800, 9600, 19200, 38400, 57600, 115200};

// Hands back the group box and, through items, its button group. The box owns the button group and
// the layout, so they go when it goes.
QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& caption, QButtonGroup*& items)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    items = new QButtonGroup(group);
    items->setExclusive(true);
    // Made with the box as its parent, the layout installs itself there; addItem relies on finding
    // it through layout().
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

TComBaudConfig::TComBaudConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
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

    Baudrates = makeGroup(this, "Baudrates", QStringLiteral("Baudrate"), BaudItems);
    for (int i = 0; i < 6; ++i)
        addItem(Baudrates, BaudItems, QString::number(BaudValues[i]), i);
    Baudrates->setGeometry(124, 8, 108, 156);

    PoortOkKnop = MakeDialogButton(this, "PoortOkKnop", QStringLiteral("OK"));
    PoortOkKnop->setGeometry(30, 174, 75, 28);
    PoortCancelKnop = MakeDialogButton(this, "PoortCancelKnop", QStringLiteral("Cancel"));
    PoortCancelKnop->setGeometry(135, 174, 75, 28);

    connect(PoortOkKnop, &QAbstractButton::clicked, this, &TComBaudConfig::PoortOkKnopClick);
    connect(PoortCancelKnop, &QAbstractButton::clicked, this, &TComBaudConfig::PoortCancelknopClick);

    // Comes last, since it checks buttons that must exist by then.
    FormCreate();
}

void TComBaudConfig::FormCreate()
{
    LoadSettings();
    const Settings& s = settings();
    // "COMn": the fourth character names the port; anything but 1 to 4 selects no item.
    if (s.Portnumber.size() >= 4) {
        // "COM3" gives '3', and '3' - '1' is 2, the id of the third button. The size test before
        // it keeps at(3) inside the text.
        const char digit = s.Portnumber.at(3);
        if (digit >= '1' && digit <= '4')
            PoortItems->button(digit - '1')->setChecked(true);
    }
    // 19200 checks button 2. A speed that is not in the table checks none, and OK then leaves the
    // speed as it was.
    for (int i = 0; i < 6; ++i)
        if (s.BaudRate == BaudValues[i])
            BaudItems->button(i)->setChecked(true);
}

void TComBaudConfig::PoortOkKnopClick()
{
    TerminalState& t = terminalState();
    if (onStopTimers)
        onStopTimers();
    // checkedId() is -1 when nothing is selected; the name held so far then stays, and the table
    // is not read out of range.
    if (const int port = PoortItems->checkedId(); port >= 0)
        t.PortName = PortNames[port];
    if (const int baud = BaudItems->checkedId(); baud >= 0)
        t.BaudValue = BaudValues[baud];
    // The open port is left alone: the new values are written at close and count from the next start.
    OperatorDialogs::message(this, QStringLiteral("Varnek    Warning"),
                             QStringLiteral("If you changed the Comport parameters with\r\nthe PTC switched ON,\r\n"
                                            "Stop Varnek, Switch PTC Off and On and Start again"),
                             QMessageBox::Warning);
    // Restarted only after the message is answered, so the receive side stays paused while the
    // question is on screen.
    if (onStartTimers)
        onStartTimers();
    t.PtcReady = true;
    accept();
}

void TComBaudConfig::PoortCancelknopClick()
{
    if (onStartTimers)
        onStartTimers();
    // The base class is named on purpose: this class's own reject() calls this method, and a plain
    // reject() would recurse without end.
    QDialog::reject();
}

void TComBaudConfig::reject()
{
    PoortCancelknopClick();
}

// Runs at each showing, so a dialog that was moved and closed opens centred again.
void TComBaudConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

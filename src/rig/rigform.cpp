// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/rigform.h"

#include "platform/operatordialogs.h"
#include "platform/uucplock.h"
#include "rig/hamliblibrary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Lets the operator pick a rig model, its device and its speed in a modal dialog and turns the
// entry into a RigConfig. ask() gathers hamlib's models and the serial ports, runs the form and
// returns a configuration on acceptance. The widgets act on each other through signals: a new
// search text can move the list's selection, and a moved selection can rewrite the device field.
// accept() checks the entry before it stores anything, so a refusal leaves the dialog open and the
// chosen configuration as it was.
constexpr int ModelRole = Qt::UserRole;
const QString LocalDaemon = QStringLiteral("127.0.0.1:4532");
const int Speeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// host:port with a port number a daemon can listen on.
bool isHostPort(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Catches a missing colon (-1), an empty host (0) and a device path, even one with a colon in
    // it.
    if (colon <= 0 || text.startsWith(QLatin1Char('/')))
        return false;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    return ok && port > 0 && port <= 65535;
}
} // namespace

TRigForm::TRigForm(const RigConfig& current, const QList<RigModelEntry>& models, const QList<SerialPortEntry>& ports,
                   const QString& ptcDevice, QWidget* parent)
    : QDialog(parent), m_models(models), m_ptcDevice(ptcDevice), m_chosen(current)
{
    setObjectName(QStringLiteral("RigForm"));
    setWindowTitle(QStringLiteral("Rig"));

    RigSearch = new QLineEdit(this);
    RigSearch->setObjectName(QStringLiteral("RigSearch"));
    RigSearch->setPlaceholderText(QStringLiteral("Search maker, model or number"));
    RigSearch->setClearButtonEnabled(true);

    RigModelList = new QListWidget(this);
    RigModelList->setObjectName(QStringLiteral("RigModelList"));
    auto* none = new QListWidgetItem(QStringLiteral("No rig"), RigModelList);
    none->setData(ModelRole, 0);
    for (const RigModelEntry& m : m_models) {
        // The number is part of the text because Filter() matches against the text alone.
        auto* item = new QListWidgetItem(QStringLiteral("%1 %2 (%3)").arg(m.maker, m.name).arg(m.model), RigModelList);
        item->setData(ModelRole, m.model);
        if (m.model == current.model)
            RigModelList->setCurrentItem(item);
    }
    // Covers model 0 as well as a configured model that is not in the list.
    if (!RigModelList->currentItem())
        RigModelList->setCurrentItem(none);

    RigDevice = new QComboBox(this);
    RigDevice->setObjectName(QStringLiteral("RigDevice"));
    RigDevice->setEditable(true);
    RigDevice->setInsertPolicy(QComboBox::NoInsert);
    RigDevice->addItem(QStringLiteral("%1 (rigctld on this computer)").arg(LocalDaemon), LocalDaemon);
    for (const SerialPortEntry& port : ports) {
        // This only keeps the port out of the offer; it can still be typed, so accept() tests
        // again.
        if (!isPtcPort(port.path))
            RigDevice->addItem(port.label, port.path);
    }
    // Must follow the addItem calls: the first item added to an empty combo box becomes current
    // and puts its label in the field.
    RigDevice->setEditText(current.device.isEmpty() ? LocalDaemon : QFile::decodeName(current.device));
    // Picking an entry would leave its label in the field, but accept() reads the field as the
    // device, so the entry's bare path or address replaces it.
    connect(RigDevice, &QComboBox::activated, this,
            [this](int index) { RigDevice->setEditText(RigDevice->itemData(index).toString()); });

    RigSpeed = new QComboBox(this);
    RigSpeed->setObjectName(QStringLiteral("RigSpeed"));
    RigSpeed->setEditable(true);
    RigSpeed->addItem(QStringLiteral("The model's own"), 0);
    for (const int speed : Speeds)
        RigSpeed->addItem(QString::number(speed), speed);
    // setEditText leaves the current index at 0, which is why accept() compares the text too.
    if (current.speed > 0)
        RigSpeed->setEditText(QString::number(current.speed));
    else
        RigSpeed->setCurrentIndex(0);

    RigProblem = new QLabel(this);
    RigProblem->setObjectName(QStringLiteral("RigProblem"));
    RigProblem->setWordWrap(true);
    RigProblem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    RigOkKnop = buttons->button(QDialogButtonBox::Ok);
    RigOkKnop->setObjectName(QStringLiteral("RigOkKnop"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("RigCancelKnop"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TRigForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Device:"), RigDevice);
    form->addRow(QStringLiteral("&Speed:"), RigSpeed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RigSearch);
    layout->addWidget(RigModelList, 1);
    layout->addLayout(form);
    layout->addWidget(RigProblem);
    layout->addWidget(buttons);
    resize(460, 480);

    // Connected last, since the selection made while the list was filled would otherwise run
    // ModelChosen() before RigDevice was created.
    connect(RigSearch, &QLineEdit::textChanged, this, &TRigForm::Filter);
    connect(RigModelList, &QListWidget::currentItemChanged, this, &TRigForm::ModelChosen);
    connect(RigModelList, &QListWidget::itemDoubleClicked, this, &TRigForm::accept);
    RigModelList->scrollToItem(RigModelList->currentItem());
}

std::optional<RigConfig> TRigForm::ask(const RigConfig& current, const QString& ptcDevice, QWidget* parent)
{
    // Without the library there is no model to offer.
    if (QString missing; !Hamlib(&missing)) {
        OperatorDialogs::message(parent, QStringLiteral("Rig"), missing);
        return std::nullopt;
    }
    TRigForm form(current, HamlibRigModels(), ScanSerialPorts(), ptcDevice, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.chosen();
}

QString TRigForm::problem() const
{
    // isHidden() reflects the explicit hide() and show() calls, so the answer does not depend on
    // the dialog itself being on screen.
    return RigProblem->isHidden() ? QString() : RigProblem->text();
}

void TRigForm::Filter(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < RigModelList->count(); ++i) {
        QListWidgetItem* item = RigModelList->item(i);
        // Rows are hidden rather than removed, so clearing the search brings them all back; "No
        // rig" is filtered like the others.
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
    }
    // The first model found is the one OK takes, unless the chosen one is still shown.
    QListWidgetItem* current = RigModelList->currentItem();
    if (!current || current->isHidden()) {
        for (int i = 0; i < RigModelList->count(); ++i) {
            if (!RigModelList->item(i)->isHidden()) {
                // This also triggers ModelChosen(). When nothing matches, no row is selected here
                // and currentModel() gives -1.
                RigModelList->setCurrentItem(RigModelList->item(i));
                break;
            }
        }
    }
}

void TRigForm::ModelChosen()
{
    // The network model talks to a daemon: offer the local one when a serial device stands there.
    if (currentModel() == NetworkRigModel && !isHostPort(RigDevice->currentText().trimmed()))
        RigDevice->setEditText(LocalDaemon);
}

qint32 TRigForm::currentModel() const
{
    const QListWidgetItem* item = RigModelList->currentItem();
    // -1 stands apart from 0, which is the valid choice of no rig; a current row hidden by the
    // search does not count as chosen.
    return item && !item->isHidden() ? item->data(ModelRole).toInt() : -1;
}

bool TRigForm::isPtcPort(const QString& device) const
{
    // Both names are compared in resolved form, not as typed; without a PTC device nothing
    // matches.
    return !m_ptcDevice.isEmpty() && UucpLock::resolvedDevice(device) == UucpLock::resolvedDevice(m_ptcDevice);
}

void TRigForm::accept()
{
    // Returns without reaching QDialog::accept(), so the dialog stays open with the reason shown.
    auto refuse = [this](const QString& why) {
        RigProblem->setText(why);
        RigProblem->show();
    };
    const qint32 model = currentModel();
    if (model < 0)
        return refuse(QStringLiteral("No model matches the search."));
    RigConfig config;
    config.model = model;
    if (model == 0) {
        // No rig: the device and speed are kept for the next time.
        config.device = m_chosen.device;
        config.speed = m_chosen.speed;
        m_chosen = config;
        QDialog::accept();
        return;
    }
    const QString device = RigDevice->currentText().trimmed();
    // Decides whether the device checks below apply: a model without a serial line may have an
    // empty device.
    const bool serial = std::any_of(m_models.cbegin(), m_models.cend(),
                                    [model](const RigModelEntry& m) { return m.model == model && m.serial; });
    if (model == NetworkRigModel && !isHostPort(device))
        return refuse(QStringLiteral("The network rig needs the host and port of its rigctld, as in %1.").arg(LocalDaemon));
    if (serial && device.isEmpty())
        return refuse(QStringLiteral("Choose the rig's serial device."));
    if (serial && isPtcPort(device))
        return refuse(QStringLiteral("%1 is the PTC's port; the rig needs a port of its own.").arg(device));
    const QString speedText = RigSpeed->currentText().trimmed();
    qint32 speed = 0;
    // Speed stays 0 only with index 0 and its text unchanged. A typed or preset "9600" can still
    // sit at index 0, and the differing text sends it to the parse.
    if (RigSpeed->currentIndex() != 0 || speedText != RigSpeed->itemText(0)) {
        bool ok = false;
        speed = speedText.toInt(&ok);
        if (!ok || speed <= 0)
            return refuse(QStringLiteral("The speed must be a number of baud, as in 9600."));
    }
    config.device = QFile::encodeName(device);
    config.speed = speed;
    m_chosen = config;
    RigProblem->hide();
    QDialog::accept();
}

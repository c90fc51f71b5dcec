// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/packetconnectdialog.h"

#include "app/colours.h"
#include "modes/capitalsvalidator.h"
#include "widgets/dialogplacement.h"
#include "widgets/vkspeedbutton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Asks for a packet station and an optional path, and hands back a PacketTarget only if
// PacketChannels::parseTarget accepts the input. ask runs the dialog and reads the result. The Ok
// button and Enter in either field lead to okClicked, which parses both texts and then either
// closes the dialog or shows the reason and keeps it open. An empty call in the parsed target is
// the sign of a refusal.
PacketConnectDialog::PacketConnectDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PacketConnectDialog"));
    setWindowTitle(QStringLiteral("Packet Connect"));
    setModal(true);

    callEdit = new QLineEdit(this);
    callEdit->setObjectName(QStringLiteral("PacketCall"));
    callEdit->setValidator(new CapitalsValidator(callEdit));
    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QStringLiteral("PacketPath"));
    pathEdit->setValidator(new CapitalsValidator(pathEdit));
    pathEdit->setPlaceholderText(QStringLiteral("none, or for example DB0ABC DB0XYZ-2"));
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("PacketCallProblem"));
    problem->setWordWrap(true);
    QPalette problemPalette = problem->palette();
    problemPalette.setColor(QPalette::WindowText, Colours::Red);
    problem->setPalette(problemPalette);
    // A hidden label takes no room in the layout, so the dialog shows no gap until okClicked has a
    // reason to display.
    problem->hide();

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Connect To:"), callEdit);
    fields->addRow(QStringLiteral("Via:"), pathEdit);

    okButton = MakeDialogButton(this, "PacketConnectOk", QStringLiteral("Ok"));
    cancelButton = MakeDialogButton(this, "PacketConnectCancel", QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(problem);
    layout->addLayout(CentredButtonRow(okButton, cancelButton));
    setMinimumWidth(340);

    connect(okButton, &TVkSpeedButton::clicked, this, &PacketConnectDialog::okClicked);
    connect(cancelButton, &TVkSpeedButton::clicked, this, &PacketConnectDialog::reject);
    connect(callEdit, &QLineEdit::returnPressed, this, &PacketConnectDialog::okClicked);
    connect(pathEdit, &QLineEdit::returnPressed, this, &PacketConnectDialog::okClicked);
}

std::optional<PacketTarget> PacketConnectDialog::ask(QWidget* parent)
{
    PacketConnectDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // target() refers to a member of the local dialog, so it is copied into the result before the
    // dialog is destroyed.
    return dialog.target();
}

void PacketConnectDialog::okClicked()
{
    QString reason;
    // m_target is overwritten at each attempt, a refused one included, so it is meaningful only
    // after accept.
    m_target = PacketChannels::parseTarget(callEdit->text(), pathEdit->text(), &reason);
    if (m_target.call.isEmpty()) {
        problem->setText(reason);
        problem->show();
        callEdit->setFocus();
        return;
    }
    accept();
}

void PacketConnectDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at show time, since in the constructor the layout has not yet given the dialog its
    // size.
    CentreOnScreen(this);
    callEdit->setFocus();
}

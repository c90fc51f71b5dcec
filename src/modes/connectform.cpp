// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/connectform.h"

#include "modes/capitalsvalidator.h"
#include "widgets/dialogplacement.h"
#include "widgets/vkspeedbutton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Asks for one call in a modal box and hands it back as Latin-1 bytes. Execute() blocks in exec()
// until a click handler has set Result; Enter in the box takes the Ok path, Esc and the close box
// take the Cancel path through reject(). Both paths emit startTimersRequested before the dialog
// ends, so a new way out must do so too.
TConnectForm::TConnectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Varnek"));
    setModal(true);

    Frame = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("Connect To:"), Frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    InputCall = new QLineEdit(Frame);
    InputCall->setObjectName(QStringLiteral("InputCall"));
    InputCall->setValidator(new CapitalsValidator(InputCall));
    auto* frameLayout = new QHBoxLayout(Frame);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(InputCall);

    ConnectOkKnop = MakeDialogButton(this, "ConnectOkKnop", QStringLiteral("Ok"));
    CancelKnop = MakeDialogButton(this, "CancelKnop", QStringLiteral("Cancel"));
    QHBoxLayout* buttons = CentredButtonRow(ConnectOkKnop, CancelKnop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame);
    layout->addLayout(buttons);
    setFixedSize(280, 130);

    connect(ConnectOkKnop, &QAbstractButton::clicked, this, &TConnectForm::ConnectOkKnopClick);
    connect(CancelKnop, &QAbstractButton::clicked, this, &TConnectForm::CancelKnopClick);
    connect(InputCall, &QLineEdit::returnPressed, this, &TConnectForm::ConnectOkKnopClick);
}

QByteArray TConnectForm::Execute()
{
    // The box is not cleared here, so text from last time, or filled in by the caller, stands in
    // it at opening.
    exec();
    return Result;
}

void TConnectForm::ConnectOkKnopClick()
{
    // Typed characters above U+00FF are refused by the validator, so toLatin1() loses none of
    // them. An empty box gives the same empty Result as Cancel.
    Result = InputCall->text().toLatin1();
    emit startTimersRequested();
    accept();
}

void TConnectForm::CancelKnopClick()
{
    Result.clear();
    emit startTimersRequested();
    // Qualified, since a plain reject() would come back here through the override without end.
    QDialog::reject();
}

void TConnectForm::reject()
{
    CancelKnopClick();
}

void TConnectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    InputCall->setFocus();
}

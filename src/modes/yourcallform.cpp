// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/yourcallform.h"

#include "app/settings.h"
#include "modes/capitalsvalidator.h"
#include "widgets/dialogplacement.h"
#include "widgets/vkspeedbutton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Edits either the own call or the identification text in one modal box, with IdMode choosing
// which. The caller sets IdMode and the heading, then calls Execute(); showing the dialog fills
// the box from the settings. Ok stores an ID in the settings itself, but a call is only sent to
// the PTC and left in Result for the caller to store. Both ways of closing ask for the timers to
// start again.
TYourcallForm::TYourcallForm(Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("YourcallForm"));
    setWindowTitle(QStringLiteral("Varnek"));
    setModal(true);

    QFont bold = font();
    bold.setBold(true);
    Frame = new QGroupBox(this);
    Label1 = new QLabel(Frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    CallInput = new QLineEdit(Frame);
    CallInput->setObjectName(QStringLiteral("CallInput"));
    CallInput->setFont(bold);
    CallInput->setValidator(new CapitalsValidator(CallInput));
    // The heading's ampersand marks the letter that jumps to the box.
    Label1->setBuddy(CallInput);
    auto* frameLayout = new QVBoxLayout(Frame);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(CallInput);

    OkKnop = MakeDialogButton(this, "OkKnop", QStringLiteral("Ok"));
    CancelKnop = MakeDialogButton(this, "CancelKnop", QStringLiteral("Cancel"));
    QHBoxLayout* buttons = CentredButtonRow(OkKnop, CancelKnop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame);
    layout->addLayout(buttons);
    setFixedSize(260, 150);

    connect(OkKnop, &QAbstractButton::clicked, this, &TYourcallForm::OkKnopClick);
    connect(CancelKnop, &QAbstractButton::clicked, this, &TYourcallForm::CancelKnopClick);
    connect(CallInput, &QLineEdit::returnPressed, this, &TYourcallForm::OkKnopClick);
}

bool TYourcallForm::Execute()
{
    // The dialog object is used again and again, so the last answer is wiped before exec() blocks.
    // True can still come with an empty Result, when Ok was pressed on an empty box.
    m_ok = false;
    Result.clear();
    exec();
    return m_ok;
}

void TYourcallForm::FormActivate()
{
    const Settings& s = m_settings;
    CallInput->setText(QString::fromLatin1(IdMode ? s.IdString : s.MyCall));
    CallInput->setFocus();
}

void TYourcallForm::OkKnopClick()
{
    Result = CallInput->text().toLatin1();
    m_ok = true;
    emit startTimersRequested();
    if (IdMode)
        m_settings.IdString = Result;
    else
        // Sent even when the box is empty: the PTC then keeps its call.
        emit sendToPtcRequested("MYC " + Result + '\r');
    accept();
}

void TYourcallForm::CancelKnopClick()
{
    Result.clear();
    emit startTimersRequested();
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void TYourcallForm::reject()
{
    CancelKnopClick();
}

void TYourcallForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Runs at each showing, so IdMode must be set before Execute() and text left from a cancelled
    // edit is replaced.
    FormActivate();
}

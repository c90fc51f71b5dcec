// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/listconnectform.h"

#include "app/settings.h"
#include "modes/calllist.h"
#include "platform/filelookup.h"
#include "widgets/dialogplacement.h"
#include "widgets/vkspeedbutton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Shows the call list file in a modal box and returns the text of the row picked. Each opening
// goes through showEvent() to FormShow(), which asks for the receive timers to stop and fills
// CallList and the list box from the file. OkKnopClick() or CancelKnopClick() sets Result and asks
// for the timers to start again before closing, and Execute() returns Result once exec() ends. Row
// r of the box is entry r + 1 of CallList, so the two have to be filled together. The settings are
// kept by reference and must outlive the dialog.
TListConnectForm::TListConnectForm(const Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("ListConnectForm"));
    setWindowTitle(QStringLiteral("Varnek"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Connect To:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Inputcalls = new QListWidget(this);
    Inputcalls->setObjectName(QStringLiteral("Inputcalls"));
    Inputcalls->setSelectionMode(QAbstractItemView::SingleSelection);
    Inputcalls->installEventFilter(this);
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::TypeWriter);
    Inputcalls->setFont(listFont);

    OkKnop = MakeDialogButton(this, "OkKnop", QStringLiteral("Ok"));
    CancelKnop = MakeDialogButton(this, "CancelKnop", QStringLiteral("Cancel"));
    QHBoxLayout* buttons = CentredButtonRow(OkKnop, CancelKnop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Inputcalls);
    layout->addLayout(buttons);
    setFixedSize(260, 360);

    connect(OkKnop, &QAbstractButton::clicked, this, &TListConnectForm::OkKnopClick);
    connect(CancelKnop, &QAbstractButton::clicked, this, &TListConnectForm::CancelKnopClick);
    connect(Inputcalls, &QListWidget::itemDoubleClicked, this, &TListConnectForm::OkKnopClick);
}

QByteArray TListConnectForm::Execute()
{
    exec();
    return Result;
}

void TListConnectForm::FormShow()
{
    emit stopTimersRequested();
    // Rows left from an earlier opening would shift the new ones and break the match between row
    // and entry.
    Inputcalls->clear();
    // Read anew at every opening, so edits to the file count at the next pick. The reader opens
    // the list as "Varnek.CAL"; file names are matched without regard to case.
    CallList = LeesCallList(
        findFileCaseBlind(QString::fromLocal8Bit(m_settings.ProgramDir), QStringLiteral("Varnek.CAL")));
    // Starts at 1 to leave out the empty entry 0, which would otherwise show as a blank first row.
    for (qsizetype n = 1; n < CallList.size(); ++n)
        Inputcalls->addItem(QString::fromLatin1(CallList.at(n)));
}

void TListConnectForm::OkKnopClick()
{
    // The row the operator selected; the list's keyboard cursor alone is no choice, and without a
    // selection entry 0 (always empty) is taken.
    qsizetype entry = 0;
    const QList<QListWidgetItem*> selected = Inputcalls->selectedItems();
    if (!selected.isEmpty())
        entry = Inputcalls->row(selected.first()) + 1;
    // A pick in the third row is row 2, so entry 3. The entry holds up to 17 characters as shown,
    // of which the pick yields 16. The bounds test also covers an empty CallList.
    Result = entry < CallList.size() ? PickedCallListEntry(CallList.at(entry)) : QByteArray();
    emit startTimersRequested();
    accept();
}

void TListConnectForm::CancelKnopClick()
{
    Result.clear();
    emit startTimersRequested();
    // The base class is named because a plain reject() would call the override, which leads back
    // here.
    QDialog::reject();
}

void TListConnectForm::reject()
{
    CancelKnopClick();
}

void TListConnectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    FormShow();
    Inputcalls->setFocus();
}

bool TListConnectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Inputcalls && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter picks the selected row just as "Ok" does, and returning true keeps the key
            // from being handled a second time.
            OkKnopClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

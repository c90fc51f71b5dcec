// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wordwrapform.h"

#include "app/settings.h"
#include "platform/operatordialogs.h"
#include "widgets/dialogplacement.h"
#include "widgets/layoutmath.h"
#include "widgets/vkspeedbutton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// Lets the user edit the two line lengths kept in the settings. Each time the dialog is shown,
// FormActivate copies them into the fields; Ok turns the text into numbers with WholeNumber and
// writes them back, and Cancel only closes. WholeNumber returns an empty optional instead of a
// default, so that a wrong entry can be told from a real 0.
std::optional<qint32> WholeNumber(const QString& text)
{
    bool ok = false;
    // Base 10 is fixed, so "010" is 10 and "0x10" is refused. A value beyond 32 bits, such as
    // 2147483648, also clears ok.
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

namespace {
// Reads one field; an invalid number is reported the way the platform reports it.
std::optional<qint32> readField(QWidget* parent, const QLineEdit* edit)
{
    // The value is read from the trimmed text, but the message quotes the field exactly as typed.
    const std::optional<qint32> value = WholeNumber(edit->text());
    if (!value)
        OperatorDialogs::message(parent, QStringLiteral("Varnek"),
                                 QStringLiteral("'%1' is not a valid integer value").arg(edit->text()),
                                 QMessageBox::Critical);
    return value;
}
} // namespace

TWordwrapForm::TWordwrapForm(Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("WordwrapForm"));
    setWindowTitle(QStringLiteral("Pelgrin"));
    setModal(true);
    // The fixed coordinates below rely on this size: the buttons leave 48 pixels free on both
    // sides, as 314 - (176 + 90) = 48.
    setFixedSize(ClientWidth, ClientHeight);

    Frame = new QGroupBox(this);
    Frame->setGeometry(16, 16, 282, 160);
    Label1 = new QLabel(QStringLiteral("Wordwrap Length:"), Frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Max. Line Length"), Frame);
    Label2->setObjectName(QStringLiteral("Label2"));
    WordwrapEdit = new QLineEdit(Frame);
    WordwrapEdit->setObjectName(QStringLiteral("WordwrapEdit"));
    LineLengthEdit = new QLineEdit(Frame);
    LineLengthEdit->setObjectName(QStringLiteral("LineLengthEdit"));
    auto* grid = new QGridLayout(Frame);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(WordwrapEdit, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(LineLengthEdit, 1, 1);

    WordwrapOk = MakeDialogButton(this, "WordwrapOk", QStringLiteral("Ok"));
    WordwrapOk->setGeometry(48, 200, 90, 32);
    WordwrapCancel = MakeDialogButton(this, "WordwrapCancel", QStringLiteral("Cancel"));
    WordwrapCancel->setGeometry(176, 200, 90, 32);

    connect(WordwrapOk, &QAbstractButton::clicked, this, &TWordwrapForm::WordwrapOkClick);
    connect(WordwrapCancel, &QAbstractButton::clicked, this, &TWordwrapForm::WordwrapCancelClick);
}

// Overwrites whatever an earlier cancelled visit left in the fields.
void TWordwrapForm::FormActivate()
{
    const Settings& s = m_settings;
    WordwrapEdit->setText(QString::number(s.WrapLineLength));
    LineLengthEdit->setText(QString::number(s.MaxLineLength));
}

// The dialog closes only when both fields hold numbers; after an error message it stays open for a
// correction. The first store keeps just the low byte, so 300 is held as 44 until the final
// lengths replace it.
void TWordwrapForm::WordwrapOkClick()
{
    Settings& s = m_settings;
    const std::optional<qint32> wrap = readField(this, WordwrapEdit);
    if (!wrap)
        return;
    // Stored before the second field is read, so a wrong second field keeps the first value.
    s.WrapLineLength = quint8(*wrap & 0xFF);
    const std::optional<qint32> max = readField(this, LineLengthEdit);
    if (!max)
        return;
    // Works from the two numbers as entered, not from the byte stored above, and its results
    // replace both settings.
    const LayoutMath::WrapLengths lengths = LayoutMath::wrapDialogLengths(*wrap, *max);
    s.WrapLineLength = lengths.wrap;
    s.MaxLineLength = lengths.max;
    accept();
}

// Writes nothing and restores nothing: a wrap length stored by an earlier Ok with a wrong second
// field remains.
void TWordwrapForm::WordwrapCancelClick()
{
    reject();
}

void TWordwrapForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at each show, so the dialog returns to the centre even if it was moved before.
    CentreOnScreen(this);
    FormActivate();
}

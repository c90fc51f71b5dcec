// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileexistsform.h"

#include "widgets/vkspeedbutton.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Asks what to do with an existing file and returns the choice. Each button's click goes to
// answerWith, which stores the answer and ends the modal loop that ask is waiting in. One dialog
// can serve many questions, since ask renews the texts, the Append button and the answer each
// time.
constexpr int FormWidth = 345;
constexpr int FormHeight = 150;

TVkSpeedButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new TVkSpeedButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(80);
    return button;
}
} // namespace

TFileBestaatForm::TFileBestaatForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileBestaatForm"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FoundLabel = new QLabel(QStringLiteral("This File  found on Disk !     Delete this File ?"), this);
    FoundLabel->setObjectName(QStringLiteral("FoundLabel"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Plain text keeps a line containing "<" or "&" from being read as markup.
    for (QLabel* label : {FoundLabel, Label1, Label2})
        label->setTextFormat(Qt::PlainText);

    YesKnop = makeButton(this, "YesKnop", QStringLiteral("Delete"));
    Noknop = makeButton(this, "Noknop", QStringLiteral("Append"));
    CancelKnop = makeButton(this, "CancelKnop", QStringLiteral("Cancel"));
    connect(YesKnop, &QAbstractButton::clicked, this, [this] { answerWith(Answer::Delete); });
    connect(Noknop, &QAbstractButton::clicked, this, [this] { answerWith(Answer::Append); });
    connect(CancelKnop, &QAbstractButton::clicked, this, [this] { answerWith(Answer::Cancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(YesKnop);
    buttons->addWidget(Noknop);
    buttons->addWidget(CancelKnop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FoundLabel);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    setFixedSize(FormWidth, FormHeight);
}

TFileBestaatForm::Answer TFileBestaatForm::ask(const QString& filePath, const QString& line1, const QString& line2,
                                               bool appendEnabled)
{
    setWindowTitle(QFileInfo(filePath).fileName());
    Label1->setText(line1);
    Label2->setText(line2);
    Noknop->setEnabled(appendEnabled);
    // Whatever closes the dialog without a button (close box, Esc) leaves this answer.
    m_answer = Answer::Cancel;
    // Without a screen the position is left alone. On a 1920 by 1080 screen at the origin the
    // centre is (959, 539); less half of 345 by 150, rounded down to (172, 75), the corner lands
    // at (787, 464).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    exec();
    return m_answer;
}

void TFileBestaatForm::answerWith(Answer answer)
{
    // Stored before the dialog closes, because ask returns this value and ignores the result of
    // exec, which is the same for Delete and Append.
    m_answer = answer;
    if (answer == Answer::Cancel)
        reject();
    else
        accept();
}

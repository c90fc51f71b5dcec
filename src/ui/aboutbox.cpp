// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutbox.h"

#include "app/identity.h"
#include "app/version.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Builds the dialog by putting each child at fixed pixel positions, without a layout, so a change
// to one rectangle or to the client size means checking the others. The constructor does all the
// work: window flags and colours first, then icon, title row, three contact lines, rule and
// button, and last the position on the screen. The children belong to the dialog through Qt's
// parent link, so the member pointers need no delete.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// The size is set in pixels, not points, so the 15-pixel text keeps fitting the 20-pixel rows
// whatever the screen's DPI. Font and palette are changed as copies and must be set back on the
// label to take effect.
void makeContactLine(QLabel* label)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Varnek"));
    setFixedSize(ClientWidth, ClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::ToolTipBase));
    setPalette(palette);
    setAutoFillBackground(true);

    ProgramIcon = makeLabel(this, "ProgramIcon", QString(), QRect(12, 10, 32, 32));
    // Without an application icon the style's computer icon stands in, so the label is not left
    // blank.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    ProgramIcon->setPixmap(icon.pixmap(32, 32));

    Label1 = makeLabel(this, "Label1", QStringLiteral("Varnek      Version"), QRect(60, 18, 150, 18));
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label5 = makeLabel(this, "Label5", QString::fromLatin1(VersionText), QRect(214, 18, 60, 18));
    Label5->setFont(titleFont);

    // Each row starts at 4 and is 284 - 8 = 276 wide, which leaves 4 pixels on both sides and
    // centres the text in the dialog.
    Label2 = makeLabel(this, "Label2", QString::fromLatin1(AuthorLine), QRect(4, 50, ClientWidth - 8, 20));
    Label3 = makeLabel(this, "Label3", QString::fromLatin1(LicenceLine), QRect(4, 72, ClientWidth - 8, 20));
    Label4 = makeLabel(this, "Label4", QString::fromLatin1(WarrantyLine), QRect(4, 94, ClientWidth - 8, 20));
    for (QLabel* line : {Label2, Label3, Label4})
        makeContactLine(line);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 124, ClientWidth - 16, 2);

    // Default (Enter) and cancel (Escape, which QDialog maps to reject) at once.
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Integer division: (284 - 75) / 2 = 104, half a pixel left of the true centre.
    CloseButton->setGeometry((ClientWidth - 75) / 2, 138, 75, 27);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    // The available geometry leaves out task bars and docks. With no screen at all the position is
    // left to the window system.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

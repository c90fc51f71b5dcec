// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box of the Help menu: program, version, its makers and its licence.
class TAboutBox final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 284;
    static constexpr int ClientHeight = 178;

    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* Label1 = nullptr; // "Varnek      Version"
    QLabel* Label5 = nullptr; // the version
    QLabel* Label2 = nullptr; // author
    QLabel* Label3 = nullptr; // licence
    QLabel* Label4 = nullptr; // warranty
    QPushButton* CloseButton = nullptr;
};

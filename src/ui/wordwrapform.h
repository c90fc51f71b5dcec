// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

class QGroupBox;
struct Settings;
class QLabel;
class QLineEdit;
class TVkSpeedButton;

// The word-wrap dialog: the wrap length and the maximum line length of the line-length counter.
class TWordwrapForm final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 314;
    static constexpr int ClientHeight = 264;

    // Shows and sets the settings' two line lengths.
    explicit TWordwrapForm(Settings& settings, QWidget* parent = nullptr);

    void FormActivate();
    void WordwrapOkClick();
    void WordwrapCancelClick();

    QGroupBox* Frame = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* WordwrapEdit = nullptr;
    QLineEdit* LineLengthEdit = nullptr;
    TVkSpeedButton* WordwrapOk = nullptr;
    TVkSpeedButton* WordwrapCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Settings& m_settings;
};

// The number an edit field holds, as the platform reads a whole number: an optional sign and
// decimal digits, blanks around them allowed, within 32 bits. Empty when it is no such number.
std::optional<qint32> WholeNumber(const QString& text);

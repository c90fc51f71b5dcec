// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

struct LogBookPosition;
class ReceivePause;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The logbook record editor: one record at a time by its number; step, jump, correct and save,
// or delete (the file is compacted in place).
class TLogBookEditForm final : public QDialog
{
    Q_OBJECT

public:
    // Receiving waits while the form is in front.
    TLogBookEditForm(LogBookPosition& position, ReceivePause& pause, QWidget* parent = nullptr);

    // "Edit Logbook": nothing with an empty logbook (returns false); otherwise shows the editor modally.
    static bool MenuEditLogBookClick(TLogBookEditForm& form);

    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void ShowRecord();
    void RecordnummerChange();
    void LogEditSaveKnopClick();
    void LogEditVorigeKnopClick();
    void LogEditNextKnopClick();
    void LogEditCloseKnopClick();
    void DeleteKnopClick();

    QLabel* Label7 = nullptr;
    QLineEdit* Recordnummer = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* CallEdit = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* QthEdit = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* DateEdit = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QLabel* Label6 = nullptr;
    QPlainTextEdit* InfoMemo = nullptr;
    QAbstractButton* LogEditSaveKnop = nullptr;
    QAbstractButton* LogEditVorigeKnop = nullptr;
    QAbstractButton* LogEditNextKnop = nullptr;
    QAbstractButton* LogEditCloseKnop = nullptr;
    QAbstractButton* DeleteKnop = nullptr;

public slots:
    // Escape and the close box end as "Close" does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool readCurrent();
    void reportError();
    LogBookPosition& m_position;
    ReceivePause& m_pause;
};

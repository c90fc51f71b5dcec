// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDialog>

#include "logbook/logtime.h"

#include <functional>
#include <optional>

struct LogBookPosition;
class ReceivePause;
struct Settings;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The logbook entry form: a word picked in the receive pane is dropped into Call, Name or QTH by a
// click on the field or its label; "Save" appends the contact to the logbook.
class TLogBookInvulForm final : public QDialog
{
    Q_OBJECT

public:
    // Receiving waits while the form is in front.
    TLogBookInvulForm(LogBookPosition& position, ReceivePause& pause, const Settings& settings,
                      QWidget* parent = nullptr);

    // The current moment for DatumEnTyd; tests fix it. The form shows it in UTC or local time as
    // the setting Times In UTC says.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    struct PickResult
    {
        bool formShown = false;
        std::optional<QByteArray> hisCall; // set: becomes HisCall
        std::optional<QByteArray> hisName; // set: becomes HisName
    };
    // A press in the receive pane while the logbook is on, with the pane's selected text: shows the
    // form modally when at least two characters are selected and says what HisCall and HisName
    // become afterwards. With fewer characters the receive pause is left as it was found.
    static PickResult SchryfinLogBook(TLogBookInvulForm& form, const QByteArray& selectedText);

signals:
    // What the entry asks of the main window as it closes: the receive pane to its end
    // (ScrollNaarEnd), the focus to the transmit pane, and the receive pane's selection removed.
    void scrollNaarEndRequested();
    void focusTransmitRequested();
    void clearReceiveSelectionRequested();

public:
    void FormActivate();
    void FormDeactivate();
    void CallEditDblClick();
    void NameEditDblClick();
    void QthEditDblClick();
    void DatumEnTyd();
    void LogInvulSaveKnopClick();
    void OkClick();

    QLabel* Label7 = nullptr;
    QPlainTextEdit* Tempmemo = nullptr;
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
    QLabel* UtcLabel = nullptr; // "UTC" beside the time while the times are taken in UTC
    QLabel* Label6 = nullptr;
    QLineEdit* Infomemo = nullptr;
    QAbstractButton* LogInvulSaveKnop = nullptr;
    QLabel* HintLabel = nullptr;
    QAbstractButton* Ok = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QByteArray tempText() const;
    LogBookPosition& m_position;
    ReceivePause& m_pause;
    const Settings& m_settings;
};

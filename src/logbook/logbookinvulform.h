// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QKeySequence>

#include "logbook/adif.h"
#include "logbook/dialfrequency.h"
#include "logbook/logtime.h"

#include <functional>
#include <optional>

struct ContactFacts;
struct LogBookPosition;
struct Settings;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The logbook entry form: a word picked in the receive pane is dropped into Call, Name or QTH by a
// click on the field or its label (or Alt+C, Alt+N, Alt+Q); the link's facts fill it at "Log This
// Contact"; "Save" appends the contact to the logbook. It stands beside the main window and holds
// nothing back: received text goes on arriving while it is open.
class TLogBookInvulForm final : public QDialog
{
    Q_OBJECT

public:
    TLogBookInvulForm(LogBookPosition& position, const Settings& settings, QWidget* parent = nullptr);

    // The current moment for DatumEnTyd; tests fix it. The form shows it in UTC or local time as
    // the setting Times In UTC says.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // True when the logbook may not be written now (an import runs); it has told the operator why.
    // "Save" then keeps the fields and the form open.
    std::function<bool()> refusesSave = [] { return false; };
    // The rig's frequency goes into "Freq" as the form is filled from a link (the one at the link's
    // start) or opened otherwise (the one now), unless the operator has typed there.
    DialFrequency dialFrequency;

    // The key that picks the word under the receive pane's caret, in the main window and in the form,
    // as the form names it.
    static QKeySequence pickKey();

    // A pick in the receive pane while the logbook is on, with the pane's selected text: with at
    // least two characters the word goes into the form ("Clicked"), which is shown when it is not
    // open yet and brought to the front. Returns whether the form took it.
    bool pick(const QByteArray& selectedText);
    // "Log This Contact": the call, date and time on and off and the mode of the link; what belongs
    // to another station (name, QTH, info) goes. The form is shown with the focus in its first
    // empty field.
    void fillFromContact(const ContactFacts& facts);
    // The kHz of the last frequency saved, proposed for the next contact; empty before any.
    const QString& lastFrequency() const { return m_lastFrequency; }

signals:
    // What the entry asks of the main window as it closes: the receive pane to its end
    // (ScrollNaarEnd), the focus to the transmit pane, and the receive pane's selection removed.
    void scrollNaarEndRequested();
    void focusTransmitRequested();
    void clearReceiveSelectionRequested();
    // The form closed (by any way) with this call and name in its fields: a non-empty one becomes
    // HisCall or HisName. After "Save" both are empty.
    void closedWith(const QByteArray& call, const QByteArray& name);
    // The pick key was pressed in the form: the word at the receive pane's caret is wanted.
    void pickKeyPressed();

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
    QLabel* TimeOffLabel = nullptr;
    QLineEdit* TimeOffEdit = nullptr; // the link's end, HH:mm:ss UTC; empty while it lasts
    QLabel* FreqLabel = nullptr;
    QLineEdit* FreqEdit = nullptr; // kHz with two decimals
    QLabel* BandLabel = nullptr;   // the ADIF band of the frequency typed
    QLabel* Label6 = nullptr;
    QLineEdit* Infomemo = nullptr;
    QAbstractButton* LogInvulSaveKnop = nullptr;
    QAbstractButton* Ok = nullptr;
    QLabel* HintLabel = nullptr;
    QLabel* KeysLabel = nullptr;
    QLabel* LastLoggedLabel = nullptr; // when the call in Call was last logged

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString tempText() const;
    void showBand();
    void showLastLogged();
    void focusFirstEmptyField();
    // The rig's frequency, or else the last one saved into an empty field; an operator's edit stays.
    void proposeFrequency(std::optional<qint64> rigHz);
    // The contact as the fields hold it; empty with a message when a field cannot be read.
    std::optional<AdifRecord> contactFromFields();

    LogBookPosition& m_position;
    const Settings& m_settings;
    QByteArray m_mode;
    QByteArray m_submode;
    QString m_lastFrequency;
    // While "Log This Contact" fills the form, its showing proposes no frequency of its own.
    bool m_fillingFromContact = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>

class QGroupBox;
struct Settings;
class QLabel;
class QLineEdit;
class TVkSpeedButton;

// The dialog of "&Your call" and "Your ID": one input box, in capitals.
class TYourcallForm final : public QDialog
{
    Q_OBJECT

public:
    // The own call and the ID string are shown from the settings, and the ID string chosen goes there.
    explicit TYourcallForm(Settings& settings, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was closed with "Ok", and then Result holds the text.
    bool Execute();

    void FormActivate();
    void OkKnopClick();
    void CancelKnopClick();

    QByteArray Result;
    // "Your ID": the identification text is edited instead of the own call.
    bool IdMode = false;

    QGroupBox* Frame = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* CallInput = nullptr;
    TVkSpeedButton* OkKnop = nullptr;
    TVkSpeedButton* CancelKnop = nullptr;

    // Esc and the close box end the dialog as "Cancel" does.
    void reject() override;

signals:
    // The receive side may run again (the dialog is closing).
    void startTimersRequested();
    // The own call chosen goes to the PTC at once.
    void sendToPtcRequested(const QByteArray& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Settings& m_settings;
    bool m_ok = false;
};

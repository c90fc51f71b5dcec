// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class TVkSpeedButton;

// The "Connect To:" dialog: the operator types the call of the station to call.
class TConnectForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TConnectForm(QWidget* parent = nullptr);

    // Shows the dialog modally and returns its result: the typed call, or empty when cancelled.
    QByteArray Execute();

    void ConnectOkKnopClick();
    void CancelKnopClick();

    QByteArray Result;

    QGroupBox* Frame = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* InputCall = nullptr;
    TVkSpeedButton* ConnectOkKnop = nullptr;
    TVkSpeedButton* CancelKnop = nullptr;

    // Esc and the close box end the dialog as "Cancel" does, so the receive side always runs again.
    void reject() override;

signals:
    // The receive side may run again (the dialog is closing).
    void startTimersRequested();

protected:
    void showEvent(QShowEvent* event) override;
};

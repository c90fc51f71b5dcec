#pragma once

#include <QByteArray>
#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class TVkSpeedButton;

// The dialog of "&Your call" and "Your ID": one input box, in capitals.
class TYourcallForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TYourcallForm(QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was closed with "Ok", and then Result holds the text.
    bool Execute();

    void FormActivate();
    void OkKnopClick();
    void CancelKnopClick();

    // Set by the main window: restart the receive side, and send a command line to the PTC.
    std::function<void()> onStartTimers;
    std::function<void(const QByteArray&)> onSendToPtc;

    QByteArray Result;

    QGroupBox* Frame = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* CallInput = nullptr;
    TVkSpeedButton* OkKnop = nullptr;
    TVkSpeedButton* CancelKnop = nullptr;

    // Esc and the close box end the dialog as "Cancel" does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_ok = false;
};
